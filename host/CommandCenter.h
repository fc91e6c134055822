#pragma once
/// Runs commands for the main window: the Commands menu, the tool bar's family buttons,
/// the command line's ids and options, the repeat of the last command.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <map>
#include <utility>
#include <vector>

#include "vorm/Action.h"
#include "vorm/Command.h"

class QAction;
class QMenu;
class QToolBar;

namespace trelhost {

class MainWindow;

class CommandCenter : public QObject {
    Q_OBJECT
public:
    using Options = std::vector<std::pair<QString, QString>>;

    CommandCenter(MainWindow* window, QMenu* menu, QToolBar* bar);

    /// Rebuilds the menu, the tool bar and the completion list from the command manager.
    void Rebuild();
    void UpdateControlsStatus();

    /// Runs a command; a command still running is cancelled first (and reported cancelled).
    bool Run(const QString& id, const vorm::CommandParameters& params = {});
    /// A line entered on the command line: a value for the running command, an id with
    /// options, or (empty) the last command again. False when nothing took it.
    bool Submit(const QString& text);
    QString Running() const { return m_running; }
    /// The last command run, with its options (empty when none yet).
    QString LastCommand() const { return m_lastCommand; }
    bool CanRepeat() const { return !m_lastCommand.isEmpty(); }
    /// Runs the last command again with its options; false when there is none.
    bool Repeat();
    /// The commands run lately with their options, the latest first, each once.
    const std::vector<std::pair<QString, vorm::CommandParameters>>& Recent() const { return m_recent; }
    static constexpr size_t kRecentCount = 6;
    /// "Display name  opt=value": how a command and its options read in menus.
    static QString Label(const QString& id, const vorm::CommandParameters& params);

    /// The id a typed word means: exact, in any letter case, or a unique prefix; empty when
    /// none or several (then `error` says which).
    static QString Resolve(const QString& typed, QString* error);
    /// True when the line's first word is a whole command id, in any letter case.
    static bool IsWholeCommandId(const QString& text);
    /// Checks options against what the command takes; false with a message naming the option.
    static bool CheckOptions(const vorm::ICommand& command, const Options& options, QString* error);
    /// An option's kind as the replay's start line writes it: flag, integer, number or text.
    static QString KindName(vorm::CommandOption::Kind kind);
    /// True when the value is one the kind takes (flag 0 or 1, a whole number, a finite number).
    static bool ValueFits(vorm::CommandOption::Kind kind, const QString& value);
    /// The translated display name (the id when it has none) and tool tip of a command.
    static QString DisplayName(const vorm::ICommand& command);
    static QString ToolTip(const vorm::ICommand& command);
    /// A module's name as the Commands menu shows it; the module's id when it gives none.
    static QString ModuleName(const QString& module);

signals:
    void commandEnded(const QString& id, const vorm::ActionOutput& output);
    /// A command is about to start (the recorder writes it down).
    void commandStarted(const QString& id, const vorm::CommandParameters& params);
    /// Command-line text handed to the running command.
    void inputSubmitted(const QString& text);

private:
    void ReportEnd(const QString& id, const vorm::ActionOutput& output);

    MainWindow* m_window;
    QMenu* m_menu;
    QToolBar* m_bar;
    std::map<QString, QAction*> m_actions;
    QString m_running;
    int m_runCount = 0;
    int m_runningRun = 0;
    QString m_lastCommand;
    vorm::CommandParameters m_lastParams;
    std::vector<std::pair<QString, vorm::CommandParameters>> m_recent;
    QElapsedTimer m_accepted;
};

}  // namespace trelhost
