#include "PanelFocus.h"

#include <QKeyEvent>
#include <QWidget>

#include "PanelScript.h"
#include "trel/QPropertyWidget.h"

namespace trelhost {

PanelFocus::PanelFocus(QWidget* view, QObject* parent) : QObject(parent), m_view(view) { view->installEventFilter(this); }

bool PanelFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || !(key->modifiers() & Qt::ControlModifier)) return false;
    trel::QPropertyWidget* panel = PanelScript::Shown();
    // Without a panel to go to, the view moves the focus on along the window as before.
    const bool last = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    return panel && panel->FocusFirstEditor(last);
}

}  // namespace trelhost
