#pragma once
// Keyboard-only work in a view: arrow keys move the cursor by one pixel (Shift: ten), Enter or
// Space click where it is, when the running action does not want those keys itself.
#include <QPointF>

class QEvent;
class QKeyEvent;

namespace vorm {

class ModelViewWidget;

class KeyboardCursor {
public:
    /// Sends the mouse events a key stands for to the view; false when the key is not one of them.
    static bool HandleKey(ModelViewWidget* view, const QKeyEvent* key);
    /// Whether a mouse event came from a key here (a recorder keeps the key, not the event).
    static bool IsFromKey(const QEvent* event);
    /// Where a keyboard step starts: the cursor, or the view's centre when the cursor is not inside it.
    static QPointF StartPoint(const ModelViewWidget* view);
};

}  // namespace vorm
