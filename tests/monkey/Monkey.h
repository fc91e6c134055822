#pragma once
/// One seeded monkey run in the host's main window: random commands, mouse, keys, text, view
/// changes and dialog answers through real Qt events, with the invariants checked after
/// every event. The same seed drives the same events.
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "ViewDriver.h"
#include "vorm/Action.h"
#include "vorm/Command.h"
#include "vorm/Document.h"

namespace trelhost { class MainWindow; }

namespace trel_monkey {

struct Options {
    quint64 seed = 1;
    int events = 2000;
    /// When above 0, the run goes on until this many commands have started (events is then no limit).
    int soakCommands = 0;
    /// A soak samples memory and counts after every this many commands.
    int sampleEvery = 1000;
    bool trace = false;
};

/// What a soak measures after every `sampleEvery` commands that started (and at its end).
struct SoakSample {
    int commands = 0;
    long long residentKb = 0;
    long long heapKb = 0;  // what malloc hands out: growth here is held memory, not fragmentation
    int undoDepth = 0, undoLimit = 0;
    size_t elements = 0;
    /// The elements the committed transactions account for: the count at the last open plus their balance.
    long long accounted = 0;
};

class Monkey : public QObject {
    Q_OBJECT
public:
    /// `optionPool` holds the key=value pairs commands are documented with.
    Monkey(trelhost::MainWindow* window, vorm::IDocument* document, const Options& options,
           std::vector<std::pair<QString, QString>> optionPool);
    ~Monkey() override;

    /// Drives the events; false at the first broken invariant (Failure() says which).
    bool Run();
    int EventCount() const { return m_events; }
    const QStringList& Commands() const { return m_commands; }
    const QString& Failure() const { return m_failure; }
    int CommandsStarted() const { return m_started; }
    const std::vector<SoakSample>& Samples() const { return m_samples; }
    int MaxUndoDepth() const { return m_maxUndo; }
    /// The last events, one per line, in the replay script's words where there is one.
    QStringList Trace() const { return QStringList(m_trace.begin(), m_trace.end()); }

private:
    // Random draws.
    int Pick(int n);
    bool Chance(double p);
    double Uniform(double lo, double hi);
    unsigned Mods();
    vorm::Vector3d InsidePoint();
    vorm::Vector3d OutsidePoint();
    QString RandomText();
    /// A value for the option: one of its kind (true) or one the kind refuses (false).
    bool OptionValue(const vorm::CommandOption& option, QString* value);
    QStringList NamesFor(const QString& option) const;

    // Events.
    void Step();
    void RunRandomCommand();
    void KeyEvent();
    void ViewChange();
    void PokeDock();
    void SubmitCommandLine();
    void PollDialogs();
    void AnswerDialog(QWidget* dialog);
    void Note(const QString& line);
    void Settle();
    void Sample();

    // Invariants.
    bool Check();
    void Fail(const QString& why);
    void OnActionEnd(vorm::ActionBase* action, vorm::ActionFinishStatus status);
    void OnCommandEnded(const QString& id, const vorm::ActionOutput& output);

    trelhost::MainWindow* m_window;
    vorm::IDocument* m_document;
    trel_test::ViewDriver m_driver;
    Options m_options;
    std::vector<std::pair<QString, QString>> m_optionPool;
    std::mt19937_64 m_rng;
    QStringList m_commands;
    int m_events = 0;
    int m_dialogDepth = 0;
    std::map<QWidget*, int> m_dialogPokes;
    bool m_polling = false;
    QString m_failure;
    std::deque<QString> m_trace;

    // What the invariants compare.
    std::vector<QString> m_rootEnds;      // command ids of roots that ended, from the manager
    std::vector<QString> m_results;       // command ids the host reported, in order
    std::vector<vorm::ElementId> m_idleElements;
    int m_idleUndo = 0, m_idleRedo = 0;
    long long m_idleCommits = 0;
    bool m_haveIdle = false;
    int m_started = 0;
    int m_maxUndo = 0;
    long long m_openedElements = 0;  // element count less the committed balance, at the last open
    std::vector<SoakSample> m_samples;
};

}  // namespace trel_monkey
