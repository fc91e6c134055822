#include "TypeToCommandLine.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "vorm/ActionManager.h"
#include "vorm/ModelViewWidget.h"

namespace trelhost {
namespace {

TypeToCommandLine* g_current = nullptr;

constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

}  // namespace

TypeToCommandLine::TypeToCommandLine(QWidget* window, vorm::ModelViewWidget* view, QLineEdit* commandLine,
                                     std::function<bool()> canRepeat, std::function<bool()> repeat, QObject* parent)
    : QObject(parent), m_window(window), m_view(view), m_commandLine(commandLine), m_canRepeat(std::move(canRepeat)),
      m_repeat(std::move(repeat)) {
    g_current = this;
    qApp->installEventFilter(this);
}

TypeToCommandLine::~TypeToCommandLine() {
    qApp->removeEventFilter(this);
    if (g_current == this) g_current = nullptr;
}

bool TypeToCommandLine::IsLetter(const QKeyEvent* key) {
    if (key->modifiers() & kCommandModifiers) return false;
    // A command id starts with a letter; keys that move or click the cursor stay where they are.
    return key->text().size() == 1 && key->text()[0].isLetter();
}

bool TypeToCommandLine::IsRepeatKey(const vorm::ModelViewWidget* view, const QKeyEvent* key) {
    if (view->GetActionManager()->IsRunning() || (key->modifiers() & kCommandModifiers)) return false;
    const int k = key->key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Space) return false;
    return g_current && g_current->m_canRepeat && g_current->m_canRepeat();
}

bool TypeToCommandLine::Moves(const vorm::ModelViewWidget* view, const QKeyEvent* key) {
    if (view->GetActionManager()->IsRunning()) return false;  // a running command takes what is typed in the view
    return IsLetter(key) || IsRepeatKey(view, key);
}

bool TypeToCommandLine::IsEditor(const QWidget* widget) {
    if (auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(widget)) return !text->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
    // A drop-down list picks its entry by the letters typed.
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget);
}

bool TypeToCommandLine::InWorkbench(const QWidget* widget) const {
    if (widget == m_window || m_window->isAncestorOf(widget)) return true;
    // A floating dock is a window of its own, still the main window's child: its letters are ours.
    // Other windows the main window owns (dialogs) keep their keys.
    const auto* dock = qobject_cast<const QDockWidget*>(widget->window());
    return dock && dock->isFloating() && dock->parentWidget() == m_window;
}

void TypeToCommandLine::ToCommandLine(const QKeyEvent* key) {
    // From a floating dock the keyboard moves to the main window with the command. The window
    // system's answer may come after the completion list opened, which then drops it: Qt is told
    // at once.
    if (QWidget* main = m_commandLine->window(); main != QApplication::activeWindow()) {
        main->activateWindow();
        QApplication::setActiveWindow(main);
    }
    m_commandLine->setFocus();
    QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QApplication::sendEvent(m_commandLine, &copy);
}

bool TypeToCommandLine::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    // Menus, completion lists and dialogs keep their keys.
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A key ignored by its widget passes on to the parents: act where it first arrives (with no
    // focus anywhere, a replay's keys go to the view).
    QWidget* focus = QApplication::focusWidget();
    if (widget != (focus ? focus : static_cast<QWidget*>(m_view))) return false;
    if (!InWorkbench(widget)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (widget == m_view) {
        const bool idle = !m_view->GetActionManager()->IsRunning();
        if (IsRepeatKey(m_view, key)) {
            // One press, one repeat: a held key does not start the command again and again.
            if (!key->isAutoRepeat()) m_repeat();
            return true;
        }
        // Tab in the idle view would move the focus to a dock, and the next typed command with it.
        if (idle && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !(key->modifiers() & Qt::ControlModifier))
            return true;
        if (!idle || !IsLetter(key)) return false;
    } else if (widget == m_commandLine || IsEditor(widget) || !IsLetter(key)) {
        return false;
    }
    ToCommandLine(key);
    return true;
}

}  // namespace trelhost
