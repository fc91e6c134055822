#include "vorm/ActionManager.h"

#include <QGuiApplication>
#include <vector>

#include "vorm/Ui.h"

namespace vorm {
namespace {

std::vector<KeyboardState>& KeyStack() { static std::vector<KeyboardState> s; return s; }

}  // namespace

KeyboardState KeyboardState::Get() {
    if (!KeyStack().empty()) return KeyStack().back();
    KeyboardState k;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
        k.ctrl = m.testFlag(Qt::ControlModifier);
        k.shift = m.testFlag(Qt::ShiftModifier);
    }
    return k;
}

void KeyboardState::Push(bool ctrl, bool shift) { KeyStack().push_back({ctrl, shift}); }
void KeyboardState::Pop() { if (!KeyStack().empty()) KeyStack().pop_back(); }

ActionManager::ActionManager(IUiView* view) : m_view(view) {}

ActionManager::~ActionManager() { CancelAll(); }

ActionBase* ActionManager::GetInnermostAction() const {
    ActionBase* a = m_root.get();
    while (a && a->GetChildAction()) a = a->GetChildAction();
    return a;
}

bool ActionManager::InChain(const ActionBase* action) const {
    for (const ActionBase* a = m_root.get(); a; a = a->GetChildAction())
        if (a == action) return true;
    return false;
}

void ActionManager::Attach(ActionBase* action, ActionBase* parent) {
    action->m_manager = this;
    action->m_parent = parent;
    action->m_view = m_view;
    if (!action->m_uiDocument && m_view) action->m_uiDocument = m_view->GetUiDocument();
}

void ActionManager::StartRootAction(OwnerPtr<IAction> action, EndCallback onEnd) {
    OwnerPtr<ActionBase> root = DynamicOwnerCast<ActionBase>(std::move(action));
    if (!root) return;
    CancelAll();
    Attach(root.get(), nullptr);
    m_onEnd = std::move(onEnd);
    m_root = std::move(root);
    ActionBase* started = m_root.get();
    ++m_depth;
    started->InitAction(m_view);
    --m_depth;
    if (m_depth == 0) Settle();
}

void ActionManager::CancelAll() {
    if (!m_root) return;
    OwnerPtr<ActionBase> root = std::move(m_root);
    for (ActionBase* a = root->GetChildAction(); a; a = a->GetChildAction()) a->ActionCancelled();
    root->ActionCancelled();
    m_onEnd = nullptr;
    DestroyChain(std::move(root));
}

void ActionManager::StartChild(ActionBase* parent, OwnerPtr<IAction> child) {
    OwnerPtr<ActionBase> base = DynamicOwnerCast<ActionBase>(std::move(child));
    if (!base || !parent) return;
    if (parent->m_child) CancelChild(parent);
    Attach(base.get(), parent);
    parent->m_child = std::move(base);
    ActionBase* started = parent->m_child.get();
    ++m_depth;
    started->InitAction(m_view);
    --m_depth;
    // A child started from outside any dispatch (a dialog button, a test) settles at once.
    if (m_depth == 0) Settle();
}

void ActionManager::CancelChild(ActionBase* parent) {
    if (!parent || !parent->m_child) return;
    OwnerPtr<ActionBase> child = parent->TakeChild();
    child->ActionCancelled();
    DestroyChain(std::move(child));
}

void ActionManager::DestroyChain(OwnerPtr<ActionBase> action) {
    // The action may be the one whose handler is running now; it goes when the dispatch is over.
    if (m_depth > 0) {
        m_graveyard.push_back(std::move(action));
        return;
    }
    action.reset();
    if (m_view) m_view->RefreshDisplay(false);
}

void ActionManager::OnPromptChanged(const std::wstring& prompt) {
    m_prompt = prompt;
    if (m_promptListener) m_promptListener(prompt);
}

void ActionManager::OnCursorChanged(CursorType) {
    if (m_view) m_view->RefreshDisplay(false);
}

bool ActionManager::Dispatch(Route route, bool ctrl, bool shift, const std::function<bool(ActionBase*)>& call) {
    if (!m_root) return false;
    KeyboardState::Push(ctrl, shift);
    ++m_depth;
    bool consumed = false;
    std::vector<ActionBase*> chain;
    for (ActionBase* a = m_root.get(); a; a = a->GetChildAction()) chain.push_back(a);
    // An action that ends itself from its own input while its child runs takes the child down.
    // Only a status marked by this handler counts: one marked in an earlier step (a step that
    // marked finished and started the next child) waits for that child.
    auto callAndCheck = [&](ActionBase* a) {
        ActionBase* childBefore = a->GetChildAction();
        const int marksBefore = a->m_markCount;
        const bool handled = call(a);
        if (InChain(a) && a->m_markCount != marksBefore && a->GetFinishStatus() != ActionFinishStatus::Unfinished &&
            childBefore && a->GetChildAction() == childBefore)
            CancelChild(a);
        return handled;
    };
    // Previewing actions first, outermost first, then the innermost.
    for (size_t i = 0; i + 1 < chain.size() && !consumed; ++i) {
        ActionBase* a = chain[i];
        if (!InChain(a)) break;
        const bool previews = route == Route::Key     ? a->PreviewKeyEvent()
                              : route == Route::Mouse ? a->PreviewMouseEvent()
                                                      : a->PreviewCommand();
        if (previews) consumed = callAndCheck(a);
    }
    if (!consumed && !chain.empty() && InChain(chain.back())) consumed = callAndCheck(chain.back());
    --m_depth;
    // Settling belongs to this event: parents that read Ctrl and Shift in OnChildActionFinished
    // see the event's state.
    if (m_depth == 0) Settle();
    KeyboardState::Pop();
    return consumed;
}

void ActionManager::Settle() {
    if (m_settling) return;
    m_settling = true;
    for (;;) {
        ActionBase* a = GetInnermostAction();
        if (!a || a->GetFinishStatus() == ActionFinishStatus::Unfinished) break;
        ActionOutput out;
        a->GetActionOutput(out);
        out.FinishStatus = a->GetFinishStatus();
        if (m_endListener) m_endListener(a, out.FinishStatus);
        ActionBase* parent = a->GetParentAction();
        if (!parent) {
            OwnerPtr<ActionBase> root = std::move(m_root);
            EndCallback onEnd = std::move(m_onEnd);
            m_onEnd = nullptr;
            const std::wstring id = root->GetCommandId();
            root.reset();
            if (onEnd) onEnd(id, out);
            // The callback may have started the next root (a repeated command); settle it too.
            continue;
        }
        OwnerPtr<ActionBase> child = parent->TakeChild();
        child.reset();
        ++m_depth;
        parent->OnChildActionFinished(m_view, out);
        --m_depth;
    }
    m_graveyard.clear();
    m_settling = false;
    if (m_view) m_view->RefreshDisplay(false);
}

bool ActionManager::MouseMove(const Vector3d& p, bool c, bool s) {
    return Dispatch(Route::Mouse, c, s, [&](ActionBase* a) { return a->OnMovePoint(m_view, p); });
}
bool ActionManager::LButtonDown(const Vector3d& p, bool c, bool s) {
    return Dispatch(Route::Mouse, c, s, [&](ActionBase* a) { return a->OnLButtonDown(m_view, p); });
}
bool ActionManager::LButtonUp(const Vector3d& p, bool c, bool s) {
    return Dispatch(Route::Mouse, c, s, [&](ActionBase* a) { return a->OnLButtonUp(m_view, p); });
}
bool ActionManager::LButtonDoubleClick(const Vector3d& p, bool c, bool s) {
    return Dispatch(Route::Mouse, c, s, [&](ActionBase* a) { return a->OnLButtonDoubleClick(m_view, p); });
}
bool ActionManager::RButtonDown(const Vector3d& p, bool c, bool s) {
    return Dispatch(Route::Mouse, c, s, [&](ActionBase* a) { return a->OnRButtonDown(m_view, p); });
}
bool ActionManager::RButtonUp(const Vector3d& p, bool c, bool s) {
    return Dispatch(Route::Mouse, c, s, [&](ActionBase* a) { return a->OnRButtonUp(m_view, p); });
}
bool ActionManager::KeyDown(int key, bool c, bool s) {
    return Dispatch(Route::Key, c, s, [&](ActionBase* a) { return a->OnKeyDown(m_view, key); });
}
bool ActionManager::KeyUp(int key, bool c, bool s) {
    return Dispatch(Route::Key, c, s, [&](ActionBase* a) { return a->OnKeyUp(m_view, key); });
}
bool ActionManager::ViewInput(const ActionViewInput& input) {
    return Dispatch(Route::Key, false, false, [&](ActionBase* a) { return a->OnReceiveViewInputData(m_view, input); });
}
bool ActionManager::Command(const std::wstring& id, const CommandParameters& params) {
    return Dispatch(Route::Command, false, false, [&](ActionBase* a) { return a->OnCommand(m_view, id, params); });
}

}  // namespace vorm
