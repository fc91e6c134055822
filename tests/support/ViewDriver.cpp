/*
 * Turns world coordinates into Qt events and hands them to the view. The mouse methods all go
 * through MouseEvent, which maps each point with the view's transform at that moment, so a zoom
 * between two calls is taken into account. Keys go to the view itself or to the widget with the
 * focus, depending on the method. Mouse events are sent, not posted: their handlers have run when
 * the call returns, and whatever those post waits for Pump.
 */
#include "ViewDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "vorm/ModelViewWidget.h"

namespace trel_test {
namespace {

// Only the Ctrl and Shift bits are passed on; others are dropped.
Qt::KeyboardModifiers ToQt(unsigned mods) {
    Qt::KeyboardModifiers m = Qt::NoModifier;
    if (mods & Ctrl) m |= Qt::ControlModifier;
    if (mods & Shift) m |= Qt::ShiftModifier;
    return m;
}

QWidget* FocusOr(QWidget* fallback) {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : fallback;
}

}  // namespace

void ViewDriver::MouseEvent(int type, int button, double x, double y, unsigned mods) const {
    double sx, sy;
    m_view->WorldToScreen(vorm::Vector3d(x, y, 0), sx, sy);
    // A mouse is somewhere on a screen: a point far outside the view lands at the screen's far
    // edge, as integer pixels can hold it.
    const double edge = 1e6;
    // Finiteness is tested first because clamp lets NaN through. NaN and both infinities land at
    // the positive edge, while a finite 5e9, too large for an int pixel, becomes 1e6.
    const QPointF local(std::isfinite(sx) ? std::clamp(sx, -edge, edge) : edge, std::isfinite(sy) ? std::clamp(sy, -edge, edge) : edge);
    const Qt::MouseButton b = static_cast<Qt::MouseButton>(button);
    // Only a press reports a held button; Qt leaves the released button out of a release's held
    // ones.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(b) : Qt::MouseButtons();
    QMouseEvent e(static_cast<QEvent::Type>(type), local, m_view->mapToGlobal(local.toPoint()), b, held, ToQt(mods));
    QApplication::sendEvent(m_view, &e);
}

void ViewDriver::Move(double x, double y, unsigned mods) const { MouseEvent(QEvent::MouseMove, Qt::NoButton, x, y, mods); }

void ViewDriver::Click(double x, double y, unsigned mods) const {
    // Moves there first, so hover handling has seen the point before the press arrives.
    Move(x, y, mods);
    MouseEvent(QEvent::MouseButtonPress, Qt::LeftButton, x, y, mods);
    MouseEvent(QEvent::MouseButtonRelease, Qt::LeftButton, x, y, mods);
}

void ViewDriver::Drag(double x1, double y1, double x2, double y2, unsigned mods) const {
    Move(x1, y1, mods);
    MouseEvent(QEvent::MouseButtonPress, Qt::LeftButton, x1, y1, mods);
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i) {
        // Gives 0.25, 0.5, 0.75 and 1: a drag from x = 0 to 100 moves to 25, 50, 75 and 100, so
        // the last move is at the release point.
        const double f = static_cast<double>(i) / kSteps;
        Move(x1 + (x2 - x1) * f, y1 + (y2 - y1) * f, mods);
    }
    MouseEvent(QEvent::MouseButtonRelease, Qt::LeftButton, x2, y2, mods);
}

// Unlike Click, sends no move first, so hover state stays as the last move left it.
void ViewDriver::RightClick(double x, double y, unsigned mods) const {
    MouseEvent(QEvent::MouseButtonPress, Qt::RightButton, x, y, mods);
    MouseEvent(QEvent::MouseButtonRelease, Qt::RightButton, x, y, mods);
}

void ViewDriver::DoubleClick(double x, double y, unsigned mods) const {
    // The view sees a complete single click before the double-click press.
    Click(x, y, mods);
    MouseEvent(QEvent::MouseButtonDblClick, Qt::LeftButton, x, y, mods);
    MouseEvent(QEvent::MouseButtonRelease, Qt::LeftButton, x, y, mods);
}

void ViewDriver::Key(int qtKey, unsigned mods) const {
    QTest::keyClick(m_view, static_cast<Qt::Key>(qtKey), ToQt(mods));
}

void ViewDriver::KeyToFocus(int qtKey, const QString& text, unsigned mods) const {
    QKeyEvent press(QEvent::KeyPress, qtKey, ToQt(mods), text);
    QApplication::sendEvent(FocusOr(m_view), &press);
    // The press may have closed the widget (Enter on a floating field): release on what has focus now.
    QKeyEvent release(QEvent::KeyRelease, qtKey, ToQt(mods), text);
    QApplication::sendEvent(FocusOr(m_view), &release);
}

// The target is picked once: the text keeps going to it even if the focus moves while typing.
void ViewDriver::Type(const QString& text) const { TypeInto(FocusOr(m_view), text); }

void ViewDriver::TypeInto(QWidget* target, const QString& text) {
    const QPointer<QWidget> guard(target);
    for (const QChar c : text) {
        if (!guard) return;
        const ushort u = c.unicode();
        // Printable ASCII only. Tabs and newlines take the text route below too, and a character
        // outside the basic plane arrives as two events, one for each UTF-16 unit.
        if (u >= 0x20 && u < 0x7f) {
            QTest::keyClick(target, static_cast<char>(u));
            continue;
        }
        // Beyond ASCII there is no key, only text, as an input method delivers it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        // The press may have deleted the target; the release and the rest of the text are then
        // dropped.
        if (!guard) return;
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

void ViewDriver::Pump() {
    // Sent explicitly because processEvents alone does not deliver deferred deletes when no event
    // loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace trel_test
