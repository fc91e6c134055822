/*
 * Runs one platform pick after another as child actions and merges what each brings into a
 * selection vector owned by the caller. A finished child writes into members of this action;
 * OnChildActionFinished passes them to Merge, which edits the vector, redraws the highlights and,
 * in continuous mode, is followed by the next child. A box drag is a second way in: the mouse
 * handlers collect nodes themselves and end in the same Merge. The keys held when a pick or box
 * finishes decide how it changes the selection. The caller's vector, flag and point are written
 * through raw pointers all along, so they must outlive the action.
 */
#include "Action/ActionPickNodeReferenceSpaceEndPick.h"

#include "vorm/Services.h"
#include "vorm/Ui.h"

#include "TrelDebugWarn.h"
#include "trel/ModelLine.h"
#include "trel/RoadUi.h"
#include "vorm/ActionManager.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/Services.h"
#include "vorm/Ui.h"

namespace {

// Copies setting by setting, because the action keeps its own option: EnterGettingNodeReference
// changes it, and the caller's object is const and need not live on. A setting missing from this
// list would keep its default in every pick.
vorm::PickNodeReferenceOption CopyOption(const vorm::PickNodeReferenceOption& from) {
    vorm::PickNodeReferenceOption to;
    to.SetIsMoveAllowed(from.IsMoveAllowed());
    to.SetIsPickingHighlightOnlyGraphicsNodeAllowed(from.IsPickingHighlightOnlyGraphicsNodeAllowed());
    to.SetCursorType(from.GetCursorType());
    to.SetMoveCallback(from.GetMoveCallback());
    to.SetPostEventHandler(from.GetPostEventHandler());
    to.SetMultiSelect(from.IsMultiSelect());
    to.SetMouseTooltipMessage(from.GetMouseTooltipMessage());
    to.SetPickNullReturnPos(from.IsPickNullReturnPos(), from.GetPickNullReturnPos());
    to.SetFinishedMode(from.GetFinishedMode());
    to.SetPickPixelTolerance(from.GetPickPixelTolerance());
    to.SetPickElementShapeHandle(from.IsPickElementShapeHandle());
    return to;
}

// Decides which identity rule applies: nodes of an imported drawing are compared one by one, those
// of other elements by element id alone (see FindNode).
bool IsImportedCad(vorm::IDocument* document, const vorm::ElementId& id) {
    return UiUtils::ElementIsKindOf(document, id, vorm::IImportCADElement::ClassType());
}

}  // namespace

// The three result pointers are dereferenced without a check, so none may be null. The filter is
// owned here and may be null, in which case picks and boxes run unfiltered.
ActionPickNodeReferenceSpaceEndPick::ActionPickNodeReferenceSpaceEndPick(
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>* pickedNodes, bool* isUserCancelled,
    vorm::Vector3d* pickedPoint, bool isSingleSelect, vorm::OwnerPtr<trel::PickFilterBase> pickFilter,
    const vorm::PickNodeReferenceOption& option, bool pickFlag)
    : m_bIsSingleSelect(isSingleSelect), m_pIsUserCancelled(isUserCancelled), m_pPickedPoint(pickedPoint),
      m_pPickedNodes(pickedNodes), m_opPickFilter(std::move(pickFilter)), m_pickOption(CopyOption(option)),
      m_bPickFlag(pickFlag) {
    m_childPickedNodes.clear();
}

ActionPickNodeReferenceSpaceEndPick::~ActionPickNodeReferenceSpaceEndPick() = default;

// Takes effect when a pick starts or finishes, so call it before InitAction. When off, the option
// keeps its own multi-select setting and move callback, no boxes are taken, and no further child
// follows the first.
void ActionPickNodeReferenceSpaceEndPick::SetContinuousPick(bool on) { m_bContinuousPick = on; }

void ActionPickNodeReferenceSpaceEndPick::InitAction(vorm::IUiView*) { EnterGettingNodeReference(); }

// Starts one round. It runs again after each merge in continuous mode, so whatever a round leaves
// behind has to be reset here.
void ActionPickNodeReferenceSpaceEndPick::EnterGettingNodeReference() {
    if (m_bContinuousPick) {
        m_pickOption.SetMultiSelect(false);
        // This replaces any move callback the caller's option carried. The lambda holds a bare
        // this, so it must not be called once the action is gone.
        m_pickOption.SetMoveCallback(
            [this](vorm::IUiView* view, const vorm::Vector3d& position) { OnPickMove(view, position); });
    }
    // The child gets pointers to these three members, and leftovers from the previous round would
    // otherwise pass for its results.
    m_childPickedNodes.clear();
    m_bChildCancelled = false;
    m_childPickedPoint = vorm::Vector3d::Zero;
    const vorm::PickNodeReferenceExchangeData data(m_bIsSingleSelect, &m_childPickedNodes, &m_bChildCancelled,
                                                   &m_childPickedPoint, false, nullptr);
    vorm::OwnerPtr<vorm::IPickFilter> filter;
    // The child takes its filter over, so it is given a clone; the original is needed for later
    // rounds and for the box.
    if (m_opPickFilter) filter = m_opPickFilter->clone();
    vorm::OwnerPtr<vorm::IAction> pick =
        vorm::IPickNodeReferenceAction::Create(data, std::move(filter), m_pickOption, m_bPickFlag);
    if (pick) {
        StartChildAction(std::move(pick));
    } else {
        TREL_DEBUG_WARN("ActionPickNodeReferenceSpaceEndPick::EnterGettingNodeReference", L"opPickNodeReferenceAction为空");
    }
}

ActionPickNodeReferenceSpaceEndPick::MergeMode ActionPickNodeReferenceSpaceEndPick::MergeModeFor(bool ctrl, bool shift) {
    if (ctrl) return MergeMode::Add;  // Ctrl wins when both are held
    if (shift) return MergeMode::Remove;
    return MergeMode::Replace;
}

void ActionPickNodeReferenceSpaceEndPick::OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) {
    static const char* const kFunction = "ActionPickNodeReferenceSpaceEndPick::OnChildActionFinished";
    if (!view) { TREL_DEBUG_WARN(kFunction, L"pCurrentView为空"); return; }
    vorm::IUiDocument* uiDocument = view->GetUiDocument();
    if (!uiDocument) { TREL_DEBUG_WARN(kFunction, L"pUiDocument为空"); return; }
    vorm::IDocument* document = uiDocument->GetDbDocument();
    if (!document) { TREL_DEBUG_WARN(kFunction, L"pDocument为空"); return; }

    // Read once, ahead of the view updates, so that the whole merge works with a single state of
    // the keys.
    const vorm::KeyboardState keys = vorm::KeyboardState::Get();
    // A cancelled child leaves the caller's vector as it was and starts no new round, whereas
    // Escape in OnKeyDown empties the vector.
    if (m_bChildCancelled || output.FinishStatus == vorm::ActionFinishStatus::Cancelled) {
        *m_pIsUserCancelled = m_bChildCancelled;
        *m_pPickedPoint = m_childPickedPoint;
        MarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
        UpdateView();
        return;
    }
    MarkFinishStatus(vorm::ActionFinishStatus::Successful);
    UpdateView();
    *m_pIsUserCancelled = m_bChildCancelled;
    *m_pPickedPoint = m_childPickedPoint;
    Merge(uiDocument, m_childPickedNodes, keys);
    if (m_bContinuousPick) EnterGettingNodeReference();
}

// Only the replacing mode clears first, so a plain pick or box that brings nothing empties the
// selection, while with Ctrl or Shift it changes nothing. The nodes must not be the caller's own
// vector, which would be cleared before it was read.
void ActionPickNodeReferenceSpaceEndPick::Merge(vorm::IUiDocument* uiDocument,
                                                std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>& nodes,
                                                const vorm::KeyboardState& keys) {
    vorm::IDocument* document = uiDocument->GetDbDocument();
    switch (MergeModeFor(keys.ctrl, keys.shift)) {
    case MergeMode::Add: AddNodes(document, nodes); break;
    case MergeMode::Remove: RemoveNodes(document, nodes); break;
    case MergeMode::Replace:
        m_pPickedNodes->clear();
        AddNodes(document, nodes);
        break;
    }
    // Once per change, however many the box took.
    vorm::IHighlights* highlights = vorm::IHighlights::Get();
    // The highlights are rebuilt from the full selection, so that nodes just removed or replaced
    // lose theirs too.
    highlights->Clear();
    highlights->SetGraphicsNodeReferences(*m_pPickedNodes);
    uiDocument->UpdateView(true);
}

bool ActionPickNodeReferenceSpaceEndPick::PreviewMouseEvent() {
    // Boxes belong to the running multiple pick; a pick that ends on a click on nothing keeps it.
    return m_bContinuousPick && !m_bIsSingleSelect && !m_pickOption.IsPickNullReturnPos();
}

bool ActionPickNodeReferenceSpaceEndPick::PressOnNothing(vorm::IUiView* view, const vorm::Vector3d& pos) const {
    vorm::IUiDocument* uiDocument = view ? view->GetUiDocument() : nullptr;
    const vorm::IDocument* document = uiDocument ? uiDocument->GetDbDocument() : nullptr;
    if (!document) return false;
    vorm::OwnerPtr<vorm::IPickFilter> filter;
    vorm::PickTarget target;
    if (m_opPickFilter) {
        filter = m_opPickFilter->clone();
        // The filter fills in the target that the hit test is then given; without a filter the
        // target stays as constructed.
        filter->SetPickTargetOption(&target);
    }
    // The option's tolerance is in pixels, the hit test works in model units: 5 pixels at 0.2
    // units per pixel give a reach of 1.0.
    const double tolerance = m_pickOption.GetPickPixelTolerance() * view->GetWorldPerPixel();
    return !vorm::IPickNodeReferenceAction::HitTest(document, pos, tolerance, filter.get(), target).node;
}

bool ActionPickNodeReferenceSpaceEndPick::OnLButtonDown(vorm::IUiView* view, const vorm::Vector3d& pos) {
    if (!PreviewMouseEvent() || !PressOnNothing(view, pos)) return false;
    m_box.Begin(pos);
    return true;
}

bool ActionPickNodeReferenceSpaceEndPick::OnMovePoint(vorm::IUiView* view, const vorm::Vector3d& pos) {
    if (!m_box.IsActive()) return false;
    // The old outline goes first on each move, so dragging back to within the tolerance leaves no
    // rectangle on screen.
    CleanupTempGraphicsShape();
    if (m_box.IsDrag(view, pos, m_pickOption.GetPickPixelTolerance())) DrawTempGraphicsElementShape(m_box.Outline(view, pos));
    UpdateView();
    return true;
}

bool ActionPickNodeReferenceSpaceEndPick::OnLButtonUp(vorm::IUiView* view, const vorm::Vector3d& pos) {
    if (!m_box.IsActive()) return false;
    // The box is closed and its outline removed before any early return, so a missing view or
    // document cannot leave a drag open. The calls to IsDrag and Take below still rely on the box
    // knowing where it began.
    m_box.End();
    CleanupTempGraphicsShape();
    vorm::IUiDocument* uiDocument = view ? view->GetUiDocument() : nullptr;
    if (!uiDocument || !uiDocument->GetDbDocument()) return true;
    if (!m_box.IsDrag(view, pos, m_pickOption.GetPickPixelTolerance())) {
        // A click on nothing: the selection stays, and the designer hears why nothing was taken.
        vorm::IMainWindow::ShowStatus(vorm::TranslatorManager::Get()->Translate(std::wstring(L"TrelBaseInteraction"),
                                                                                std::wstring(L"此处没有可拾取的元素")));
        UpdateView();
        return true;
    }
    vorm::OwnerPtr<vorm::IPickFilter> filter;
    vorm::PickTarget target;
    if (m_opPickFilter) {
        filter = m_opPickFilter->clone();
        filter->SetPickTargetOption(&target);
    }
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> taken =
        m_box.Take(uiDocument->GetDbDocument(), view, pos, filter.get());
    *m_pPickedPoint = pos;
    // The keys count as they are at release, not at the press: Shift pressed halfway through a
    // drag makes the box remove.
    Merge(uiDocument, taken, vorm::KeyboardState::Get());
    return true;
}

void ActionPickNodeReferenceSpaceEndPick::AddNodes(vorm::IDocument* document,
                                                   std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>& nodes) {
    // Ownership moves to a local vector, so the caller's one is empty on return, including nodes
    // that were skipped.
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> taken = std::move(nodes);
    nodes.clear();
    for (auto& node : taken) {
        if (!node) continue;
        const vorm::ElementId id = node->GetElementId();
        // Looked up afresh for each node, so duplicates within one batch are caught as well: two
        // segments of the same line add one entry.
        const bool missing = FindNode(document, *node) == m_pPickedNodes->end();
        if (IsImportedCad(document, id)) {
            if (missing) m_pPickedNodes->push_back(std::move(node));
            continue;
        }
        // Anything that is neither imported CAD nor a generic element is dropped without a
        // message.
        if (!UiUtils::ElementIsKindOf(document, id, vorm::IGenericElement::ClassType())) continue;
        // Lines are held whole, whichever segment was hit.
        if (UiUtils::ExternalObjectIsKindOf(document, id, trel::IMultiSegments::ClassType()) ||
            UiUtils::ExternalObjectIsKindOf(document, id, trel::IModelLine::ClassType())) {
            // The hit segment's reference is discarded for one to the whole element. Later hits on
            // other segments still find this entry, since FindNode compares only ids here.
            if (missing) m_pPickedNodes->push_back(vorm::IGraphicsNodeReference::CreateGraphicsElementShapeReference(id));
            continue;
        }
        if (missing) m_pPickedNodes->push_back(std::move(node));
    }
}

void ActionPickNodeReferenceSpaceEndPick::RemoveNodes(vorm::IDocument* document,
                                                      std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>& nodes) {
    for (auto& node : nodes) {
        if (!node) continue;
        // Searched anew each time because erase invalidates iterators. With a line held whole,
        // Shift on any one of its segments removes all of it.
        auto it = FindNode(document, *node);
        if (it != m_pPickedNodes->end()) m_pPickedNodes->erase(it);
    }
}

// For imported CAD the id alone is not enough, since one element can hold many curves: two curves
// of element 7 are separate entries, told apart by IsEqual. For other elements an equal id is a
// match, and the last such entry is returned. Null entries are skipped.
std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>::iterator ActionPickNodeReferenceSpaceEndPick::FindNode(
    vorm::IDocument* document, const vorm::IGraphicsNodeReference& node) {
    const bool cad = IsImportedCad(document, node.GetElementId());
    auto found = m_pPickedNodes->end();
    for (auto it = m_pPickedNodes->begin(); it != m_pPickedNodes->end(); ++it) {
        if (!*it || (*it)->GetElementId() != node.GetElementId()) continue;
        if (cad) {
            if ((*it)->IsEqual(node)) return it;
            continue;
        }
        found = it;
    }
    return found;
}

bool ActionPickNodeReferenceSpaceEndPick::OnKeyDown(vorm::IUiView*, int key) {
    switch (key) {
    case vorm::VK_Escape:
        *m_pIsUserCancelled = true;
        m_pPickedNodes->clear();
        vorm::IHighlights::Get()->Clear();
        CleanupTempGraphicsShape();
        MarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
        UpdateView();
        return true;
    case vorm::VK_Space:
    case vorm::VK_Enter:
        // Ending with nothing picked is allowed, but the designer should know it happened.
        if (m_pPickedNodes->empty())
            vorm::IMainWindow::ShowStatus(vorm::TranslatorManager::Get()->Translate(std::wstring(L"TrelBaseInteraction"),
                                                                                    std::wstring(L"未选择任何元素")));
        // Only the display is cleared; the caller's vector keeps the picks as the result.
        vorm::IHighlights::Get()->Clear();
        CleanupTempGraphicsShape();
        MarkFinishStatus(vorm::ActionFinishStatus::Successful);
        UpdateView();
        return true;
    default:
        return false;
    }
}

bool ActionPickNodeReferenceSpaceEndPick::PreviewKeyEvent() {
    const vorm::KeyboardState keys = vorm::KeyboardState::Get();
    return m_bContinuousPick && !keys.ctrl && !keys.shift;
}

void ActionPickNodeReferenceSpaceEndPick::OnPickMove(vorm::IUiView* view, const vorm::Vector3d&) {
    if (!view) return;
    vorm::IUiDocument* uiDocument = view->GetUiDocument();
    vorm::IDocument* document = uiDocument ? uiDocument->GetDbDocument() : nullptr;
    if (!document) return;
    vorm::IPreHighlights* pre = vorm::IPreHighlights::Get();
    const auto& current = pre->GetGraphicsNodeReferences();
    if (current.size() != 1 || !current[0]) return;
    // The id is copied out before Clear, because current is a reference into the list being
    // cleared.
    const vorm::ElementId id = current[0]->GetElementId();
    if (!UiUtils::ExternalObjectIsKindOf(document, id, trel::IMultiSegments::ClassType())) return;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> whole;
    whole.push_back(vorm::IGraphicsNodeReference::CreateGraphicsElementShapeReference(id));
    // Swaps the hovered segment for its whole element, so that the preview shows what a click
    // would add.
    pre->Clear();
    pre->SetGraphicsNodeReferences(whole);
    uiDocument->UpdateView(false);
}
