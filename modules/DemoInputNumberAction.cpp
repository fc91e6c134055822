/*
 * Asks for one number in a small form that follows the cursor and hands it back in the action's
 * output. InitAction prepares and shows the form, OnMovePoint keeps it beside the cursor, and
 * OnKeyDown ends the action through Finish. The number read on Enter stays in m_dValue until
 * GetActionOutput writes it out.
 */
#include "DemoInputNumberAction.h"

#include <QCursor>
#include <QLineEdit>
#include <QWidget>

#include "vorm/ActionManager.h"
#include "vorm/Services.h"
#include "vorm/Ui.h"

namespace trel_demo {

void DemoInputNumberAction::InitAction(vorm::IUiView* view) {
    trel::TrelActionBase::InitAction(view);
    const QString tip = vorm::TranslatorManager::Get()->Translate(QStringLiteral("TrelBaseInteraction"),
                                                                  QStringLiteral("输入数值<回车确认>:"));
    SetPromptMessage(tip.toStdWString());
    SetCursorType(vorm::CT_CrossHair);
    m_pInteractiveForm->SetMode(InteractiveForm::OneValue);
    m_pInteractiveForm->SetTipMsg(tip);
    // A key the number cannot take says so on the prompt line, as in the other number inputs.
    m_refusal = std::make_unique<trel::RefusedKeyFilter>(
        m_pInteractiveForm->findChild<QLineEdit*>(QStringLiteral("lineEdit_value")),
        [this](const std::wstring& prompt) { SetPromptMessage(prompt); }, [this] { return GetPromptMessage(); });
    m_pInteractiveForm->move(QCursor::pos() + QPoint(10, 10));
    m_pInteractiveForm->show();
    m_pInteractiveForm->activateWindow();
}

void DemoInputNumberAction::ActionCancelled() { m_pInteractiveForm->close(); }

void DemoInputNumberAction::GetActionOutput(vorm::ActionOutput& output) const {
    trel::TrelActionBase::GetActionOutput(output);
    // A cancelled run leaves "value" out, so a caller can tell it from an entered 0. Fifteen
    // significant digits write 0.1 as "0.1", without its binary rounding error.
    if (GetFinishStatus() == vorm::ActionFinishStatus::Successful)
        output.Values[L"value"] = QString::number(m_dValue, 'g', 15).toStdWString();
}

bool DemoInputNumberAction::OnMovePoint(vorm::IUiView* view, const vorm::Vector3d& pos) {
    MoveFormTo(view, pos);
    return true;
}

bool DemoInputNumberAction::OnKeyDown(vorm::IUiView*, int key) {
    if (key == vorm::VK_Escape) {
        Finish(vorm::ActionFinishStatus::Cancelled);
        return true;
    }
    if (key == vorm::VK_Enter) {
        // An empty field is no answer yet: keep asking.
        if (m_pInteractiveForm->GetValue(m_dValue)) Finish(vorm::ActionFinishStatus::Successful);
        // Enter counts as handled even when no number could be read, and the form stays open.
        return true;
    }
    return false;
}

void DemoInputNumberAction::MoveFormTo(vorm::IUiView* view, const vorm::Vector3d& pos) {
    // Only a view that is also a Qt widget can map its own pixels to the screen position the form
    // needs; with another view the form stays put.
    QWidget* widget = dynamic_cast<QWidget*>(view);
    if (!widget) return;
    double x = 0, y = 0;
    view->WorldToScreen(pos, x, y);
    const QPoint cursor = widget->mapToGlobal(QPointF(x, y).toPoint());
    m_pInteractiveForm->move(cursor + QPoint(10, 10));
    m_pInteractiveForm->activateWindow();
}

void DemoInputNumberAction::Finish(vorm::ActionFinishStatus status) {
    // The form closes before the status is marked, so it is gone by the time the action counts as
    // finished.
    m_pInteractiveForm->close();
    MarkFinishStatus(status);
}

}  // namespace trel_demo
