#include "ScriptRecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "CategoryPanel.h"
#include "DialogAnswerer.h"
#include "FileController.h"
#include "MainWindow.h"
#include "PanelScript.h"
#include "TypeToCommandLine.h"
#include "ZoomWindow.h"
#include "trel/QPropertyWidget.h"
#include "vorm/ActionManager.h"
#include "vorm/Highlights.h"
#include "vorm/KeyboardCursor.h"
#include "vorm/ModelViewWidget.h"

namespace trelhost {
namespace {

const char* const kButtonProperty = "trelRecordedButton";

QString Shortest(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

QString Quoted(const QString& text) {
    const bool plain = !text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('#') || c == QLatin1Char(';');
    });
    if (plain) return text;
    QString q = text;
    q.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    q.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString Mods(Qt::KeyboardModifiers mods) {
    QString s;
    if (mods & Qt::ControlModifier) s += QStringLiteral(" ctrl");
    if (mods & Qt::ShiftModifier) s += QStringLiteral(" shift");
    return s;
}

// Characters a `type` line replays as the same key press.
bool Typable(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (e->text().size() != 1) return false;
    const QChar c = e->text()[0];
    const char l = c.toLatin1();
    return (l >= '0' && l <= '9') || (l >= 'a' && l <= 'z') || (l >= 'A' && l <= 'Z') || l == '.' || l == '-' || l == '+' ||
           l == ',';
}

}  // namespace

ScriptRecorder::ScriptRecorder(MainWindow* window, QObject* parent) : QObject(parent), m_window(window) {}

ScriptRecorder::~ScriptRecorder() { Finish(); }

bool ScriptRecorder::Open(const QString& path, const QString& modelDescription, QString* error) {
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        *error = QStringLiteral("cannot write the recording %1: %2").arg(path, m_file.errorString());
        return false;
    }
    m_open = true;
    const QString model = m_window->Files()->CurrentPath();
    m_modelPath = model.isEmpty() ? QString() : QFileInfo(model).absoluteFilePath();
    const QString modelOption = m_modelPath.isEmpty() ? QString() : QStringLiteral("--model %1 ").arg(Quoted(m_modelPath));
    WriteLine(QStringLiteral("# Recorded by TrelHost --record; replay with TrelHost %1--script %2").arg(modelOption, path));
    if (!modelDescription.isEmpty()) WriteLine(QStringLiteral("# Model: %1").arg(modelDescription));
    qApp->installEventFilter(this);
    connect(m_window, &MainWindow::commandStarted, this, [this](const QString& id, const vorm::CommandParameters& params) {
        // Started while a modal dialog waits (a timer, a replay's dialog step): a step of that
        // dialog's answer, before the still pending step that opened the dialog.
        if (!m_dialogs.empty() && m_dialogs.back().dialog && m_dialogs.back().dialog->isVisible()) {
            m_dialogs.back().steps << CommandText(id, params);
            return;
        }
        BeginStep(true);
        Pend(CommandText(id, params));
    });
    // Models opened in the window (File > Open, Reload, a replay's open line); the file dialog
    // that chose one is no step of the replay.
    connect(m_window->Files(), &FileController::opened, this, [this](bool ok, const QString& path, const QString&) {
        if (path.isEmpty()) return;
        const QString absolute = QFileInfo(path).absoluteFilePath();
        const QString line = absolute == m_modelPath ? QStringLiteral("reload") : QStringLiteral("open ") + Quoted(absolute);
        if (!ok) {
            // A file that failed showed its message box, whose answer is written already: the
            // open that the answer is for follows it, and the model and view stay.
            BeginStep(true);
            Pend(line);
            return;
        }
        // Opening shows the whole model: the view it leaves is what the line replays to.
        BeginStep(true, false);
        Pend(line);
        m_modelPath = absolute;
        RememberView();
    });
    connect(m_window->Categories(), &CategoryPanel::categoryToggled, this, [this](const QString& key, bool shown) {
        BeginStep(true);
        Pend(QStringLiteral("category %1 %2").arg(Quoted(key), shown ? QStringLiteral("on") : QStringLiteral("off")));
    });
    connect(m_window, &MainWindow::inputSubmitted, this, [this](const QString& text) {
        BeginStep(true);
        Pend(QStringLiteral("input ") + Quoted(text));
    });
    // Edit > Undo and Redo, from the menu or their shortcuts (a shortcut reaches no widget as a key).
    connect(m_window, &MainWindow::documentStepping, this, [this](bool undo) {
        BeginStep(true);
        Pend(undo ? QStringLiteral("undo") : QStringLiteral("redo"));
    });
    return true;
}

void ScriptRecorder::Finish() {
    if (!m_open) return;
    qApp->removeEventFilter(this);
    BeginStep(true);
    m_file.close();
    m_open = false;
}

QString ScriptRecorder::Coordinate(double value, double pixelsPerUnit) {
    // A millionth of a pixel is far below what any pick or stake can tell apart.
    const int decimals = std::clamp(static_cast<int>(std::ceil(std::log10(std::max(pixelsPerUnit, 1e-12)))) + 6, 3, 12);
    QString s = QString::number(value, 'f', decimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

QString ScriptRecorder::KeyName(int key) {
    switch (key) {
    case Qt::Key_Escape: return QStringLiteral("Escape");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("Enter");
    case Qt::Key_Space: return QStringLiteral("Space");
    case Qt::Key_Backspace: return QStringLiteral("Backspace");
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QStringLiteral("Tab");
    case Qt::Key_Delete: return QStringLiteral("Delete");
    case Qt::Key_Left: return QStringLiteral("Left");
    case Qt::Key_Right: return QStringLiteral("Right");
    case Qt::Key_Up: return QStringLiteral("Up");
    case Qt::Key_Down: return QStringLiteral("Down");
    case Qt::Key_Minus: return QStringLiteral("Minus");
    case Qt::Key_Period: return QStringLiteral("Period");
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return QString(QChar('0' + (key - Qt::Key_0)));
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return QString(QChar('A' + (key - Qt::Key_A)));
    return QString();
}

QString ScriptRecorder::CommandText(const QString& id, const vorm::CommandParameters& params) {
    std::vector<std::pair<QString, QString>> sorted;
    for (const auto& kv : params) sorted.emplace_back(QString::fromStdWString(kv.first), QString::fromStdWString(kv.second.AsWString()));
    std::sort(sorted.begin(), sorted.end());
    QString line = QStringLiteral("command ") + id;
    for (const auto& kv : sorted) line += QLatin1Char(' ') + kv.first + QLatin1Char('=') + Quoted(kv.second);
    return line;
}

ScriptRecorder::Seen ScriptRecorder::Now() const {
    Seen s;
    s.prompt = m_window->View()->GetActionManager()->GetPromptMessage();
    s.preHighlights = vorm::IPreHighlights::Get()->GetChangeCount();
    return s;
}

void ScriptRecorder::WriteLine(const QString& line) {
    if (!m_open) return;
    m_file.write(line.toUtf8());
    m_file.write("\n");
    // A recording is most useful when the host went down in the middle of it.
    m_file.flush();
}

void ScriptRecorder::BeginStep(bool keepMove, bool checkView) {
    if (m_lastIsMove && !keepMove && Now() == m_beforeMove) m_pending.pop_back();
    for (const QString& line : m_pending) WriteLine(line);
    m_pending.clear();
    m_lastIsMove = false;
    m_lastIsType = false;
    DiffPanel();
    if (checkView) CheckView();
    SnapshotPanelSoon();
}

void ScriptRecorder::SnapshotPanelSoon() {
    // The step now starting changes the panel as the action wills; only what changes between
    // the end of one step and the start of the next is the designer's.
    if (m_snapshotPosted) return;
    m_snapshotPosted = true;
    QTimer::singleShot(0, this, [this] {
        m_snapshotPosted = false;
        SnapshotPanel();
    });
}

void ScriptRecorder::SnapshotPanel() {
    trel::QPropertyWidget* panel = PanelScript::Shown();
    m_panel = panel;
    m_panelRows.clear();
    if (!panel) return;
    const std::vector<trel::PropertyRowInfo> rows = panel->GetRows();
    for (const trel::PropertyRowInfo& r : rows) m_panelRows.push_back({r.name, r.displayText, r.locked});
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int i = 0;; ++i) {
            QAbstractButton* b = panel->GetRowItemButton(row, i);
            if (!b) break;
            if (b->property("trelRecorderWatched").toBool()) continue;
            b->setProperty("trelRecorderWatched", true);
            const QString name = rows[static_cast<size_t>(row)].name;
            connect(b, &QAbstractButton::pressed, this, [this, name, i] {
                BeginStep(true);
                Pend(QStringLiteral("panel button %1 %2").arg(Quoted(name)).arg(i));
            });
        }
    }
}

void ScriptRecorder::DiffPanel() {
    trel::QPropertyWidget* panel = PanelScript::Shown();
    if (!panel || panel != m_panel) return;
    for (const trel::PropertyRowInfo& r : panel->GetRows()) {
        if (r.disabled) continue;
        auto was = std::find_if(m_panelRows.begin(), m_panelRows.end(), [&](const PanelRow& p) { return p.name == r.name; });
        if (was == m_panelRows.end()) continue;
        if (was->text != r.displayText) {
            const QString value = r.displayText == QLatin1String("true")    ? QStringLiteral("on")
                                  : r.displayText == QLatin1String("false") ? QStringLiteral("off")
                                                                            : r.displayText;
            WriteLine(QStringLiteral("panel set %1 %2").arg(Quoted(r.name), Quoted(value)));
        }
        if (was->locked != r.locked)
            WriteLine(QStringLiteral("panel lock %1 %2").arg(Quoted(r.name), r.locked ? QStringLiteral("on") : QStringLiteral("off")));
    }
    SnapshotPanel();
}

void ScriptRecorder::Pend(const QString& line, bool isMove) {
    m_pending.push_back(line);
    m_lastIsMove = isMove;
    m_lastIsType = false;
}

void ScriptRecorder::RememberView() {
    const vorm::ModelViewWidget* view = m_window->View();
    m_viewRecorded = true;
    m_viewX = view->GetCenter().X();
    m_viewY = view->GetCenter().Y();
    m_viewScale = view->GetScale();
}

void ScriptRecorder::CheckView() {
    const vorm::ModelViewWidget* view = m_window->View();
    const vorm::Vector3d c = view->GetCenter();
    if (m_viewRecorded && c.X() == m_viewX && c.Y() == m_viewY && view->GetScale() == m_viewScale) return;
    RememberView();
    WriteLine(QStringLiteral("view %1 %2 %3").arg(Shortest(m_viewX), Shortest(m_viewY), Shortest(m_viewScale)));
}

QString ScriptRecorder::Point(double sx, double sy, Qt::KeyboardModifiers mods) const {
    const vorm::ModelViewWidget* view = m_window->View();
    const vorm::Vector3d w = view->ScreenToWorld(sx, sy);
    return Coordinate(w.X(), view->GetScale()) + QLatin1Char(' ') + Coordinate(w.Y(), view->GetScale()) + Mods(mods);
}

bool ScriptRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (!m_open) return false;
    switch (event->type()) {
    case QEvent::Show:
        if (auto* dialog = qobject_cast<QDialog*>(watched))
            if (dialog->isModal() && !qobject_cast<QFileDialog*>(dialog)) WatchDialog(dialog);
        return false;
    case QEvent::Close:
        // The setting panel's dock closed by the designer (its close button) ends the command.
        if (auto* dock = qobject_cast<QDockWidget*>(watched))
            if (dock->isVisible() && qobject_cast<trel::QPropertyWidget*>(dock->widget())) {
                BeginStep(true);
                Pend(QStringLiteral("panel close"));
            }
        return false;
    case QEvent::Timer:
        // What a timer does in a dialog (a replay answering it) is no step of the designer's.
        m_dialogInput = DialogInput::None;
        return false;
    default: break;
    }
    if (!m_dialogs.empty()) {
        // Input inside an open modal dialog becomes the steps of its answer.
        auto* widget = qobject_cast<QWidget*>(watched);
        QDialog* top = m_dialogs.back().dialog;
        if (widget && top && widget->window() == top) RecordInDialog(top, watched, event);
        if (QApplication::activeModalWidget()) return false;
    }
    if (event->type() == QEvent::KeyPress) {
        if (IsKeyTarget(watched)) RecordKey(event);
        return false;
    }
    if (watched != m_window->View()) return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        RecordMouse(event);
        break;
    case QEvent::Wheel:
        BeginStep(true);
        break;
    default: break;
    }
    return false;
}

bool ScriptRecorder::IsKeyTarget(QObject* watched) const {
    // A replay sends keys to the widget with the focus (else the view): record them where they
    // first arrive, not again as they pass to the parents. Modal dialogs are answered by their
    // own lines, and the command line by input lines; the other widgets of the window are not
    // reached by a replay.
    // Keys in a menu or a drop-down list choose there; no replay line sends them.
    if (QApplication::activePopupWidget()) return false;
    QWidget* focus = QApplication::focusWidget();
    QWidget* view = m_window->View();
    if (watched != (focus ? focus : view)) return false;
    if (watched == view) return true;
    if (QApplication::activeModalWidget()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window() != m_window;
}

void ScriptRecorder::RecordMouse(QEvent* event) {
    // Keys that move or click the cursor are recorded as the keys.
    if (vorm::KeyboardCursor::IsFromKey(event)) return;
    auto* e = static_cast<QMouseEvent*>(event);
    // The corners of a zoom window reach no command; the view line after them says where it went.
    if (m_window->Zoom() && m_window->Zoom()->Takes(e)) return;
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (event->type() == QEvent::MouseMove) {
        if (e->buttons() & Qt::MiddleButton) return;  // panning: the view line that follows says it
        BeginStep(false);
        m_moveX = e->localPos().x();
        m_moveY = e->localPos().y();
        m_moveMods = mods;
        m_beforeMove = Now();
        Pend(QStringLiteral("move ") + Point(m_moveX, m_moveY, mods), true);
        return;
    }
    if (e->button() == Qt::LeftButton) {
        // A click replays its own move: the move just before it, to the same point, goes.
        const bool folds = m_lastIsMove && m_moveX == e->localPos().x() && m_moveY == e->localPos().y() && m_moveMods == mods;
        if (folds) {
            m_pending.pop_back();
            m_lastIsMove = false;
        }
        BeginStep(true);
        Pend(QStringLiteral("click ") + Point(e->localPos().x(), e->localPos().y(), mods));
    } else if (e->button() == Qt::RightButton) {
        BeginStep(true);
        Pend(QStringLiteral("rclick ") + Point(e->localPos().x(), e->localPos().y(), mods));
    } else {
        BeginStep(true);
    }
}

void ScriptRecorder::RecordKey(QEvent* event) {
    auto* e = static_cast<QKeyEvent*>(event);
    // A letter typed in an idle view goes on to the command line, and the command it makes is recorded.
    if (TypeToCommandLine::Moves(m_window->View(), e)) return;
    if (e->isAutoRepeat() && e->key() != Qt::Key_Left && e->key() != Qt::Key_Right && e->key() != Qt::Key_Up &&
        e->key() != Qt::Key_Down && e->key() != Qt::Key_Backspace)
        return;
    if (Typable(e) && e->key() != Qt::Key_Space) {
        if (m_lastIsType && !m_pending.empty()) {
            m_pending.back() += e->text();
            return;
        }
        BeginStep(true);
        Pend(QStringLiteral("type ") + e->text());
        m_lastIsType = true;
        return;
    }
    const QString name = KeyName(e->key());
    if (name.isEmpty()) return;  // a key the view does not pass on (Shift alone, ...)
    Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (e->key() == Qt::Key_Backtab) mods |= Qt::ShiftModifier;
    BeginStep(true);
    Pend(QStringLiteral("key ") + name + Mods(mods));
}

ScriptRecorder::DialogRecord* ScriptRecorder::RecordOf(const QDialog* dialog) {
    for (DialogRecord& r : m_dialogs)
        if (r.dialog == dialog) return &r;
    return nullptr;
}

void ScriptRecorder::WatchDialog(QDialog* dialog) {
    // Dialogs deleted without finishing leave nothing to answer.
    m_dialogs.erase(std::remove_if(m_dialogs.begin(), m_dialogs.end(), [](const DialogRecord& r) { return !r.dialog; }),
                    m_dialogs.end());
    if (!RecordOf(dialog)) m_dialogs.push_back({dialog, {}});
    // A dialog shown again (the same one run twice) keeps its connections.
    if (dialog->property("trelRecorderWatched").toBool()) return;
    dialog->setProperty("trelRecorderWatched", true);
    for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
        // Pressed comes before the click that may close the dialog. A press that a key caused
        // (Enter on the default button) is the key's step already.
        connect(b, &QAbstractButton::pressed, this, [this, dialog, b] {
            DialogRecord* r = RecordOf(dialog);
            if (!r || m_dialogInput == DialogInput::Key) return;
            QString text = DialogAnswerer::StandardButtonName(b);
            if (text.isEmpty()) text = b->text().remove(QLatin1Char('&'));
            r->steps << QStringLiteral("button ") + Quoted(text.isEmpty() ? b->objectName() : text);
        });
    }
    connect(dialog, &QDialog::finished, this, [this, dialog](int result) { OnDialogFinished(dialog, result); });
}

void ScriptRecorder::RecordInDialog(QDialog* dialog, QObject* watched, QEvent* event) {
    DialogRecord* r = RecordOf(dialog);
    if (!r) return;
    switch (event->type()) {
    case QEvent::KeyPress: {
        QWidget* focus = dialog->focusWidget();
        if (watched != (focus ? static_cast<QObject*>(focus) : dialog)) return;
        const QString name = KeyName(static_cast<QKeyEvent*>(event)->key());
        m_dialogInput = DialogInput::Key;
        if (name.isEmpty()) return;
        r->steps << QStringLiteral("key ") + name;
        return;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        m_dialogInput = DialogInput::Mouse;
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return;
        auto* list = qobject_cast<QListWidget*>(watched->parent());
        if (!list || watched != list->viewport()) return;
        const QListWidgetItem* item = list->itemAt(e->pos());
        if (!item) return;
        const QString text = Quoted(item->text());
        if (event->type() == QEvent::MouseButtonDblClick) {
            // The double click's first press was a select of the same item.
            if (!r->steps.isEmpty() && r->steps.back() == QStringLiteral("select ") + text) r->steps.removeLast();
            r->steps << QStringLiteral("double ") + text;
        } else {
            r->steps << QStringLiteral("select ") + text;
        }
        return;
    }
    default: return;
    }
}

void ScriptRecorder::OnDialogFinished(QDialog* dialog, int result) {
    DialogRecord* r = RecordOf(dialog);
    if (!r) return;
    QStringList steps = r->steps;
    // Closed otherwise than by its last step (the program accepted it): the answer says so at
    // its end. Steps that close dialogs: Enter, Escape, a button, a double click, a command that
    // replaced the one the dialog belongs to.
    const QString last = steps.isEmpty() ? QString() : steps.back();
    const bool closing = last == QLatin1String("key Enter") || last == QLatin1String("key Escape") ||
                         last.startsWith(QLatin1String("button ")) || last.startsWith(QLatin1String("double ")) ||
                         last.startsWith(QLatin1String("command "));
    const bool closedByStep = closing;
    m_dialogs.erase(m_dialogs.begin() + (r - m_dialogs.data()));
    if (!closedByStep && !steps.isEmpty()) steps << (result == QDialog::Accepted ? QStringLiteral("accept") : QStringLiteral("reject"));
    // The answer goes before the step that opened the dialog, which is still pending.
    if (steps.isEmpty()) WriteLine(result == QDialog::Accepted ? QStringLiteral("dialog accept") : QStringLiteral("dialog reject"));
    else if (steps.size() == 1 && steps.front().startsWith(QLatin1String("button "))) WriteLine(QStringLiteral("dialog ") + steps.front());
    else WriteLine(QStringLiteral("dialog do ") + steps.join(QStringLiteral("; ")));
}

}  // namespace trelhost
