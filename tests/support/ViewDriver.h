#pragma once
/// Sends real Qt events to a model view in world coordinates, with Ctrl and Shift held as
/// asked: the driver the test fixture and the monkey share.
#include <QString>

class QWidget;
namespace vorm { class ModelViewWidget; }

namespace trel_test {

enum Mod : unsigned { None = 0, Ctrl = 1, Shift = 2 };

class ViewDriver {
public:
    explicit ViewDriver(vorm::ModelViewWidget* view) : m_view(view) {}

    void Move(double x, double y, unsigned mods = None) const;
    void Click(double x, double y, unsigned mods = None) const;
    /// Presses the left button at (x1, y1), moves with it held to (x2, y2) in a few steps and releases there.
    void Drag(double x1, double y1, double x2, double y2, unsigned mods = None) const;
    void RightClick(double x, double y, unsigned mods = None) const;
    void DoubleClick(double x, double y, unsigned mods = None) const;
    /// A key on the view, as a Qt key (Qt::Key_Escape, Qt::Key_Space, ...).
    void Key(int qtKey, unsigned mods = None) const;
    /// A key on the widget that has the focus (the view when none), as a user's keyboard sends it.
    void KeyToFocus(int qtKey, const QString& text, unsigned mods = None) const;
    /// Types text into the widget that has the focus (the view when none).
    void Type(const QString& text) const;
    /// Types text into `target`, key by key; characters beyond ASCII come as text alone.
    static void TypeInto(QWidget* target, const QString& text);
    /// Runs the pending events (deferred deletes, zero-delay timers).
    static void Pump();

private:
    void MouseEvent(int type, int button, double x, double y, unsigned mods) const;
    vorm::ModelViewWidget* m_view;
};

}  // namespace trel_test
