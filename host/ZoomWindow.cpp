/*
 * Draws a rubber band over the view and zooms to the box it encloses. A press sets the first
 * corner, moves stretch the band, and a release or second press calls Finish, which converts both
 * corners to world points for ZoomTo. m_armed admits the left button, m_button says which button
 * owns the box under way, and m_held tells a drag from the wait between two clicks. Presses and
 * releases that serve the box are consumed by the filter, while moves go on to the view.
 */
#include "ZoomWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <algorithm>
#include <cmath>

#include "vorm/ModelViewWidget.h"

namespace trelhost {

ZoomWindow::ZoomWindow(vorm::ModelViewWidget* view)
    : QObject(view), m_view(view), m_band(new QRubberBand(QRubberBand::Rectangle, view)) {
    m_band->setObjectName(QStringLiteral("ZoomWindowBox"));
    view->installEventFilter(this);
}

bool ZoomWindow::ZoomTo(vorm::ModelViewWidget* view, const vorm::Vector3d& a, const vorm::Vector3d& b) {
    const double w = std::fabs(b.X() - a.X()), h = std::fabs(b.Y() - a.Y());
    if (!std::isfinite(w) || !std::isfinite(h) || (w <= 0 && h <= 0)) return false;
    // The box fits whole: the tighter of the two directions sets the scale.
    const double sx = w > 0 ? view->width() / w : HUGE_VAL, sy = h > 0 ? view->height() / h : HUGE_VAL;
    view->SetTransform(vorm::Vector3d((a.X() + b.X()) / 2, (a.Y() + b.Y()) / 2, 0), std::min(sx, sy));
    return true;
}

// Repeats the tests of eventFilter without changing state, so a change to which buttons are
// consumed there must be made here too.
bool ZoomWindow::Takes(const QMouseEvent* e) const {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_button == Qt::NoButton && e->button() == Qt::MiddleButton && (e->modifiers() & Qt::ShiftModifier)) return true;
        return m_armed && (e->button() == Qt::LeftButton || e->button() == Qt::RightButton);
    case QEvent::MouseButtonRelease:
        return (m_swallow != Qt::NoButton && e->button() == m_swallow) || (m_button != Qt::NoButton && e->button() == m_button && m_held);
    default:
        return false;
    }
}

void ZoomWindow::Arm() {
    Reset();
    m_armed = true;
    emit message(tr("Zoom window: drag a box or click two corners; Escape gives up"));
}

void ZoomWindow::Cancel() {
    // With nothing under way no empty message goes out, so a needless Cancel sends no request to
    // clear the text.
    const bool was = m_armed || m_button != Qt::NoButton;
    Reset();
    if (was) emit message(QString());
}

// m_swallow is left alone, because the release it waits for can come after the box has ended.
void ZoomWindow::Reset() {
    m_armed = false;
    m_button = Qt::NoButton;
    m_held = false;
    m_band->hide();
}

void ZoomWindow::Begin(const QPoint& at, Qt::MouseButton button) {
    m_button = button;
    m_held = true;
    m_from = at;
    m_band->setGeometry(QRect(at, QSize()));
    m_band->show();
}

void ZoomWindow::Track(const QPoint& at) { m_band->setGeometry(QRect(m_from, at).normalized()); }

bool ZoomWindow::Finish(const QPoint& at) {
    // Both directions must be short to count as a click: 3 by 3 pixels is refused, 3 by 40 is a
    // box. A refusal changes no state, so the caller can keep waiting.
    if (std::abs(at.x() - m_from.x()) < kMinBoxPixels && std::abs(at.y() - m_from.y()) < kMinBoxPixels) return false;
    // Both corners are converted before ZoomTo changes the transform they depend on.
    const vorm::Vector3d a = m_view->ScreenToWorld(m_from.x(), m_from.y()), b = m_view->ScreenToWorld(at.x(), at.y());
    Reset();
    ZoomTo(m_view, a, b);
    emit message(QString());
    return true;
}

bool ZoomWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a quick pair as a double click, so it has to count as a corner
    // too.
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_button == Qt::NoButton && e->button() == Qt::MiddleButton && (e->modifiers() & Qt::ShiftModifier)) {
            Begin(e->pos(), Qt::MiddleButton);
            return true;
        }
        if (!m_armed) return false;
        if (e->button() == Qt::RightButton) {
            Cancel();
            // Cancel has already disarmed the zoom, so without this the right button's release
            // would pass on to the view.
            m_swallow = Qt::RightButton;
            return true;
        }
        if (e->button() != Qt::LeftButton) return false;
        // The second corner of two clicks, or the first of a box.
        if (m_button == Qt::LeftButton) {
            // A second press too near the first corner only marks the button held; its release
            // then tries again from that same corner.
            if (Finish(e->pos())) m_swallow = Qt::LeftButton;  // its release is no click for the command
            else m_held = true;
        } else {
            Begin(e->pos(), Qt::LeftButton);
        }
        return true;
    }
    case QEvent::MouseMove:
        // The view still hears the move: the coordinates on the status line follow the box.
        if (m_button != Qt::NoButton) Track(static_cast<QMouseEvent*>(event)->pos());
        return false;
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_swallow != Qt::NoButton && e->button() == m_swallow) {
            m_swallow = Qt::NoButton;
            return true;
        }
        if (m_button == Qt::NoButton || e->button() != m_button || !m_held) return false;
        // A left press and release at (100, 100) fails Finish and keeps m_button, so a press at
        // (300, 250) completes the box. The middle button has no two-click form, so its short drag
        // is cancelled.
        m_held = false;
        // A drag ends the box; a click leaves the first corner and waits for the second.
        if (!Finish(e->pos()) && m_button == Qt::MiddleButton) Cancel();
        return true;
    }
    case QEvent::KeyPress:
        if ((m_armed || m_button != Qt::NoButton) && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            Cancel();
            return true;
        }
        return false;
    default:
        return false;
    }
}

}  // namespace trelhost
