/*
 * Starts a pick as a child action and closes the editor command when that child ends. InitAction
 * chooses between one platform pick and the repeating ActionPickNodeReferenceSpaceEndPick; both
 * write straight into the storage the exchange record points to. OnChildActionFinished then reads
 * the cancelled flag there to set this action's own finish status. Subclasses vary the pick
 * through m_categoryUids or CreatePickFilter.
 */
#include "Action/ActionPickNodeReferenceByCategory.h"

#include <QDialog>

#include "Action/ActionPickNodeReferenceSpaceEndPick.h"
#include "PickFilter/PickFilterByElementCategoryArr.h"
#include "trel/RoadUi.h"
#include "vorm/Highlights.h"

ActionPickNodeReferenceByCategory::ActionPickNodeReferenceByCategory(
    QDialog* dialog, vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> exchangeData,
    const std::vector<vorm::UniIdentity>& categoryUids, const vorm::PickNodeReferenceOption& option, bool pickFlag)
    : m_pDialog(dialog), m_opExchangeData(std::move(exchangeData)), m_categoryUids(categoryUids), m_pPickOption(&option),
      m_bPickFlag(pickFlag) {}

ActionPickNodeReferenceByCategory::~ActionPickNodeReferenceByCategory() = default;

// BeginEditorCommand is paired with the CompleteEditorCommand in OnChildActionFinished, on the
// cancelled path as well as the successful one; both are skipped without a dialog.
void ActionPickNodeReferenceByCategory::InitAction(vorm::IUiView*) {
    if (m_pDialog) trel::BeginEditorCommand(m_pDialog, nullptr);
    StartActionPickElement();
}

void ActionPickNodeReferenceByCategory::StartActionPickElement() {
    if (m_opExchangeData->m_bIsSingleSelect)
        StartActionPickElement_SingleSelect();
    else
        StartActionPickElement_MultiSelect();
}

void ActionPickNodeReferenceByCategory::StartActionPickElement_SingleSelect() {
    vorm::IHighlights::Get()->Clear();
    const vorm::PickNodeReferenceExchangeData data(m_opExchangeData->m_bIsSingleSelect, m_opExchangeData->m_pPickedNodes,
                                                   m_opExchangeData->m_pIsUserCancelled,
                                                   m_opExchangeData->m_pPickedPoint, false, nullptr);
    SetPromptMessage(m_pPickOption->GetMouseTooltipMessage());
    SetCursorType(vorm::CursorType(17));
    // The filter is made here rather than in the constructor, so the virtual call reaches the
    // subclass's override and sees the categories its constructor added.
    vorm::OwnerPtr<vorm::IPickFilter> filter = CreatePickFilter();
    StartChildAction(vorm::IPickNodeReferenceAction::Create(data, std::move(filter), *m_pPickOption, m_bPickFlag));
}

void ActionPickNodeReferenceByCategory::StartActionPickElement_MultiSelect() {
    vorm::IHighlights::Get()->Clear();
    UpdateView();
    SetPromptMessage(m_pPickOption->GetMouseTooltipMessage());
    SetCursorType(vorm::CursorType(17));
    // The child gets the caller's own pointers, so each finished round is already in the caller's
    // list before this action hears of it.
    auto* spaceEnd = new ActionPickNodeReferenceSpaceEndPick(
        m_opExchangeData->m_pPickedNodes, m_opExchangeData->m_pIsUserCancelled, m_opExchangeData->m_pPickedPoint,
        m_opExchangeData->m_bIsSingleSelect, CreatePickFilter(), *m_pPickOption, m_bPickFlag);
    spaceEnd->SetContinuousPick(true);
    StartChildAction(vorm::OwnerPtr<vorm::IAction>(spaceEnd));
}

void ActionPickNodeReferenceByCategory::OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput&) {
    // The outcome is taken from the caller's flag, not from the child's output, so the record must
    // point to a real bool.
    if (*m_opExchangeData->m_pIsUserCancelled) {
        if (m_pDialog) trel::CompleteEditorCommand(m_pDialog, nullptr);
        MarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
        UpdateView();
        return;
    }
    if (m_pDialog) trel::CompleteEditorCommand(m_pDialog, nullptr);
    CleanupTempGraphicsShape();
    MarkFinishStatus(vorm::ActionFinishStatus::Successful);
    UpdateView();
}

vorm::OwnerPtr<trel::PickFilterBase> ActionPickNodeReferenceByCategory::CreatePickFilter() {
    return vorm::OwnerPtr<trel::PickFilterBase>(
        new trel::PickFilterByElementCategoryArr(GetCurrentDocument(), m_categoryUids));
}
