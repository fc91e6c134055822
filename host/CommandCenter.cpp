/*
 * Turns a menu click, a tool button or a typed line into a run of a registered command, and
 * follows that run to its end. Rebuild makes the actions, which call Run with no options; Submit
 * offers a line to the running command first, then splits it, resolves the id, checks the options
 * and calls Run. Run records the command for Repeat and the recent list before starting it, and
 * the callback it hands over ends in ReportEnd, which tidies the window and emits commandEnded.
 * Run numbers keep the late end of one run from clearing the state of the next.
 */
#include "CommandCenter.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "CommandLine.h"
#include "FreedMemory.h"
#include "HistoryText.h"
#include "MainWindow.h"
#include "Script.h"
#include "StatusSink.h"
#include "vorm/ActionManager.h"
#include "vorm/Highlights.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/Services.h"
#include "vorm/Ui.h"

namespace trelhost {
namespace {

QString Translated(const vorm::ICommand& command, const std::wstring& text) {
    return vorm::TranslatorManager::Get()->Translate(QString::fromStdWString(command.GetTranslationContext()),
                                                     QString::fromStdWString(text));
}

// Commands of one family share a tool button: "Demo.PickRoad" and "Demo.PickAxis" are "Demo.Pick".
QString Family(const QString& id) {
    // For "Demo.PickRoad" dot is 4 and end starts at 5; the capital P there is skipped, and the
    // scan stops at the R at 9, so left(9) is "Demo.Pick". Without a dot, indexOf gives -1 and the
    // scan starts at 0: "PickRoad" becomes "Pick".
    const int dot = id.indexOf(QLatin1Char('.'));
    int end = dot + 1;
    while (end < id.size() && (end == dot + 1 || !id[end].isUpper())) ++end;
    return id.left(end);
}

const char* KindText(vorm::CommandOption::Kind kind) {
    switch (kind) {
    case vorm::CommandOption::Kind::Flag: return "0 or 1";
    case vorm::CommandOption::Kind::Integer: return "a whole number";
    case vorm::CommandOption::Kind::Number: return "a number";
    case vorm::CommandOption::Kind::Text: return "text";
    }
    return "";
}

// Equal sizes plus each key of a found in b make the key sets equal, so b needs no loop of its
// own. Values compare by their text, whatever type they hold.
bool SameParams(const vorm::CommandParameters& a, const vorm::CommandParameters& b) {
    if (a.size() != b.size()) return false;
    for (const auto& kv : a) {
        auto it = b.find(kv.first);
        if (it == b.end() || it->second.AsWString() != kv.second.AsWString()) return false;
    }
    return true;
}

}  // namespace

bool CommandCenter::ValueFits(vorm::CommandOption::Kind kind, const QString& value) {
    bool ok = false;
    switch (kind) {
    case vorm::CommandOption::Kind::Flag: return value == QLatin1String("0") || value == QLatin1String("1");
    case vorm::CommandOption::Kind::Integer: value.toLongLong(&ok); return ok;
    case vorm::CommandOption::Kind::Number: return std::isfinite(value.toDouble(&ok)) && ok;
    case vorm::CommandOption::Kind::Text: return true;
    }
    return false;
}

QString CommandCenter::KindName(vorm::CommandOption::Kind kind) {
    switch (kind) {
    case vorm::CommandOption::Kind::Flag: return QStringLiteral("flag");
    case vorm::CommandOption::Kind::Integer: return QStringLiteral("integer");
    case vorm::CommandOption::Kind::Number: return QStringLiteral("number");
    case vorm::CommandOption::Kind::Text: return QStringLiteral("text");
    }
    return QString();
}

CommandCenter::CommandCenter(MainWindow* window, QMenu* menu, QToolBar* bar)
    : QObject(window), m_window(window), m_menu(menu), m_bar(bar) {
    // QMenu does not show its actions' tool tips unless told to; the submenus and popups made in
    // Rebuild need the same call.
    m_menu->setToolTipsVisible(true);
}

QString CommandCenter::DisplayName(const vorm::ICommand& command) {
    const std::wstring name = command.GetDisplayName();
    return name.empty() ? QString::fromStdWString(command.GetCommandId()) : Translated(command, name);
}

QString CommandCenter::ModuleName(const QString& module) {
    // A module names itself through its translations: its own name in its own context.
    return vorm::TranslatorManager::Get()->Translate(module, module);
}

QString CommandCenter::ToolTip(const vorm::ICommand& command) {
    const std::wstring tip = command.GetToolTip();
    const QString id = QString::fromStdWString(command.GetCommandId());
    // The id is part of the tip either way, so a user can learn from the menu what to type on the
    // command line.
    return tip.empty() ? id : QStringLiteral("%1 (%2)").arg(Translated(command, tip), id);
}

void CommandCenter::Rebuild() {
    m_menu->clear();
    m_bar->clear();
    // Refilled below with the new actions; an old pointer kept here would be used by
    // UpdateControlsStatus.
    m_actions.clear();
    QStringList ids, names;
    std::map<QString, QMenu*> modules;
    std::vector<std::pair<QString, QToolButton*>> families;
    for (const auto& entry : vorm::ICommandManager::Get()->GetCommands()) {
        const vorm::ICommand& cmd = *entry.second;
        const QString module = QString::fromStdWString(entry.first);
        const QString id = QString::fromStdWString(cmd.GetCommandId());
        // A reference into the map: assigning the new submenu stores it, so the module's next
        // command finds it.
        QMenu*& menu = modules[module];
        if (!menu) {
            menu = m_menu->addMenu(module.isEmpty() ? tr("Other") : ModuleName(module));
            menu->setToolTipsVisible(true);
        }
        // The action holds the id, not the command, and Run looks it up again at each click.
        QAction* action = menu->addAction(DisplayName(cmd), this, [this, id] { Run(id); });
        action->setToolTip(ToolTip(cmd));
        action->setStatusTip(ToolTip(cmd));
        action->setObjectName(id);
        m_actions[id] = action;
        ids << id;
        names << DisplayName(cmd);

        // One button per family; its face is the family's last used command.
        const QString family = Family(id);
        auto it = std::find_if(families.begin(), families.end(), [&](const auto& f) { return f.first == family; });
        if (it == families.end()) {
            auto* button = new QToolButton(m_bar);
            button->setObjectName(QStringLiteral("Family:%1").arg(family));
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            auto* popup = new QMenu(button);
            popup->setToolTipsVisible(true);
            button->setMenu(popup);
            button->setDefaultAction(action);
            // Picking from the popup both runs the command and makes it the button's face, so the
            // next plain click runs it again. Until then the face is the family's first command.
            connect(popup, &QMenu::triggered, button, &QToolButton::setDefaultAction);
            m_bar->addWidget(button);
            families.emplace_back(family, button);
            it = families.end() - 1;
        }
        // The same action sits in the module's submenu and in the popup, so UpdateControlsStatus
        // enables or hides it in both at once.
        it->second->menu()->addAction(action);
    }
    if (ids.isEmpty()) m_menu->addAction(tr("(no commands loaded)"))->setEnabled(false);
    // The two lists run in parallel: names[i] belongs to ids[i].
    m_window->CommandInput()->SetCommandIds(ids, names);
    UpdateControlsStatus();
}

void CommandCenter::UpdateControlsStatus() {
    for (const auto& kv : m_actions) {
        const vorm::ICommand* cmd = vorm::ICommandManager::Get()->FindCommand(kv.first.toStdWString());
        // An id the manager no longer knows is disabled and hidden until the next Rebuild.
        kv.second->setEnabled(cmd && cmd->IsEnabled());
        kv.second->setVisible(cmd && cmd->IsVisible());
    }
}

QString CommandCenter::Resolve(const QString& typed, QString* error) {
    QStringList prefixed, contained;
    for (const auto& entry : vorm::ICommandManager::Get()->GetCommands()) {
        const QString id = QString::fromStdWString(entry.second->GetCommandId());
        if (id == typed) return id;
        // A whole id wins at once, even when it also begins longer ids already collected.
        if (id.compare(typed, Qt::CaseInsensitive) == 0) return id;
        if (id.startsWith(typed, Qt::CaseInsensitive)) prefixed << id;
        else if (id.contains(typed, Qt::CaseInsensitive)) contained << id;
    }
    // As the completion list matches: the start of an id first, else any part of it.
    if (prefixed.isEmpty()) prefixed = contained;
    // With Demo.PickRoad and Demo.PickAxis loaded, "axis" begins neither but is contained in one,
    // so it resolves to Demo.PickAxis. "demo.pick" begins both, so the result is empty and the
    // error lists them. The error is written only on failure.
    if (prefixed.size() == 1) return prefixed.front();
    *error = prefixed.isEmpty() ? tr("Unknown command: %1").arg(typed)
                                : tr("%1 could be %2").arg(typed, prefixed.join(QStringLiteral(", ")));
    return QString();
}

bool CommandCenter::IsWholeCommandId(const QString& text) {
    QString typed, error;
    Options options;
    // Split as Submit splits it, so options after the id do not matter. Part of an id is not
    // enough here, unlike in Resolve.
    if (!Script::SplitCommandLine(text, &typed, &options, &error)) return false;
    for (const auto& entry : vorm::ICommandManager::Get()->GetCommands())
        if (QString::fromStdWString(entry.second->GetCommandId()).compare(typed, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Stops at the first option that is unknown or has a value of the wrong kind. Names must match in
// letter case too, and options left out are not reported.
bool CommandCenter::CheckOptions(const vorm::ICommand& command, const Options& options, QString* error) {
    const std::vector<vorm::CommandOption> known = command.GetOptions();
    for (const auto& kv : options) {
        auto it = std::find_if(known.begin(), known.end(), [&](const vorm::CommandOption& o) {
            return QString::fromStdWString(o.name) == kv.first;
        });
        const QString id = QString::fromStdWString(command.GetCommandId());
        if (it == known.end()) {
            QStringList names;
            for (const auto& o : known) names << QString::fromStdWString(o.name);
            *error = names.isEmpty() ? tr("%1 takes no options; unknown option %2").arg(id, kv.first)
                                     : tr("Unknown option %1 for %2 (it takes %3)").arg(kv.first, id, names.join(QStringLiteral(", ")));
            return false;
        }
        if (!ValueFits(it->kind, kv.second)) {
            *error = tr("Option %1 of %2 wants %3, not '%4'").arg(kv.first, id, QLatin1String(KindText(it->kind)), kv.second);
            return false;
        }
    }
    return true;
}

// The arguments are references, and the bookkeeping below overwrites m_lastCommand, m_lastParams
// and m_recent while they are still in use. A caller must therefore pass copies of those, as
// Repeat does.
bool CommandCenter::Run(const QString& id, const vorm::CommandParameters& params) {
    vorm::ICommand* cmd = vorm::ICommandManager::Get()->FindCommand(id.toStdWString());
    // Checked here as well as in the menus, since typed and repeated commands do not pass through
    // an action's enabled state.
    if (!cmd || !cmd->IsEnabled()) {
        m_window->AppendHistory(tr("Unknown or disabled command: %1").arg(id));
        return false;
    }
    vorm::ModelViewWidget* view = m_window->View();
    if (cmd->ShouldClearSelectionBeforeExecution()) m_window->Select(vorm::ElementId::InvalidID);
    vorm::IPreHighlights::Get()->Clear();
    m_window->ShowStatusMessage(std::wstring());  // the last command's feedback is not about this one
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(view);
    QString line = id;
    for (const auto& kv : params)
        line += QStringLiteral(" %1=%2").arg(QString::fromStdWString(kv.first), QString::fromStdWString(kv.second.AsWString()));
    m_window->AppendHistory(QStringLiteral("> %1").arg(line));
    // A command still running is replaced, and the platform reports it cancelled through its
    // own callback; each run knows itself by number, since the same command may follow itself.
    const int run = ++m_runCount;
    const QString previous = m_running;
    const int previousRun = m_runningRun;
    // Set before RunCommand, so a callback arriving during that call already compares against the
    // new number. If run 7 is replaced by run 8, the end of 7 finds 8 here and leaves m_running
    // alone.
    m_running = id;
    m_runningRun = run;
    m_lastCommand = id;
    m_lastParams = params;
    // Moves a repeated run to the front instead of listing it twice: A, B, C becomes B, A, C when
    // B runs again. The same id with other options is an entry of its own.
    m_recent.erase(std::remove_if(m_recent.begin(), m_recent.end(),
                                  [&](const auto& r) { return r.first == id && SameParams(r.second, params); }),
                   m_recent.end());
    m_recent.insert(m_recent.begin(), {id, params});
    if (m_recent.size() > kRecentCount) m_recent.resize(kRecentCount);
    // Goes out before the start is known to succeed, so a listener may hear of a command that then
    // gives nothing to do.
    emit commandStarted(id, params);
    const bool started = vorm::ICommandManager::Get()->RunCommand(
        id.toStdWString(), params, [this, run](const std::wstring& endedId, const vorm::ActionOutput& output) {
            // Cleared before ReportEnd, so whoever handles commandEnded no longer sees this run in
            // Running().
            if (m_runningRun == run) m_running.clear();
            ReportEnd(QString::fromStdWString(endedId), output);
        });
    if (!started) {
        // Nothing started; the command before still runs unless the platform ended it.
        const bool kept = view->GetActionManager()->IsRunning();
        // Only the running state goes back. The last command and the recent list keep the attempt,
        // and m_runCount is not wound back, so no number is used twice.
        m_running = kept ? previous : QString();
        m_runningRun = kept ? previousRun : 0;
        m_window->AppendHistory(tr("%1 gave nothing to do").arg(id));
        return false;
    }
    // The view takes the keys, so the action sees Enter, Escape and what is typed.
    view->setFocus();
    return true;
}

bool CommandCenter::Repeat() {
    if (m_lastCommand.isEmpty()) return false;
    // A copy: the run replaces what it repeats.
    const QString id = m_lastCommand;
    const vorm::CommandParameters params = m_lastParams;
    // Run checks the command afresh: one disabled since its last run is refused and gives false.
    return Run(id, params);
}

QString CommandCenter::Label(const QString& id, const vorm::CommandParameters& params) {
    const vorm::ICommand* cmd = vorm::ICommandManager::Get()->FindCommand(id.toStdWString());
    QString text = cmd ? DisplayName(*cmd) : id;
    QStringList options;
    for (const auto& kv : params)
        options << QStringLiteral("%1=%2").arg(QString::fromStdWString(kv.first), QString::fromStdWString(kv.second.AsWString()));
    // Sorted as text, so the label does not depend on the order the parameters are stored in.
    options.sort();
    return options.isEmpty() ? text : text + QStringLiteral("  ") + options.join(QLatin1Char(' '));
}

void CommandCenter::ReportEnd(const QString& id, const vorm::ActionOutput& output) {
    vorm::IUiDocument* ui = m_window->View()->GetUiDocument();
    m_window->AppendHistory(HistoryText::Result(id, vorm::ICommandManager::Get()->FindCommand(id.toStdWString()), output,
                                                ui ? ui->GetDbDocument() : nullptr));
    // While another action is running, the prompt and the status text are left alone, since they
    // may be that action's.
    if (!m_window->View()->GetActionManager()->IsRunning()) {
        m_window->SetPrompt(QString());
        StatusSink::Show(QString());  // what the road tools said was about the command that ended
    }
    // What the command changed may decide which commands are enabled or visible now.
    UpdateControlsStatus();
    // What the command's pictures and picks freed on the tile threads goes back now; their
    // heaps would keep it, and the host's memory would double within a few hundred commands.
    ReturnFreedMemory();
    // Emitted last, so listeners find the history written and the controls up to date.
    emit commandEnded(id, output);
}

bool CommandCenter::Submit(const QString& text) {
    vorm::ActionManager* manager = m_window->View()->GetActionManager();
    // A second Enter right after a line was taken is the same keystroke doubled, not a repeat.
    const bool doubled = text.isEmpty() && m_accepted.isValid() && m_accepted.elapsed() < QApplication::doubleClickInterval();
    m_accepted.start();
    if (doubled) return false;
    if (manager->IsRunning()) {
        // Sent before the command has answered, so listeners also hear text it then refuses.
        emit inputSubmitted(text);
        if (manager->ViewInput(vorm::ActionViewInput{text.toStdWString()})) return true;
        // What the running command refuses may be the next command: a whole id starts it.
        if (!IsWholeCommandId(text)) {
            m_window->AppendHistory(tr("Input not taken: %1").arg(text));
            return false;
        }
    }
    if (text.isEmpty()) {
        // An empty line repeats the last command with its options, as CAD users expect.
        return Repeat();
    }
    QString typed, error;
    Options options;
    if (!Script::SplitCommandLine(text, &typed, &options, &error)) {
        m_window->AppendHistory(tr("Not run: %1: %2").arg(text, error));
        return false;
    }
    const QString id = Resolve(typed, &error);
    if (id.isEmpty()) {
        m_window->AppendHistory(error);
        return false;
    }
    // A null command skips the option check and is turned down by Run, which looks it up again.
    const vorm::ICommand* cmd = vorm::ICommandManager::Get()->FindCommand(id.toStdWString());
    if (cmd && !CheckOptions(*cmd, options, &error)) {
        m_window->AppendHistory(error);
        return false;
    }
    vorm::CommandParameters params;
    // Values go on as text, already checked against their kinds. If a name comes twice, the last
    // value stands.
    for (const auto& kv : options) params[kv.first.toStdWString()] = vorm::CommandParameterValue(kv.second.toStdWString());
    return Run(id, params);
}

}  // namespace trelhost
