#pragma once
/// The views the designer left, so Zoom Previous can walk back through them: each zoom, pan
/// or zoom to extents leaves one; a drag pan or a quick run of wheel steps leaves one in all.
#include <QElapsedTimer>
#include <QObject>
#include <deque>

#include "vorm/Values.h"

namespace vorm { class ModelViewWidget; }

namespace trelhost {

class ViewHistory : public QObject {
    Q_OBJECT
public:
    /// How many views back Zoom Previous reaches.
    static constexpr size_t kDepth = 10;
    /// Wheel steps closer together than this are one zoom.
    static constexpr int kWheelRunMs = 600;

    explicit ViewHistory(vorm::ModelViewWidget* view);

    /// Goes back to the view before the last change; false when there is none.
    bool Back();
    size_t Depth() const { return m_views.size(); }
    /// Forgets the views left so far; the view shown now is where the walk back ends.
    void Clear();

signals:
    void depthChanged(size_t depth);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct View {
        vorm::Vector3d center;
        double scale = 0;
    };
    View Now() const;
    void OnChanged();

    vorm::ModelViewWidget* m_view;
    std::deque<View> m_views;
    View m_current;
    bool m_restoring = false;
    bool m_panning = false;
    bool m_panRecorded = false;
    bool m_wheel = false;
    bool m_wheelRun = false;
    QElapsedTimer m_lastWheel;
};

}  // namespace trelhost
