#include "FormStyler.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPainter>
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

void FormStyler::Place(QWidget* form, bool showing) const {
    if (form->styleSheet().isEmpty()) form->setStyleSheet(QLatin1String(kFormStyle));
    const QRect view(m_view->mapToGlobal(QPoint(0, 0)), m_view->size());
    const QPoint cursor = QCursor::pos();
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

bool FormStyler::eventFilter(QObject* watched, QEvent* event) {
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
            Place(form, event->type() == QEvent::Show);
            m_moving = false;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace trelhost
