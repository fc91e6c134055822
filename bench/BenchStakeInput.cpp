// One cursor move while the end stake of a stake range is chosen: through the action manager to
// the stake input, the point callback, the projection onto the axis, the prompt text and the
// temporary line; on an axis of N elements in a document of a million elements. The twin asks
// the same axis to project by a scan of every element.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <memory>
#include <random>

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

namespace {

using namespace trel::geo;

constexpr int64_t kDocumentElements = 1000000;
const vorm::UniIdentity kOther(vorm::GuidUtils::FromStringOrNull(L"{51111111-2222-3333-4444-555555555555}"), L"other");

// A million short segments, one per 10 x 10 cell: a large drawing the stake input must not care about.
struct Drawing {
    vorm::OwnerPtr<vorm::IDocument> doc;
    vorm::OwnerPtr<vorm::IUiDocument> uiDoc;
};

Drawing& TheDrawing() {
    static Drawing d = [] {
        Drawing m;
        m.doc = vorm::IDocument::Create(L"bench");
        const int64_t perRow = 1000;
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> u(0, 1);
        for (int64_t i = 0; i < kDocumentElements; ++i) {
            const double x = 490000.0 + (i % perRow + u(rng)) * 10.0, y = 3995000.0 + (i / perRow + u(rng)) * 10.0;
            auto shape = vorm::IGraphicsElementShape::Create(0);
            shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create({x, y, 0}, {x + 3, y + 2, 0})));
            m.doc->AddElement(vorm::IPlainElement::Create(kOther, std::move(shape)));
        }
        m.uiDoc = vorm::IUiDocument::Create(m.doc.get());
        return m;
    }();
    return d;
}

std::shared_ptr<Alignment> WindingAlignment(int n) {
    auto alignment = std::make_shared<Alignment>();
    alignment->name = QStringLiteral("Bench");
    alignment->horizontal = HorizontalAlignment(0.0, bench::WindingAxis(n));
    return alignment;
}

// Where a cursor over the road is.
std::vector<vorm::Vector3d> CursorPoints(const HorizontalAlignment& axis) {
    std::vector<vorm::Vector3d> points;
    for (const Vec2& p : bench::PointsNearStakes(axis, 1024)) points.emplace_back(p.x, p.y, 0.0);
    return points;
}

void StakeInputMove(benchmark::State& state, bool byScan) {
    Drawing& drawing = TheDrawing();
    trel::RoadModel::Reset();
    const std::shared_ptr<Alignment> alignment = WindingAlignment(static_cast<int>(state.range(0)));
    auto axis = std::make_shared<trel::AxisDbObject>(vorm::GuidUtils::Create(), alignment);
    axis->SetProjectionByScan(byScan);
    trel::IqSys::GetDatabase()->AddObject(axis);
    trel::AxisAdapterManager::Storage().Add(axis);
    const std::vector<vorm::Vector3d> cursor = CursorPoints(alignment->horizontal);
    // Both ways must agree, or the comparison means nothing.
    for (int k = 0; k < 16; ++k) {
        double a = 0, b = 0;
        vorm::Vector3d foot;
        axis->SetProjectionByScan(false);
        axis->GetStakeAtPoint(cursor[k], a, foot, nullptr, nullptr, nullptr, false);
        axis->SetProjectionByScan(true);
        axis->GetStakeAtPoint(cursor[k], b, foot, nullptr, nullptr, nullptr, false);
        if (std::fabs(a - b) > 1e-9) {
            state.SkipWithError("the index and the scan give different stakes");
            return;
        }
    }
    axis->SetProjectionByScan(byScan);

    vorm::ModelViewWidget view(drawing.uiDoc.get());
    view.resize(800, 600);
    view.SetTransform(cursor[0], 1.0);
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiDocument(drawing.uiDoc.get());
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(&view);
    vorm::ActionManager* manager = view.GetActionManager();
    trel::SPickRoadExchangeData record;
    manager->StartRootAction(vorm::OwnerPtr<vorm::IAction>(new trel::TrelSelectStakesAction(&record, axis.get())));
    // The start stake: from here on every move asks for the end stake with the length.
    manager->MouseMove(cursor[0]);
    manager->LButtonDown(cursor[0]);
    if (manager->GetPromptMessage().find(L"结束桩号") == std::wstring::npos) {
        manager->MouseMove(cursor[1]);
        if (manager->GetPromptMessage().find(L"结束桩号") == std::wstring::npos) {
            state.SkipWithError("the end stake is not being asked for");
            return;
        }
    }
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(manager->MouseMove(cursor[i++ & 1023]));
    manager->CancelAll();
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(nullptr);
    trel::RoadModel::Reset();
}

void BM_StakeInputMove(benchmark::State& state) { StakeInputMove(state, false); }
void BM_StakeInputMoveLinear(benchmark::State& state) { StakeInputMove(state, true); }

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::NoWindow window;
    vorm::IMainWindow::SetMainWindow(&window);
    for (int64_t n : {100, 1000, 10000, 100000}) {
        benchmark::RegisterBenchmark("BM_StakeInputMove", BM_StakeInputMove)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_StakeInputMoveLinear", BM_StakeInputMoveLinear)->Arg(n)->Unit(benchmark::kMicrosecond);
    }
    const int rc = bench::RunBenchmarks(argc, argv);
    vorm::IMainWindow::SetMainWindow(nullptr);
    return rc;
}
