/*
 * Drives the main window with weighted random input drawn from one seeded generator. Run loops
 * over Step, Settle and Check until the event or command budget is spent or m_failure is set. A
 * command may open a modal dialog and block inside Step, so a repeating timer (PollDialogs,
 * AnswerDialog) answers from within the dialog's own event loop and adds to the same event count.
 * The random choices share m_rng, so adding, removing or reordering a draw changes everything a
 * given seed does afterwards. Events are noted before they are sent, which leaves the one in
 * progress as the latest event in the trace.
 */
#include "Monkey.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CommandCenter.h"
#include "CommandLine.h"
#include "DialogDriver.h"
#include "FileController.h"
#include "MainWindow.h"
#include "vorm/ActionManager.h"
#include "vorm/Command.h"
#include "vorm/Graphics.h"
#include "vorm/Highlights.h"
#include "vorm/ModelViewWidget.h"
#if __has_include("trel/AxisAdapter.h")
#include "trel/AxisAdapter.h"
#include "trel/Database.h"
#include "trel/RoadObjects.h"
// Set only when the road headers can be found. Without it NamesFor drops its axis and road
// branches and takes those names from the option pool like any others.
#define TREL_MONKEY_ROADS 1
#endif
#include <malloc.h>
#include <unistd.h>

namespace trel_monkey {
namespace {

constexpr size_t kTraceLines = 60;
// A dialog still open after this many answers is rejected; one that will not close is a fault.
constexpr int kPokesBeforeReject = 12;
// Counted per dialog within one step: answers 1 to 12 are random, 13 to 40 reject, and the 41st
// records the failure.
constexpr int kPokesBeforeFailure = 40;

// The name goes into the trace and the text into the key event. Keys that produce no character
// have an empty text.
struct NamedKey {
    int qtKey;
    const char* name;
    const char* text;
};

const NamedKey kKeys[] = {
    {Qt::Key_Return, "Enter", "\r"}, {Qt::Key_Escape, "Escape", "\x1b"}, {Qt::Key_Space, "Space", " "},
    {Qt::Key_Backspace, "Backspace", "\b"}, {Qt::Key_Tab, "Tab", "\t"}, {Qt::Key_Delete, "Delete", ""},
    {Qt::Key_Left, "Left", ""}, {Qt::Key_Right, "Right", ""}, {Qt::Key_Up, "Up", ""}, {Qt::Key_Down, "Down", ""},
    {Qt::Key_F1, "F1", ""}, {Qt::Key_F5, "F5", ""}, {Qt::Key_Minus, "Minus", "-"}, {Qt::Key_Period, "Period", "."},
};

// Plain values mixed with limits: 1e309 is beyond the range of a double, 3.4e38 lies just under
// the largest float, and 5e-324 is the smallest denormal double. The rest includes half-typed and
// malformed numbers.
const char* const kNumbers[] = {"12.5", "-3", "0", "1e309", "-1e309", "1e5", "3.4e38", "0.000001", "999999999999",
                                "nan", "inf", "-", ".", "1.2.3", "--5", "100", "1250.5", "-0", "+7", "5e-324"};
const char* const kJunk[] = {"abc", "!@#$%^&*()", "K1+200.5", "k0+000", "\\\"", "'; DROP", "%s%n", "=", " ", "0x1F"};
// Includes a lone right-to-left override, a combining accent with no base letter, and an emoji
// that takes two QChars, so code that counts or cuts by QChar meets a surrogate pair.
const char* const kForeign[] = {"桩号", "选择道路", "é", "😀", "\u202e", "中文 K1+000", "Ω≈ç√", "\u0301", "ﻻ"};

// Each word brings its own leading space, so the result is appended straight after the coordinates
// or key name and adds nothing when no modifier is held.
QString ModText(unsigned mods) {
    QString s;
    if (mods & trel_test::Ctrl) s += QStringLiteral(" ctrl");
    if (mods & trel_test::Shift) s += QStringLiteral(" shift");
    return s;
}

// Twelve significant digits: 1234567.891234 is written as 1234567.89123, so a replayed coordinate
// can differ slightly from the one sent.
QString Num(double v) { return QString::number(v, 'g', 12); }

// The second field of statm is the resident size in pages. With 4096-byte pages, 25600 pages give
// 25600 * 4 = 102400 kB. An unreadable file gives 0.
long long ResidentKb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Backslashes are doubled before quotes are escaped. In the other order, the backslash added for a
// quote would be doubled too and the quote would end the value early.
QString Quoted(const QString& v) {
    return QLatin1Char('"') + QString(v).replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\"")) +
           QLatin1Char('"');
}

}  // namespace

// Keeps plain pointers to the window and document, so both must outlive this object. The generator
// is seeded here and nowhere else.
Monkey::Monkey(trelhost::MainWindow* window, vorm::IDocument* document, const Options& options,
               std::vector<std::pair<QString, QString>> optionPool)
    : m_window(window), m_document(document), m_driver(window->View()), m_options(options),
      m_optionPool(std::move(optionPool)), m_rng(options.seed) {
    // Whatever the host lists now, later commands included.
    for (const auto& c : vorm::ICommandManager::Get()->GetCommands()) m_commands << QString::fromStdWString(c.second->GetCommandId());
    connect(window, &trelhost::MainWindow::commandEnded, this, &Monkey::OnCommandEnded);
    // Counts starts by whatever route a command came: Run measures a soak with it, and
    // RunRandomCommand uses it to see whether a typed line started anything.
    connect(window, &trelhost::MainWindow::commandStarted, this, [this] { ++m_started; });
    // The part of the element count that committed transactions do not explain. With 120 elements
    // and a balance of 20 it is 100; Sample adds the current balance back and reports the sum
    // beside the real count.
    m_openedElements = static_cast<long long>(document->GetElementCount()) - document->GetCommittedElementBalance();
    // A model opened again (File, F5) replaces every element: not an edit, so a new start.
    connect(window->Files(), &trelhost::FileController::opened, this, [this](bool ok, const QString&, const QString&) {
        Note(QStringLiteral("# the model was opened again (%1)").arg(ok ? QStringLiteral("ok") : QStringLiteral("failed")));
        // The saved idle state describes elements that the reopening has replaced, so it must not
        // be compared with the new model.
        m_haveIdle = false;
        m_openedElements = static_cast<long long>(m_document->GetElementCount()) - m_document->GetCommittedElementBalance();
    });
    window->View()->GetActionManager()->SetActionEndListener(
        [this](vorm::ActionBase* a, vorm::ActionFinishStatus s) { OnActionEnd(a, s); });
}

// The listener captured this object, and the action manager would go on calling it after
// destruction. The signal connections need no such step, since Qt drops them with their receiver.
Monkey::~Monkey() { m_window->View()->GetActionManager()->SetActionEndListener(nullptr); }

// Gives 0 to n - 1. For n of 1 or less it returns 0 without advancing the generator; that 0 is no
// valid index into an empty list, so callers test for emptiness first.
int Monkey::Pick(int n) { return n <= 1 ? 0 : static_cast<int>(m_rng() % static_cast<quint64>(n)); }
bool Monkey::Chance(double p) { return Uniform(0.0, 1.0) < p; }
// The standard leaves the distribution's algorithm to the library, so a seed gives the same
// numbers only with the same standard library implementation.
double Monkey::Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }

// Out of ten draws, six give no modifier, two Ctrl, one Shift and one both.
unsigned Monkey::Mods() {
    const int r = Pick(10);
    return r < 6 ? trel_test::None : r < 8 ? trel_test::Ctrl : r < 9 ? trel_test::Shift : (trel_test::Ctrl | trel_test::Shift);
}

vorm::Vector3d Monkey::InsidePoint() {
    // In a large model, points spread over the whole extents would mostly hit empty space. Hence
    // 85% of the draws aim at the bounds of one random element; an element without a shape falls
    // back to the extents.
    const std::vector<vorm::ElementId> ids = m_document->GetElementIds();
    vorm::Box2d box = m_document->GetExtents();
    if (!ids.empty() && Chance(0.85)) {
        const vorm::IElement* e = m_document->GetElement(ids[static_cast<size_t>(Pick(static_cast<int>(ids.size())))]);
        if (e && e->GetElementShape()) box = e->GetElementShape()->GetBounds();
    }
    // An empty box has no usable corners, so a model without extents gets a fixed 200 by 200
    // square around the origin.
    if (box.IsEmpty()) return vorm::Vector3d(Uniform(-100, 100), Uniform(-100, 100), 0);
    // Near the box, where the element is drawn; a little beyond it now and then.
    const double pad = Chance(0.2) ? 5.0 : 0.5;
    return vorm::Vector3d(Uniform(box.minX - pad, box.maxX + pad), Uniform(box.minY - pad, box.maxY + pad), 0);
}

// The x coordinate alone puts the point outside; y may well fall level with the model. For a box
// from x 0 to 50, w is raised to 100, so x lies between -300 and -1 or between 51 and 350.
vorm::Vector3d Monkey::OutsidePoint() {
    vorm::Box2d box = m_document->GetExtents();
    if (box.IsEmpty()) box.Add(0, 0);
    // The floor of 100 keeps a spread when the model is a single point or a flat line.
    const double w = std::max(box.maxX - box.minX, 100.0), h = std::max(box.maxY - box.minY, 100.0);
    if (Chance(0.05)) {
        // Far away, as a designer who scrolled off the model might click.
        const double far[] = {-3e9, 3e9, 1e10, -1e10, 1e7};
        return vorm::Vector3d(far[Pick(5)], far[Pick(5)], 0);
    }
    const double x = Chance(0.5) ? box.minX - Uniform(1, 3 * w) : box.maxX + Uniform(1, 3 * w);
    return vorm::Vector3d(x, Uniform(box.minY - 3 * h, box.maxY + 3 * h), 0);
}

// Four in ten are numbers, two junk, two foreign text, one a run of 300 to 999 nines (from 309
// digits on, too large for a double) and one 50 to 549 printable ASCII characters, 0x20 to 0x7e.
QString Monkey::RandomText() {
    const int r = Pick(10);
    if (r < 4) return QString::fromUtf8(kNumbers[Pick(int(sizeof(kNumbers) / sizeof(*kNumbers)))]);
    if (r < 6) return QString::fromUtf8(kJunk[Pick(int(sizeof(kJunk) / sizeof(*kJunk)))]);
    if (r < 8) return QString::fromUtf8(kForeign[Pick(int(sizeof(kForeign) / sizeof(*kForeign)))]);
    if (r < 9) return QString(300 + Pick(700), QChar('9'));
    QString s;
    const int n = 50 + Pick(500);
    for (int i = 0; i < n; ++i) s += QChar(0x20 + Pick(0x5f));
    return s;
}

// Lines starting with # are remarks or events for which the replay script has no word. The deque
// keeps the newest kTraceLines lines, shortened as they were stored.
void Monkey::Note(const QString& line) {
    // Long texts are noted by their start; the seed repeats them whole.
    m_trace.push_back(line.size() > 160 ? line.left(120) + QStringLiteral("... (%1 characters)").arg(line.size()) : line);
    while (m_trace.size() > kTraceLines) m_trace.pop_front();
    // Live, so the events before a crash or a sanitizer report are on record too.
    if (m_options.trace) {
        std::fprintf(stdout, "  event %d: %s\n", m_events, m_trace.back().toUtf8().constData());
        std::fflush(stdout);
    }
}

// Deferred deletes are sent explicitly because processEvents does not deliver them by itself;
// without this, closed dialogs and panels would pile up over a run.
void Monkey::Settle() {
    // As the replay does between steps: deferred deletes and zero-delay timers run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // The second pass handles events that the first one posted.
    QCoreApplication::processEvents();
}

bool Monkey::Run() {
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window);
    m_window->View()->setFocus();
    // Must run before the first step: once a command blocks in a modal dialog, only the timer
    // armed here can answer it.
    PollDialogs();
    Settle();
    if (!Check()) return false;
    const bool soak = m_options.soakCommands > 0;
    // A host that loaded no add-ins has no command to start: a soak would never end.
    if (soak && m_commands.isEmpty()) {
        Fail(QStringLiteral("no commands to run: were the add-ins found beside the program?"));
        return false;
    }
    // A soak is limited by commands started, a plain run by events. Dialog answers raise m_events
    // as well, so a plain run usually makes fewer Step calls than its event limit.
    while ((soak ? m_started < m_options.soakCommands : m_events < m_options.events) && m_failure.isEmpty()) {
        // The counts are keyed by widget address, and a later dialog may get the address of a
        // deleted one. Clearing them gives each step fresh counts.
        m_dialogPokes.clear();
        Step();
        Settle();
        if (!Check()) return false;
        // With sampleEvery at 1000 and two samples taken, the next is due at 3000. The test is >=
        // because one step can start several commands and jump past the exact number.
        if (soak && m_started >= m_options.sampleEvery * (static_cast<int>(m_samples.size()) + 1)) Sample();
    }
    // The last command is cancelled, and reported like any other.
    Note(QStringLiteral("# end: cancel the running command"));
    m_window->View()->GetActionManager()->CancelRootAction();
    Settle();
    const bool ok = Check();
    // Adds a closing sample unless the last one was already taken at this command count, so a soak
    // ends with at least one.
    if (soak && (m_samples.empty() || m_samples.back().commands != m_started)) Sample();
    return ok;
}

void Monkey::Sample() {
    SoakSample s;
    s.commands = m_started;
    s.residentKb = ResidentKb();
    // Bytes in allocated blocks, as glibc counts them. Read beside the resident size, it separates
    // memory still held from pages the allocator keeps. The fields of mallinfo2 are size_t and do
    // not wrap at 2 GB as the int fields of mallinfo do.
    s.heapKb = static_cast<long long>(mallinfo2().uordblks / 1024);
    s.undoDepth = m_document->GetUndoCount();
    s.undoLimit = m_document->GetUndoLimit();
    s.elements = m_document->GetElementCount();
    // A gap between this and the element count means that elements came or went outside a
    // committed transaction.
    s.accounted = m_openedElements + m_document->GetCommittedElementBalance();
    m_samples.push_back(s);
    std::fprintf(stdout, "monkey: soak: %d commands, %lld kB resident (%lld kB of heap in use), undo %d of %d, %zu elements (%lld accounted for)\n",
                 s.commands, s.residentKb, s.heapKb, s.undoDepth, s.undoLimit, s.elements, s.accounted);
    std::fflush(stdout);
}

void Monkey::Step() {
    ++m_events;
    // Shares per thousand: 60 commands, 270 moves, 170 clicks, 30 right clicks, 20 double clicks,
    // 210 keys, 90 typed texts, 30 command lines, 50 view changes, 45 dock pokes, 10 focus
    // changes, 8 undos and 7 redos.
    const int r = Pick(1000);
    const unsigned mods = Mods();
    if (r < 60) {
        RunRandomCommand();
    } else if (r < 330) {
        const vorm::Vector3d p = Chance(0.8) ? InsidePoint() : OutsidePoint();
        Note(QStringLiteral("move %1 %2%3").arg(Num(p.X()), Num(p.Y()), ModText(mods)));
        m_driver.Move(p.X(), p.Y(), mods);
    } else if (r < 500) {
        const vorm::Vector3d p = Chance(0.8) ? InsidePoint() : OutsidePoint();
        Note(QStringLiteral("click %1 %2%3").arg(Num(p.X()), Num(p.Y()), ModText(mods)));
        m_driver.Click(p.X(), p.Y(), mods);
    } else if (r < 530) {
        const vorm::Vector3d p = Chance(0.7) ? InsidePoint() : OutsidePoint();
        Note(QStringLiteral("rclick %1 %2%3").arg(Num(p.X()), Num(p.Y()), ModText(mods)));
        m_driver.RightClick(p.X(), p.Y(), mods);
    } else if (r < 550) {
        const vorm::Vector3d p = InsidePoint();
        Note(QStringLiteral("# double click %1 %2%3").arg(Num(p.X()), Num(p.Y()), ModText(mods)));
        m_driver.DoubleClick(p.X(), p.Y(), mods);
    } else if (r < 760) {
        KeyEvent();
    } else if (r < 850) {
        const QString text = RandomText();
        Note(QStringLiteral("type \"%1\"").arg(QString(text).replace(QLatin1Char('"'), QStringLiteral("\\\""))));
        m_driver.Type(text);
    } else if (r < 880) {
        SubmitCommandLine();
    } else if (r < 930) {
        ViewChange();
    } else if (r < 975) {
        PokeDock();
    } else if (r < 985) {
        Note(QStringLiteral("# focus the view"));
        m_window->View()->setFocus();
    } else if (r < 993) {
        Note(QStringLiteral("undo"));
        m_window->Undo();
    } else {
        Note(QStringLiteral("redo"));
        m_window->Redo();
    }
}

// Builds a command with random options and tracks in `fits` whether the host should accept them.
// The command is then typed or run directly, and the host's behaviour is compared with that
// expectation.
void Monkey::RunRandomCommand() {
    if (m_commands.isEmpty()) return;
    const QString id = m_commands[Pick(m_commands.size())];
    const vorm::ICommand* cmd = vorm::ICommandManager::Get()->FindCommand(id.toStdWString());
    std::vector<vorm::CommandOption> known = cmd ? cmd->GetOptions() : std::vector<vorm::CommandOption>();
    // The options the command lists, each at most once, with values of their kind or not.
    trelhost::CommandCenter::Options options;
    bool fits = true;
    if (!known.empty() && Chance(0.7)) {
        std::shuffle(known.begin(), known.end(), m_rng);
        const int n = 1 + Pick(std::min<int>(3, static_cast<int>(known.size())));
        for (int i = 0; i < n; ++i) {
            QString value;
            // OptionValue stands first so that it still runs once `fits` is false. Swapped, the &&
            // would skip it and leave the remaining values empty.
            fits = OptionValue(known[static_cast<size_t>(i)], &value) && fits;
            options.emplace_back(QString::fromStdWString(known[static_cast<size_t>(i)].name), value);
        }
    }
    // Now and then an option it does not take, documented for another command or made up.
    if (Chance(0.06)) {
        QString name = !m_optionPool.empty() && Chance(0.7) ? m_optionPool[static_cast<size_t>(Pick(static_cast<int>(m_optionPool.size())))].first
                                                            : QStringLiteral("junk");
        // A name from the pool may belong to this command after all; then nothing is added and
        // `fits` keeps its value.
        const bool takes = std::any_of(known.begin(), known.end(), [&](const vorm::CommandOption& o) { return QString::fromStdWString(o.name) == name; });
        if (!takes) {
            options.emplace_back(name, RandomText());
            fits = false;
        }
    }
    QString line = id;
    for (const auto& kv : options) line += QStringLiteral(" %1=%2").arg(kv.first, Quoted(kv.second));
    if (Chance(0.5)) {
        // Typed on the command line: options its command refuses start nothing.
        Note(QStringLiteral("# command line: \"%1\" Enter").arg(line));
        const int started = m_started;
        trelhost::CommandLine* input = m_window->CommandInput();
        if (!input) return;
        input->setFocus();
        input->setText(line);
        QTest::keyClick(input, Qt::Key_Return);
        // Checked in one direction only: a line with bad options must start nothing, but a good
        // line that starts nothing is no failure.
        if (!fits && m_started != started) Fail(QStringLiteral("'%1' started with options its command does not take").arg(line));
        return;
    }
    // As a script runs it: the options checked first, then the command.
    Note(QStringLiteral("command ") + line);
    QString error;
    const bool checked = !cmd || trelhost::CommandCenter::CheckOptions(*cmd, options, &error);
    // Here both directions count. An Integer option given 1.5 makes `fits` false, so a check that
    // accepts it fails the run, as does one that refuses a valid value. An id with no command
    // found skips the comparison and is run anyway.
    if (cmd && checked != fits)
        Fail(QStringLiteral("the host's option check %1 '%2', which the listed kinds %3")
                 .arg(checked ? QStringLiteral("takes") : QStringLiteral("refuses"), line,
                      fits ? QStringLiteral("allow") : QStringLiteral("refuse")));
    if (!checked) {
        Note(QStringLiteral("# refused: ") + error);
        return;
    }
    vorm::CommandParameters params;
    for (const auto& kv : options) params[kv.first.toStdWString()] = vorm::CommandParameterValue(kv.second.toStdWString());
    m_window->RunCommand(id, params);
}

// The return value is the verdict RunRandomCommand holds the host to. These lists must therefore
// agree with the host's option check: moving a value to the wrong list reports a failure where
// there is none.
bool Monkey::OptionValue(const vorm::CommandOption& option, QString* value) {
    using K = vorm::CommandOption::Kind;
    auto one = [this](std::initializer_list<const char*> list) {
        return QString::fromUtf8(*(list.begin() + Pick(static_cast<int>(list.size()))));
    };
    const bool valid = Chance(0.8);
    switch (option.kind) {
    case K::Flag: *value = valid ? one({"0", "1"}) : one({"yes", "2", "true", "", "-1", "1.0"}); return valid;
    case K::Integer:
        *value = valid ? one({"0", "1", "2", "3", "5", "10", "-1", "100"}) : one({"1.5", "x", "1e3", "", "99999999999999999999", "two"});
        return valid;
    case K::Number:
        *value = valid ? one({"12.5", "-3", "0", "1e5", "0.000001", "1250.5"}) : one({"nan", "inf", "1e309", "abc", "1.2.3", ""});
        return valid;
    case K::Text: break;
    }
    // Text fits any value: a name the model knows, a documented value, or one nothing knows.
    const QStringList names = NamesFor(QString::fromStdWString(option.name));
    *value = !names.isEmpty() && valid ? names[Pick(names.size())] : RandomText();
    return true;
}

// Axis and road names are read from the live model at each call, so they follow edits and
// reopening. Those two branches return even an empty list and do not fall back to the pool.
QStringList Monkey::NamesFor(const QString& option) const {
    QStringList names;
#ifdef TREL_MONKEY_ROADS
    if (option == QLatin1String("axis")) {
        const trel::AxisAdapterManager* axes = trel::AxisAdapterManager::GetInstance();
        // The null test sits in the loop condition, so without a manager the list stays empty.
        for (int i = 0; axes && i < axes->Count(); ++i)
            if (axes->Item(i)) names << QString::fromStdWString(axes->Item(i)->GetName());
        return names;
    }
    if (option == QLatin1String("road")) {
        if (trel::IqDatabase* database = trel::IqSys::GetDatabase())
            for (const auto& object : database->GetObjects(QString::fromLatin1(trel::CRBRoadObj::staticMetaObject.className())))
                if (auto* road = dynamic_cast<trel::CRBRoadObj*>(object.get())) names << road->Name();
        return names;
    }
#endif
    for (const auto& kv : m_optionPool)
        if (kv.first == option) names << kv.second;
    return names;
}

void Monkey::KeyEvent() {
    const unsigned mods = Mods();
    int qtKey = 0;
    QString name, text;
    // Half the keys are named ones, three in ten digits and two in ten letters. Letters are traced
    // in upper case but carry lower-case text, even with Shift held.
    const int r = Pick(10);
    if (r < 5) {
        const NamedKey& k = kKeys[Pick(int(sizeof(kKeys) / sizeof(*kKeys)))];
        qtKey = k.qtKey;
        name = QString::fromLatin1(k.name);
        text = QString::fromLatin1(k.text);
    } else if (r < 8) {
        const int d = Pick(10);
        qtKey = Qt::Key_0 + d;
        name = text = QString::number(d);
    } else {
        const int l = Pick(26);
        qtKey = Qt::Key_A + l;
        name = QString(QChar('A' + l));
        text = QString(QChar('a' + l));
    }
    // A Ctrl combination is a shortcut, not typing, so its event carries no character to insert.
    if (mods & trel_test::Ctrl) text.clear();
    Note(QStringLiteral("key %1%2").arg(name, ModText(mods)));
    m_driver.KeyToFocus(qtKey, text, mods);
}

void Monkey::SubmitCommandLine() {
    trelhost::CommandLine* line = m_window->CommandInput();
    if (!line) return;
    QString text;
    // Three in ten submit an exact command id, one in ten its lower-case form, one in ten an empty
    // line and the other half random text. With no commands listed, the first two cases become the
    // empty line.
    const int r = Pick(10);
    if (r < 3 && !m_commands.isEmpty()) text = m_commands[Pick(m_commands.size())];
    else if (r < 4 && !m_commands.isEmpty()) text = m_commands[Pick(m_commands.size())].toLower();
    else if (r < 5) text = QString();  // Enter on an empty line repeats the last command
    else text = RandomText();
    Note(QStringLiteral("# command line: \"%1\" Enter").arg(text));
    line->setFocus();
    line->setText(text);
    QTest::keyClick(line, Qt::Key_Return);
}

void Monkey::ViewChange() {
    vorm::ModelViewWidget* view = m_window->View();
    const int r = Pick(20);
    if (r < 6) {
        Note(QStringLiteral("zoom extents"));
        view->ZoomExtents();
    } else if (r < 12) {
        const vorm::Vector3d c = InsidePoint();
        // Drawing the exponent makes each power of ten from 0.001 to 1000 equally likely. A
        // uniform draw of the scale itself would hardly ever go below 1.
        const double scale = std::pow(10.0, Uniform(-3, 3));
        Note(QStringLiteral("view %1 %2 %3").arg(Num(c.X()), Num(c.Y()), Num(scale)));
        view->SetTransform(c, scale);
    } else if (r < 16) {
        const QPointF at(Uniform(0, view->width()), Uniform(0, view->height()));
        // Qt counts wheel rotation in eighths of a degree; 120 is one notch of an ordinary mouse
        // wheel.
        const int delta = Chance(0.5) ? 120 : -120;
        Note(QStringLiteral("# wheel %1 at %2,%3").arg(delta).arg(at.x()).arg(at.y()));
        QWheelEvent e(at, view->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &e);
    } else if (r < 19) {
        const QPoint from(Pick(view->width() + 1), Pick(view->height() + 1));
        const QPoint to(Pick(view->width() + 1), Pick(view->height() + 1));
        Note(QStringLiteral("# middle drag %1,%2 to %3,%4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y()));
        QTest::mousePress(view, Qt::MiddleButton, Qt::NoModifier, from);
        // Built by hand because the move must report the middle button as held. In a move event
        // the button field is NoButton and the held buttons go in the next argument.
        QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QTest::mouseRelease(view, Qt::MiddleButton, Qt::NoModifier, to);
    } else {
        // Far out and extreme zoom, as a scripted view line may ask.
        const double far[] = {0.0, 1e9, -3e9, 1e10};
        const double scales[] = {1e9, 1e-9, 1e6, 1e-6};
        const vorm::Vector3d c(far[Pick(4)], far[Pick(4)], 0);
        const double scale = scales[Pick(4)];
        Note(QStringLiteral("view %1 %2 %3").arg(Num(c.X()), Num(c.Y()), Num(scale)));
        view->SetTransform(c, scale);
    }
}

void Monkey::PokeDock() {
    // The docks: the property panel and the setting panels commands open.
    std::vector<QWidget*> targets;
    // Collected anew at each call, since commands open and close panels. Hidden or disabled
    // widgets are passed over because a user could not reach them.
    for (QDockWidget* dock : m_window->findChildren<QDockWidget*>()) {
        if (!dock->isVisible()) continue;
        for (QWidget* w : dock->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled()) continue;
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w))
                targets.push_back(w);
        }
    }
    if (targets.empty()) return;
    QWidget* w = targets[static_cast<size_t>(Pick(static_cast<int>(targets.size())))];
    // Put together before the widget is touched, since acting on it may destroy it.
    const QString what = QStringLiteral("%1 '%2'").arg(QLatin1String(w->metaObject()->className()), w->objectName());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        Note(QStringLiteral("# dock: click ") + what);
        b->click();
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QString text = RandomText();
        Note(QStringLiteral("# dock: type \"%1\" Enter in ").arg(text) + what);
        e->setFocus();
        e->selectAll();
        trel_test::ViewDriver::TypeInto(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->count() == 0) return;
        const int i = Pick(c->count());
        Note(QStringLiteral("# dock: choose %1 in ").arg(i) + what);
        c->setCurrentIndex(i);
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
        const QString text = RandomText();
        Note(QStringLiteral("# dock: type \"%1\" Enter in ").arg(text) + what);
        s->setFocus();
        s->selectAll();
        trel_test::ViewDriver::TypeInto(s, text);
        QTest::keyClick(s, Qt::Key_Return);
    } else if (auto* v = qobject_cast<QAbstractItemView*>(w)) {
        QAbstractItemModel* model = v->model();
        if (!model || model->rowCount() == 0) return;
        QModelIndex index = model->index(Pick(model->rowCount()), Pick(std::max(1, model->columnCount())));
        // One level down now and then: property trees keep their rows under groups.
        if (model->rowCount(index) > 0 && Chance(0.7))
            index = model->index(Pick(model->rowCount(index)), Pick(std::max(1, model->columnCount(index))), index);
        const QString text = RandomText();
        Note(QStringLiteral("# dock: edit row %1 column %2 with \"%3\" in ").arg(index.row()).arg(index.column()).arg(text) + what);
        v->setCurrentIndex(index);
        // The row is still made current when it cannot be edited, so selection changes are
        // exercised too.
        if (!(model->flags(index) & Qt::ItemIsEditable)) return;
        v->edit(index);
        // An item view gives the editor it opens the keyboard focus, which is how the editor is
        // found here.
        if (QWidget* editor = QApplication::focusWidget()) {
            trel_test::ViewDriver::TypeInto(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
        }
    }
}

// Each call arms the next one 2 ms ahead. The chain has no stop of its own: it ends when this
// object is destroyed, as the timer's receiver.
void Monkey::PollDialogs() {
    // Scheduled before answering, so a dialog the answer opens is polled inside its own loop.
    QTimer::singleShot(2, this, &Monkey::PollDialogs);
    if (QWidget* modal = QApplication::activeModalWidget()) AnswerDialog(modal);
}

void Monkey::AnswerDialog(QWidget* dialog) {
    ++m_events;
    int& pokes = m_dialogPokes[dialog];
    ++pokes;
    // Null for a modal widget that is not a QDialog; the branches below that would accept or
    // reject then close it.
    auto* d = qobject_cast<QDialog*>(dialog);
    const QString title = dialog->windowTitle();
    if (pokes > kPokesBeforeFailure) {
        Fail(QStringLiteral("the modal dialog '%1' does not close").arg(title));
        dialog->close();
        return;
    }
    // Out of events, or long enough open: close it.
    if (m_events >= m_options.events || pokes > kPokesBeforeReject) {
        Note(QStringLiteral("# dialog '%1': reject").arg(title));
        if (d) d->reject();
        else dialog->close();
        return;
    }
    // Shares per hundred: 22 accept, 18 reject, 18 button, 16 list item, 12 key, 7 typed text, 4
    // view click and 3 command.
    const int r = Pick(100);
    if (r < 22) {
        Note(QStringLiteral("dialog accept  # '%1'").arg(title));
        if (d) d->accept();
        else dialog->close();
    } else if (r < 40) {
        Note(QStringLiteral("dialog reject  # '%1'").arg(title));
        if (d) d->reject();
        else dialog->close();
    } else if (r < 58) {
        std::vector<QAbstractButton*> buttons;
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled()) buttons.push_back(b);
        // Nothing to press still uses up one answer, so a dialog without buttons moves on towards
        // rejection.
        if (buttons.empty()) return;
        QAbstractButton* b = buttons[static_cast<size_t>(Pick(static_cast<int>(buttons.size())))];
        Note(QStringLiteral("dialog button %1  # '%2'").arg(b->text().isEmpty() ? b->objectName() : b->text(), title));
        b->click();
    } else if (r < 74) {
        const QStringList items = trel_test::ListItems(dialog);
        if (items.isEmpty()) return;
        const QString item = items[Pick(items.size())];
        const bool twice = Chance(0.4);
        Note(QStringLiteral("# dialog '%1': %2 '%3'").arg(title, twice ? QStringLiteral("double-click") : QStringLiteral("click"), item));
        trel_test::ClickListItem(dialog, item, twice);
    } else if (r < 86) {
        const int keys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Down, Qt::Key_Up, Qt::Key_Space, Qt::Key_Tab, Qt::Key_A};
        const int k = keys[Pick(7)];
        Note(QStringLiteral("# dialog '%1': key %2").arg(title).arg(k));
        trel_test::KeyToDialog(dialog, k);
    } else if (r < 93) {
        const QString text = RandomText();
        Note(QStringLiteral("# dialog '%1': type \"%2\"").arg(title, text));
        // The focus may be outside the dialog or nowhere; the text then goes to the dialog itself.
        QWidget* focus = QApplication::focusWidget();
        trel_test::ViewDriver::TypeInto(focus && dialog->isAncestorOf(focus) ? focus : dialog, text);
    } else if (r < 97) {
        // A view event while the dialog is open, as a replayed script can send.
        const vorm::Vector3d p = InsidePoint();
        const unsigned mods = Mods();
        Note(QStringLiteral("click %1 %2%3  # inside dialog '%4'").arg(Num(p.X()), Num(p.Y()), ModText(mods), title));
        m_driver.Click(p.X(), p.Y(), mods);
    } else {
        Note(QStringLiteral("# inside dialog '%1':").arg(title));
        // Can start a command while another is waiting on this dialog. Any dialog it opens is
        // answered by the timer already armed.
        RunRandomCommand();
    }
}

}  // namespace trel_monkey
