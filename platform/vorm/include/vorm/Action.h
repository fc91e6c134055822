#pragma once
/// Actions: the slots the platform calls while the user works, and the base that implements them.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "vorm/Graphics.h"
#include "vorm/OwnerPtr.h"
#include "vorm/Values.h"

namespace vorm {

class IUiView;
class IUiDocument;
class ActionManager;
class CommandParameterValue;
using CommandParameters = std::unordered_map<std::wstring, CommandParameterValue>;

enum class ActionFinishStatus : int { Unfinished = 0, Successful = 1, Cancelled = 2 };

/// What an action hands its parent when it ends; the status comes first.
struct ActionOutput {
    ActionFinishStatus FinishStatus = ActionFinishStatus::Unfinished;
    std::map<std::wstring, std::wstring> Values;
};

/// Text typed into the view's command line while an action runs.
struct ActionViewInput {
    std::wstring Text;
};

/// Cursor shapes of the view.
enum CursorType : int {
    CT_Default = 0,
    CT_Arrow = 1,
    CT_CrossHair = 2,
    CT_Wait = 3,
    CT_Pick = 17,
};

/// A context-menu description; the view builds its menu from the entries.
class IMenuItemContainerDefinition {
public:
    virtual ~IMenuItemContainerDefinition() = default;
    virtual const std::vector<std::wstring>& GetItems() const = 0;
};

/// The slots the platform calls, in their fixed order.
class IAction {
public:
    virtual ~IAction() = default;
    virtual void InitAction(IUiView* view) = 0;
    virtual void ActionCancelled() = 0;
    virtual void GetActionOutput(ActionOutput& output) const = 0;
    virtual bool OnLButtonDown(IUiView* view, const Vector3d& pos) = 0;
    virtual bool OnLButtonUp(IUiView* view, const Vector3d& pos) = 0;
    virtual bool OnLButtonDoubleClick(IUiView* view, const Vector3d& pos) = 0;
    virtual bool OnRButtonDown(IUiView* view, const Vector3d& pos) = 0;
    virtual bool OnRButtonUp(IUiView* view, const Vector3d& pos) = 0;
    virtual bool OnMovePoint(IUiView* view, const Vector3d& pos) = 0;
    virtual bool OnKeyDown(IUiView* view, int key) = 0;
    virtual bool OnKeyUp(IUiView* view, int key) = 0;
    virtual bool OnReceiveViewInputData(IUiView* view, const ActionViewInput& input) = 0;
    virtual bool OnCommand(IUiView* view, const std::wstring& commandId, const CommandParameters& params) = 0;
    virtual bool OnViewSwitched(IUiView* view) = 0;
    virtual bool PreviewViewSwitched() = 0;
    virtual void OnChildActionFinished(IUiView* view, const ActionOutput& output) = 0;
    virtual std::wstring GetCursorPath() = 0;
    virtual std::wstring GetMouseTooltipMessage() = 0;
    virtual OwnerPtr<IMenuItemContainerDefinition> PrepareContextMenu(IUiView* view) = 0;
    virtual std::wstring GetPromptMessage() = 0;
    virtual void GetValidRangeOfLength(double& minimum, double& maximum) const = 0;
    virtual void GetValidRangeOfAngle(double& minimum, double& maximum) const = 0;
    virtual bool PreviewKeyEvent() = 0;
    virtual bool PreviewMouseEvent() = 0;
    virtual bool PreviewCommand() = 0;
    virtual void SetCommandId(const std::wstring& id) = 0;
    virtual std::wstring GetCommandId() = 0;
    virtual bool OnMoveCallback(IUiView* view) = 0;
    virtual void SetUiDocument(IUiDocument* document) = 0;
};

/// The platform's action: default slots, the child chain, finish status, prompt, cursor
/// and temporary graphics. The action manager drives it.
class ActionBase : public IAction {
public:
    ActionBase();
    ~ActionBase() override;

    void InitAction(IUiView* view) override;
    void ActionCancelled() override {}
    void GetActionOutput(ActionOutput& output) const override;
    bool OnLButtonDown(IUiView*, const Vector3d&) override { return false; }
    bool OnLButtonUp(IUiView*, const Vector3d&) override { return false; }
    bool OnLButtonDoubleClick(IUiView*, const Vector3d&) override { return false; }
    bool OnRButtonDown(IUiView*, const Vector3d&) override { return false; }
    bool OnRButtonUp(IUiView*, const Vector3d&) override { return false; }
    bool OnMovePoint(IUiView*, const Vector3d&) override { return false; }
    bool OnKeyDown(IUiView*, int) override { return false; }
    bool OnKeyUp(IUiView*, int) override { return false; }
    bool OnReceiveViewInputData(IUiView*, const ActionViewInput&) override { return false; }
    bool OnCommand(IUiView*, const std::wstring&, const CommandParameters&) override { return false; }
    bool OnViewSwitched(IUiView*) override { return false; }
    bool PreviewViewSwitched() override { return false; }
    void OnChildActionFinished(IUiView*, const ActionOutput&) override {}
    std::wstring GetCursorPath() override { return std::wstring(); }
    std::wstring GetMouseTooltipMessage() override { return std::wstring(); }
    OwnerPtr<IMenuItemContainerDefinition> PrepareContextMenu(IUiView*) override;
    std::wstring GetPromptMessage() override { return m_prompt; }
    void GetValidRangeOfLength(double& minimum, double& maximum) const override;
    void GetValidRangeOfAngle(double& minimum, double& maximum) const override;
    bool PreviewKeyEvent() override { return false; }
    bool PreviewMouseEvent() override { return false; }
    bool PreviewCommand() override { return false; }
    void SetCommandId(const std::wstring& id) override { m_commandId = id; }
    std::wstring GetCommandId() override { return m_commandId; }
    bool OnMoveCallback(IUiView*) override { return false; }
    void SetUiDocument(IUiDocument* document) override { m_uiDocument = document; }

    void SetCursorType(CursorType type);
    void SetPromptMessage(const std::wstring& prompt);

    // What the manager and views read.
    ActionFinishStatus GetFinishStatus() const { return m_status; }
    ActionBase* GetParentAction() const { return m_parent; }
    ActionBase* GetChildAction() const { return m_child.get(); }
    IUiView* GetView() const { return m_view; }
    IUiDocument* GetUiDocumentOfAction() const { return m_uiDocument; }
    CursorType GetCursorType() const { return m_cursor; }
    /// The half-size in pixels of the pick box drawn with the pick cursor (0: the default tolerance).
    void SetPickBoxSize(int pixels) { m_pickBox = pixels; }
    int GetPickBoxSize() const { return m_pickBox; }
    const std::vector<OwnerPtr<IGraphicsElementShape>>& GetTempGraphics() const { return m_tempGraphics; }

    /// Destroys an action with its running children, innermost first, so that a child still has
    /// its parent whole while it goes (its destructor may use what the parent lent it).
    static void DestroyChain(OwnerPtr<ActionBase> top);

protected:
    /// Makes `child` the running child and runs its InitAction at once; a running child is cancelled first.
    void StartChildAction(OwnerPtr<IAction> child);
    /// Ends the running child without any report to this action.
    void CancelChildAction();
    void MarkFinishStatus(ActionFinishStatus status);
    void UpdateView() const;
    void DrawTempGraphicsElementShape(OwnerPtr<IGraphicsElementShape> shape);
    void CleanupTempGraphicsShape();

private:
    friend class ActionManager;
    OwnerPtr<ActionBase> TakeChild();

    ActionManager* m_manager = nullptr;
    ActionBase* m_parent = nullptr;
    OwnerPtr<ActionBase> m_child;
    IUiView* m_view = nullptr;
    IUiDocument* m_uiDocument = nullptr;
    ActionFinishStatus m_status = ActionFinishStatus::Unfinished;
    // Counts MarkFinishStatus calls, so the manager can tell a status marked by the handler it
    // just ran from one marked in an earlier step.
    int m_markCount = 0;
    // Calls of the manager into this action now running (more than one inside a modal loop);
    // an action in a call does not end until the call returns.
    int m_busy = 0;
    // Out of its chain (cancelled or ended): its calls into the manager do nothing.
    bool m_detached = false;
    CursorType m_cursor = CT_Default;
    int m_pickBox = 0;
    std::wstring m_prompt;
    std::wstring m_commandId;
    std::vector<OwnerPtr<IGraphicsElementShape>> m_tempGraphics;
};

}  // namespace vorm
