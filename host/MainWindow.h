#pragma once
/// The host's main window: wires the model view, the command area, docks, menus and status
/// line together; each concern lives in its own small class beside it.
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include "vorm/Action.h"
#include "vorm/Command.h"
#include "vorm/Ui.h"

class QDockWidget;
class QPlainTextEdit;
class QLabel;
class QMenu;

namespace vorm {
class IDocument;
class ModelViewWidget;
struct DebugMessageRecord;
}  // namespace vorm

namespace trelhost {

class CategoryPanel;
class CommandCenter;
class CommandLine;
class FileController;
class FormStyler;
class HelpMenu;
class IdleSelection;
class ViewContextMenu;
class ViewHistory;
class ZoomWindow;
class PropertyPanel;
class StatusLine;

class MainWindow : public QMainWindow, public vorm::IMainWindow {
    Q_OBJECT
public:
    /// The undo steps the window's document keeps unless the host is told otherwise.
    static constexpr int kDefaultUndoSteps = 100;
    explicit MainWindow(vorm::IUiDocument* uiDocument, QWidget* parent = nullptr);
    ~MainWindow() override;

    vorm::ModelViewWidget* View() const { return m_view; }
    PropertyPanel* Properties() const { return m_properties; }
    CategoryPanel* Categories() const { return m_categories; }
    CommandLine* CommandInput() const { return m_commandLine; }
    QPlainTextEdit* History() const { return m_history; }
    CommandCenter* Commands() const { return m_commands; }
    FileController* Files() const { return m_files; }
    StatusLine* Status() const { return m_status; }
    IdleSelection* Selection() const { return m_selection; }
    ViewHistory* Views() const { return m_views; }
    ZoomWindow* Zoom() const { return m_zoom; }
    ViewContextMenu* ContextMenu() const { return m_contextMenu; }
    HelpMenu* Help() const { return m_help; }
    /// The add-in files loaded, for Help > About.
    void SetLoadedAddins(const QStringList& addins);

    /// Refreshes the enabled and visible state of the command entries.
    void UpdateControlsStatus() override;
    /// Pick feedback from the platform, on the status line.
    void ShowStatusMessage(const std::wstring& message) override;
    /// Rebuilds the command menu, tool bar and completion list from the command manager.
    void RebuildCommands();

    /// Runs a command in the view; a command still running is cancelled first (and reported
    /// as cancelled). False when the command is unknown, disabled or gives no action.
    bool RunCommand(const QString& id, const vorm::CommandParameters& params = {});
    /// The id of the command whose action runs now; empty when none.
    QString RunningCommand() const;
    /// Text entered on the command line: a value for the running action, or a command with options.
    /// False when nothing took the text.
    bool Submit(const QString& text);

    /// Edit > Undo and Redo: a running command ends first (cancelled), then the document's last
    /// step is undone or redone. False when there was nothing to undo or redo.
    bool Undo();
    bool Redo();

    QString PromptText() const;
    void SetPrompt(const QString& prompt);
    /// Selects the element (highlight and property panel); InvalidID clears the selection.
    void Select(const vorm::ElementId& id);
    void AppendHistory(const QString& line);
    /// What main() opened before the window existed: a path (empty for the sample) and its description.
    void SetDocumentDescription(const QString& text, const QString& path = QString());
    size_t DocumentElementCount() const;
    /// A first size that fits the screen the window is on, whatever its scale.
    void FitToScreen();

signals:
    void promptChanged(const QString& prompt);
    void warningReported(const QString& function, const QString& message);
    void commandEnded(const QString& id, const vorm::ActionOutput& output);
    /// A command is about to start (the recorder writes it down).
    void commandStarted(const QString& id, const vorm::CommandParameters& params);
    /// Command-line text handed to the running command.
    void inputSubmitted(const QString& text);
    /// Edit > Undo (true) or Redo (false) is about to act (the recorder writes it down).
    void documentStepping(bool undo);

protected:
    void resizeEvent(QResizeEvent* event) override;
    /// A dock a command shows under its id is titled with the command's display name.
    void childEvent(QChildEvent* event) override;

private:
    void BuildMenus();
    void BuildDocks();
    void OnWarning(const vorm::DebugMessageRecord& record);

    vorm::IUiDocument* m_uiDocument;
    vorm::ModelViewWidget* m_view;
    PropertyPanel* m_properties = nullptr;
    CategoryPanel* m_categories = nullptr;
    CommandLine* m_commandLine = nullptr;
    QPlainTextEdit* m_history = nullptr;
    QLabel* m_prompt = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_viewMenu = nullptr;
    QDockWidget* m_commandDock = nullptr;
    CommandCenter* m_commands = nullptr;
    FileController* m_files = nullptr;
    StatusLine* m_status = nullptr;
    IdleSelection* m_selection = nullptr;
    FormStyler* m_forms = nullptr;
    ViewHistory* m_views = nullptr;
    ZoomWindow* m_zoom = nullptr;
    ViewContextMenu* m_contextMenu = nullptr;
    HelpMenu* m_help = nullptr;
};

}  // namespace trelhost
