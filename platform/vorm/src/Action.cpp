#include "vorm/Action.h"

#include <cfloat>

#include "vorm/ActionManager.h"
#include "vorm/Ui.h"

namespace vorm {

ActionBase::ActionBase() = default;

ActionBase::~ActionBase() {
    // A child still running goes with its parent (the manager takes chains down before this).
    DestroyChain(std::move(m_child));
}

void ActionBase::DestroyChain(OwnerPtr<ActionBase> top) {
    while (top && top->m_child) {
        ActionBase* a = top.get();
        while (a->m_child->m_child) a = a->m_child.get();
        // Its parent link stays: the parent is whole until the child is gone.
        OwnerPtr<ActionBase> innermost = std::move(a->m_child);
        innermost.reset();
    }
    top.reset();
}

void ActionBase::InitAction(IUiView* view) { m_view = view; }

void ActionBase::GetActionOutput(ActionOutput& output) const { output.FinishStatus = m_status; }

OwnerPtr<IMenuItemContainerDefinition> ActionBase::PrepareContextMenu(IUiView*) {
    return OwnerPtr<IMenuItemContainerDefinition>();
}

void ActionBase::GetValidRangeOfLength(double& minimum, double& maximum) const {
    minimum = 0.0;
    maximum = DBL_MAX;
}

void ActionBase::GetValidRangeOfAngle(double& minimum, double& maximum) const {
    minimum = -DBL_MAX;
    maximum = DBL_MAX;
}

void ActionBase::SetCursorType(CursorType type) {
    m_cursor = type;
    if (m_manager && !m_detached) m_manager->OnCursorChanged(type);
}

void ActionBase::SetPromptMessage(const std::wstring& prompt) {
    m_prompt = prompt;
    // An action whose chain is gone (it carried on after a modal loop) must not replace the
    // prompt of the command running now.
    if (m_manager && !m_detached) m_manager->OnPromptChanged(prompt);
}

void ActionBase::StartChildAction(OwnerPtr<IAction> child) {
    if (!child || m_detached) return;
    if (m_manager) {
        m_manager->StartChild(this, std::move(child));
        return;
    }
    // Not driven by a manager (a test calling an action directly): still run the child's start.
    OwnerPtr<ActionBase> base = DynamicOwnerCast<ActionBase>(std::move(child));
    if (!base) return;
    if (m_child) CancelChildAction();
    base->m_parent = this;
    base->m_view = m_view;
    m_child = std::move(base);
    m_child->InitAction(m_view);
}

void ActionBase::CancelChildAction() {
    if (m_detached) return;
    if (m_manager) {
        m_manager->CancelChild(this);
        return;
    }
    if (!m_child) return;
    OwnerPtr<ActionBase> child = std::move(m_child);
    child->ActionCancelled();
    DestroyChain(std::move(child));
}

void ActionBase::MarkFinishStatus(ActionFinishStatus status) {
    if (m_detached) return;
    m_status = status;
    ++m_markCount;
    if (m_manager) m_manager->OnStatusMarked(this);
}

void ActionBase::UpdateView() const {
    if (m_view) m_view->RefreshDisplay(false);
}

void ActionBase::DrawTempGraphicsElementShape(OwnerPtr<IGraphicsElementShape> shape) {
    if (shape) m_tempGraphics.push_back(std::move(shape));
    UpdateView();
}

void ActionBase::CleanupTempGraphicsShape() {
    m_tempGraphics.clear();
    UpdateView();
}

OwnerPtr<ActionBase> ActionBase::TakeChild() {
    if (m_child) m_child->m_parent = nullptr;
    return std::move(m_child);
}

}  // namespace vorm
