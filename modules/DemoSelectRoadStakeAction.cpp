/*
 * Picks a road and a stake through a child action and reports them with the last clicked point.
 * The child works on m_record through its address, so this action must outlive it.
 */
#include "DemoSelectRoadStakeAction.h"

#include "ActionComponents/ActionPickRoadReturnStake.h"
#include "DemoRoadText.h"

namespace trel_demo {

// The stake starts at -1, so a record left untouched reports -1.000000.
DemoSelectRoadStakeAction::DemoSelectRoadStakeAction() : m_record{false, GUID{}, GUID{}, -1.0} {}

void DemoSelectRoadStakeAction::InitAction(vorm::IUiView*) {
    StartChildAction(vorm::OwnerPtr<vorm::IAction>(new trel::ActionPickRoadReturnStake(&m_record)));
}

bool DemoSelectRoadStakeAction::OnLButtonDown(vorm::IUiView*, const vorm::Vector3d& pos) {
    m_bClicked = true;
    m_click = pos;
    // Returning false leaves the click unhandled, so it can go on to the pick; a later click
    // overwrites the stored point.
    return false;
}

void DemoSelectRoadStakeAction::OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput& output) {
    m_values[L"cancelled"] = m_record.m_bCancel ? L"true" : L"false";
    m_values[L"road"] = RoadNameText(m_record.m_RoadId);
    m_values[L"axis"] = AxisNameText(m_record.m_AxisId);
    m_values[L"stake"] = NumberText(m_record.m_dStake);
    m_values[L"point"] = m_bClicked ? NumberText(m_click.X()) + L"," + NumberText(m_click.Y()) : std::wstring();
    MarkFinishStatus(output.FinishStatus == vorm::ActionFinishStatus::Successful ? vorm::ActionFinishStatus::Successful
                                                                                : vorm::ActionFinishStatus::Cancelled);
}

void DemoSelectRoadStakeAction::GetActionOutput(vorm::ActionOutput& output) const {
    TrelActionBase::GetActionOutput(output);
    output.Values = m_values;
}

}  // namespace trel_demo
