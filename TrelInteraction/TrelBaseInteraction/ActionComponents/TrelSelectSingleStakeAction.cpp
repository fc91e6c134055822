/*
 * Runs a small state machine around child actions: state 1 picks a road, state 2 takes a stake or
 * an offset. While the input child runs, OnPointUpdate turns cursor moves and typed values into a
 * prompt, a temporary line and the value returned to the input. When a child finishes,
 * OnChildActionFinished reads the shared records, moves to the next state, repeats the step or
 * ends. The result gathers in m_data and reaches the caller's record only once the callback has
 * accepted it.
 */
#include "ActionComponents/TrelSelectSingleStakeAction.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ActionComponents/ActionPickRoadCombine.h"
#include "ActionComponents/RoadDatabaseAccess.h"
#include "ActionComponents/RoadPickSteps.h"
#include "ActionComponents/StakeActionSupport.h"
#include "trel/AxisAdapter.h"
#include "trel/AxisDbObject.h"
#include "trel/RoadObjects.h"
#include "vorm/Ui.h"

namespace trel {

TrelSelectSingleStakeAction::TrelSelectSingleStakeAction(SPickRoadExchangeData* pData, trel::AxisDbObject* pAxis)
    : m_pCurrentAxis(pAxis), m_pExchangeData(pData) {}

TrelSelectSingleStakeAction::TrelSelectSingleStakeAction(SPickRoadExchangeData* pData, trel::CRBRoadObj* pRoad)
    : m_pExchangeData(pData) {
    if (pRoad) m_pCurrentAxis = detail::FindDbObject<AxisDbObject>(pRoad->AxisId());
}

TrelSelectSingleStakeAction::~TrelSelectSingleStakeAction() = default;

// With an axis already known the road pick is skipped and the action starts in state 2.
void TrelSelectSingleStakeAction::InitAction(vorm::IUiView* view) {
    if (m_pCurrentAxis)
        SelectStartStake(view);
    else
        SelectAxis(view);
}

void TrelSelectSingleStakeAction::SelectAxis(vorm::IUiView*) {
    SetPromptMessage(detail::TrStakeText(m_wstrRoadPrompt.c_str()));
    // Set before the child starts, because OnChildActionFinished has nothing else to tell which
    // step has ended. The child writes its pick into m_data.
    m_nState = 1;
    StartChildAction(vorm::OwnerPtr<vorm::IAction>(new ActionPickRoadCombine(&m_data)));
}

void TrelSelectSingleStakeAction::SelectStartStake(vorm::IUiView* view) {
    m_nState = 2;
    if (m_pCurrentAxis) m_focus.Begin(detail::DocumentOfView(view), m_data.m_RoadId, m_pCurrentAxis->GetGUID());
    const std::wstring prompt = detail::TrStakeText((m_bOffsetMode ? m_wstrOffsetPrompt : m_wstrStakePrompt).c_str());
    SetPromptMessage(prompt);
    if (m_bOffsetMode) {
        m_offsetInput.m_wstrPrompt = prompt;
        // Clears the kind of input left from an earlier round. Otherwise a typed value, type 0,
        // would still count as typed when the step is repeated.
        m_offsetInput.m_nInputType = -1;
    } else {
        m_stakeInput.m_wstrPrompt = prompt;
        m_stakeInput.m_nInputType = -1;
    }
    if (m_pCurrentAxis) {
        detail::AimStakeInput(m_stakeInput, m_pCurrentAxis);
    }
    // The callback captures this and the child gets the address of a member record, so the action
    // must outlive its child.
    auto callback = [this](vorm::IUiView* v, const vorm::Vector3d& a, const vorm::Vector3d& b) {
        return OnPointUpdate(v, a, b);
    };
    if (m_bOffsetMode)
        StartChildAction(kest::IDoubleInputAction::Create(&m_offsetInput, callback));
    else
        StartChildAction(IStakeInputAction::Create(&m_stakeInput, callback));
}

double TrelSelectSingleStakeAction::OnPointUpdate(vorm::IUiView* view, const vorm::Vector3d& first,
                                                  const vorm::Vector3d& second) {
    // The previous move's line goes first, since a new one is drawn below on nearly every path.
    CleanupTempGraphicsShape();
    if (!m_pCurrentAxis) return -1.0;
    vorm::Vector3d direction;
    double stake = 0.0;
    if (!m_bOffsetMode) {
        vorm::Vector3d point;
        stake = detail::StakeUnderInput(m_pCurrentAxis, m_stakeInput, first, m_bLeftSide, point);
        SetPromptMessage(m_prompt.Caption(L"桩号:", detail::StakeTextUnderInput(m_pCurrentAxis, m_stakeInput, stake)));
        // A stake typed before the view saw the cursor has no line to draw yet.
        if (m_stakeInput.m_bPositionKnown) DrawTempGraphicsElementShape(detail::TempLine(point, first));
        if (view) view->RefreshDisplay(false);
        return stake;
    }
    if (m_offsetInput.m_nInputType == 0) {
        // A typed offset is taken as typed; its sign says the side (negative to the left).
        m_dOffset = m_offsetInput.m_dValue;
        m_bLeftSide = m_dOffset < 0.0;
        if (m_offsetInput.m_bPositionKnown) {
            // Its line at the cursor's stake, across the axis as far as the offset says.
            const vorm::Vector3d point = GetAxisEdgePointByPoint(m_pCurrentAxis, first, m_bLeftSide, stake, direction);
            // The foot lookup has just overwritten the side with the cursor's, so the typed sign
            // must set it again.
            m_bLeftSide = m_dOffset < 0.0;
            // Up cross the axis direction points left: direction (1,0,0) gives (0,1,0).
            // Subtracting left times the offset puts -3 three units to the left and +3 three to
            // the right.
            const vorm::Vector3d left = vorm::Vector3d::UnitZ.Cross(m_pCurrentAxis->GetDirAtPoint(point)).Normalized();
            DrawTempGraphicsElementShape(detail::TempLine(point, point - left * m_dOffset));
        }
        UpdateView();
        return m_dOffset;
    }
    const vorm::Vector3d point = GetAxisEdgePointByPoint(m_pCurrentAxis, first, m_bLeftSide, stake, direction);
    // Measured in plan, so a height difference between cursor and axis does not enter the offset.
    const double d = (first - point).Vec2().Length();
    // std::to_wstring prints six decimals, so 2.5 shows as 2.500000.
    SetPromptMessage(detail::TrStakeText(L"中线偏移:") + std::to_wstring(d));
    DrawTempGraphicsElementShape(detail::TempLine(point, second));
    if (view) view->RefreshDisplay(false);
    // Left of the axis direction is negative; exactly on its line counts as right.
    const vorm::Vector2d axisDir = m_pCurrentAxis->GetDirAtPoint(point).Vec2();
    const vorm::Vector2d toPosition = (second - point).Vec2();
    // A positive cross product means left of the axis. With axis direction (1,0) and a position 2
    // units to its left, (0,2), the product is 2 and the offset becomes -2.
    m_dOffset = axisDir.Cross(toPosition) > 0.0 ? -d : d;
    return m_dOffset;
}

vorm::Vector3d TrelSelectSingleStakeAction::GetAxisEdgePointByStake(trel::AxisDbObject* pAxis, double dStake, bool,
                                                                    vorm::Vector3d&) {
    return detail::AxisPointAtStake(pAxis, dStake);
}

vorm::Vector3d TrelSelectSingleStakeAction::GetAxisEdgePointByPoint(trel::AxisDbObject* pAxis, vorm::Vector3d point,
                                                                    bool& bLeftSide, double& dStake, vorm::Vector3d&) {
    return detail::AxisFootOf(pAxis, point, bLeftSide, dStake);
}

// `tellCaller` decides whether the caller's record is flagged; it is false when the callback
// itself asked to cancel. OnSelectCanel runs before the child is cancelled, and the caller's
// record is otherwise unchanged.
void TrelSelectSingleStakeAction::Cancel(vorm::ActionFinishStatus& status, bool tellCaller) {
    if (tellCaller && m_pExchangeData) m_pExchangeData->m_bCancel = true;
    status = vorm::ActionFinishStatus::Cancelled;
    OnSelectCanel();
    CancelChildAction();
}

double TrelSelectSingleStakeAction::ConfirmedStake() {
    vorm::Vector3d direction;
    double stake = 0.0;
    if (m_bOffsetMode) {
        // The stake of an offset is that of the point where it was given; with none seen, unset.
        if (m_offsetInput.m_bPositionKnown)
            GetAxisEdgePointByPoint(m_pCurrentAxis, m_offsetInput.m_ptPosition, m_bLeftSide, stake, direction);
        else
            stake = SPickRoadExchangeData().m_dStartStake;
        // Without a typed value m_dOffset keeps what the last OnPointUpdate computed, so the
        // confirmed offset is the one last shown.
        if (m_offsetInput.m_nInputType == 0) m_dOffset = m_offsetInput.m_dValue;
        // The side is the offset's: negative to the left, as everywhere.
        m_bLeftSide = m_dOffset < 0.0;
        return stake;
    }
    return detail::ConfirmedInputStake(m_pCurrentAxis, m_stakeInput, m_bLeftSide);
}

void TrelSelectSingleStakeAction::OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput&) {
    vorm::ActionFinishStatus status = vorm::ActionFinishStatus::Successful;
    // Tested before the state, so a cancelled child is never read as a result.
    if (m_data.m_bCancel || m_offsetInput.m_bCancelled || m_stakeInput.m_bCancelled) {
        Cancel(status, true);
    } else if (m_nState == 1) {
        m_pCurrentAxis = detail::FindDbObject<AxisDbObject>(m_data.m_AxisId);
        if (m_pCurrentAxis)
            SelectStartStake(view);
        else
            Cancel(status, false);
    } else if (m_nState == 2) {
        // The stake is stored first, then shown to the callback, whose two flags start false.
        // Cancel wins when both are set.
        m_data.m_dStartStake = ConfirmedStake();
        bool isCancel = false, isRepeat = false;
        OnSelectStartStake(m_pCurrentAxis, m_bLeftSide, m_data.m_dStartStake, isCancel, isRepeat);
        if (isCancel) {
            Cancel(status, false);
        } else if (isRepeat) {
            // Starts a fresh input child in the same state; the caller's record is not written on
            // this round.
            SelectStartStake(view);
        } else if (m_pExchangeData) {
            *m_pExchangeData = m_data;
        }
    }
    CleanupTempGraphicsShape();
    UpdateView();
    MarkFinishStatus(status);
    // A child action set here means another step is running and still needs the highlight and the
    // readout.
    if (!GetChildAction()) m_focus.End();
}

// Leaving both flags false accepts the stake; derived actions override this to check it or to ask
// again.
void TrelSelectSingleStakeAction::OnSelectStartStake(trel::AxisDbObject*, bool, double, bool&, bool&) {}

void TrelSelectSingleStakeAction::OnSelectCanel() {}

}  // namespace trel
