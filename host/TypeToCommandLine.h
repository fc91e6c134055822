#pragma once
/// Keyboard-only work: with no command running, what is typed in the view goes to the command
/// line (letters start a command id there), as in CAD workbenches.
#include <QObject>

class QKeyEvent;
class QLineEdit;

namespace vorm { class ModelViewWidget; }

namespace trelhost {

class TypeToCommandLine : public QObject {
    Q_OBJECT
public:
    TypeToCommandLine(vorm::ModelViewWidget* view, QLineEdit* commandLine, QObject* parent = nullptr);
    /// Whether this key, pressed in the view now, goes to the command line.
    static bool Moves(const vorm::ModelViewWidget* view, const QKeyEvent* key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    vorm::ModelViewWidget* m_view;
    QLineEdit* m_commandLine;
};

}  // namespace trelhost
