#include "Action/TrelActionDialog.h"

namespace trel {

TrelActionDialog::TrelActionDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

TrelActionDialog::~TrelActionDialog() = default;

void TrelActionDialog::SetBaseAction(TrelActionBase* action) { m_pBaseAction = action; }

TrelActionBase* TrelActionDialog::GetBaseAction() { return m_pBaseAction; }

void TrelActionDialog::StartChildAction(vorm::OwnerPtr<TrelActionBase> child) {
    if (!m_pBaseAction) return;
    m_pBaseAction->TrelStartChildAction(vorm::OwnerPtr<kest::KestActionBase>(std::move(child)));
}

void TrelActionDialog::MarkFinishStatus(vorm::ActionFinishStatus status) {
    TrelActionBase* action = m_pBaseAction;
    if (!action) return;
    // Marked from a button, the action ends and goes inside this call: let go of it first, so
    // that a second button press cannot reach it.
    if (status != vorm::ActionFinishStatus::Unfinished) m_pBaseAction = nullptr;
    action->TrelMarkFinishStatus(status);
}

}  // namespace trel
