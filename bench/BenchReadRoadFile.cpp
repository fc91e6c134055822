// The readers alone on a generated network of N roads: the road file parsed from memory into its
// plain data, the LandXML read from disk, and both files read from disk at once; nothing built.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "BenchDocument.h"
#include "ModelFiles.h"
#include "RoadFileReader.h"
#include "roadmodel/geometry/LandXmlReader.h"

namespace {

// The road file's parse alone: the text is in memory (with the parser's padding) before timing starts.
void BM_ReadRoadFile(benchmark::State& state) {
    const QString path = bench::NetworkOf(state);
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot read the network");
        return;
    }
    const QByteArray bytes = f.readAll();
    std::vector<char> text(static_cast<size_t>(bytes.size()) + trel::file::kRoadFilePadding, '\0');
    std::copy(bytes.begin(), bytes.end(), text.begin());
    size_t roads = 0, segments = 0;
    for (auto _ : state) {
        trel::file::RoadFileData data;
        QString error;
        if (!trel::file::ReadRoadFile(text.data(), static_cast<size_t>(bytes.size()), path, data, error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        roads = data.roads.size();
        segments = 0;
        for (const trel::file::RoadSpec& r : data.roads) segments += r.segments.size();
        state.PauseTiming();
        data = trel::file::RoadFileData();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
    state.counters["roads"] = static_cast<double>(roads);
    state.counters["segments"] = static_cast<double>(segments);
    state.counters["peak_rss_mb"] = bench::PeakRssMb();
}

// The LandXML beside the road file alone, from disk.
void BM_ReadLandXml(benchmark::State& state) {
    const QString path = bench::NetworkOf(state);
    if (path.isEmpty()) return;
    const QString xmlPath = bench::LandXmlBeside(path);
    size_t alignments = 0;
    for (auto _ : state) {
        trel::geo::LandXmlReader reader;
        if (!reader.readFile(xmlPath)) {
            state.SkipWithError(reader.errorString().toStdString().c_str());
            break;
        }
        alignments = reader.alignments().size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * QFileInfo(xmlPath).size());
    state.counters["alignments"] = static_cast<double>(alignments);
}

// Both files from disk, the LandXML on its own thread while the road file is parsed.
void BM_ReadModelFiles(benchmark::State& state) {
    const QString path = bench::NetworkOf(state);
    if (path.isEmpty()) return;
    size_t alignments = 0;
    for (auto _ : state) {
        trel::file::ModelFiles files;
        QString error;
        if (!trel::file::ReadModelFiles(path, files, error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        alignments = files.alignments.size();
        state.PauseTiming();
        files = trel::file::ModelFiles();
        state.ResumeTiming();
    }
    state.counters["alignments"] = static_cast<double>(alignments);
    state.counters["peak_rss_mb"] = bench::PeakRssMb();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    for (int64_t n : {1000, 10000, 30000}) {
        benchmark::RegisterBenchmark("BM_ReadRoadFile", BM_ReadRoadFile)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ReadLandXml", BM_ReadLandXml)->Arg(n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ReadModelFiles", BM_ReadModelFiles)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    return bench::RunBenchmarks(argc, argv);
}
