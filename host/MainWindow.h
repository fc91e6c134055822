#pragma once
/// The host's main window: the model view, the command area, docks, menus and status line.
#include <QMainWindow>
#include <QString>
#include <map>

#include "vorm/Action.h"
#include "vorm/Command.h"
#include "vorm/Ui.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;

namespace vorm {
class IDocument;
class ModelViewWidget;
struct DebugMessageRecord;
}  // namespace vorm

namespace trelhost {

class CategoryPanel;
class CommandLine;
class PropertyPanel;

class MainWindow : public QMainWindow, public vorm::IMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(vorm::IUiDocument* uiDocument, QWidget* parent = nullptr);
    ~MainWindow() override;

    vorm::ModelViewWidget* View() const { return m_view; }
    PropertyPanel* Properties() const { return m_properties; }
    CommandLine* CommandInput() const { return m_commandLine; }

    /// Refreshes the enabled and visible state of the command entries.
    void UpdateControlsStatus() override;
    /// Rebuilds the command menu, tool bar and completion list from the command manager.
    void RebuildCommands();

    /// Runs a command in the view; a command still running is cancelled first (and reported
    /// as cancelled). False when the command is unknown, disabled or gives no action.
    bool RunCommand(const QString& id, const vorm::CommandParameters& params = {});
    /// The id of the command whose action runs now; empty when none.
    QString RunningCommand() const { return m_running; }
    /// Text entered on the command line: a value for the running action, or a command id.
    void Submit(const QString& text);

    QString PromptText() const;
    /// Selects the element (highlight and property panel); InvalidID clears the selection.
    void Select(const vorm::ElementId& id);
    void AppendHistory(const QString& line);
    void SetDocumentDescription(const QString& text);

signals:
    void promptChanged(const QString& prompt);
    void warningReported(const QString& function, const QString& message);
    void commandEnded(const QString& id, const vorm::ActionOutput& output);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildDocks();
    void BuildStatusBar();
    void SetPrompt(const QString& prompt);
    void OnCursorMoved(double x, double y);
    void OnWarning(const vorm::DebugMessageRecord& record);
    void ReportEnd(const QString& id, const vorm::ActionOutput& output);
    QString FindCommandId(const QString& typed) const;

    vorm::IUiDocument* m_uiDocument;
    vorm::ModelViewWidget* m_view;
    PropertyPanel* m_properties = nullptr;
    CategoryPanel* m_categories = nullptr;
    CommandLine* m_commandLine = nullptr;
    QPlainTextEdit* m_history = nullptr;
    QLabel* m_prompt = nullptr;
    QLabel* m_coordinates = nullptr;
    QLabel* m_scale = nullptr;
    QLabel* m_info = nullptr;
    QMenu* m_commandMenu = nullptr;
    QMenu* m_viewMenu = nullptr;
    QToolBar* m_commandBar = nullptr;
    std::map<QString, QAction*> m_commandActions;
    QString m_running;
    int m_runCount = 0;
    int m_runningRun = 0;
    QString m_lastCommand;
    QString m_documentDescription;
};

}  // namespace trelhost
