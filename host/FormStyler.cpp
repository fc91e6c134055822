#include "FormStyler.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace trelhost {
namespace {

// The tip field is disabled by design; it still has to read as text, not as a greyed control.
const char* const kFormStyle =
    "QLineEdit { color: #101010; background: #ffffff; border: 1px solid #b0b0a8; padding: 1px 3px; }"
    "QLineEdit:disabled { color: #101010; background: #fffbe8; border: none; }";

// Where the road tools put the form: right of and below the cursor.
const QPoint kCursorOffset(10, 10);

}  // namespace

FormStyler::FormStyler(QWidget* view) : QObject(view), m_view(view) { qApp->installEventFilter(this); }

FormStyler::~FormStyler() { qApp->removeEventFilter(this); }

bool FormStyler::IsForm(const QObject* object) {
    return object && object->isWidgetType() && object->inherits("InteractiveForm");
}

void FormStyler::Place(QWidget* form, bool showing, const QPoint& cursor) const {
    if (form->styleSheet().isEmpty()) form->setStyleSheet(QLatin1String(kFormStyle));
    const QRect view(m_view->mapToGlobal(QPoint(0, 0)), m_view->size());
    // In the view the form goes beside the cursor (the actions move it along); elsewhere the
    // cursor means nothing to the view, so the form waits at its centre.
    QPoint at = !view.contains(cursor) ? view.center() : showing ? cursor + kCursorOffset : form->pos();
    // Inside the view, whatever asked: never over the status line or off the window.
    at.setX(std::clamp(at.x(), view.left(), std::max(view.left(), view.right() - form->width())));
    at.setY(std::clamp(at.y(), view.top(), std::max(view.top(), view.bottom() - form->height())));
    // Pushed into a corner it would lie under the cursor and take the clicks meant for the
    // view: over the cursor then, or left of it when there is no room above.
    if (view.contains(cursor) && QRect(at, form->size()).contains(cursor)) {
        const int above = cursor.y() - kCursorOffset.y() - form->height();
        if (above >= view.top())
            at.setY(above);
        else
            at.setX(std::max(view.left(), cursor.x() - kCursorOffset.x() - form->width()));
    }
    if (at != form->pos()) form->move(at);
}

bool FormStyler::PassToView(QWidget* form, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* w = static_cast<QWheelEvent*>(event);
        const QPointF local = m_view->mapFromGlobal(w->globalPosition().toPoint());
        QWheelEvent copy(local, w->globalPosition(), w->pixelDelta(), w->angleDelta(), w->buttons(), w->modifiers(),
                         w->phase(), w->inverted());
        QApplication::sendEvent(m_view, &copy);
        return true;
    }
    auto* m = static_cast<QMouseEvent*>(event);
    const QPoint global = m->globalPos();
    const QPointF local = m_view->mapFromGlobal(global);
    QMouseEvent copy(m->type(), local, local, m->screenPos(), m->button(), m->buttons(), m->modifiers(), m->source());
    // The click may end the command, and its form with it.
    QPointer<QWidget> alive(form);
    QApplication::sendEvent(m_view, &copy);
    // The view's action may have moved or closed the form; one still under the cursor steps aside.
    if (alive && form->isVisible() && QRect(form->pos(), form->size()).contains(global)) {
        m_moving = true;
        Place(form, true, global);
        m_moving = false;
    }
    return true;
}

bool FormStyler::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // The form stands beside the cursor for reading only: a move or click on it is meant
        // for the view under it (the cursor came into the view over the waiting form, say).
        if (watched->isWidgetType() && IsForm(static_cast<QWidget*>(watched)->window()))
            return PassToView(static_cast<QWidget*>(watched)->window(), event);
        break;
    default:
        break;
    }
    // The form's translucent window paints no background of its own (nor a styled one): give it
    // an opaque face before its fields paint over it.
    if (event->type() == QEvent::Paint && IsForm(watched)) {
        auto* form = static_cast<QWidget*>(watched);
        QPainter p(form);
        p.fillRect(form->rect(), QColor(0xff, 0xfb, 0xe8));
        p.setPen(QColor(0x8a, 0x8a, 0x80));
        p.drawRect(form->rect().adjusted(0, 0, -1, -1));
        return false;
    }
    if ((event->type() == QEvent::Show || event->type() == QEvent::Move) && !m_moving && IsForm(watched)) {
        auto* form = static_cast<QWidget*>(watched);
        if (form->isVisible()) {
            m_moving = true;
            Place(form, event->type() == QEvent::Show, QCursor::pos());
            m_moving = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace trelhost
