/*
 * Each viewChanged signal pushes the view just left, held in m_current, onto a bounded stack that
 * Back pops. The event filter consumes nothing: it only notes middle-button drags and wheel runs,
 * so that OnChanged can fold their many changes into one step.
 */
#include "ViewHistory.h"

#include <QMouseEvent>

#include "vorm/ModelViewWidget.h"

namespace trelhost {

// Now() reads m_view, so m_view must stay declared before m_current.
ViewHistory::ViewHistory(vorm::ModelViewWidget* view) : QObject(view), m_view(view), m_current(Now()) {
    connect(view, &vorm::ModelViewWidget::viewChanged, this, &ViewHistory::OnChanged);
    view->installEventFilter(this);
}

ViewHistory::View ViewHistory::Now() const { return {m_view->GetCenter(), m_view->GetScale()}; }

void ViewHistory::Clear() {
    m_views.clear();
    m_current = Now();
    emit depthChanged(0);
}

bool ViewHistory::Back() {
    if (m_views.empty()) return false;
    const View to = m_views.back();
    m_views.pop_back();
    // If SetTransform signals the change before returning, the flag stops OnChanged from pushing
    // the view being left, which would make repeated Back calls swap between two views.
    m_restoring = true;
    m_view->SetTransform(to.center, to.scale);
    m_restoring = false;
    m_current = Now();
    emit depthChanged(m_views.size());
    return true;
}

void ViewHistory::OnChanged() {
    const View now = Now();
    const bool wheel = m_wheel;
    m_wheel = false;
    const bool same = now.scale == m_current.scale && now.center.X() == m_current.center.X() && now.center.Y() == m_current.center.Y();
    // Going back leaves nothing to go back to; the later views of a drag or a wheel run are one step.
    const bool skip = same || m_restoring || (m_panning && m_panRecorded) || (wheel && m_wheelRun);
    if (!skip) {
        m_views.push_back(m_current);
        if (m_views.size() > kDepth) m_views.pop_front();
        if (m_panning) m_panRecorded = true;
        emit depthChanged(m_views.size());
    }
    // Updated even when nothing is pushed, so the next step starts where a drag or wheel run
    // ended.
    m_current = now;
}

bool ViewHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_wheel = false;
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
            m_panning = true;
            m_panRecorded = false;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) m_panning = false;
        break;
    case QEvent::Wheel:
        // The view zooms inside this event, after the filter: mark the change that follows.
        m_wheel = true;
        // Measured from the previous wheel step: steps at 0, 500 and 1000 ms are one run, and one
        // at 1600 starts another.
        m_wheelRun = m_lastWheel.isValid() && m_lastWheel.elapsed() < kWheelRunMs;
        m_lastWheel.start();
        break;
    case QEvent::KeyPress:
        m_wheel = false;
        break;
    default:
        break;
    }
    return false;
}

}  // namespace trelhost
