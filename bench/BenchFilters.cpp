// The library's pick filters on a large drawing: one AllowElement call of each filter family,
// and one mouse move of a multiple pick with the real filter, against a scan of every element
// that gives the same answer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "Action/ActionPickModelLineOrCADCurveElement.h"
#include "BenchDocument.h"
#include "PickFilter/CAxisAndBandEdgeFilter.h"
#include "PickFilter/PickFilterAnyOneElement.h"
#include "PickFilter/PickFilterByElementCategory.h"
#include "PickFilter/PickFilterModelLine.h"
#include "PickFilter/PickFilterModelLineOrCADCurve.h"
#include "TrelBaseInteraction.h"
#include "trel/Categories.h"
#include "trel/Entities.h"
#include "trel/ModelLine.h"
#include "vorm/ActionManager.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/Ui.h"

namespace {

// One element per 10 x 10 cell, as dense as a drawing gets, whatever the size.
constexpr double kCell = 10.0;
constexpr int kSamples = 4096;

struct Model {
    vorm::OwnerPtr<vorm::IDocument> doc;
    vorm::OwnerPtr<vorm::IUiDocument> uiDoc;
    std::vector<vorm::ElementId> ids;
    std::vector<vorm::ElementId> nearCursor;  // the candidates a moving cursor finds, in order
    std::vector<vorm::ElementId> anywhere;    // ids spread over the whole document
    std::vector<vorm::Vector3d> cursor;   // where the mouse moves
    double side = 0;
};

// Five kinds in turn: straight and arc model lines, multi-segment lines, imported drawings, road bands.
Model& ModelOf(int64_t n) {
    static std::map<int64_t, std::unique_ptr<Model>> models;
    auto it = models.find(n);
    if (it != models.end()) return *it->second;
    models.clear();  // one large document at a time
    auto m = std::make_unique<Model>();
    m->doc = vorm::IDocument::Create(L"bench");
    const int64_t perRow = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(n))));
    m->side = perRow * kCell;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (int64_t i = 0; i < n; ++i) {
        const double x = (i % perRow + u(rng)) * kCell, y = (i / perRow + u(rng)) * kCell;
        const double a = u(rng) * 6.283185307179586, len = 2 + 4 * u(rng);
        const vorm::Vector3d p(x, y, 0), q(x + len * std::cos(a), y + len * std::sin(a), 0);
        vorm::OwnerPtr<vorm::IElement> element;
        switch (i % 5) {
        case 0: element = trel::ModelLine::MakeElement(vorm::ILine3d::Create(p, q)); break;
        case 1: element = trel::ModelLine::MakeElement(vorm::IArc3d::Create(p, len / 2, a, 2.0)); break;
        case 2:
            element = trel::ModelLine::MakeMultiSegmentsElement({p, q, q + vorm::Vector3d(1.5, -1.0, 0)});
            break;
        case 3: {
            std::vector<vorm::OwnerPtr<vorm::ICurve3d>> curves;
            curves.push_back(vorm::ILine3d::Create(p, q));
            curves.push_back(vorm::IArc3d::Create(q, 1.0, 0.0, 3.0));
            element = vorm::IImportCADElement::Create(trel::IMPORT_CAD_CURVE_CATEGORY, std::move(curves));
            break;
        }
        default: {
            auto band = vorm::IGenericElement::Create(trel::FAST_MODEL_CATEGORY,
                                                      vorm::NewObject<trel::TrelEntityXarriageWay>(vorm::GuidUtils::Create()));
            auto shape = vorm::IGraphicsElementShape::Create(0);
            shape->AddChild(vorm::IGraphicsPolygon::Create({p, q, q + vorm::Vector3d(0, 1, 0), p + vorm::Vector3d(0, 1, 0)}));
            band->SetElementShape(std::move(shape));
            element = std::move(band);
        }
        }
        m->doc->AddElement(std::move(element));
    }
    m->ids = m->doc->GetElementIds();
    std::uniform_int_distribution<size_t> pickId(0, m->ids.size() - 1);
    for (int i = 0; i < kSamples; ++i) m->anywhere.push_back(m->ids[pickId(rng)]);
    for (int i = 0; i < kSamples; ++i) m->cursor.emplace_back(u(rng) * m->side, u(rng) * m->side, 0);
    // The filter is asked about what lies within the tolerance of the cursor (about 8 pixels at
    // one pixel per unit). The first query also builds the index; that is loading, not picking.
    for (const vorm::Vector3d& p : m->cursor) {
        vorm::Box2d box;
        box.Add(p);
        m->doc->QueryElements(box.Inflated(8.0), m->nearCursor);
    }
    m->uiDoc = vorm::IUiDocument::Create(m->doc.get());
    Model& ref = *m;
    models.emplace(n, std::move(m));
    return ref;
}

template <class Make>
void AllowElementOn(benchmark::State& state, const std::vector<vorm::ElementId>& ids, Make make) {
    Model& m = ModelOf(state.range(0));
    vorm::OwnerPtr<trel::PickFilterBase> filter = make(m.doc.get());
    size_t i = 0, accepted = 0;
    for (auto _ : state) {
        const bool ok = filter->AllowElement(ids[i]);
        if (++i == ids.size()) i = 0;
        accepted += ok ? 1 : 0;
        benchmark::DoNotOptimize(ok);
    }
    state.counters["accepted"] = static_cast<double>(accepted) / static_cast<double>(state.iterations());
}
template <class Make>
void AllowElement(benchmark::State& state, Make make) {
    AllowElementOn(state, ModelOf(state.range(0)).nearCursor, make);
}

// The floor of every filter that reads the element: the document's lookup alone.
void BM_DocumentGetElement(benchmark::State& state) {
    Model& m = ModelOf(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.doc->GetElement(m.nearCursor[i]));
        if (++i == m.nearCursor.size()) i = 0;
    }
}

// The category filter on ids spread over the whole document: every lookup misses the caches.
void BM_AllowElementCategoryAnywhere(benchmark::State& state) {
    AllowElementOn(state, ModelOf(state.range(0)).anywhere, [](vorm::IDocument* d) {
        return vorm::OwnerPtr<trel::PickFilterBase>(new trel::PickFilterByElementCategory(d, trel::FAST_MODEL_CATEGORY));
    });
}

void BM_AllowElementCategory(benchmark::State& state) {
    AllowElement(state, [](vorm::IDocument* d) {
        return vorm::OwnerPtr<trel::PickFilterBase>(new trel::PickFilterByElementCategory(d, trel::FAST_MODEL_CATEGORY));
    });
}
void BM_AllowElementCategoryArr(benchmark::State& state) {
    // Nine road categories, the band being the eighth one compared.
    AllowElement(state, [](vorm::IDocument* d) { return vorm::OwnerPtr<trel::PickFilterBase>(new trel::CAxisAndBandEdgeFilter(d)); });
}
void BM_AllowElementModelLine(benchmark::State& state) {
    AllowElement(state, [](vorm::IDocument* d) {
        return vorm::OwnerPtr<trel::PickFilterBase>(new trel::PickFilterModelLine(d, trel::CurveType(7)));
    });
}
void BM_AllowElementModelLineOrCADCurve(benchmark::State& state) {
    AllowElement(state, [](vorm::IDocument* d) {
        return vorm::OwnerPtr<trel::PickFilterBase>(new trel::PickFilterModelLineOrCADCurve(d, trel::CurveType(7)));
    });
}
void BM_AllowElementAnyOne(benchmark::State& state) {
    AllowElement(state, [](vorm::IDocument* d) { return vorm::OwnerPtr<trel::PickFilterBase>(new trel::PickFilterAnyOneElement(d)); });
}

// The same choice as the platform's hit test, by looking at every element: nearest curve
// within the tolerance among those the filter allows, the smaller id on a tie.
vorm::ElementId ScanNearest(const Model& m, const trel::PickFilterBase& filter, const vorm::Vector3d& p, double tol) {
    vorm::ElementId best;
    double bestDistance = tol;
    for (const vorm::ElementId& id : m.ids) {
        const vorm::IGraphicsElementShape* shape = m.doc->GetElement(id)->GetElementShape();
        double d = 1e300;
        for (int i = 0; i < shape->GetChildCount(); ++i)
            if (shape->GetChild(i)->QueryObject(vorm::IGraphicsCurve3d::ClassType()))
                d = std::min(d, shape->GetChild(i)->DistanceInPlan(p));
        if (best.IsValid() ? d >= bestDistance : d > bestDistance) continue;
        if (!filter.AllowElement(id)) continue;
        best = id;
        bestDistance = d;
    }
    return best;
}

// A whole mouse move of a running multiple pick of model lines and drawings: the manager's
// dispatch, the platform's hit test through the library filter's clone, the pre-highlight.
// At the whole-drawing zoom the tolerance covers hundreds of candidates.
void PickMoveFiltered(benchmark::State& state, bool wholeDrawing) {
    Model& m = ModelOf(state.range(0));
    bench::NoWindow window;
    vorm::IMainWindow::SetMainWindow(&window);
    vorm::ModelViewWidget view(m.uiDoc.get());
    view.resize(800, 600);
    view.SetTransform({m.side / 2, m.side / 2, 0}, 1.0);
    if (wholeDrawing) view.ZoomExtents();
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(&view);
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiDocument(m.uiDoc.get());

    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> picked;
    bool cancelled = false;
    vorm::Vector3d point;
    vorm::PickNodeReferenceOption option;
    vorm::ActionManager* manager = view.GetActionManager();
    manager->StartRootAction(vorm::OwnerPtr<vorm::IAction>(new ActionPickModelLineOrCADCurveElement(
        nullptr,
        vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData>(
            new PickNodeReferenceByCategoryExchangeData(false, &picked, &cancelled, &point)),
        trel::CurveType(7), option, false)));

    // Every move must pre-highlight what the scan finds, or the comparison means nothing.
    const double tol = option.GetPickPixelTolerance() * view.GetWorldPerPixel();
    trel::PickFilterModelLineOrCADCurve filter(m.doc.get(), trel::CurveType(7));
    for (int i = 0; i < 64; ++i) {
        manager->MouseMove(m.cursor[i]);
        const auto& pre = vorm::IPreHighlights::Get()->GetGraphicsNodeReferences();
        const vorm::ElementId shown = pre.empty() ? vorm::ElementId() : pre[0]->GetElementId();
        if (shown != ScanNearest(m, filter, m.cursor[i], tol)) {
            state.SkipWithError("the pick and the scan disagree");
            break;
        }
    }
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        manager->MouseMove(m.cursor[i++ & (kSamples - 1)]);
        hits += vorm::IPreHighlights::Get()->GetGraphicsNodeReferences().empty() ? 0 : 1;
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["tolerance"] = tol;
    manager->CancelAll();
    vorm::IPreHighlights::Get()->Clear();
    vorm::IHighlights::Get()->Clear();
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(nullptr);
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiDocument(nullptr);
    vorm::IMainWindow::SetMainWindow(nullptr);
}

void PickMoveFilteredLinear(benchmark::State& state, bool wholeDrawing) {
    Model& m = ModelOf(state.range(0));
    trel::PickFilterModelLineOrCADCurve filter(m.doc.get(), trel::CurveType(7));
    double tol = vorm::PickNodeReferenceOption().GetPickPixelTolerance();  // at one pixel per unit
    if (wholeDrawing) {
        // The tolerance the view gives at the whole-drawing zoom.
        vorm::ModelViewWidget view(m.uiDoc.get());
        view.resize(800, 600);
        view.ZoomExtents();
        tol *= view.GetWorldPerPixel();
    }
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const vorm::ElementId best = ScanNearest(m, filter, m.cursor[i++ & (kSamples - 1)], tol);
        hits += best.IsValid() ? 1 : 0;
        benchmark::DoNotOptimize(best);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["tolerance"] = tol;
}

void BM_PickMoveFiltered(benchmark::State& state) { PickMoveFiltered(state, false); }
void BM_PickMoveFilteredLinear(benchmark::State& state) { PickMoveFilteredLinear(state, false); }
void BM_PickMoveFilteredExtents(benchmark::State& state) { PickMoveFiltered(state, true); }
void BM_PickMoveFilteredExtentsLinear(benchmark::State& state) { PickMoveFilteredLinear(state, true); }

}  // namespace

int main(int argc, char** argv) {
    // The view needs an application; nothing is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Grouped by size, so each document is built once.
    for (int64_t n : {10000, 100000, 1000000}) {
        if (n == 1000000) {
            benchmark::RegisterBenchmark("BM_AllowElementCategory", BM_AllowElementCategory)->Arg(n);
            benchmark::RegisterBenchmark("BM_AllowElementCategoryArr", BM_AllowElementCategoryArr)->Arg(n);
            benchmark::RegisterBenchmark("BM_AllowElementModelLine", BM_AllowElementModelLine)->Arg(n);
            benchmark::RegisterBenchmark("BM_AllowElementModelLineOrCADCurve", BM_AllowElementModelLineOrCADCurve)->Arg(n);
            benchmark::RegisterBenchmark("BM_AllowElementAnyOne", BM_AllowElementAnyOne)->Arg(n);
            benchmark::RegisterBenchmark("BM_DocumentGetElement", BM_DocumentGetElement)->Arg(n);
            benchmark::RegisterBenchmark("BM_AllowElementCategoryAnywhere", BM_AllowElementCategoryAnywhere)->Arg(n);
        }
        benchmark::RegisterBenchmark("BM_PickMoveFiltered", BM_PickMoveFiltered)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickMoveFilteredLinear", BM_PickMoveFilteredLinear)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickMoveFilteredExtents", BM_PickMoveFilteredExtents)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickMoveFilteredExtentsLinear", BM_PickMoveFilteredExtentsLinear)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
    }
    return bench::RunBenchmarks(argc, argv);
}
