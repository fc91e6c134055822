#include "SnapControl.h"

#include <QAction>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>

#include "StatusSink.h"
#include "trel/StakeSnap.h"
#include "vorm/ActionManager.h"
#include "vorm/ModelViewWidget.h"

namespace trelhost {

SnapControl::SnapControl(QMenu* menu, vorm::ModelViewWidget* view) : QObject(menu), m_view(view) {
    m_toggle = menu->addAction(tr("&Snap to Key Points"));
    m_toggle->setObjectName(QStringLiteral("SnapToKeyPoints"));
    m_toggle->setCheckable(true);
    m_toggle->setChecked(trel::StakeSnap::IsOn());
    m_toggle->setShortcut(Qt::Key_F3);
    // From anywhere in the window; a key event sent to the view itself goes through the filter.
    m_toggle->setShortcutContext(Qt::WindowShortcut);
    connect(m_toggle, &QAction::triggered, this, [this] { Toggle(); });
    QAction* interval = menu->addAction(tr("Snap &Interval..."), this, &SnapControl::AskInterval);
    interval->setObjectName(QStringLiteral("SnapInterval"));
    view->installEventFilter(this);
}

void SnapControl::Toggle() {
    trel::StakeSnap::Toggle();
    Show();
}

void SnapControl::AskInterval() {
    bool ok = false;
    const double metres = QInputDialog::getDouble(m_view->window(), tr("Snap Interval"), tr("Whole stakes every (m):"),
                                                  trel::StakeSnap::Interval(), 0.001, 1e6, 3, &ok);
    if (ok) trel::StakeSnap::SetInterval(metres);
    Show();
}

void SnapControl::Show() {
    m_toggle->setChecked(trel::StakeSnap::IsOn());
    StatusSink::Show(trel::StakeSnap::IsOn() ? tr("Snap to key points on") : tr("Snap to key points off"));
    // The running stake input and its prompt follow at once, not at the next move.
    vorm::Vector3d cursor;
    vorm::ActionManager* manager = m_view->GetActionManager();
    if (manager && manager->GetLastCursor(cursor)) manager->MouseMove(cursor);
    m_view->RefreshDisplay(false);
}

bool SnapControl::eventFilter(QObject* watched, QEvent* event) {
    // F3 in the view comes as a key press, not as the menu's shortcut, so a recording hears it.
    if (watched == m_view && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        event->accept();
        return true;
    }
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F3 && !key->isAutoRepeat()) {
            Toggle();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace trelhost
