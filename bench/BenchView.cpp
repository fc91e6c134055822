// What the designer waits for when the view moves over a city network of N roads: a wheel step
// at the whole-drawing zoom, zoom to extents from a close view, and a small pan up close; each
// from the event until the sharp picture is on screen, with the first (scaled) picture timed too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>

#include "BenchDocument.h"
#include "trel/RoadModel.h"
#include "trel/RoadModelFile.h"
#include "vorm/ModelViewWidget.h"

namespace {

struct City {
    vorm::OwnerPtr<vorm::IDocument> doc;
    vorm::OwnerPtr<vorm::IUiDocument> uiDoc;
};

// Opened once for all benchmarks of its size.
std::map<int64_t, std::unique_ptr<City>> g_cities;

City* CityOf(int64_t roads) {
    auto& city = g_cities[roads];
    if (city) return city->doc ? city.get() : nullptr;
    city = std::make_unique<City>();
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("city%1.road.json").arg(roads));
    auto doc = vorm::IDocument::Create(L"bench");
    QString error;
    if (!bench::GenerateNetwork(QStringLiteral(TREL_ROADGEN), roads, path) || !trel::RoadModelFile::Load(path, doc.get(), &error))
        return nullptr;
    city->doc = std::move(doc);
    city->uiDoc = vorm::IUiDocument::Create(city->doc.get());
    return city.get();
}

struct Frame {
    double previewMs = 0, sharpMs = 0;
};

// Runs the event loop after a change of view: until the first paint, then until the picture is sharp.
Frame AwaitPicture(vorm::ModelViewWidget& view, const QElapsedTimer& since) {
    Frame f;
    const int paints = view.GetPaintCount();
    while (view.GetPaintCount() == paints) QCoreApplication::processEvents();
    f.previewMs = since.nsecsElapsed() / 1e6;
    while (!view.IsPictureComplete()) QCoreApplication::processEvents();
    f.sharpMs = since.nsecsElapsed() / 1e6;
    return f;
}

// What the steps of one benchmark drew: each step's time to the sharp picture, and the counters.
class Steps {
public:
    explicit Steps(vorm::ModelViewWidget& view)
        : m_view(view), m_tiles(view.GetTilesRendered()), m_parts(view.GetTilePartsRendered()) {}
    /// Runs the event loop after a change of view started at `since`, and counts the step.
    void Await(benchmark::State& state, const QElapsedTimer& since) {
        const Frame f = AwaitPicture(m_view, since);
        state.SetIterationTime(f.sharpMs / 1e3);
        m_previewSum += f.previewMs;
        m_worst = std::max(m_worst, f.sharpMs);
    }
    void Report(benchmark::State& state) const {
        const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
        state.counters["preview_ms"] = m_previewSum / n;
        state.counters["worst_ms"] = m_worst;
        state.counters["tiles"] = (m_view.GetTilesRendered() - m_tiles) / n;
        state.counters["parts"] = (m_view.GetTilePartsRendered() - m_parts) / n;
        state.counters["px_per_unit"] = m_view.GetScale();
        state.counters["coarse"] = m_view.IsCoarse() ? 1 : 0;
    }

private:
    vorm::ModelViewWidget& m_view;
    const int m_tiles, m_parts;
    double m_previewSum = 0, m_worst = 0;
};

// A 1.2 x wheel step at the whole-drawing zoom, in and out in turn, the tiles of the zoom left
// undrawn each time (a new zoom finds none).
void BM_ZoomStep(benchmark::State& state) {
    City* city = CityOf(state.range(0));
    if (!city) { state.SkipWithError("cannot make the network"); return; }
    vorm::ModelViewWidget view(city->uiDoc.get());
    view.resize(800, 600);
    view.show();
    view.ZoomExtents();
    view.CompletePicture();
    QCoreApplication::processEvents();
    Steps steps(view);
    bool in = true;
    for (auto _ : state) {
        view.ClearTileCache();
        QElapsedTimer t;
        t.start();
        view.ZoomAt(400, 300, in ? 1.2 : 1.0 / 1.2);
        steps.Await(state, t);
        in = !in;
    }
    steps.Report(state);
}

// Zoom to extents from 2 px per unit in the middle of the city.
void BM_ZoomExtents(benchmark::State& state) {
    City* city = CityOf(state.range(0));
    if (!city) { state.SkipWithError("cannot make the network"); return; }
    vorm::ModelViewWidget view(city->uiDoc.get());
    view.resize(800, 600);
    view.show();
    const vorm::Box2d all = city->doc->GetExtents();
    const vorm::Vector3d middle((all.minX + all.maxX) / 2, (all.minY + all.maxY) / 2, 0);
    Steps steps(view);
    for (auto _ : state) {
        view.SetTransform(middle, 2.0);
        view.CompletePicture();
        QCoreApplication::processEvents();
        view.ClearTileCache();
        QElapsedTimer t;
        t.start();
        view.ZoomExtents();
        steps.Await(state, t);
    }
    steps.Report(state);
}

// Three pixels at a time across the city at 2 px per unit, always the same way: most steps find
// their tiles drawn; the others draw a few cells past the edge they move towards, so the column
// of cells a step uncovers is mostly drawn before.
void BM_PanClose(benchmark::State& state) {
    City* city = CityOf(state.range(0));
    if (!city) { state.SkipWithError("cannot make the network"); return; }
    vorm::ModelViewWidget view(city->uiDoc.get());
    view.resize(800, 600);
    view.show();
    const vorm::Box2d all = city->doc->GetExtents();
    view.SetTransform({all.minX + 600, (all.minY + all.maxY) / 2, 0}, 2.0);
    view.CompletePicture();
    QCoreApplication::processEvents();
    Steps steps(view);
    double travelled = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        view.Pan(-3, 0);
        steps.Await(state, t);
        // Back to the start before the network ends, the tiles there long dropped.
        travelled += 3.0 / view.GetScale();
        if (travelled > (all.maxX - all.minX) - 1200) {
            view.SetTransform({all.minX + 600, (all.minY + all.maxY) / 2, 0}, 2.0);
            view.CompletePicture();
            travelled = 0;
        }
    }
    steps.Report(state);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
        {"BM_ZoomStep", BM_ZoomStep}, {"BM_ZoomExtents", BM_ZoomExtents}, {"BM_PanClose", BM_PanClose}};
    for (const auto& [name, fn] : benchmarks)
        benchmark::RegisterBenchmark(name, fn)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
    const int rc = bench::RunBenchmarks(argc, argv);
    g_cities.clear();
    trel::RoadModel::Reset();
    return rc;
}
