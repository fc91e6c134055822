#pragma once
/// Snapping of stakes to the axes' key points in the host: the View menu's check item and the
/// interval item, and F3 in the view, which toggles it for the rest of the session.
#include <QObject>

class QAction;
class QMenu;

namespace vorm { class ModelViewWidget; }

namespace trelhost {

class SnapControl : public QObject {
    Q_OBJECT
public:
    SnapControl(QMenu* menu, vorm::ModelViewWidget* view);

    /// Turns snapping the other way and shows it at once where the cursor is.
    void Toggle();
    /// Asks for the interval of the whole stakes snapped to.
    void AskInterval();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();

    vorm::ModelViewWidget* m_view;
    QAction* m_toggle;
};

}  // namespace trelhost
