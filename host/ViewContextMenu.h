#pragma once
/// The idle view's right-click menu: repeat the last command, the recent commands, zoom to
/// extents, zoom previous. While a command runs a right click stays the command's.
#include <QObject>
#include <QMenu>
#include <QPointer>

class QMenu;
class QPoint;

namespace vorm { class ModelViewWidget; }

namespace trelhost {

class CommandCenter;
class ViewHistory;
class ZoomWindow;

class ViewContextMenu : public QObject {
    Q_OBJECT
public:
    ViewContextMenu(vorm::ModelViewWidget* view, CommandCenter* commands, ViewHistory* views, ZoomWindow* zoom);
    ~ViewContextMenu() override;

    /// The menu shown now; null when none is open.
    QMenu* Menu() const { return m_menu && m_menu->isVisible() ? m_menu.data() : nullptr; }
    /// Opens the menu at `global`, as a right click in the idle view does.
    void Open(const QPoint& global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    vorm::ModelViewWidget* m_view;
    CommandCenter* m_commands;
    ViewHistory* m_views;
    ZoomWindow* m_zoom;
    QPointer<QMenu> m_menu;
    bool m_pressed = false;
};

}  // namespace trelhost
