#include "vorm/ActionManager.h"

#include <QGuiApplication>
#include <boost/container/small_vector.hpp>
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

ActionManager::~ActionManager() {
    CancelAll();
    DestroyAll(m_graveyard);
}

void ActionManager::DestroyAll(std::vector<OwnerPtr<ActionBase>>& chains) {
    std::vector<OwnerPtr<ActionBase>> dead;
    dead.swap(chains);
    for (auto& chain : dead) ActionBase::DestroyChain(std::move(chain));
}

ActionBase* ActionManager::GetInnermostAction() const {
    ActionBase* a = m_root.get();
    while (a && a->GetChildAction()) a = a->GetChildAction();
    return a;
}

void ActionManager::Attach(ActionBase* action, ActionBase* parent) {
    action->m_manager = this;
    action->m_parent = parent;
    action->m_view = m_view;
    if (!action->m_uiDocument && m_view) action->m_uiDocument = m_view->GetUiDocument();
}

void ActionManager::Call(ActionBase* action, const std::function<void()>& slot) {
    // The action stays alive while it runs: whatever leaves the chain meanwhile waits in the
    // graveyard until no call runs.
    ++action->m_busy;
    ++m_depth;
    slot();
    --m_depth;
    --action->m_busy;
}

void ActionManager::StartRootAction(OwnerPtr<IAction> action, EndCallback onEnd) {
    OwnerPtr<ActionBase> root = DynamicOwnerCast<ActionBase>(std::move(action));
    if (!root) return;
    // The running root goes first: outside a modal loop it is destroyed before the new one
    // starts (a panel both show passes to the new one), inside one once the loop's call is over.
    CancelRootAction();
    ++m_depth;
    Attach(root.get(), nullptr);
    m_onEnd = std::move(onEnd);
    m_root = std::move(root);
    ActionBase* started = m_root.get();
    Call(started, [&] { started->InitAction(m_view); });
    --m_depth;
    Settle();
}

void ActionManager::CancelRootAction() {
    if (!m_root) return;
    ++m_depth;
    OwnerPtr<ActionBase> root = std::move(m_root);
    EndCallback onEnd = std::move(m_onEnd);
    m_onEnd = nullptr;
    ActionBase* old = root.get();
    const std::wstring id = old->GetCommandId();
    CancelSubchain(std::move(root));
    ActionOutput out;
    old->GetActionOutput(out);
    out.FinishStatus = ActionFinishStatus::Cancelled;
    if (m_endListener) m_endListener(old, out.FinishStatus);
    if (onEnd) onEnd(id, out);
    --m_depth;
    Settle();
}

void ActionManager::CancelAll() {
    if (!m_root) return;
    ++m_depth;
    OwnerPtr<ActionBase> root = std::move(m_root);
    m_onEnd = nullptr;
    CancelSubchain(std::move(root));
    --m_depth;
    if (m_depth == 0) Reap();
}

void ActionManager::StartChild(ActionBase* parent, OwnerPtr<IAction> child) {
    OwnerPtr<ActionBase> base = DynamicOwnerCast<ActionBase>(std::move(child));
    if (!base || !parent || parent->m_detached) return;
    ++m_depth;
    if (parent->m_child) CancelSubchain(parent->TakeChild());
    Attach(base.get(), parent);
    parent->m_child = std::move(base);
    ActionBase* started = parent->m_child.get();
    Call(started, [&] { started->InitAction(m_view); });
    --m_depth;
    // Whatever can end now does; a parent still in its own call hears when the call returns.
    Settle();
}

void ActionManager::CancelChild(ActionBase* parent) {
    if (!parent || !parent->m_child) return;
    ++m_depth;
    CancelSubchain(parent->TakeChild());
    --m_depth;
    Settle();
}

void ActionManager::CancelSubchain(OwnerPtr<ActionBase> top) {
    std::vector<ActionBase*> chain;
    for (ActionBase* a = top.get(); a; a = a->GetChildAction()) chain.push_back(a);
    // Out first, so nothing they do while they hear it reaches the chain that runs on.
    for (ActionBase* a : chain) a->m_detached = true;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        ActionBase* a = *it;
        Call(a, [a] { a->ActionCancelled(); });
    }
    Discard(std::move(top));
}

void ActionManager::Discard(OwnerPtr<ActionBase> chain) {
    if (!chain) return;
    for (ActionBase* a = chain.get(); a; a = a->GetChildAction()) a->m_detached = true;
    // A call may still run in it (a handler, a modal loop), and dispatches hold pointers into it.
    if (m_depth > 0) {
        m_graveyard.push_back(std::move(chain));
        return;
    }
    ActionBase::DestroyChain(std::move(chain));
    if (m_view) m_view->RefreshDisplay(false);
}

void ActionManager::Reap() {
    if (m_graveyard.empty()) return;
    DestroyAll(m_graveyard);
    if (m_view) m_view->RefreshDisplay(false);
}

void ActionManager::OnPromptChanged(const std::wstring& prompt) {
    m_prompt = prompt;
    if (m_promptListener) m_promptListener(prompt);
}

void ActionManager::OnCursorChanged(CursorType) {
    if (m_view) m_view->RefreshDisplay(false);
}

void ActionManager::OnStatusMarked(ActionBase* action) {
    // Marked by its own handler: it ends when the handler returns.
    if (action->m_busy > 0) return;
    // From outside any call of it (a modeless dialog's button, a timer): at once. The action
    // may be gone when MarkFinishStatus returns; its caller must not touch it after.
    Settle();
}

bool ActionManager::Dispatch(Route route, bool ctrl, bool shift, const std::function<bool(ActionBase*)>& call) {
    if (!m_root) return false;
    KeyboardState::Push(ctrl, shift);
    ++m_depth;
    bool consumed = false;
    // On the stack: this runs for every cursor move.
    boost::container::small_vector<ActionBase*, 8> chain;
    for (ActionBase* a = m_root.get(); a; a = a->GetChildAction()) chain.push_back(a);
    // An action that ends itself from its own input while its child runs takes the child down.
    // Only a status marked by this handler counts: one marked in an earlier step (a step that
    // marked finished and started the next child) waits for that child.
    auto callAndCheck = [&](ActionBase* a) {
        ActionBase* childBefore = a->GetChildAction();
        const int marksBefore = a->m_markCount;
        bool handled = false;
        Call(a, [&] { handled = call(a); });
        if (!a->m_detached && a->m_markCount != marksBefore && a->GetFinishStatus() != ActionFinishStatus::Unfinished &&
            childBefore && a->GetChildAction() == childBefore)
            CancelChild(a);
        return handled;
    };
    // Previewing actions first, outermost first, then the innermost. Typed input is not previewed.
    for (size_t i = 0; i + 1 < chain.size() && !consumed && route != Route::Input; ++i) {
        ActionBase* a = chain[i];
        // Actions that left the chain while a handler ran stay alive until the dispatch is over.
        if (a->m_detached) break;
        const bool previews = route == Route::Key     ? a->PreviewKeyEvent()
                              : route == Route::Mouse ? a->PreviewMouseEvent()
                                                      : a->PreviewCommand();
        if (previews) consumed = callAndCheck(a);
    }
    if (!consumed && !chain.empty() && !chain.back()->m_detached) consumed = callAndCheck(chain.back());
    --m_depth;
    // Settling belongs to this event: parents that read Ctrl and Shift in OnChildActionFinished
    // see the event's state.
    Settle();
    KeyboardState::Pop();
    return consumed;
}

void ActionManager::Settle() {
    for (;;) {
        ActionBase* a = GetInnermostAction();
        if (!a || a->GetFinishStatus() == ActionFinishStatus::Unfinished) break;
        // An action in a call (its handler, or a modal loop it opened) ends when the call returns,
        // and a parent in a call hears of its child then; everything else settles now.
        if (a->m_busy > 0) break;
        ActionBase* parent = a->GetParentAction();
        if (parent && parent->m_busy > 0) break;
        ActionOutput out;
        a->GetActionOutput(out);
        out.FinishStatus = a->GetFinishStatus();
        if (m_endListener) m_endListener(a, out.FinishStatus);
        if (!parent) {
            OwnerPtr<ActionBase> root = std::move(m_root);
            EndCallback onEnd = std::move(m_onEnd);
            m_onEnd = nullptr;
            const std::wstring id = root->GetCommandId();
            Discard(std::move(root));
            if (onEnd) onEnd(id, out);
            // The callback may have started the next root (a repeated command); settle it too.
            continue;
        }
        Discard(parent->TakeChild());
        Call(parent, [&] { parent->OnChildActionFinished(m_view, out); });
    }
    if (m_depth == 0) Reap();
    if (m_view) m_view->RefreshDisplay(false);
}

bool ActionManager::MouseMove(const Vector3d& p, bool c, bool s) {
    SeeCursor(p);
    return Dispatch(Route::Mouse, c, s, [&](ActionBase* a) { return a->OnMovePoint(m_view, p); });
}
bool ActionManager::LButtonDown(const Vector3d& p, bool c, bool s) {
    SeeCursor(p);
    return Dispatch(Route::Mouse, c, s, [&](ActionBase* a) { return a->OnLButtonDown(m_view, p); });
}
bool ActionManager::LButtonUp(const Vector3d& p, bool c, bool s) {
    SeeCursor(p);
    return Dispatch(Route::Mouse, c, s, [&](ActionBase* a) { return a->OnLButtonUp(m_view, p); });
}
bool ActionManager::LButtonDoubleClick(const Vector3d& p, bool c, bool s) {
    SeeCursor(p);
    return Dispatch(Route::Mouse, c, s, [&](ActionBase* a) { return a->OnLButtonDoubleClick(m_view, p); });
}
bool ActionManager::RButtonDown(const Vector3d& p, bool c, bool s) {
    SeeCursor(p);
    return Dispatch(Route::Mouse, c, s, [&](ActionBase* a) { return a->OnRButtonDown(m_view, p); });
}
bool ActionManager::RButtonUp(const Vector3d& p, bool c, bool s) {
    SeeCursor(p);
    return Dispatch(Route::Mouse, c, s, [&](ActionBase* a) { return a->OnRButtonUp(m_view, p); });
}
bool ActionManager::KeyDown(int key, bool c, bool s) {
    return Dispatch(Route::Key, c, s, [&](ActionBase* a) { return a->OnKeyDown(m_view, key); });
}
bool ActionManager::KeyUp(int key, bool c, bool s) {
    return Dispatch(Route::Key, c, s, [&](ActionBase* a) { return a->OnKeyUp(m_view, key); });
}
bool ActionManager::ViewInput(const ActionViewInput& input) {
    return Dispatch(Route::Input, false, false, [&](ActionBase* a) { return a->OnReceiveViewInputData(m_view, input); });
}
bool ActionManager::Command(const std::wstring& id, const CommandParameters& params) {
    return Dispatch(Route::Command, false, false, [&](ActionBase* a) { return a->OnCommand(m_view, id, params); });
}

}  // namespace vorm
