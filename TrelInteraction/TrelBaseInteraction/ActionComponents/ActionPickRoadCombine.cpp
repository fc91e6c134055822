/*
 * Lets the user click a road or an axis in the view, or press Enter to choose from the route list
 * instead. Step 1 is the pick and step 2 a child ActionPickRoadByList working on the same record.
 * OnChildActionFinished steers between them by m_iStep, the record's m_bCancel and
 * m_bSwitchToList. The results pass through the virtual OnRoadPicked, OnRoadSelect and
 * OnSelectCancel before the action is marked finished, so a derived class can change what is
 * written or react to it.
 */
#include "ActionComponents/ActionPickRoadCombine.h"

#include "ActionComponents/ActionPickRoadByList.h"
#include "ActionComponents/RoadPickSteps.h"
#include "ActionComponents/ToolUtils.h"
#include "TrelDebugWarn.h"

namespace trel {

ActionPickRoadCombine::ActionPickRoadCombine(SPickRoadExchangeData* pData) : TrelActionBase(), m_pExchangeData(pData) {}

ActionPickRoadCombine::~ActionPickRoadCombine() { m_pickedNodes.clear(); }

void ActionPickRoadCombine::InitAction(vorm::IUiView* view) { EnterPickingRoad(view); }

bool ActionPickRoadCombine::PreviewKeyEvent() { return true; }

void ActionPickRoadCombine::EnterPickingRoad(vorm::IUiView*) {
    // Both are needed below: the form goes to the pick, and the address of m_bCancel is taken from
    // the record.
    if (!m_pExchangeData || !m_pInteractiveForm) {
        CancleAction();
        return;
    }
    m_iStep = 1;
    detail::StartRoadPick(*this, m_pInteractiveForm,
                          {L"选择道路或路线<回车从列表中选择>:", detail::RoadPickTargets::AxisOrRoad, vorm::CursorType(2),
                           &m_pickedNodes, &m_pExchangeData->m_bCancel, &m_pickPoint,
                           [this](vorm::IUiView* v, const vorm::Vector3d& p) { OnMousePosUpData(v, p); }});
}

void ActionPickRoadCombine::OnMousePosUpData(vorm::IUiView*, const vorm::Vector3d&) {
    detail::FollowCursor(m_pInteractiveForm);
}

bool ActionPickRoadCombine::OnKeyDown(vorm::IUiView* view, int key) {
    // 13 is the Enter key; other keys are reported as not handled.
    if (!m_pExchangeData || key != 13) return false;
    // Enter stops the pick and reports it as cancelled, but with m_bSwitchToList set. In step 1 of
    // OnChildActionFinished that combination opens the list, whereas a plain cancel ends the whole
    // action.
    m_bSwitchToList = true;
    CancelChildAction();
    m_pExchangeData->m_bCancel = true;
    vorm::ActionOutput output;
    output.FinishStatus = vorm::ActionFinishStatus::Cancelled;
    OnChildActionFinished(view, output);
    return true;
}

void ActionPickRoadCombine::EnterSelectRoadByList(vorm::IUiView*) {
    if (!m_pExchangeData) {
        CancleAction();
        return;
    }
    // The switch request is used up here, and nodes gathered by the abandoned pick are released
    // before the list starts.
    m_bSwitchToList = false;
    m_pickedNodes.clear();
    m_iStep = 2;
    // The child gets the same record pointer, so its m_bCancel and m_AxisId can be read directly
    // when step 2 ends.
    StartChildAction(vorm::OwnerPtr<vorm::IAction>(new ActionPickRoadByList(m_pExchangeData)));
}

void ActionPickRoadCombine::OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput&) {
    if (!m_pExchangeData) {
        OnSelectCancel();
        CancleAction();
        return;
    }
    if (m_iStep == 1) {
        // The input form belongs to the pick, so it is closed whichever way step 1 ended, also
        // before the list opens.
        if (m_pInteractiveForm) m_pInteractiveForm->close();
        if (m_pExchangeData->m_bCancel) {
            if (m_bSwitchToList) {
                EnterSelectRoadByList(view);
            } else {
                OnSelectCancel();
                CancleAction();
            }
        } else {
            if (!m_bSwitchToList) OnRoadPicked(view);
            FinishAction();
        }
    } else if (m_iStep == 2) {
        if (m_pExchangeData->m_bCancel) {
            OnSelectCancel();
            CancleAction();
        } else {
            // The list action has already filled the record; the call goes through the virtual
            // hook all the same, giving derived classes the chosen axis.
            OnRoadSelect(m_pExchangeData->m_AxisId, view);
            FinishAction();
        }
    } else {
        OnSelectCancel();
        CancleAction();
    }
}

void ActionPickRoadCombine::OnRoadPicked(vorm::IUiView* view) {
    if (m_pickedNodes.empty() || !m_pickedNodes.front()) return;
    const vorm::ElementId id = m_pickedNodes.front()->GetElementId();
    vorm::IDocument* document = detail::DocumentOfView(view);
    if (!document) {
        TREL_DEBUG_WARN("trel::ActionPickRoadCombine::OnRoadPicked", L"pDocument 为空");
        return;
    }
    // Resolved into locals first, so a failed lookup leaves the ids in the caller's record
    // untouched.
    GUID roadId{}, axisId{};
    if (detail::ResolvePickedRoad(document, id, m_pickPoint, roadId, axisId) && m_pExchangeData) {
        m_pExchangeData->m_RoadId = roadId;
        m_pExchangeData->m_AxisId = axisId;
    }
}

void ActionPickRoadCombine::OnRoadSelect(GUID axisId, vorm::IUiView*) {
    if (!m_pExchangeData) return;
    m_pExchangeData->m_AxisId = axisId;
    m_pExchangeData->m_RoadId = ToolUtils::GetRoadIdByAxisId(axisId);
}

// Does nothing here; it is called before CancleAction on the cancelling paths of
// OnChildActionFinished, for derived classes to override.
void ActionPickRoadCombine::OnSelectCancel() {}

void ActionPickRoadCombine::CancleAction() {
    if (m_pExchangeData) m_pExchangeData->m_bCancel = true;
    MarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
}

void ActionPickRoadCombine::FinishAction() {
    // Clears the flag before the finish mark, so that the record and the reported status agree.
    if (m_pExchangeData) m_pExchangeData->m_bCancel = false;
    MarkFinishStatus(vorm::ActionFinishStatus::Successful);
}

}  // namespace trel
