// Opening a generated road network of N roads: both readers, the road model, the document and its
// index, with the process's peak resident memory; against reading and parsing the two files alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QJsonDocument>

#include "BenchDocument.h"
#include "LandXmlReader.h"
#include "trel/RoadModel.h"
#include "trel/RoadModelFile.h"
#include "trel/StakeInput.h"
#include "vorm/ActionManager.h"
#include "vorm/BulkStorage.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/Ui.h"
#include <chrono>
#include <malloc.h>

namespace {

// The points the drawn shapes hold: what the drawing costs in memory beyond the elements themselves.
size_t DrawnPoints(const vorm::IDocument& doc) {
    size_t n = 0;
    for (const vorm::ElementId& id : doc.GetElementIds()) {
        const vorm::IGraphicsElementShape* shape = doc.GetElement(id)->GetElementShape();
        for (int i = 0; shape && i < shape->GetChildCount(); ++i) {
            const vorm::IGraphicsNode* node = shape->GetChild(i);
            if (auto* g = static_cast<const vorm::IGraphicsPolygon*>(node->QueryObject(vorm::IGraphicsPolygon::ClassType())))
                n += g->GetPointCount();
            else if (auto* c = static_cast<const vorm::IGraphicsCurve3d*>(node->QueryObject(vorm::IGraphicsCurve3d::ClassType())))
                if (auto* p = static_cast<const vorm::IPolyline3d*>(c->GetGeometry()->QueryObject(vorm::IPolyline3d::ClassType())))
                    n += p->GetPointCount();
        }
    }
    return n;
}

// The heap in use: what a model keeps once it is open, apart from what its opening left to the
// allocator (the peak). The blocks of bulk storage count whole.
double HeapInUseMb() {
    const struct mallinfo2 info = mallinfo2();
    const size_t blocks = vorm::bulk::BlocksInUse() * vorm::bulk::kBlockBytes;
    return static_cast<double>(info.uordblks + info.hblkhd + blocks) / (1024.0 * 1024.0);
}

void BM_OpenModel(benchmark::State& state) {
    const QString path = bench::NetworkOf(state);
    if (path.isEmpty()) return;
    size_t elements = 0, points = 0;
    double heapMb = 0;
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
        heapMb = HeapInUseMb();
        points = DrawnPoints(*doc);
        doc.reset();
        trel::RoadModel::Reset();
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["points"] = static_cast<double>(points);
    state.counters["heap_mb"] = heapMb;
    state.counters["peak_rss_mb"] = bench::PeakRssMb();
}

// Reads the file apart and puts its model in place of `doc`'s in one step, as the host reloads;
// the read model is handed back so that its freeing can be timed apart. Null, with the benchmark
// skipped, when the file cannot be read.
std::unique_ptr<trel::PreparedRoadModel> ReadAndInstall(benchmark::State& state, const QString& path, vorm::IDocument* doc) {
    QString error;
    std::unique_ptr<trel::PreparedRoadModel> model = trel::RoadModelFile::Read(path, &error);
    if (!model) {
        state.SkipWithError(error.toStdString().c_str());
        return nullptr;
    }
    trel::RoadModelFile::Install(*model, doc, true);
    bench::PackIndex(*doc);
    return model;
}

// File > Reload of the open model: read once into a model of its own, put in place of the open
// one in one step. The host frees the replaced model on a thread of its own; here that is timed
// apart (free_ms).
void BM_ReloadModel(benchmark::State& state) {
    const QString path = bench::NetworkOf(state);
    if (path.isEmpty()) return;
    vorm::OwnerPtr<vorm::IDocument> doc = vorm::IDocument::Create(L"bench");
    QString error;
    if (!trel::RoadModelFile::Load(path, doc.get(), &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    bench::PackIndex(*doc);
    double freeMs = 0;
    for (auto _ : state) {
        std::unique_ptr<trel::PreparedRoadModel> model = ReadAndInstall(state, path, doc.get());
        if (!model) break;
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        model.reset();
        freeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.ResumeTiming();
    }
    state.counters["elements"] = static_cast<double>(doc->GetElementCount());
    state.counters["free_ms"] = freeMs;
    state.counters["peak_rss_mb"] = bench::PeakRssMb();
    doc.reset();
    trel::RoadModel::Reset();
}

// The pick a command starts: every element, whole shapes.
struct AnyFilter final : vorm::IPickFilter {
    bool AllowElement(const vorm::ElementId&) const override { return true; }
    bool AllowGraphicsNode(const vorm::IGraphicsNodeReference&) const override { return true; }
    bool SetPickTargetOption(vorm::IPickTarget* t) override {
        t->DisableAll();
        t->EnableGraphicsElementShape();
        return true;
    }
};
struct PickRoot : vorm::ActionBase {
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> nodes;
    bool cancelled = false;
    vorm::Vector3d point;
    void InitAction(vorm::IUiView*) override {
        StartChildAction(vorm::IPickNodeReferenceAction::Create(vorm::PickNodeReferenceExchangeData(false, &nodes, &cancelled, &point),
                                                                vorm::OwnerPtr<vorm::IPickFilter>(new AnyFilter), vorm::PickNodeReferenceOption(),
                                                                false));
    }
};

// The first cursor move after the model is put in place, as the host makes its frame: the pick's
// hit test and pre-highlight, the status line's stake and offset, the repaint over the cached
// picture (drawn before the move, at a close zoom).
void BM_FirstMoveAfterOpen(benchmark::State& state) {
    const QString path = bench::NetworkOf(state);
    if (path.isEmpty()) return;
    vorm::OwnerPtr<vorm::IDocument> doc = vorm::IDocument::Create(L"bench");
    vorm::OwnerPtr<vorm::IUiDocument> uiDoc = vorm::IUiDocument::Create(doc.get());
    vorm::ModelViewWidget view(uiDoc.get());
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    std::string text;
    uint64_t paints = 0;
    for (auto _ : state) {
        if (!ReadAndInstall(state, path, doc.get())) break;
        trel::PrepareStakeOffsetInfo();
        const vorm::Box2d all = doc->GetExtents();
        const vorm::Vector3d centre((all.minX + all.maxX) / 2, (all.minY + all.maxY) / 2, 0);
        view.SetTransform(centre, 2.0);
        view.GetActionManager()->StartRootAction(vorm::OwnerPtr<vorm::IAction>(new PickRoot));
        view.repaint();
        QCoreApplication::processEvents();
        const uint64_t before = view.GetPaintCount();
        const vorm::Vector3d at = centre + vorm::Vector3d(3.0, 2.0, 0);
        const auto t0 = std::chrono::steady_clock::now();
        view.GetActionManager()->MouseMove(at);
        text = trel::StakeOffsetInfo(at, 200.0 * view.GetWorldPerPixel()).toStdString();
        view.repaint();
        QCoreApplication::processEvents();
        paints += view.GetPaintCount() - before;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        view.GetActionManager()->CancelAll();
        vorm::IPreHighlights::Get()->Clear();
    }
    state.SetLabel(text);
    state.counters["repaints"] = static_cast<double>(paints) / static_cast<double>(state.iterations());
    view.GetActionManager()->CancelAll();
    view.close();
    doc->ReplaceAllElements({});
    trel::RoadModel::Reset();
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
    // The view needs an application; nothing is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int64_t n : {100, 1000, 10000}) {
        benchmark::RegisterBenchmark("BM_OpenModel", BM_OpenModel)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_OpenModelReadersOnly", BM_OpenModelReadersOnly)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_OpenModel", BM_OpenModel)->Arg(30000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReloadModel", BM_ReloadModel)->Arg(10000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FirstMoveAfterOpen", BM_FirstMoveAfterOpen)
        ->Arg(10000)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    return bench::RunBenchmarks(argc, argv);
}
