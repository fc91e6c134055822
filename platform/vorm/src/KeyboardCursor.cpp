/*
 * Lets the keyboard stand in for the mouse: arrow keys become moves, and Enter or Space a left
 * click. The events are synthesized and sent straight to the view, so they run through its
 * ordinary mouse handlers, and their source mark lets IsFromKey tell them apart.
 */
#include "vorm/KeyboardCursor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "vorm/ModelViewWidget.h"

namespace vorm {
namespace {

void Send(ModelViewWidget* view, QEvent::Type type, Qt::MouseButton button, const QPointF& local, Qt::KeyboardModifiers mods) {
    // Qt counts the button among those held during a press but no longer at its release.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons();
    const QPointF global = view->mapToGlobal(local.toPoint());
    QMouseEvent e(type, local, local, global, button, held, mods, Qt::MouseEventSynthesizedByApplication);
    QApplication::sendEvent(view, &e);
}

}  // namespace

QPointF KeyboardCursor::StartPoint(const ModelViewWidget* view) {
    double x, y;
    view->WorldToScreen(view->GetCursorWorld(), x, y);
    // A pan or zoom can leave the last cursor position outside the view; the keys then start again
    // from its centre.
    if (x >= 0 && y >= 0 && x < view->width() && y < view->height()) return {x, y};
    return {view->width() / 2.0, view->height() / 2.0};
}

bool KeyboardCursor::HandleKey(ModelViewWidget* view, const QKeyEvent* key) {
    if (!view) return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // Steps are in screen pixels, so the world distance depends on the zoom.
    const double step = mods.testFlag(Qt::ShiftModifier) ? 10.0 : 1.0;
    QPointF d;
    switch (key->key()) {
    case Qt::Key_Left: d = {-step, 0}; break;
    case Qt::Key_Right: d = {step, 0}; break;
    case Qt::Key_Up: d = {0, -step}; break;
    case Qt::Key_Down: d = {0, step}; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        // A held key clicks once.
        if (key->isAutoRepeat()) return true;
        const QPointF at = StartPoint(view);
        // The move comes first so that the view and its action have the position before the click.
        Send(view, QEvent::MouseMove, Qt::NoButton, at, mods);
        Send(view, QEvent::MouseButtonPress, Qt::LeftButton, at, mods);
        Send(view, QEvent::MouseButtonRelease, Qt::LeftButton, at, mods);
        return true;
    }
    default: return false;
    }
    Send(view, QEvent::MouseMove, Qt::NoButton, StartPoint(view) + d, mods);
    return true;
}

bool KeyboardCursor::IsFromKey(const QEvent* event) {
    // The type is checked before the cast, as only mouse events carry a source.
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent*>(event)->source() == Qt::MouseEventSynthesizedByApplication;
    default: return false;
    }
}

}  // namespace vorm
