#pragma once
/// Keyboard-only work, as in CAD workbenches: letters typed where no editor has the keyboard
/// go to the command line (they start a command id there); in the idle view Enter or Space
/// repeats the last command and Tab keeps the focus in the view.
#include <QObject>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace vorm { class ModelViewWidget; }

namespace trelhost {

class TypeToCommandLine : public QObject {
    Q_OBJECT
public:
    /// `repeat` runs the last command again; false when there is none.
    /// `canRepeat` says whether there is one.
    TypeToCommandLine(QWidget* window, vorm::ModelViewWidget* view, QLineEdit* commandLine,
                      std::function<bool()> canRepeat, std::function<bool()> repeat, QObject* parent = nullptr);
    ~TypeToCommandLine() override;

    /// Whether this key, pressed in the view now, is the workbench's rather than the view's:
    /// it goes to the command line or repeats the last command.
    static bool Moves(const vorm::ModelViewWidget* view, const QKeyEvent* key);
    /// Whether `widget` takes typed text itself (a text field, a spin box, a drop-down list).
    static bool IsEditor(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool IsLetter(const QKeyEvent* key);
    static bool IsRepeatKey(const vorm::ModelViewWidget* view, const QKeyEvent* key);
    void ToCommandLine(const QKeyEvent* key);
    /// In the main window or in one of its docks, floating ones included.
    bool InWorkbench(const QWidget* widget) const;

    QWidget* m_window;
    vorm::ModelViewWidget* m_view;
    QLineEdit* m_commandLine;
    std::function<bool()> m_canRepeat;
    std::function<bool()> m_repeat;
};

}  // namespace trelhost
