#pragma once
/// The status line: cursor coordinates and scale (following zoom and pan), the stake and
/// offset near an axis, what road tools report, and pick feedback.
#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

namespace vorm { class ModelViewWidget; }

namespace trelhost {

class StatusLine : public QObject {
    Q_OBJECT
public:
    /// Beyond this many pixels from an axis the stake and offset mean nothing to the designer.
    static constexpr double kStakeReadoutPixels = 200.0;

    StatusLine(QStatusBar* bar, vorm::ModelViewWidget* view);
    ~StatusLine() override;

    /// Refreshes coordinates and scale for the cursor where it is now (blank outside the view).
    void Refresh();
    /// Pick feedback and other short messages, on the left.
    void ShowMessage(const QString& text);

    QString Coordinates() const;
    QString Scale() const;
    QString Info() const;
    QString StakeOffset() const;
    QString Message() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnCursorMoved(double x, double y);

    QStatusBar* m_bar;
    vorm::ModelViewWidget* m_view;
    QLabel* m_message;
    QLabel* m_info;
    QLabel* m_stake;
    QLabel* m_coordinates;
    QLabel* m_scale;
    bool m_shiftHeld = false;
};

}  // namespace trelhost
