#include "DialogAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace trelhost {

DialogAnswerer::DialogAnswerer(QObject* parent) : QObject(parent), m_timer(new QTimer(this)) {
    // A dialog's exec() runs its own event loop inside the step that opened it; timers
    // still fire there, so polling is what reaches it.
    m_timer->setInterval(5);
    connect(m_timer, &QTimer::timeout, this, &DialogAnswerer::Poll);
    m_timer->start();
}

void DialogAnswerer::Add(How how, const QString& buttonText, int line) { m_answers.push_back({how, buttonText, line}); }

std::vector<int> DialogAnswerer::PendingLines() const {
    std::vector<int> lines;
    for (const Answer& a : m_answers) lines.push_back(a.line);
    return lines;
}

void DialogAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    const QString title = modal->windowTitle();
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (m_answers.empty()) {
        if (m_onFailure) m_onFailure(0, tr("dialog \"%1\" opened with no answer given; rejected").arg(title));
        if (dialog) dialog->reject();
        else modal->close();
        return;
    }
    const Answer a = m_answers.front();
    m_answers.pop_front();
    if (m_onAnswer) m_onAnswer(a.line, title);
    if (a.how == How::Button) {
        for (QAbstractButton* b : modal->findChildren<QAbstractButton*>()) {
            QString text = b->text();
            text.remove(QLatin1Char('&'));
            if (text == a.button || b->text() == a.button || b->objectName() == a.button) {
                b->click();
                return;
            }
        }
        if (m_onFailure) m_onFailure(a.line, tr("no button \"%1\" in dialog \"%2\"; rejected").arg(a.button, title));
        if (dialog) dialog->reject();
        else modal->close();
        return;
    }
    if (!dialog) {
        modal->close();
        return;
    }
    if (a.how == How::Accept) dialog->accept();
    else dialog->reject();
}

}  // namespace trelhost
