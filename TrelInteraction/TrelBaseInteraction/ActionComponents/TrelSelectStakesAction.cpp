/*
 * Chooses a start and an end stake on one road axis in up to three states: 1 picks the road, 2
 * takes the start, 3 the end. EnterStakeStep prepares the shared stake input and starts its child
 * action, OnPointUpdate keeps prompt and temporary line current, and OnChildActionFinished
 * confirms the value and moves on. The stakes gather in m_data, which is copied to the caller's
 * record after the callback has accepted both. The highlight begun with the start step lasts
 * through the end step.
 */
#include "ActionComponents/TrelSelectStakesAction.h"

#include <QMessageBox>
#include <algorithm>
#include <cmath>

#include "ActionComponents/ActionPickRoadCombine.h"
#include "ActionComponents/RoadDatabaseAccess.h"
#include "ActionComponents/RoadPickSteps.h"
#include "ActionComponents/StakeActionSupport.h"
#include "trel/AxisAdapter.h"
#include "trel/AxisDbObject.h"
#include "trel/RoadObjects.h"
#include "vorm/Ui.h"

namespace trel {

TrelSelectStakesAction::TrelSelectStakesAction(SPickRoadExchangeData* pData, trel::AxisDbObject* pAxis)
    : m_pCurrentAxis(pAxis), m_pExchangeData(pData) {}

TrelSelectStakesAction::TrelSelectStakesAction(SPickRoadExchangeData* pData, trel::CRBRoadObj* pRoad)
    : m_pExchangeData(pData) {
    if (pRoad) m_pCurrentAxis = detail::FindDbObject<AxisDbObject>(pRoad->AxisId());
}

TrelSelectStakesAction::~TrelSelectStakesAction() = default;

void TrelSelectStakesAction::InitAction(vorm::IUiView* view) {
    if (m_pCurrentAxis)
        SelectStartStake(view);
    else
        SelectAxis(view);
}

void TrelSelectStakesAction::SelectAxis(vorm::IUiView*) {
    SetPromptMessage(detail::TrStakeText(m_wstrRoadPrompt.c_str()));
    // Set before the child starts, so OnChildActionFinished takes its end as a finished road pick.
    m_nState = 1;
    StartChildAction(vorm::OwnerPtr<vorm::IAction>(new ActionPickRoadCombine(&m_data)));
}

void TrelSelectStakesAction::SelectStartStake(vorm::IUiView*) {
    // Without an adapter there is no way on: the action ends cancelled after the warning.
    if (!EnterStakeStep(2, m_wstrStartPrompt, true)) {
        // This can be reached straight from InitAction, with no child whose end would do the
        // closing work, so the status is marked and the focus ended here. Cancel fills in the
        // status before it is read.
        vorm::ActionFinishStatus status;
        Cancel(status, true);
        MarkFinishStatus(status);
        m_focus.End();
    }
}

// With needAdapter false EnterStakeStep cannot return false, so its result needs no check.
void TrelSelectStakesAction::SelectEndStake(vorm::IUiView*) { EnterStakeStep(3, m_wstrEndPrompt, false); }

// Returns false only when an adapter is needed and the axis has none. No child has been started
// then, so the caller has to cancel, though the state and the prompt are already changed.
bool TrelSelectStakesAction::EnterStakeStep(int state, const std::wstring& prompt, bool needAdapter) {
    m_nState = state;
    // Begun for the start step alone; the end step goes on with the same focus. Repeating the
    // start begins it anew.
    if (m_pCurrentAxis && state == 2) m_focus.Begin(detail::DocumentOfView(GetView()), m_data.m_RoadId, m_pCurrentAxis->GetGUID());
    const std::wstring shown = detail::TrStakeText(prompt.c_str());
    SetPromptMessage(shown);
    // One input record serves both stakes, so the kind of input left from the start must not carry
    // over to the end.
    m_stakeInput.m_nInputType = -1;
    m_stakeInput.m_wstrPrompt = shown;
    if (m_pCurrentAxis) {
        detail::AimStakeInput(m_stakeInput, m_pCurrentAxis);
        // AimStakeInput has just filled in the adapter, so this test has to follow it.
        if (!m_stakeInput.m_pAxisAdapter && needAdapter) {
            QMessageBox::warning(nullptr, QString::fromStdWString(detail::TrStakeText(L"系统错误")),
                                 QString::fromStdWString(detail::TrStakeText(L"无法找到路线对象AxisAdapter")),
                                 QMessageBox::Ok, QMessageBox::NoButton);
            return false;
        }
    }
    StartChildAction(IStakeInputAction::Create(&m_stakeInput, [this](vorm::IUiView* v, const vorm::Vector3d& a,
                                                                      const vorm::Vector3d& b) {
        return OnPointUpdate(v, a, b);
    }));
    return true;
}

double TrelSelectStakesAction::OnPointUpdate(vorm::IUiView* view, const vorm::Vector3d& first, const vorm::Vector3d&) {
    CleanupTempGraphicsShape();
    // Without an axis there is no stake to show, and -1 is returned with prompt and line left
    // alone.
    if (!m_pCurrentAxis) return -1.0;
    vorm::Vector3d point;
    const double stake = detail::StakeUnderInput(m_pCurrentAxis, m_stakeInput, first, m_bLeftSide, point);
    const std::wstring text = detail::StakeTextUnderInput(m_pCurrentAxis, m_stakeInput, stake);
    // The end prompt adds the length from the confirmed start. It is absolute because the end may
    // lie before the start: start 120 and cursor at 95.5 show 24.500.
    if (m_nState == 2)
        SetPromptMessage(m_prompt.Caption(L"起始桩号:", text));
    else
        SetPromptMessage(m_prompt.EndStake(text, std::fabs(m_data.m_dStartStake - stake)));
    // A stake typed before the view saw the cursor has no line to draw yet.
    if (m_stakeInput.m_bPositionKnown) DrawTempGraphicsElementShape(detail::TempLine(point, first));
    if (view) view->RefreshDisplay(false);
    return stake;
}

vorm::Vector3d TrelSelectStakesAction::GetAxisEdgePointByStake(trel::AxisDbObject* pAxis, double dStake, bool,
                                                               vorm::Vector3d&) {
    return detail::AxisPointAtStake(pAxis, dStake);
}

vorm::Vector3d TrelSelectStakesAction::GetAxisEdgePointByPoint(trel::AxisDbObject* pAxis, vorm::Vector3d point,
                                                               bool& bLeftSide, double& dStake, vorm::Vector3d&) {
    return detail::AxisFootOf(pAxis, point, bLeftSide, dStake);
}

// `tellCaller` is false when a callback asked for the cancel; other cancels flag the caller's
// record. Stakes gathered so far stay in m_data and are not copied out.
void TrelSelectStakesAction::Cancel(vorm::ActionFinishStatus& status, bool tellCaller) {
    if (tellCaller && m_pExchangeData) m_pExchangeData->m_bCancel = true;
    status = vorm::ActionFinishStatus::Cancelled;
    OnSelectCanel();
    CancelChildAction();
}

double TrelSelectStakesAction::ConfirmedStake() {
    // Also updates m_bLeftSide, so each callback gets the side of the stake just confirmed, and
    // the final one that of the end stake.
    return detail::ConfirmedInputStake(m_pCurrentAxis, m_stakeInput, m_bLeftSide);
}

void TrelSelectStakesAction::OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput&) {
    vorm::ActionFinishStatus status = vorm::ActionFinishStatus::Successful;
    bool isCancel = false, isRepeat = false;
    if (m_data.m_bCancel || m_stakeInput.m_bCancelled) {
        Cancel(status, true);
    } else if (m_nState == 1) {
        m_pCurrentAxis = detail::FindDbObject<AxisDbObject>(m_data.m_AxisId);
        // A missing axis skips the step through short-circuit evaluation; either failure cancels
        // and tells the caller.
        if (!m_pCurrentAxis || !EnterStakeStep(2, m_wstrStartPrompt, true)) Cancel(status, true);
    } else if (m_nState == 2) {
        // Stored before the callback runs, and read again by the end step's prompt for the length.
        m_data.m_dStartStake = ConfirmedStake();
        OnSelectStartStake(m_pCurrentAxis, m_bLeftSide, m_data.m_dStartStake, isCancel, isRepeat);
        // The second condition does the repeating itself: EnterStakeStep runs inside it. If that
        // succeeds, the last branch is skipped because isRepeat is set, so exactly one new step is
        // started.
        if (isCancel)
            Cancel(status, false);
        else if (isRepeat && !EnterStakeStep(2, m_wstrStartPrompt, true))
            Cancel(status, true);
        else if (!isRepeat)
            EnterStakeStep(3, m_wstrEndPrompt, false);
    } else if (m_nState == 3) {
        m_data.m_dEndStake = ConfirmedStake();
        // The stakes are passed in the order chosen, not sorted: a start of 300 and an end of 120
        // arrive, and are later copied out, just so.
        OnSelectStartEndStake(m_pCurrentAxis, m_bLeftSide, m_data.m_dStartStake, m_data.m_dEndStake, isCancel,
                              isRepeat);
        // A repeat here asks for the end alone and keeps the confirmed start.
        if (isCancel)
            Cancel(status, false);
        else if (isRepeat)
            EnterStakeStep(3, m_wstrEndPrompt, false);
        else if (m_pExchangeData)
            *m_pExchangeData = m_data;
    }
    CleanupTempGraphicsShape();
    UpdateView();
    MarkFinishStatus(status);
    // While a next step's child is set the focus must stay; without one the action is over and the
    // highlight goes.
    if (!GetChildAction()) m_focus.End();
}

// Does nothing, which leaves both flags false and so accepts the start.
void TrelSelectStakesAction::OnSelectStartStake(trel::AxisDbObject*, bool, double, bool&, bool&) {}

// Accepts the pair as it stands; an override can refuse it, for example when the two stakes are
// equal.
void TrelSelectStakesAction::OnSelectStartEndStake(trel::AxisDbObject*, bool, double, double, bool&, bool&) {}

void TrelSelectStakesAction::OnSelectCanel() {}

}  // namespace trel
