#pragma once
/// Drives one view's chain of actions: routes input to them and settles finished ones.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vorm/Action.h"

namespace vorm {

class IUiView;

/// Virtual-key codes of the key slots.
enum VirtualKey : int {
    VK_Backspace = 8,
    VK_Tab = 9,
    VK_Enter = 13,
    VK_Shift = 16,
    VK_Control = 17,
    VK_Escape = 27,
    VK_Space = 32,
    VK_Left = 37,
    VK_Up = 38,
    VK_Right = 39,
    VK_Down = 40,
    VK_Delete = 46,
    VK_0 = 48,
    VK_9 = 57,
    VK_A = 65,
    VK_Z = 90,
    VK_Numpad0 = 96,
    VK_Numpad9 = 105,
    VK_Add = 107,
    VK_Subtract = 109,
    VK_Decimal = 110,
    VK_F1 = 112,
    VK_OemPlus = 187,
    VK_OemComma = 188,
    VK_OemMinus = 189,
    VK_OemPeriod = 190,
};

/// Whether Ctrl and Shift are held at this moment: while an event is dispatched, its own
/// modifier state; otherwise the application's.
struct KeyboardState {
    bool ctrl = false;
    bool shift = false;
    static KeyboardState Get();
    /// Set by the dispatcher around each event.
    static void Push(bool ctrl, bool shift);
    static void Pop();
};

class ActionManager {
public:
    using EndCallback = std::function<void(const std::wstring& commandId, const ActionOutput& output)>;

    explicit ActionManager(IUiView* view);
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts a root action; `onEnd` hears of its end. A running root is cancelled first and
    /// whoever started it hears it ended cancelled.
    void StartRootAction(OwnerPtr<IAction> action, EndCallback onEnd = nullptr);
    /// Cancels the running root, if any; whoever started it hears it ended cancelled.
    void CancelRootAction();
    /// Cancels the whole chain without reports (the view is going).
    void CancelAll();
    bool IsRunning() const { return m_root != nullptr; }
    ActionBase* GetRootAction() const { return m_root.get(); }
    ActionBase* GetInnermostAction() const;

    bool MouseMove(const Vector3d& pos, bool ctrl = false, bool shift = false);
    bool LButtonDown(const Vector3d& pos, bool ctrl = false, bool shift = false);
    bool LButtonUp(const Vector3d& pos, bool ctrl = false, bool shift = false);
    bool LButtonDoubleClick(const Vector3d& pos, bool ctrl = false, bool shift = false);
    bool RButtonDown(const Vector3d& pos, bool ctrl = false, bool shift = false);
    bool RButtonUp(const Vector3d& pos, bool ctrl = false, bool shift = false);
    bool KeyDown(int key, bool ctrl = false, bool shift = false);
    bool KeyUp(int key, bool ctrl = false, bool shift = false);
    bool ViewInput(const ActionViewInput& input);
    bool Command(const std::wstring& id, const CommandParameters& params);

    /// The world point of the last mouse event the view dispatched; false before the first one.
    bool GetLastCursor(Vector3d& point) const {
        if (m_cursorKnown) point = m_cursor;
        return m_cursorKnown;
    }

    /// The prompt last set by any action of the chain.
    const std::wstring& GetPromptMessage() const { return m_prompt; }
    void SetPromptListener(std::function<void(const std::wstring&)> listener) { m_promptListener = std::move(listener); }
    /// Every action that ends, with its status (tests and the script replay read these).
    void SetActionEndListener(std::function<void(ActionBase*, ActionFinishStatus)> l) { m_endListener = std::move(l); }

    // Called by ActionBase.
    void OnPromptChanged(const std::wstring& prompt);
    void OnCursorChanged(CursorType type);
    void OnStatusMarked(ActionBase* action);
    void StartChild(ActionBase* parent, OwnerPtr<IAction> child);
    void CancelChild(ActionBase* parent);

private:
    enum class Route { Mouse, Key, Input, Command };
    bool Dispatch(Route route, bool ctrl, bool shift, const std::function<bool(ActionBase*)>& call);
    void Settle();
    /// Runs one slot of `action`, which counts as busy meanwhile.
    void Call(ActionBase* action, const std::function<void()>& slot);
    void Attach(ActionBase* action, ActionBase* parent);
    /// Takes the sub-chain from `top` out: each action hears ActionCancelled, innermost first.
    void CancelSubchain(OwnerPtr<ActionBase> top);
    /// Destroys a chain that has left, when nothing can still be running in it.
    void Discard(OwnerPtr<ActionBase> chain);
    void Reap();
    /// Destroys the chains, each innermost first.
    static void DestroyAll(std::vector<OwnerPtr<ActionBase>>& chains);

    /// Records where the pointer is, for inputs that start between two moves.
    void SeeCursor(const Vector3d& pos) {
        m_cursor = pos;
        m_cursorKnown = true;
    }

    IUiView* m_view;
    Vector3d m_cursor;
    bool m_cursorKnown = false;
    OwnerPtr<ActionBase> m_root;
    EndCallback m_onEnd;
    std::wstring m_prompt;
    std::function<void(const std::wstring&)> m_promptListener;
    std::function<void(ActionBase*, ActionFinishStatus)> m_endListener;
    // Chains that left while a call was running: they go when no call runs.
    std::vector<OwnerPtr<ActionBase>> m_graveyard;
    // Calls into actions now running, modal loops included.
    int m_depth = 0;
};

}  // namespace vorm
