// The hit test of one mouse move during a pick, through the document's index, against a scan
// of every element doing the same distance work; and a whole move through the action manager.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "BenchDocument.h"
#include "vorm/ActionManager.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/Pick.h"
#include "vorm/Ui.h"
#include "trel/RoadModel.h"
#include "trel/RoadModelFile.h"

namespace {

using bench::CategoryFilter;

// One element per 10 x 10 cell, a short segment at a random place and angle: the density stays
// that of a drawing however large the document gets.
constexpr double kCell = 10.0;
// The default tolerance (about 2 mm) at one logical pixel per world unit.
constexpr double kTolerance = 8.0;

struct Model : bench::Segments {
    vorm::OwnerPtr<vorm::IUiDocument> uiDoc;
    int agrees = -1;  // index and scan compared once: -1 not yet, 0 no, 1 yes
    int agreesExtents = -1;  // the same at the whole-drawing zoom
};

Model& ModelOf(int64_t n) {
    static std::map<int64_t, std::unique_ptr<Model>> models;
    auto it = models.find(n);
    if (it != models.end()) return *it->second;
    models.clear();  // one large document at a time
    auto m = std::make_unique<Model>();
    bench::MakeSegments(*m, n, kCell, 4.0, 11);
    m->uiDoc = vorm::IUiDocument::Create(m->doc.get());
    Model& ref = *m;
    models.emplace(n, std::move(m));
    return ref;
}

// The same answer without the index: every element's distance, the filter asked only for
// elements within the tolerance (the cheapest honest scan).
const vorm::IElement* ScanNearest(const Model& m, const CategoryFilter& filter, const vorm::Vector3d& p,
                                  double tolerance = kTolerance) {
    const vorm::IElement* best = nullptr;
    double bestDistance = tolerance;
    for (const vorm::IElement* e : m.elements) {
        const double d = e->GetElementShape()->DistanceInPlan(p);
        // Nearest wins; on a tie the earlier (smaller id) element keeps it.
        if (best ? d >= bestDistance : d > bestDistance) continue;
        if (!filter.AllowElement(e->GetElementId())) continue;
        best = e;
        bestDistance = d;
    }
    return best;
}

// The world tolerance of the default pixel tolerance at the whole-drawing zoom of an 800 x 600 view.
double ExtentsTolerance(Model& m) {
    vorm::ModelViewWidget view(m.uiDoc.get());
    view.resize(800, 600);
    view.ZoomExtents();
    return kTolerance * view.GetWorldPerPixel();
}

void PickMoveLinear(benchmark::State& state, double tolerance) {
    Model& m = ModelOf(state.range(0));
    CategoryFilter filter(m.doc.get());
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const vorm::IElement* best = ScanNearest(m, filter, m.cursor[i++ & 1023], tolerance);
        hits += best ? 1 : 0;
        benchmark::DoNotOptimize(best);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["tolerance"] = tolerance;
}

void PickMove(benchmark::State& state, double tolerance, int& agrees, int checks) {
    Model& m = ModelOf(state.range(0));
    CategoryFilter filter(m.doc.get());
    vorm::PickTarget target;
    filter.SetPickTargetOption(&target);
    // Both ways must give the same answer at every cursor point checked, or the comparison means nothing.
    if (agrees < 0) {
        agrees = 1;
        for (int k = 0; k < checks; ++k) {
            const vorm::Vector3d& p = m.cursor[k];
            const vorm::PickHit hit = vorm::IPickNodeReferenceAction::HitTest(m.doc.get(), p, tolerance, &filter, target);
            const vorm::IElement* scan = ScanNearest(m, filter, p, tolerance);
            if ((hit.node ? hit.node->GetElementId() : vorm::ElementId()) != (scan ? scan->GetElementId() : vorm::ElementId()))
                agrees = 0;
        }
    }
    if (!agrees) {
        state.SkipWithError("index and scan disagree");
        return;
    }
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        vorm::PickHit hit = vorm::IPickNodeReferenceAction::HitTest(m.doc.get(), m.cursor[i++ & 1023], tolerance,
                                                                    &filter, target);
        hits += hit.node ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["tolerance"] = tolerance;
}

// The floor of a pick move: the bare index query of the pick's tolerance box at the same spots.
void BM_PickMoveFloor(benchmark::State& state) {
    Model& m = ModelOf(state.range(0));
    std::vector<vorm::ElementId> ids;
    size_t i = 0, found = 0;
    for (auto _ : state) {
        vorm::Box2d box;
        box.Add(m.cursor[i++ & 1023]);
        ids.clear();
        m.doc->QueryElements(box.Inflated(kTolerance), ids);
        found += ids.size();
        benchmark::DoNotOptimize(ids.data());
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_PickMoveLinear(benchmark::State& state) { PickMoveLinear(state, kTolerance); }
void BM_PickMove(benchmark::State& state) { PickMove(state, kTolerance, ModelOf(state.range(0)).agrees, 1024); }
void BM_PickMoveExtentsLinear(benchmark::State& state) { PickMoveLinear(state, ExtentsTolerance(ModelOf(state.range(0)))); }
void BM_PickMoveExtents(benchmark::State& state) {
    Model& m = ModelOf(state.range(0));
    // A scan at this tolerance takes milliseconds at the largest size; a sample of points checks it.
    PickMove(state, ExtentsTolerance(m), m.agreesExtents, 64);
}

// The root of the pick moves: a pick on the category filter, single or multiple.
struct PickRoot : vorm::ActionBase {
    const vorm::IDocument* doc;
    bool multiple;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> nodes;
    bool cancelled = false;
    vorm::Vector3d point;
    PickRoot(const vorm::IDocument* d, bool multi) : doc(d), multiple(multi) {}
    void InitAction(vorm::IUiView*) override {
        vorm::PickNodeReferenceOption option;
        option.SetPickPixelTolerance(static_cast<int>(kTolerance));
        StartChildAction(vorm::IPickNodeReferenceAction::Create(
            vorm::PickNodeReferenceExchangeData(multiple, &nodes, &cancelled, &point),
            vorm::OwnerPtr<vorm::IPickFilter>(new CategoryFilter(doc)), option, false));
    }
};

// A whole mouse move: the manager's dispatch, the pick's hit test, the pre-highlight update.
void BM_PickMoveAction(benchmark::State& state) {
    Model& m = ModelOf(state.range(0));
    vorm::ModelViewWidget view(m.uiDoc.get());
    view.resize(800, 600);
    view.SetTransform({m.side / 2, m.side / 2, 0}, 1.0);
    vorm::ActionManager* manager = view.GetActionManager();
    manager->StartRootAction(vorm::OwnerPtr<vorm::IAction>(new PickRoot(m.doc.get(), true)));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(manager->MouseMove(m.cursor[i++ & 1023]));
    manager->CancelAll();
    vorm::IPreHighlights::Get()->Clear();
}


// What a designer feels: one real mouse event on the shown view during a pick, through the event
// loop until the repaint it caused is done. Z = 1: one pixel per unit; Z = 0: the whole drawing.
void FrameDuringMove(benchmark::State& state, bool cache) {
    Model& m = ModelOf(1000000);
    vorm::ModelViewWidget view(m.uiDoc.get());
    view.resize(800, 600);
    view.SetCacheEnabled(cache);
    view.show();
    if (state.range(0) == 1) view.SetTransform({m.side / 2, m.side / 2, 0}, 1.0);
    else view.ZoomExtents();
    vorm::ActionManager* manager = view.GetActionManager();
    manager->StartRootAction(vorm::OwnerPtr<vorm::IAction>(new PickRoot(m.doc.get(), false)));
    // The first paint draws the model; that is opening the view, not a move.
    QCoreApplication::processEvents();
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> ux(5, 795), uy(5, 595);
    std::vector<QPointF> spots;
    for (int i = 0; i < 1024; ++i) spots.emplace_back(ux(rng), uy(rng));
    const int paintsBefore = view.GetPaintCount(), drawsBefore = view.GetModelDrawCount();
    size_t i = 0;
    for (auto _ : state) {
        const QPointF at = spots[i++ & 1023];
        QMouseEvent move(QEvent::MouseMove, at, view.mapToGlobal(at.toPoint()), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        QCoreApplication::processEvents();
    }
    const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["repaints"] = (view.GetPaintCount() - paintsBefore) / n;
    state.counters["model_draws"] = (view.GetModelDrawCount() - drawsBefore) / n;
    state.counters["px_per_unit"] = view.GetScale();
    manager->CancelAll();
    vorm::IPreHighlights::Get()->Clear();
}

// A middle-button pan step of three pixels with the whole drawing filling the view (the model
// under every edge), through the repaint.
void PanWholeDrawing(benchmark::State& state, bool cache) {
    Model& m = ModelOf(1000000);
    vorm::ModelViewWidget view(m.uiDoc.get());
    view.resize(800, 600);
    view.SetCacheEnabled(cache);
    view.show();
    view.SetTransform({m.side / 2, m.side / 2, 0}, 800.0 / m.side);
    QCoreApplication::processEvents();
    int step = 0;
    for (auto _ : state) {
        view.Pan((step++ & 1) ? -3 : 3, 0);
        QCoreApplication::processEvents();
    }
}

// The whole drawing drawn again, as after a zoom: the view at its whole-drawing zoom, the cached
// model invalidated every time, through the repaint.
void BM_RedrawWholeDrawing(benchmark::State& state) {
    Model& m = ModelOf(1000000);
    vorm::ModelViewWidget view(m.uiDoc.get());
    view.resize(800, 600);
    view.show();
    view.ZoomExtents();
    QCoreApplication::processEvents();
    const int drawsBefore = view.GetModelDrawCount();
    for (auto _ : state) {
        // The same transform finds its tiles drawn: they are dropped, as a zoom would.
        view.ClearTileCache();
        view.SetTransform(view.GetCenter(), view.GetScale());
        QCoreApplication::processEvents();
    }
    const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["model_draws"] = (view.GetModelDrawCount() - drawsBefore) / n;
    state.counters["px_per_unit"] = view.GetScale();
}

// The same on the generator's network of N roads as the host opens it (its category styles,
// filled bands, axes with stake ticks and labels).
void BM_RedrawWholeRoadModel(benchmark::State& state) {
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("city%1.road.json").arg(state.range(0)));
    vorm::OwnerPtr<vorm::IDocument> doc = vorm::IDocument::Create(L"bench");
    QString error;
    if (!bench::GenerateNetwork(QStringLiteral(TREL_ROADGEN), state.range(0), path) ||
        !trel::RoadModelFile::Load(path, doc.get(), &error)) {
        state.SkipWithError("cannot make the network");
        return;
    }
    {
        vorm::OwnerPtr<vorm::IUiDocument> uiDoc = vorm::IUiDocument::Create(doc.get());
        vorm::ModelViewWidget view(uiDoc.get());
        view.resize(800, 600);
        view.show();
        view.ZoomExtents();
        QCoreApplication::processEvents();
        for (auto _ : state) {
            view.ClearTileCache();
            view.SetTransform(view.GetCenter(), view.GetScale());
            QCoreApplication::processEvents();
        }
        state.counters["elements"] = static_cast<double>(doc->GetElementCount());
        state.counters["px_per_unit"] = view.GetScale();
    }
    doc.reset();
    trel::RoadModel::Reset();
}

void BM_PanWholeDrawing(benchmark::State& state) { PanWholeDrawing(state, true); }
void BM_PanWholeDrawingFullRedraw(benchmark::State& state) { PanWholeDrawing(state, false); }

void BM_FrameDuringMove(benchmark::State& state) { FrameDuringMove(state, true); }
void BM_FrameDuringMoveFullRedraw(benchmark::State& state) { FrameDuringMove(state, false); }

}  // namespace

int main(int argc, char** argv) {
    // The view needs an application; nothing is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Grouped by size, so each document is built once.
    for (int64_t n : {1000, 10000, 100000, 1000000}) {
        benchmark::RegisterBenchmark("BM_PickMove", BM_PickMove)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickMoveFloor", BM_PickMoveFloor)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickMoveLinear", BM_PickMoveLinear)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickMoveAction", BM_PickMoveAction)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickMoveExtents", BM_PickMoveExtents)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickMoveExtentsLinear", BM_PickMoveExtentsLinear)->Arg(n)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_RedrawWholeDrawing", BM_RedrawWholeDrawing)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RedrawWholeRoadModel", BM_RedrawWholeRoadModel)->Arg(10000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PanWholeDrawing", BM_PanWholeDrawing)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PanWholeDrawingFullRedraw", BM_PanWholeDrawingFullRedraw)->Unit(benchmark::kMicrosecond);
    for (int z : {1, 0}) {
        benchmark::RegisterBenchmark("BM_FrameDuringMove", BM_FrameDuringMove)->Arg(z)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_FrameDuringMoveFullRedraw", BM_FrameDuringMoveFullRedraw)
            ->Arg(z)
            ->Unit(benchmark::kMicrosecond);
    }
    return bench::RunBenchmarks(argc, argv);
}
