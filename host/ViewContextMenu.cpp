/*
 * Turns a right click in the idle view into a popup menu: the event filter claims the press and
 * the matching release opens it. Each opening builds a new menu, so its labels and enabled states
 * reflect the command and view history at that moment. The entries call the command centre, the
 * view history, the zoom window or the view itself. A started command, or a press or key reaching
 * the filter, closes the open menu.
 */
#include "ViewContextMenu.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include "CommandCenter.h"
#include "ViewHistory.h"
#include "ZoomWindow.h"
#include "vorm/ActionManager.h"
#include "vorm/ModelViewWidget.h"

namespace trelhost {

ViewContextMenu::ViewContextMenu(vorm::ModelViewWidget* view, CommandCenter* commands, ViewHistory* views, ZoomWindow* zoom)
    : QObject(view), m_view(view), m_commands(commands), m_views(views), m_zoom(zoom) {
    view->installEventFilter(this);
    // A command started elsewhere (the command line, a replay's next line) closes the menu.
    connect(commands, &CommandCenter::commandStarted, this, [this] {
        if (m_menu) m_menu->close();
    });
}

ViewContextMenu::~ViewContextMenu() { delete m_menu.data(); }

void ViewContextMenu::Open(const QPoint& global) {
    // A closed menu may still await its deferred deletion; deleting it now leaves one menu under
    // this object name. The pointer is null if it is already gone, and delete then does nothing.
    delete m_menu.data();
    auto* menu = new QMenu(m_view);
    menu->setObjectName(QStringLiteral("ViewContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu = menu;
    // Recent().front() is read only when CanRepeat() holds, which must therefore mean that the
    // recent list is not empty.
    QAction* repeat = menu->addAction(m_commands->CanRepeat() ? tr("&Repeat %1").arg(CommandCenter::Label(
                                                                      m_commands->LastCommand(), m_commands->Recent().front().second))
                                                              : tr("&Repeat"),
                                      m_commands, [this] { m_commands->Repeat(); });
    repeat->setObjectName(QStringLiteral("RepeatCommand"));
    // QMenu shows what follows the tab in its shortcut column; this registers no shortcut.
    repeat->setText(repeat->text() + QLatin1Char('\t') + tr("Enter"));
    repeat->setEnabled(m_commands->CanRepeat());
    // The latest is the repeat above; the ones before it follow.
    const auto& recent = m_commands->Recent();
    if (recent.size() > 1) {
        QMenu* more = menu->addMenu(tr("Recent &Commands"));
        more->setObjectName(QStringLiteral("RecentCommands"));
        for (size_t i = 1; i < recent.size(); ++i) {
            // The lambda keeps its own copies, so an entry runs what its label showed even if the
            // recent list has changed by then.
            const QString id = recent[i].first;
            const vorm::CommandParameters params = recent[i].second;
            more->addAction(CommandCenter::Label(id, params), m_commands, [this, id, params] { m_commands->Run(id, params); })
                ->setObjectName(id);
        }
    }
    menu->addSeparator();
    menu->addAction(tr("Zoom &Extents"), m_view, &vorm::ModelViewWidget::ZoomExtents)->setObjectName(QStringLiteral("ZoomExtents"));
    QAction* previous = menu->addAction(tr("Zoom &Previous"), m_views, [this] { m_views->Back(); });
    previous->setObjectName(QStringLiteral("ZoomPrevious"));
    previous->setEnabled(m_views->Depth() > 0);
    menu->addAction(tr("Zoom &Window"), m_zoom, &ZoomWindow::Arm)->setObjectName(QStringLiteral("ZoomWindow"));
    // popup() returns at once, where exec() would block the caller until the menu closed.
    menu->popup(global);
}

bool ViewContextMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A replay sends its clicks to the view past an open menu: the next one closes it.
        if (m_menu) m_menu->close();
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::RightButton || m_view->GetActionManager()->IsRunning() || m_zoom->IsArmed()) return false;
        m_pressed = true;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Without a press claimed here, the release belongs to whoever got that press and passes
        // on.
        if (e->button() != Qt::RightButton || !m_pressed) return false;
        m_pressed = false;
        Open(e->globalPos());
        return true;
    }
    case QEvent::KeyPress:
        if (m_menu) m_menu->close();
        return false;
    default:
        return false;
    }
}

}  // namespace trelhost
