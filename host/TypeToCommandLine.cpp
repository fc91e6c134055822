#include "TypeToCommandLine.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "vorm/ActionManager.h"
#include "vorm/ModelViewWidget.h"

namespace trelhost {

TypeToCommandLine::TypeToCommandLine(vorm::ModelViewWidget* view, QLineEdit* commandLine, QObject* parent)
    : QObject(parent), m_view(view), m_commandLine(commandLine) {
    view->installEventFilter(this);
}

bool TypeToCommandLine::Moves(const vorm::ModelViewWidget* view, const QKeyEvent* key) {
    if (view->GetActionManager()->IsRunning()) return false;  // a running command takes what is typed
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // A command id starts with a letter; keys that move or click the cursor stay in the view.
    return key->text().size() == 1 && key->text()[0].isLetter();
}

bool TypeToCommandLine::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!Moves(m_view, key)) return false;
    m_commandLine->setFocus();
    QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QApplication::sendEvent(m_commandLine, &copy);
    return true;
}

}  // namespace trelhost
