/*
 * Runs the road-edge stake selection of its base class, answers the base's signals as the demo
 * options say, and logs the name of each signal it handles in a list shared with the creator. The
 * overrides add a mark and a temporary dimension at the start point, and drop the dimension once
 * the end stake is chosen. GetActionOutput reports what was collected and leaves blank what was
 * not reached.
 */
#include "DemoEdgeStakesAction.h"

#include "DemoRoadText.h"
#include "DemoStakeAction.h"
#include "trel/AxisAdapter.h"
#include "trel/RoadObjects.h"
#include "vorm/Services.h"

namespace trel_demo {
namespace {

std::wstring Tr(const wchar_t* text) { return vorm::TranslatorManager::Get()->Translate(L"TrelBaseInteraction", text); }

}  // namespace

DemoEdgeStakesAction::DemoEdgeStakesAction(const DemoStakeOptions& options, std::shared_ptr<std::vector<std::wstring>> signalNames)
    // Captions for both inputs: the prompt line says which stake is asked for, also right after
    // a typed start stake, before the cursor moves.
    : QComponentActionSelectRoadStake(std::wstring(), options.road, Tr(L"指定起始桩号"), Tr(L"指定结束桩号")),
      m_options(options) {
    // The lambdas point at the member copy, because the constructor's reference may be dead when a
    // signal fires. The name list is captured as a shared pointer by value, which keeps it alive
    // as long as the connections.
    const DemoStakeOptions* o = &m_options;
    // The receiver answers through the reference parameters: stop "road" clears isContinue here,
    // stop "start" does so in the next handler, and noMark clears isMark in all three selection
    // handlers.
    QObject::connect(this, &QComponentActionSelectRoadStake::signalOnSelectRoad,
                     [o, signalNames](vorm::IUiView*, trel::CRBRoadObj*, bool& isContinue, bool& isMark) {
                         signalNames->push_back(L"onSelectRoad");
                         if (o->stop == L"road") isContinue = false;
                         if (o->noMark) isMark = false;
                     });
    QObject::connect(this, &QComponentActionSelectRoadStake::signalOnSelectStartStake,
                     [o, signalNames](vorm::IUiView*, trel::CRBRoadObj*, double, bool, bool& isContinue, bool& isMark) {
                         signalNames->push_back(L"onSelectStartStake");
                         if (o->stop == L"start") isContinue = false;
                         if (o->noMark) isMark = false;
                     });
    // With both stakes chosen there is no stop option left to apply, so the continue flag stays
    // unnamed and untouched.
    QObject::connect(this, &QComponentActionSelectRoadStake::signalOnSelectStakes,
                     [o, signalNames](vorm::IUiView*, trel::CRBRoadObj*, double, double, bool, bool&, bool& isMark) {
                         signalNames->push_back(L"onSelectStakes");
                         if (o->noMark) isMark = false;
                     });
    QObject::connect(this, &QComponentActionSelectRoadStake::signalOnSelectCancel,
                     [signalNames] { signalNames->push_back(L"onSelectCancel"); });
    QObject::connect(this, &QComponentActionSelectRoadStake::signalOnActionCancel,
                     [signalNames] { signalNames->push_back(L"onActionCancel"); });
}

bool DemoEdgeStakesAction::OnSelectStartStake(vorm::IUiView* pView, trel::CRBRoadObj* pRoad, double stake,
                                              bool IsLeftSide, bool& IsMark) {
    // Set before the base call, so the output reports the start stake even when the selection
    // stops at this point.
    m_hasStart = true;
    const bool goesOn = QComponentActionSelectRoadStake::OnSelectStartStake(pView, pRoad, stake, IsLeftSide, IsMark);
    vorm::Vector3d p, dir;
    // The point is looked up only when the selection goes on and an adapter exists; otherwise no
    // mark or dimension is made.
    if (goesOn && m_pAxisAdapter && m_pAxisAdapter->GetPointAtStake(stake, p, dir, false)) {
        p.SetZ(0.0);
        m_mark = CreatStartPointLabel(pView, p, p);
        m_hasMark = true;
        // Stored before the drawing call, which is handed only the view and not the point.
        m_ptStart = p;
        m_dimension = DrawTempGraphAtStartPt(pView);
    }
    return goesOn;
}

bool DemoEdgeStakesAction::OnSelectStakes(vorm::IUiView* pView, trel::CRBRoadObj* pRoad, double StartStake,
                                          double EndStake, bool IsLeftSide, bool& IsMark) {
    m_hasEnd = true;
    // The dimension serves only while the end stake is being chosen, so it goes before the base
    // handles the result.
    m_dimension.reset();
    const bool goesOn =
        QComponentActionSelectRoadStake::OnSelectStakes(pView, pRoad, StartStake, EndStake, IsLeftSide, IsMark);
    return goesOn;
}

void DemoEdgeStakesAction::OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) {
    QComponentActionSelectRoadStake::OnChildActionFinished(view, output);
    // The base has had its turn above, so a child action present now means another input is still
    // being asked for. The action is ended here only if there is none, the mark flag is cleared
    // and no finish status is set yet.
    if (!m_bMark && !GetChildAction() && GetFinishStatus() == vorm::ActionFinishStatus::Unfinished)
        TrelMarkFinishStatus(m_bSuccess ? vorm::ActionFinishStatus::Successful : vorm::ActionFinishStatus::Cancelled);
}

void DemoEdgeStakesAction::GetActionOutput(vorm::ActionOutput& output) const {
    QComponentActionSelectRoadStake::GetActionOutput(output);
    output.Values[L"road"] = CurRoad() ? CurRoad()->Name().toStdWString() : std::wstring();
    output.Values[L"axis"] = m_pAxisAdapter ? m_pAxisAdapter->GetName() : std::wstring();
    // A flag decides, not the number, since a stake of 0 is a valid answer and must differ from no
    // answer.
    output.Values[L"start"] = m_hasStart ? NumberText(GetStarkStake()) : std::wstring();
    output.Values[L"end"] = m_hasEnd ? NumberText(InputEndStake()) : std::wstring();
    output.Values[L"side"] = m_hasStart ? SideText(isLeft()) : std::wstring();
    output.Values[L"mark"] = m_hasMark ? NumberText(m_mark.X()) + L"," + NumberText(m_mark.Y()) : std::wstring();
}

}  // namespace trel_demo
