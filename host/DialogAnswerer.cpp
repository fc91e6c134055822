/*
 * Drives modal dialogs during a replay: a timer looks for the active modal widget and applies the
 * next queued answer to it. Answers are used first in, first out, one per dialog, so they must be
 * queued in the order the dialogs will open. Simple answers accept, reject or press a button at
 * once; a stepwise answer sends mouse and key events to the dialog's widgets and checks before the
 * next step that the dialog is still open. When a button, item or step fails, the failure handler
 * hears the script line and the dialog is dismissed, so its nested event loop can end.
 */
#include "DialogAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace trelhost {
namespace {

// findChild searches recursively, so the list may sit at any depth in the dialog. Null when there
// is none, which callers must check.
QListWidget* ListOf(QWidget* modal) { return modal->findChild<QListWidget*>(); }

// Gives an empty result both for a dialog without a list and for one whose list has no items; Poll
// passes the difference on as a separate flag.
QStringList ItemsOf(QWidget* modal) {
    QStringList items;
    if (QListWidget* list = ListOf(modal))
        for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
}

void SendMouse(QWidget* target, QEvent::Type type, const QPoint& at) {
    // A mouse event carries the button state after the event: the left button is still down for a
    // press or double-click, but no longer for its own release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// A click as the mouse gives it; a double click is a click, then the double-click press and a release.
void Click(QWidget* target, const QPoint& at, bool twice) {
    // sendEvent runs the handlers before it returns, and a handler may delete the target, so the
    // pointer is tested again before each later event.
    QPointer<QWidget> guard(target);
    SendMouse(target, QEvent::MouseButtonPress, at);
    if (guard) SendMouse(target, QEvent::MouseButtonRelease, at);
    if (!twice) return;
    if (guard) SendMouse(target, QEvent::MouseButtonDblClick, at);
    if (guard) SendMouse(target, QEvent::MouseButtonRelease, at);
}

// Compares the caption with and without its ampersands, the object name, the standard button name
// and last the translated caption. The first button that fits wins, so "&Save" is found by "Save"
// as well as by "&Save". Null when none fits.
QAbstractButton* ButtonOf(QWidget* modal, const QString& textOrName) {
    // A button named as the module wrote it is found under a translation too.
    const QString shown = QCoreApplication::translate("TrelBaseInteraction", textOrName.toUtf8().constData());
    for (QAbstractButton* b : modal->findChildren<QAbstractButton*>()) {
        QString text = b->text();
        text.remove(QLatin1Char('&'));
        if (text == textOrName || b->text() == textOrName || b->objectName() == textOrName) return b;
        if (DialogAnswerer::StandardButtonName(b) == textOrName) return b;
        // translate gives the source text back when it knows no translation; an equal text would
        // only repeat the tests above.
        if (shown != textOrName && (text == shown || b->text() == shown)) return b;
    }
    return nullptr;
}

}  // namespace

// Walks up the parents to the nearest button box and asks it which standard button this is, so the
// result does not depend on the caption. A button outside a box gives an empty name.
QString DialogAnswerer::StandardButtonName(const QAbstractButton* button) {
    const QDialogButtonBox* box = nullptr;
    for (const QObject* p = button->parent(); p && !box; p = p->parent()) box = qobject_cast<const QDialogButtonBox*>(p);
    if (!box) return QString();
    // standardButton takes a non-const pointer although it just looks the button up, hence the
    // cast.
    switch (box->standardButton(const_cast<QAbstractButton*>(button))) {
    case QDialogButtonBox::Ok: return QStringLiteral("OK");
    case QDialogButtonBox::Cancel: return QStringLiteral("Cancel");
    case QDialogButtonBox::Yes: return QStringLiteral("Yes");
    case QDialogButtonBox::No: return QStringLiteral("No");
    case QDialogButtonBox::Save: return QStringLiteral("Save");
    case QDialogButtonBox::Open: return QStringLiteral("Open");
    case QDialogButtonBox::Close: return QStringLiteral("Close");
    case QDialogButtonBox::Discard: return QStringLiteral("Discard");
    case QDialogButtonBox::Apply: return QStringLiteral("Apply");
    case QDialogButtonBox::Retry: return QStringLiteral("Retry");
    case QDialogButtonBox::Ignore: return QStringLiteral("Ignore");
    case QDialogButtonBox::Abort: return QStringLiteral("Abort");
    default: return QString();
    }
}

DialogAnswerer::DialogAnswerer(QObject* parent) : QObject(parent), m_timer(new QTimer(this)) {
    // A dialog's exec() runs its own event loop inside the step that opened it; timers
    // still fire there, so polling is what reaches it.
    m_timer->setInterval(5);
    connect(m_timer, &QTimer::timeout, this, &DialogAnswerer::Poll);
    m_timer->start();
}

void DialogAnswerer::Add(How how, const QString& buttonText, int line) { m_answers.push_back({how, buttonText, line, {}}); }

void DialogAnswerer::AddSteps(std::vector<DialogStep> steps, int line) {
    m_answers.push_back({How::Steps, QString(), line, std::move(steps)});
}

std::vector<int> DialogAnswerer::PendingLines() const {
    std::vector<int> lines;
    for (const Answer& a : m_answers) lines.push_back(a.line);
    return lines;
}

// Runs on each timer tick. Nothing is taken from the queue while no modal widget is visible, so an
// answer queued early waits for its dialog.
void DialogAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    const QString title = modal->windowTitle();
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (m_answers.empty()) {
        // The handler is told before the dialog is rejected, while its title and items can still
        // be read.
        if (m_onAnswer) m_onAnswer(0, title, ListOf(modal) != nullptr, ItemsOf(modal));
        Fail(0, QStringLiteral("dialog \"%1\" opened with no answer given; rejected").arg(title));
        if (dialog) dialog->reject();
        else modal->close();
        return;
    }
    // Copied and taken off the queue before anything else runs: handlers and dialog code may queue
    // further answers without disturbing this one, and PendingLines no longer counts it.
    const Answer a = m_answers.front();
    m_answers.pop_front();
    if (m_onAnswer) m_onAnswer(a.line, title, ListOf(modal) != nullptr, ItemsOf(modal));
    if (a.how == How::Steps) {
        RunSteps(modal, a);
        return;
    }
    if (a.how == How::Button) {
        if (QAbstractButton* b = ButtonOf(modal, a.button)) {
            // click() triggers the button directly, without mouse events; a Button step goes
            // through press and release instead.
            b->click();
            return;
        }
        Fail(a.line, QStringLiteral("no button \"%1\" in dialog \"%2\"; rejected").arg(a.button, title));
        if (dialog) dialog->reject();
        else modal->close();
        return;
    }
    // Accept and reject exist on QDialog alone; another modal widget can just be closed, whichever
    // of the two was asked for.
    if (!dialog) {
        modal->close();
        return;
    }
    if (a.how == How::Accept) dialog->accept();
    else dialog->reject();
}

void DialogAnswerer::RunSteps(QWidget* modal, const Answer& a) {
    const QString title = modal->windowTitle();
    QPointer<QWidget> guard(modal);
    // Hidden counts as closed: accept and reject hide a QDialog, while the object may live on
    // until its owner deletes it.
    auto open = [&] { return guard && guard->isVisible(); };
    // A step that cannot be done ends the answer; a dialog left open is rejected so the replay goes on.
    auto giveUp = [&](const QString& message) {
        Fail(a.line, message);
        if (!open()) return;
        if (auto* d = qobject_cast<QDialog*>(guard.data())) d->reject();
        else guard->close();
    };
    for (size_t i = 0; i < a.steps.size(); ++i) {
        const DialogStep& step = a.steps[i];
        // If the first of three steps closes the dialog, this test fails at i = 1 and the message
        // names step 2. A last step may close it, since the loop then ends without coming back
        // here.
        if (!open()) {
            Fail(a.line, QStringLiteral("dialog \"%1\" closed before step %2 of its answer").arg(title).arg(i + 1));
            return;
        }
        switch (step.kind) {
        case DialogStep::Kind::Select:
        case DialogStep::Kind::Double: {
            QListWidget* list = ListOf(guard);
            const QList<QListWidgetItem*> found =
                list ? list->findItems(step.text, Qt::MatchExactly) : QList<QListWidgetItem*>();
            if (found.isEmpty()) {
                giveUp(QStringLiteral("no list item \"%1\" in dialog \"%2\"; rejected").arg(step.text, title));
                return;
            }
            // The item's rectangle is in viewport coordinates, so an item scrolled out of sight
            // must be brought into view first, or the click would land outside the visible part.
            list->scrollToItem(found.front());
            Click(list->viewport(), list->visualItemRect(found.front()).center(),
                  step.kind == DialogStep::Kind::Double);
            break;
        }
        case DialogStep::Kind::Key: {
            // A dialog just shown may not be active yet; once it is, its first widget has the focus.
            if (!guard->focusWidget()) QApplication::setActiveWindow(guard);
            // Without a focus widget the dialog itself gets the key. The pointer is guarded
            // because the press may close the dialog and delete the widget before the release is
            // sent.
            QPointer<QWidget> target = guard->focusWidget() ? guard->focusWidget() : guard.data();
            QKeyEvent press(QEvent::KeyPress, step.qtKey, Qt::NoModifier, step.keyText);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, step.qtKey, Qt::NoModifier, step.keyText);
            if (target) QApplication::sendEvent(target, &release);
            break;
        }
        case DialogStep::Kind::Button: {
            QAbstractButton* b = ButtonOf(guard, step.text);
            // A hidden or disabled button would not act on mouse events, so this is reported as a
            // failure instead of passing unnoticed.
            if (!b || !b->isVisible() || !b->isEnabled()) {
                giveUp(QStringLiteral("no button \"%1\" to click in dialog \"%2\"; rejected").arg(step.text, title));
                return;
            }
            Click(b, b->rect().center(), false);
            break;
        }
        case DialogStep::Kind::Accept:
        case DialogStep::Kind::Reject:
            if (auto* d = qobject_cast<QDialog*>(guard.data())) {
                if (step.kind == DialogStep::Kind::Accept) d->accept();
                else d->reject();
            } else {
                guard->close();
            }
            break;
        case DialogStep::Kind::Close:
            // close() sends a close event, which the dialog may refuse; if no later step closes
            // it, the test after the loop reports it.
            guard->close();
            break;
        case DialogStep::Kind::Command:
            // What a timer or another window may do while the dialog waits: the next command
            // replaces the running one, and a dialog of the replaced one must not stay behind.
        {
            QString error;
            // The command may have closed this dialog; that is noticed before the next step or,
            // after the last one, by the final test.
            if (!m_onCommand || !m_onCommand(step.text, &error)) {
                giveUp(QStringLiteral("%1 while dialog \"%2\" was open; rejected").arg(error, title));
                return;
            }
            break;
        }
        }
    }
    // An answer has to end with the dialog closed, otherwise the exec() that opened it would keep
    // the replay waiting.
    if (open()) giveUp(QStringLiteral("dialog \"%1\" still open after its answer; rejected").arg(title));
}

}  // namespace trelhost
