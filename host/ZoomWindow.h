#pragma once
/// Zoom to a box: dragged with Shift and the middle button at any time, or after View > Zoom
/// Window by a drag or two clicks with the left button (Escape or a right click gives up).
/// While it waits, the running command hears no clicks.
#include <QObject>
#include <QPoint>

#include "vorm/Values.h"

class QMouseEvent;
class QRubberBand;

namespace vorm { class ModelViewWidget; }

namespace trelhost {

class ZoomWindow : public QObject {
    Q_OBJECT
public:
    /// A box smaller than this many pixels each way is a click, not a box.
    static constexpr int kMinBoxPixels = 4;

    explicit ZoomWindow(vorm::ModelViewWidget* view);

    /// The next box in the view, dragged or clicked corner to corner, is zoomed to.
    void Arm();
    void Cancel();
    bool IsArmed() const { return m_armed; }
    /// Whether the zoom takes this view mouse event, seen before it arrives: it draws a box,
    /// and no command hears it (a recording leaves it out; the view line after it says where
    /// the view went).
    bool Takes(const QMouseEvent* event) const;
    /// Shows the box between two world points, whole and centred; false (and the view as it
    /// was) when the box has no width and no height or is not finite.
    static bool ZoomTo(vorm::ModelViewWidget* view, const vorm::Vector3d& a, const vorm::Vector3d& b);

signals:
    /// What the zoom waits for, for the status line; empty when it no longer waits.
    void message(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Begin(const QPoint& at, Qt::MouseButton button);
    void Track(const QPoint& at);
    /// Zooms to the box from where it began to `at`; false when the box is too small.
    bool Finish(const QPoint& at);
    void Reset();

    vorm::ModelViewWidget* m_view;
    QRubberBand* m_band = nullptr;
    bool m_armed = false;
    /// The button that drew the box's first corner; NoButton before it.
    Qt::MouseButton m_button = Qt::NoButton;
    bool m_held = false;
    /// The release of the press that ended the box or gave up, kept from the command.
    Qt::MouseButton m_swallow = Qt::NoButton;
    QPoint m_from;
};

}  // namespace trelhost
