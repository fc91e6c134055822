// The readers alone on a generated network of N roads: the road file parsed from memory into its
// plain data, the LandXML read from disk, and both files read from disk at once; nothing built.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <map>
#include <sys/resource.h>
#include <vector>

#include "BenchDocument.h"
#include "ModelFiles.h"
#include "RoadFileReader.h"
#include "roadmodel/geometry/LandXmlReader.h"

namespace {

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

/// The generator's files for N roads, written once per run.
QString NetworkOf(int64_t roads) {
    static QTemporaryDir dir;
    static std::map<int64_t, QString> made;
    auto it = made.find(roads);
    if (it != made.end()) return it->second;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("city%1.road.json").arg(roads));
    if (!bench::GenerateNetwork(QStringLiteral(TREL_ROADGEN), roads, path)) return QString();
    made[roads] = path;
    return path;
}

// The road file's parse alone: the text is in memory (with the parser's padding) before timing starts.
void BM_ReadRoadFile(benchmark::State& state) {
    const QString path = NetworkOf(state.range(0));
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("roadgen failed");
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
    state.counters["peak_rss_mb"] = PeakRssMb();
}

// The LandXML beside the road file alone, from disk.
void BM_ReadLandXml(benchmark::State& state) {
    const QString path = NetworkOf(state.range(0));
    if (path.isEmpty()) {
        state.SkipWithError("roadgen failed");
        return;
    }
    const QString xmlPath = path.left(path.size() - 10) + QStringLiteral(".xml");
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
    const QString path = NetworkOf(state.range(0));
    if (path.isEmpty()) {
        state.SkipWithError("roadgen failed");
        return;
    }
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
    state.counters["peak_rss_mb"] = PeakRssMb();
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
