// Opening a generated road network of N roads: both readers, the road model, the document and its
// index, with the process's peak resident memory; against reading and parsing the two files alone.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>

#include "BenchDocument.h"
#include "LandXmlReader.h"
#include "trel/RoadModel.h"
#include "trel/RoadModelFile.h"
#include "vorm/Document.h"

namespace {

// The points the drawn shapes hold: what the drawing costs in memory beyond the elements themselves.
size_t DrawnPoints(const vorm::IDocument& doc) {
    size_t n = 0;
    for (const vorm::ElementId& id : doc.GetElementIds()) {
        const vorm::IGraphicsElementShape* shape = doc.GetElement(id)->GetElementShape();
        for (int i = 0; shape && i < shape->GetChildCount(); ++i) {
            const vorm::IGraphicsNode* node = shape->GetChild(i);
            if (auto* g = static_cast<const vorm::IGraphicsPolygon*>(node->QueryObject(vorm::IGraphicsPolygon::ClassType())))
                n += g->GetRing().size();
            else if (auto* c = static_cast<const vorm::IGraphicsCurve3d*>(node->QueryObject(vorm::IGraphicsCurve3d::ClassType())))
                if (auto* p = static_cast<const vorm::IPolyline3d*>(c->GetGeometry()->QueryObject(vorm::IPolyline3d::ClassType())))
                    n += p->GetPoints().size();
        }
    }
    return n;
}

void BM_OpenModel(benchmark::State& state) {
    const QString path = bench::NetworkOf(state);
    if (path.isEmpty()) return;
    size_t elements = 0, points = 0;
    for (auto _ : state) {
        vorm::OwnerPtr<vorm::IDocument> doc = vorm::IDocument::Create(L"bench");
        QString error;
        if (!trel::RoadModelFile::Load(path, doc.get(), &error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        bench::PackIndex(*doc);
        elements = doc->GetElementCount();
        state.PauseTiming();
        points = DrawnPoints(*doc);
        doc.reset();
        trel::RoadModel::Reset();
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["points"] = static_cast<double>(points);
    state.counters["peak_rss_mb"] = bench::PeakRssMb();
}

// The floor: the two files read and parsed, nothing built.
void BM_OpenModelReadersOnly(benchmark::State& state) {
    const QString path = bench::NetworkOf(state);
    if (path.isEmpty()) return;
    const QString xmlPath = bench::LandXmlBeside(path);
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QJsonDocument json = QJsonDocument::fromJson(f.readAll());
        trel::geo::LandXmlReader xml;
        if (json.isNull() || !xml.readFile(xmlPath)) {
            state.SkipWithError("cannot read the network");
            break;
        }
        benchmark::DoNotOptimize(xml.alignments().size());
    }
    state.counters["peak_rss_mb"] = bench::PeakRssMb();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (int64_t n : {100, 1000, 10000}) {
        benchmark::RegisterBenchmark("BM_OpenModel", BM_OpenModel)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_OpenModelReadersOnly", BM_OpenModelReadersOnly)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    return bench::RunBenchmarks(argc, argv);
}
