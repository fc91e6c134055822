/*
 * Drives the main window through a parsed script and writes what happens as JSON lines. Run takes
 * the steps in order: it stores the step's line number in m_line, hands the step to Execute, waits
 * for a background load and lets the event queue settle before the next one. Execute turns a step
 * into synthetic mouse and key events or a direct call on the window, its files or its views.
 * Reports arrive from two sides, from Execute itself and from signals and handlers hooked up in
 * the constructor; the latter have no step at hand and take their line from m_line. Failures are
 * counted and the replay goes on.
 */
#include "ScriptRunner.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <cmath>

#include "CategoryPanel.h"
#include "CommandCenter.h"
#include "DialogAnswerer.h"
#include "FileController.h"
#include "JsonLines.h"
#include "MainWindow.h"
#include "PanelScript.h"
#include "ViewHistory.h"
#include "ZoomWindow.h"
#include "trel/QPropertyWidget.h"
#include "vorm/Command.h"
#include "vorm/ModelViewWidget.h"

namespace trelhost {

// The replay's own messages belong to its output, read by scripts and tests: they stay in
// English whatever language the window speaks.
namespace {

Qt::KeyboardModifiers Mods(bool ctrl, bool shift) {
    Qt::KeyboardModifiers m = Qt::NoModifier;
    if (ctrl) m |= Qt::ControlModifier;
    if (shift) m |= Qt::ShiftModifier;
    return m;
}

QJsonObject Line(const char* type, int line) {
    QJsonObject o;
    o.insert(QStringLiteral("type"), QLatin1String(type));
    o.insert(QStringLiteral("line"), line);
    return o;
}

}  // namespace

// Hooks the runner to the window, the dialog answerer and the setting panels before any step runs,
// so that prompts, warnings and panels caused by the first step are already reported.
ScriptRunner::ScriptRunner(MainWindow* window, QObject* parent)
    : QObject(parent), m_window(window), m_dialogs(new DialogAnswerer(this)) {
    window->Files()->SetWarningsInBox(false);
    window->Files()->SetRemembersFiles(false);
    connect(window, &MainWindow::promptChanged, this, &ScriptRunner::OnPrompt);
    connect(window, &MainWindow::warningReported, this, &ScriptRunner::OnWarning);
    connect(window, &MainWindow::commandEnded, this, &ScriptRunner::OnCommandEnded);
    // A line of 0 means the answerer has no script line of its own for the failure; the step being
    // run is blamed instead.
    m_dialogs->SetFailureHandler([this](int line, const QString& message) { Fail(line ? line : m_line, message); });
    m_dialogs->SetCommandHandler([this](const QString& line, QString* error) { return RunCommandLine(line, error); });
    m_dialogs->SetAnswerHandler([this](int line, const QString& title, bool hasList, const QStringList& items) {
        QJsonObject o = Line("dialog", line ? line : m_line);
        o.insert(QStringLiteral("title"), title);
        // The items field is left out when the dialog has no list, so a reader can tell an empty
        // list, written as [], from no list at all.
        if (hasList) o.insert(QStringLiteral("items"), QJsonArray::fromStringList(items));
        JsonLines::Write(o);
    });
    // What a setting panel shows each time it is built, so a replay shows what the designer saw.
    trel::QPropertyWidget::SetRowsChangedListener([this](trel::QPropertyWidget* panel) {
        QJsonObject o = Line("panel", m_line);
        o.insert(QStringLiteral("rows"), PanelScript::Rows(panel));
        JsonLines::Write(o);
    });
}

// The listener is set on the class and holds this runner, so it would outlive it and be called on
// a destroyed object if it were not cleared here.
ScriptRunner::~ScriptRunner() { trel::QPropertyWidget::SetRowsChangedListener(nullptr); }

// Brings the window to rest between steps. Deferred deletes are sent by name because processEvents
// does not deliver them by itself; the second pass picks up what handlers in the first one posted.
void ScriptRunner::Settle() {
    // Deferred deletes and zero-delay timers of the step run before the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Serves both command steps and command lines inside dialog steps. On false *error is filled, so
// the pointer must not be null. A key given twice keeps its last value.
bool ScriptRunner::RunCommand(const QString& id, const std::vector<std::pair<QString, QString>>& options,
                              QString* error) {
    // A command that lists its options has them checked as on the command line: a bad one
    // starts nothing. One that lists none reads what it is given, as before.
    const vorm::ICommand* cmd = vorm::ICommandManager::Get()->FindCommand(id.toStdWString());
    // An id that is not found skips the check and still goes to the window, whose refusal then
    // leads to the message for unknown commands below.
    if (cmd && !cmd->GetOptions().empty() && !CommandCenter::CheckOptions(*cmd, options, error)) return false;
    vorm::CommandParameters params;
    for (const auto& kv : options) params[kv.first.toStdWString()] = vorm::CommandParameterValue(kv.second.toStdWString());
    if (m_window->RunCommand(id, params)) return true;
    *error = cmd && cmd->IsEnabled() ? QStringLiteral("%1 gave nothing to do").arg(id)
                                     : QStringLiteral("unknown or disabled command %1").arg(id);
    return false;
}

// The split fills the error for a malformed line and RunCommand for a refused one; the second is
// not reached when the first fails.
bool ScriptRunner::RunCommandLine(const QString& line, QString* error) {
    QString id;
    std::vector<std::pair<QString, QString>> options;
    return Script::SplitCommandLine(line, &id, &options, error) && RunCommand(id, options, error);
}

// The result is the running failure count, which is not reset here: failures counted before the
// call, such as a screenshot that could not be saved, are included. One step can add more than one
// failure.
int ScriptRunner::Run(const std::vector<ScriptStep>& steps) {
    Settle();
    for (const ScriptStep& step : steps) {
        // Must be set before Execute, since signals raised during the step and while it settles
        // read their line number from it.
        m_line = step.line;
        Execute(step);
        // A step that started a background read (F5, a menu entry) waits for it, so a replay
        // runs the same way every time.
        if (m_window->Files()->IsLoading()) m_window->Files()->WaitForLoad();
        Settle();
    }
    // An answer still waiting after the last step never met its dialog. It counts as a failure at
    // the line that gave it, not at the last line of the script.
    for (int line : m_dialogs->PendingLines()) Fail(line, QStringLiteral("no dialog opened for this answer"));
    return m_failures;
}

void ScriptRunner::Fail(int line, const QString& message) {
    ++m_failures;
    QJsonObject o = Line("error", line);
    o.insert(QStringLiteral("message"), message);
    JsonLines::Write(o);
}

// Writes a prompt when it differs from the last one. The sequence "A", "A", "", "A" gives two
// lines, because the empty prompt between them clears the memory.
void ScriptRunner::OnPrompt(const QString& prompt) {
    // Actions often set the same prompt again on every move; report changes only.
    if (prompt.isEmpty() || prompt == m_lastPrompt) {
        // Storing the empty prompt is what lets the same text be reported again when the next
        // command asks for it.
        m_lastPrompt = prompt;
        return;
    }
    m_lastPrompt = prompt;
    QJsonObject o = Line("prompt", m_line);
    o.insert(QStringLiteral("text"), prompt);
    JsonLines::Write(o);
}

// A warning is reported but does not raise the failure count.
void ScriptRunner::OnWarning(const QString& function, const QString& message) {
    QJsonObject o = Line("warning", m_line);
    o.insert(QStringLiteral("function"), function);
    o.insert(QStringLiteral("message"), message);
    JsonLines::Write(o);
}

void ScriptRunner::WriteLoadWarnings(const std::vector<LoadWarning>& warnings, int line) {
    for (const LoadWarning& w : warnings) {
        QJsonObject o = Line("warning", line);
        o.insert(QStringLiteral("file"), w.file);
        // The position inside the model file goes under its own key, because "line" already holds
        // the script line.
        o.insert(QStringLiteral("fileLine"), w.line);
        o.insert(QStringLiteral("message"), w.message);
        JsonLines::Write(o);
    }
}

void ScriptRunner::OnCommandEnded(const QString& id, const vorm::ActionOutput& output) {
    QJsonObject o = Line("result", m_line);
    o.insert(QStringLiteral("command"), id);
    // Any finish status other than Successful is written as cancelled.
    o.insert(QStringLiteral("status"), output.FinishStatus == vorm::ActionFinishStatus::Successful ? QStringLiteral("finished")
                                                                                                  : QStringLiteral("cancelled"));
    QJsonObject values;
    for (const auto& kv : output.Values) values.insert(QString::fromStdWString(kv.first), QString::fromStdWString(kv.second));
    o.insert(QStringLiteral("values"), values);
    JsonLines::Write(o);
}

// Looked up anew for each key event, since a key may open, close or leave a field. With no focus
// in the application, keys go to the view.
QWidget* ScriptRunner::KeyTarget() const {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : m_window->View();
}

// Converts the world point to view pixels with the transform of this moment, so the same point
// lands elsewhere after a zoom step. The event is delivered before the call returns; type and
// button are QEvent::Type and Qt::MouseButton values passed as integers.
bool ScriptRunner::SendMouse(int type, int button, double x, double y, bool ctrl, bool shift, bool leftHeld) {
    vorm::ModelViewWidget* view = m_window->View();
    double sx, sy;
    view->WorldToScreen(vorm::Vector3d(x, y, 0), sx, sy);
    // Mouse events also carry whole-pixel positions; a point this far off the view has none.
    constexpr double kMaxPixels = 1e6;
    // Written as a negated "within" test so that NaN is refused too, as it fails every comparison.
    // At 100 pixels per unit, a point 20000 units off gives 2000000 pixels and is refused.
    if (!(std::fabs(sx) <= kMaxPixels && std::fabs(sy) <= kMaxPixels)) return false;
    const QPointF local(sx, sy);
    const auto b = static_cast<Qt::MouseButton>(button);
    // Follows Qt's rule for the held buttons: a press includes its own button and a release no
    // longer does. A move has none unless leftHeld marks it as part of a drag, without which the
    // view would take it for plain hovering.
    Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(b) : Qt::MouseButtons();
    if (leftHeld && type == QEvent::MouseMove) held |= Qt::LeftButton;
    QMouseEvent e(static_cast<QEvent::Type>(type), local, view->mapToGlobal(local.toPoint()), b, held, Mods(ctrl, shift));
    QApplication::sendEvent(view, &e);
    return true;
}

void ScriptRunner::FailFarPoint(const ScriptStep& s) {
    Fail(s.line, QStringLiteral("the point %1, %2 lies too far outside the view").arg(s.x).arg(s.y));
}

// Sends press and release as a pair. The first target is not touched again after the press,
// because the press may have destroyed it.
void ScriptRunner::SendKey(int qtKey, const QString& text, bool ctrl, bool shift) {
    QWidget* target = KeyTarget();
    QKeyEvent press(QEvent::KeyPress, qtKey, Mods(ctrl, shift), text);
    QApplication::sendEvent(target, &press);
    // The press may have closed the widget (Enter on a floating field); release on what has focus now.
    QKeyEvent release(QEvent::KeyRelease, qtKey, Mods(ctrl, shift), text);
    QApplication::sendEvent(KeyTarget(), &release);
}

// The line is a parameter rather than m_line because the method is public and can be called
// outside a replay. A relative file name is resolved against the working directory, and the full
// path is what gets reported.
bool ScriptRunner::SaveScreenshot(const QString& file, int line) {
    Settle();
    // A zoom just before shows the last picture scaled until its tiles are drawn: capture the sharp one.
    for (vorm::ModelViewWidget* view : m_window->findChildren<vorm::ModelViewWidget*>()) view->CompletePicture();
    const QString path = QFileInfo(file).absoluteFilePath();
    if (!m_window->grab().save(path, "PNG")) {
        Fail(line, QStringLiteral("cannot write screenshot %1").arg(path));
        return false;
    }
    QJsonObject o = Line("screenshot", line);
    o.insert(QStringLiteral("file"), path);
    JsonLines::Write(o);
    return true;
}

// Runs one step. Failures are reported through Fail at the step's own line, and a failed step does
// not stop the ones after it.
void ScriptRunner::Execute(const ScriptStep& s) {
    vorm::ModelViewWidget* view = m_window->View();
    using K = ScriptStep::Kind;
    switch (s.kind) {
    case K::Command: {
        QString error;
        if (!RunCommand(s.text, s.params, &error)) Fail(s.line, error);
        break;
    }
    case K::Move:
        if (!SendMouse(QEvent::MouseMove, Qt::NoButton, s.x, s.y, s.ctrl, s.shift)) FailFarPoint(s);
        break;
    case K::Click:
        // The move comes first, as with a real mouse, and doubles as the range check: if the point
        // is too far off, no press is sent.
        if (!SendMouse(QEvent::MouseMove, Qt::NoButton, s.x, s.y, s.ctrl, s.shift)) {
            FailFarPoint(s);
            break;
        }
        SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, s.x, s.y, s.ctrl, s.shift);
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, s.x, s.y, s.ctrl, s.shift);
        break;
    case K::Drag: {
        // Pressed at the first corner, moved there in a few steps with the button held, released at the second.
        if (!SendMouse(QEvent::MouseMove, Qt::NoButton, s.x, s.y, s.ctrl, s.shift)) {
            FailFarPoint(s);
            break;
        }
        SendMouse(QEvent::MouseButtonPress, Qt::LeftButton, s.x, s.y, s.ctrl, s.shift);
        constexpr int kSteps = 4;
        // Fractions run 0.25, 0.5, 0.75 and 1, so a drag from x 0 to x 8 moves through 2, 4, 6 and
        // 8. The last move reaches the second corner before the release there.
        for (int i = 1; i <= kSteps; ++i) {
            const double f = static_cast<double>(i) / kSteps;
            if (!SendMouse(QEvent::MouseMove, Qt::NoButton, s.x + (s.x2 - s.x) * f, s.y + (s.y2 - s.y) * f, s.ctrl, s.shift,
                           true)) {
                // The button goes up where it was pressed: a drag that ends far off the view takes nothing.
                SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, s.x, s.y, s.ctrl, s.shift);
                Fail(s.line, QStringLiteral("the point %1, %2 lies too far outside the view").arg(s.x2).arg(s.y2));
                // Returns rather than breaks: a break would leave just the loop and go on to the
                // release at the far point, after the button has already gone up.
                return;
            }
        }
        SendMouse(QEvent::MouseButtonRelease, Qt::LeftButton, s.x2, s.y2, s.ctrl, s.shift);
        break;
    }
    case K::RightClick:
        // No move is sent before a right click, so here the press itself is the range check.
        if (!SendMouse(QEvent::MouseButtonPress, Qt::RightButton, s.x, s.y, s.ctrl, s.shift)) {
            FailFarPoint(s);
            break;
        }
        SendMouse(QEvent::MouseButtonRelease, Qt::RightButton, s.x, s.y, s.ctrl, s.shift);
        break;
    case K::Key:
        SendKey(s.qtKey, s.keyText, s.ctrl, s.shift);
        break;
    case K::Type:
        // Settling after each character lets a field opened by the first one take the focus, so
        // the rest go into it. Modifiers stay off even for capitals; the character itself travels
        // as the event's text.
        for (const QChar c : s.text) {
            SendKey(Script::KeyForChar(c), QString(c), false, false);
            Settle();
        }
        break;
    case K::Input:
        if (!m_window->Submit(s.text)) Fail(s.line, QStringLiteral("command line input not taken: %1").arg(s.text));
        break;
    // Nothing is answered here. The answer is handed to the dialog answerer to wait for its
    // dialog, and Run reports it if none comes.
    case K::Dialog: {
        if (s.answer == ScriptStep::Answer::Do) {
            m_dialogs->AddSteps(s.dialogSteps, s.line);
            break;
        }
        const DialogAnswerer::How how = s.answer == ScriptStep::Answer::Accept   ? DialogAnswerer::How::Accept
                                        : s.answer == ScriptStep::Answer::Reject ? DialogAnswerer::How::Reject
                                                                                 : DialogAnswerer::How::Button;
        m_dialogs->Add(how, s.text, s.line);
        break;
    }
    case K::View:
        view->SetTransform(vorm::Vector3d(s.x, s.y, 0), s.scale);
        break;
    case K::ZoomExtents:
        view->ZoomExtents();
        break;
    // Both kinds share the report below, because neither script line says where the view ends up.
    case K::ZoomWindow:
    case K::ZoomPrevious: {
        const bool ok = s.kind == K::ZoomWindow
                            ? ZoomWindow::ZoomTo(view, vorm::Vector3d(s.x, s.y, 0), vorm::Vector3d(s.x2, s.y2, 0))
                            : m_window->Views()->Back();
        if (!ok) {
            Fail(s.line, s.kind == K::ZoomWindow ? QStringLiteral("zoom window: the box has no extent")
                                                 : QStringLiteral("no previous view to go back to"));
            break;
        }
        // Where the view went, so a replay can be checked against what the designer saw.
        QJsonObject o = Line("view", s.line);
        o.insert(QStringLiteral("center"), QJsonArray{view->GetCenter().X(), view->GetCenter().Y()});
        o.insert(QStringLiteral("scale"), view->GetScale());
        // Together with the scale, the pixel size tells how much was visible: 800 pixels at 4
        // pixels per metre span 200 metres.
        o.insert(QStringLiteral("pixels"), QJsonArray{view->width(), view->height()});
        JsonLines::Write(o);
        break;
    }
    // Waits in a nested event loop, so painting, timers and signals go on meanwhile; a plain sleep
    // would hold them all up.
    case K::Wait: {
        QEventLoop loop;
        QTimer::singleShot(s.ms, &loop, &QEventLoop::quit);
        loop.exec();
        break;
    }
    case K::Screenshot:
        SaveScreenshot(s.text, s.line);
        break;
    case K::Panel: {
        QString error;
        if (!PanelScript::Execute(s, &error)) Fail(s.line, error);
        break;
    }
    case K::Category:
        // Reads the first parameter without a check, so the step must carry one. Any value other
        // than exactly "on" hides the category.
        if (!m_window->Categories()->SetCategoryShown(s.text, s.params.front().second == QLatin1String("on")))
            Fail(s.line, QStringLiteral("no category %1 in the Categories dock").arg(s.text));
        break;
    // A refused undo or redo shows as ok false in its report and is not counted as a failure.
    case K::Undo:
    case K::Redo: {
        const bool ok = s.kind == K::Undo ? m_window->Undo() : m_window->Redo();
        QJsonObject o = Line(s.kind == K::Undo ? "undo" : "redo", s.line);
        o.insert(QStringLiteral("ok"), ok);
        o.insert(QStringLiteral("elements"), static_cast<qint64>(m_window->DocumentElementCount()));
        JsonLines::Write(o);
        break;
    }
    case K::Open:
    case K::Reload: {
        // As File > Open and Reload: a failure shows its message box (answer it with a dialog line).
        QString error;
        FileController* files = m_window->Files();
        // A relative path is taken from the working directory, not from the script's folder. For a
        // reload the path is read before the call, so the report names the file that was asked for
        // even if reloading fails.
        const QString path = s.kind == K::Open ? QFileInfo(s.text).absoluteFilePath() : files->CurrentPath();
        const bool ok = s.kind == K::Open ? files->Open(path, true, &error) : files->Reload(true, &error);
        QJsonObject o = Line(s.kind == K::Open ? "open" : "reload", s.line);
        o.insert(QStringLiteral("ok"), ok);
        o.insert(QStringLiteral("file"), path);
        // A failed load is told by ok and error in this report; Fail is not called, so the failure
        // count stays as it was.
        if (!ok) o.insert(QStringLiteral("error"), error);
        o.insert(QStringLiteral("title"), m_window->windowTitle());
        o.insert(QStringLiteral("elements"), static_cast<qint64>(m_window->DocumentElementCount()));
        JsonLines::Write(o);
        // Written after the open or reload line, so a reader meets the load before its warnings.
        if (ok) WriteLoadWarnings(files->LastWarnings(), s.line);
        break;
    }
    }
}

}  // namespace trelhost
