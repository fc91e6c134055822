#pragma once
#include <QDialog>

#include "Action/TrelActionBase.h"
#include "TrelBaseInteractionExport.h"

namespace trel {

/// Base of dialogs whose buttons start children of their running action or finish it.
class TREL_BASE_INTERACTION_EXPORT TrelActionDialog : public QDialog {
    Q_OBJECT
public:
    explicit TrelActionDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TrelActionDialog() override;

    /// Not owned; the dialog must not outlive it while it holds it.
    void SetBaseAction(TrelActionBase* action);
    TrelActionBase* GetBaseAction();

    /// Without a base action the child is destroyed.
    void StartChildAction(vorm::OwnerPtr<TrelActionBase> child);
    void MarkFinishStatus(vorm::ActionFinishStatus status);

private:
    TrelActionBase* m_pBaseAction = nullptr;
};

}  // namespace trel
