#pragma once
// What the cursor-move benchmarks of the stake input share: a document of a million elements the
// input must not care about, an axis of N elements in the road model, a view on it, and the
// stake-range action waiting for the end stake, so that each move goes through the action manager
// to the stake input, the point callback, the projection onto the axis (and the snap, when it is
// on), the prompt text and the temporary graphics.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "ActionComponents/TrelSelectStakesAction.h"
#include "Alignment.h"
#include "BenchAxis.h"
#include "BenchDocument.h"
#include "trel/AxisAdapter.h"
#include "trel/AxisDbObject.h"
#include "trel/Database.h"
#include "trel/RoadModel.h"
#include "vorm/ActionManager.h"
#include "vorm/Document.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/Ui.h"

namespace bench {

// A million short segments, one per 10 x 10 cell: a large drawing the stake input must not care about.
struct StakeDrawing {
    vorm::OwnerPtr<vorm::IDocument> doc;
    vorm::OwnerPtr<vorm::IUiDocument> uiDoc;
};

inline StakeDrawing& TheStakeDrawing() {
    static StakeDrawing d = [] {
        const vorm::UniIdentity other(vorm::GuidUtils::FromStringOrNull(L"{51111111-2222-3333-4444-555555555555}"), L"other");
        constexpr int64_t kElements = 1000000, kPerRow = 1000;
        StakeDrawing m;
        m.doc = vorm::IDocument::Create(L"bench");
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> u(0, 1);
        for (int64_t i = 0; i < kElements; ++i) {
            const double x = 490000.0 + (i % kPerRow + u(rng)) * 10.0, y = 3995000.0 + (i / kPerRow + u(rng)) * 10.0;
            auto shape = vorm::IGraphicsElementShape::Create(0);
            shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create({x, y, 0}, {x + 3, y + 2, 0})));
            m.doc->AddElement(vorm::IPlainElement::Create(other, std::move(shape)));
        }
        m.uiDoc = vorm::IUiDocument::Create(m.doc.get());
        return m;
    }();
    return d;
}

/// Cursor moves in the stake input, on a winding axis of N (the benchmark's argument) elements
/// that projects by its index or, for the linear twin, by a scan of every element.
class StakeInputMoves {
public:
    StakeInputMoves(benchmark::State& state, bool byScan) : m_drawing(TheStakeDrawing()), m_byScan(byScan) {
        trel::RoadModel::Reset();
        m_axis = std::make_shared<trel::AxisDbObject>(vorm::GuidUtils::Create(),
                                                      WindingAlignment(static_cast<int>(state.range(0))));
        m_axis->SetProjectionByScan(byScan);
        trel::IqSys::GetDatabase()->AddObject(m_axis);
        trel::AxisAdapterManager::Storage().Add(m_axis);
    }

    ~StakeInputMoves() {
        if (m_view) m_view->GetActionManager()->CancelAll();
        vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(nullptr);
        m_view.reset();
        trel::RoadModel::Reset();
    }

    trel::AxisDbObject& Axis() { return *m_axis; }
    const trel::geo::HorizontalAlignment& Horizontal() const { return m_axis->Geometry().horizontal; }
    vorm::ActionManager* Manager() { return m_view->GetActionManager(); }

    /// Points within 40 m either side of random stakes: where a cursor over the road is.
    std::vector<vorm::Vector3d> CursorsOverRoad() const {
        std::vector<vorm::Vector3d> points;
        for (const trel::geo::Vec2& p : PointsNearStakes(Horizontal(), 1024)) points.emplace_back(p.x, p.y, 0.0);
        return points;
    }

    /// Checks that the index and the scan project the first cursors alike, opens a view at
    /// `pixelsPerUnit` on the first cursor, starts the action and clicks the start stake there;
    /// false, with the benchmark skipped, if any of it fails.
    bool Start(benchmark::State& state, std::vector<vorm::Vector3d> cursor, double pixelsPerUnit) {
        m_cursor = std::move(cursor);
        for (size_t k = 0; k < 16 && k < m_cursor.size(); ++k) {
            double a = 0, b = 0;
            vorm::Vector3d foot;
            m_axis->SetProjectionByScan(false);
            m_axis->GetStakeAtPoint(m_cursor[k], a, foot, nullptr, nullptr, nullptr, false);
            m_axis->SetProjectionByScan(true);
            m_axis->GetStakeAtPoint(m_cursor[k], b, foot, nullptr, nullptr, nullptr, false);
            if (std::fabs(a - b) > 1e-9) {
                state.SkipWithError("the index and the scan give different stakes");
                return false;
            }
        }
        m_axis->SetProjectionByScan(m_byScan);
        if (m_cursor.size() < 2) {
            state.SkipWithError("too few cursor points");
            return false;
        }

        m_view.reset(new vorm::ModelViewWidget(m_drawing.uiDoc.get()));
        m_view->resize(800, 600);
        m_view->SetTransform(m_cursor[0], pixelsPerUnit);
        vorm::IUiDocumentViewManager::Get()->SetCurrentUiDocument(m_drawing.uiDoc.get());
        vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(m_view.get());
        vorm::ActionManager* manager = Manager();
        manager->StartRootAction(vorm::OwnerPtr<vorm::IAction>(new trel::TrelSelectStakesAction(&m_record, m_axis.get())));
        // The start stake: from here on every move asks for the end stake with the length.
        manager->MouseMove(m_cursor[0]);
        manager->LButtonDown(m_cursor[0]);
        if (manager->GetPromptMessage().find(L"结束桩号") == std::wstring::npos) {
            manager->MouseMove(m_cursor[1]);
            if (manager->GetPromptMessage().find(L"结束桩号") == std::wstring::npos) {
                state.SkipWithError("the end stake is not being asked for");
                return false;
            }
        }
        return true;
    }

    /// The timed moves, over the cursor points in turn.
    void Run(benchmark::State& state) {
        vorm::ActionManager* manager = Manager();
        size_t i = 0;
        for (auto _ : state) benchmark::DoNotOptimize(manager->MouseMove(m_cursor[i++ % m_cursor.size()]));
    }

private:
    StakeDrawing& m_drawing;
    bool m_byScan;
    std::shared_ptr<trel::AxisDbObject> m_axis;
    std::vector<vorm::Vector3d> m_cursor;
    std::unique_ptr<vorm::ModelViewWidget> m_view;
    trel::SPickRoadExchangeData m_record;
};

/// A benchmark program's main over the stake input: an offscreen application and a stand-in
/// main window around the benchmarks `registerAll` registers.
template <class Register>
int RunStakeInputBenchmarks(int argc, char** argv, Register registerAll) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NoWindow window;
    vorm::IMainWindow::SetMainWindow(&window);
    registerAll();
    const int rc = RunBenchmarks(argc, argv);
    vorm::IMainWindow::SetMainWindow(nullptr);
    return rc;
}

}  // namespace bench
