/*
 * Runs a modal route list first and, if the user asks for it there, a road pick in the view
 * afterwards. m_iStep says which of the two is under way: 1 for the list, 2 for the pick. Both end
 * in OnChildActionFinished, which the list step calls by itself because the dialog is not a child
 * action. The outcome travels in the caller's record, where m_bCancel tells success from
 * cancellation, and CancleAction or FinishAction settles that flag before marking the action
 * finished.
 */
#include "ActionComponents/ActionPickRoadByList.h"

#include <QPointer>

#include "ActionComponents/RoadPickSteps.h"
#include "ActionComponents/SelectRoadDialog.h"
#include "ActionComponents/ToolUtils.h"
#include "TrelDebugWarn.h"
#include "vorm/Ui.h"

namespace trel {

ActionPickRoadByList::ActionPickRoadByList(SPickRoadExchangeData* pData) : TrelActionBase(), m_pExchangeData(pData) {}

ActionPickRoadByList::~ActionPickRoadByList() { m_pickedNodes.clear(); }

void ActionPickRoadByList::InitAction(vorm::IUiView* view) { EnterSelectRoadByList(view); }

void ActionPickRoadByList::ActionCancelled() {
    m_bCancelledByPlatform = true;
    // An answer given after this would be thrown away: the list goes now.
    if (m_pDialog) m_pDialog->reject();
}

void ActionPickRoadByList::EnterSelectRoadByList(vorm::IUiView* view) {
    // The record is the only place for an answer, so without one the action cancels before opening
    // the list.
    if (!m_pExchangeData) {
        CancleAction();
        return;
    }
    m_iStep = 1;
    SetPromptMessage(detail::TrText(L"从列表中选择路线:"));
    // The flag is cleared along with m_bPickRequested, so that a value left from an earlier use of
    // the record cannot decide this run.
    m_pExchangeData->m_bCancel = false;
    m_bPickRequested = false;

    // On the heap behind a guard: the view owns the dialog as its Qt child and may go first.
    QWidget* parent = dynamic_cast<QWidget*>(vorm::UiDocumentViewUtils::GetCurrentUiView());
    QPointer<SelectRoadDialog> dialog = new SelectRoadDialog(parent);
    m_pDialog = dialog;
    const int result = dialog->exec();
    // The answers are copied out while the dialog still exists. If the view destroyed it during
    // exec(), the guard is null, the answers take empty defaults and the delete below does
    // nothing.
    const bool alive = !dialog.isNull();
    const bool pickClicked = alive && dialog->IsPickClicked();
    const GUID axisId = alive ? dialog->GetSelectedAxisId() : GUID{};
    delete dialog.data();
    // Cancelled while the list was open (a new command, the view closing): the caller's record
    // may be gone and nothing here may run on.
    if (m_bCancelledByPlatform) return;

    if (alive && result == QDialog::Accepted) {
        m_pExchangeData->m_AxisId = axisId;
        // The list yields only an axis; the road is looked up from it.
        m_pExchangeData->m_RoadId = ToolUtils::GetRoadIdByAxisId(axisId);
        m_pExchangeData->m_bCancel = false;
        vorm::ActionOutput output;
        output.FinishStatus = vorm::ActionFinishStatus::Successful;
        OnChildActionFinished(view, output);
    } else if (pickClicked) {
        // A click on pick is passed on as a cancelled list with m_bPickRequested set. That pair is
        // what makes step 1 of OnChildActionFinished go on to EnterPickingRoad instead of ending
        // the action.
        m_bPickRequested = true;
        CancelChildAction();
        m_pExchangeData->m_bCancel = true;
        vorm::ActionOutput output;
        output.FinishStatus = vorm::ActionFinishStatus::Cancelled;
        OnChildActionFinished(view, output);
    } else {
        CancleAction();
    }
}

// The output argument is ignored; the step, m_bCancel and m_bPickRequested decide what comes next.
void ActionPickRoadByList::OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput&) {
    if (!m_pExchangeData) {
        CancleAction();
        return;
    }
    if (m_iStep == 1) {
        if (!m_pExchangeData->m_bCancel)
            FinishAction();
        else if (m_bPickRequested)
            EnterPickingRoad(view);
        else
            CancleAction();
    } else if (m_iStep == 2) {
        if (m_pExchangeData->m_bCancel) {
            CancleAction();
        } else {
            OnRoadPicked(view);
            FinishAction();
        }
    } else {
        CancleAction();
    }
}

void ActionPickRoadByList::EnterPickingRoad(vorm::IUiView*) {
    if (!m_pExchangeData || !m_pInteractiveForm) {
        CancleAction();
        return;
    }
    m_iStep = 2;
    // The pick is given the addresses of m_pickedNodes, m_pickPoint and the record's m_bCancel,
    // and a lambda holding this, so these must stay valid while it runs.
    detail::StartRoadPick(*this, m_pInteractiveForm,
                          {L"选择路线:", detail::RoadPickTargets::RoadOnly, vorm::CursorType(17), &m_pickedNodes,
                           &m_pExchangeData->m_bCancel, &m_pickPoint,
                           [this](vorm::IUiView* v, const vorm::Vector3d& p) { OnMousePosUpData(v, p); }});
}

void ActionPickRoadByList::OnMousePosUpData(vorm::IUiView*, const vorm::Vector3d&) {
    detail::FollowCursor(m_pInteractiveForm);
}

void ActionPickRoadByList::OnRoadPicked(vorm::IUiView* view) {
    if (m_pickedNodes.empty() || !m_pickedNodes.front()) return;
    const vorm::ElementId id = m_pickedNodes.front()->GetElementId();
    vorm::IDocument* document = detail::DocumentOfView(view);
    if (!document) {
        TREL_DEBUG_WARN("trel::ActionPickRoadByList::OnRoadPicked", L"pDocument 为空");
        return;
    }
    // The clicked point goes along with the element id, and the road and axis ids are handed over
    // as the record's own fields to be filled in.
    if (m_pExchangeData) detail::ResolvePickedRoad(document, id, m_pickPoint, m_pExchangeData->m_RoadId, m_pExchangeData->m_AxisId);
}

void ActionPickRoadByList::CancleAction() {
    // Written before the finish mark, so the record already holds the outcome when the end is
    // reported.
    if (m_pExchangeData) m_pExchangeData->m_bCancel = true;
    MarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
}

void ActionPickRoadByList::FinishAction() {
    if (m_pExchangeData) m_pExchangeData->m_bCancel = false;
    MarkFinishStatus(vorm::ActionFinishStatus::Successful);
}

}  // namespace trel
