#pragma once
/// Replays a script in the main window with real Qt events and reports on standard output,
/// one JSON object per line: prompts, warnings, command results, dialogs, screenshots, errors.
#include <QObject>
#include <QString>
#include <vector>

#include "DocumentLoader.h"
#include "Script.h"

class QWidget;

namespace vorm { struct ActionOutput; }

namespace trelhost {

class DialogAnswerer;
class MainWindow;

class ScriptRunner : public QObject {
    Q_OBJECT
public:
    explicit ScriptRunner(MainWindow* window, QObject* parent = nullptr);
    ~ScriptRunner() override;

    /// Replays the steps in order; returns how many failed.
    int Run(const std::vector<ScriptStep>& steps);
    /// Saves the window as a PNG; false (and an error line) when it cannot be written.
    bool SaveScreenshot(const QString& file, int line);
    int Failures() const { return m_failures; }
    /// One warning line per thing a model's load mended or left out, for the script line
    /// that opened it (0: the model opened at start).
    static void WriteLoadWarnings(const std::vector<LoadWarning>& warnings, int line);

private:
    void Execute(const ScriptStep& step);
    void Fail(int line, const QString& message);
    /// Starts a command as a command line does; false with a message when it starts nothing.
    bool RunCommand(const QString& id, const std::vector<std::pair<QString, QString>>& options, QString* error);
    /// The same for "ID key=value ..." (a dialog's command step).
    bool RunCommandLine(const QString& line, QString* error);
    /// False, sending nothing, when the point lies too far off the view to be a mouse position.
    bool SendMouse(int type, int button, double x, double y, bool ctrl, bool shift);
    void FailFarPoint(const ScriptStep& step);
    void SendKey(int qtKey, const QString& text, bool ctrl, bool shift);
    QWidget* KeyTarget() const;
    void OnPrompt(const QString& prompt);
    void OnWarning(const QString& function, const QString& message);
    void OnCommandEnded(const QString& id, const vorm::ActionOutput& output);
    static void Settle();

    MainWindow* m_window;
    DialogAnswerer* m_dialogs;
    int m_line = 0;
    int m_failures = 0;
    QString m_lastPrompt;
};

}  // namespace trelhost
