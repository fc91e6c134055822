// trel_monkey: random interaction with the host's window, to find what tests did not think of.
//
//   trel_monkey --seed S [--events N] [--trace]
//                                            one run; exit 0, or 1 when an invariant broke;
//                                            --trace prints each event as it is sent
//   trel_monkey --soak N [--seed S] [--model FILE] [--sample-every K] [--trace]
//                                            one run of N commands on a generated 100-road
//                                            network (or FILE): memory after the first and the
//                                            last thousand, undo depth and element counts
//                                            printed; exit 1 when memory grew over 5 % or an
//                                            invariant broke
//   trel_monkey --seconds T [--seed S] [--events N] [--jobs J]
//                                            runs seeds S, S+1, ... each in a process of its
//                                            own until T seconds are up; prints the seeds that
//                                            failed and how to repeat them
//
// Under the sanitizers a report ends a run with exit code 99, never taken for a broken
// invariant (1). Commands are the ones the host lists; their options come from the README
// and the bundled scripts, where every command's options are documented.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <set>

#include "AddinLoader.h"
#include "DocumentLoader.h"
#include "FileController.h"
#include "MainWindow.h"
#include "Monkey.h"
#include "vorm/Command.h"
#include "vorm/Document.h"
#include "vorm/ModelViewWidget.h"

// Under the sanitizers a report ends any run of the monkey with this code, also a seed
// repeated by hand; options in the environment come after these and win.
extern "C" const char* __asan_default_options() { return "exitcode=99"; }
extern "C" const char* __ubsan_default_options() { return "exitcode=99:print_stacktrace=1"; }

namespace {

constexpr int kSanitizerExit = 99;

void Print(const QString& line) {
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString Arg(const QStringList& args, const QString& name, const QString& fallback) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

// key=value pairs written in backticks in the README, or on the command lines of the bundled scripts.
std::vector<std::pair<QString, QString>> DocumentedOptions(const QString& sourceDir) {
    std::set<std::pair<QString, QString>> found;
    auto harvest = [&found](const QString& text, const QRegularExpression& re) {
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // Environment variables (TREL_JOBS=N) are no command options.
            if (m.captured(1) != m.captured(1).toUpper()) found.insert({m.captured(1), m.captured(2)});
        }
    };
    QFile readme(sourceDir + QStringLiteral("/README.md"));
    if (readme.open(QIODevice::ReadOnly))
        harvest(QString::fromUtf8(readme.readAll()), QRegularExpression(QStringLiteral("`([A-Za-z_][A-Za-z0-9_]*)=([^`\\s]*)`")));
    const QRegularExpression scriptOption(QStringLiteral("(?:^|\\s)([A-Za-z_][A-Za-z0-9_]*)=(\"[^\"]*\"|\\S*)"));
    for (const QFileInfo& f : QDir(sourceDir + QStringLiteral("/data")).entryInfoList({QStringLiteral("*.script")}, QDir::Files)) {
        QFile file(f.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (!line.trimmed().startsWith(QLatin1String("command"), Qt::CaseInsensitive)) continue;
            std::set<std::pair<QString, QString>> here;
            for (auto it = scriptOption.globalMatch(line); it.hasNext();) {
                const auto m = it.next();
                QString v = m.captured(2);
                if (v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')) && v.size() >= 2) v = v.mid(1, v.size() - 2);
                found.insert({m.captured(1), v});
            }
        }
    }
    return std::vector<std::pair<QString, QString>>(found.begin(), found.end());
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// A soak passes when the memory after the last thousand commands is within 5 % of after the
// first thousand. The address sanitizer holds freed memory back on purpose: there it is shown only.
bool JudgeSoak(const trel_monkey::Monkey& monkey) {
    const auto& samples = monkey.Samples();
    if (samples.empty()) return true;
    // The first sample at a thousand commands or more (finer samples come before it).
    auto at = std::find_if(samples.begin(), samples.end(), [](const trel_monkey::SoakSample& s) { return s.commands >= 1000; });
    const trel_monkey::SoakSample& first = at != samples.end() ? *at : samples.front();
    const trel_monkey::SoakSample& last = samples.back();
    const double growth = first.residentKb > 0 ? 100.0 * (last.residentKb - first.residentKb) / first.residentKb : 0.0;
    Print(QStringLiteral("monkey: soak: resident memory %1 kB after %2 commands, %3 kB after %4 (%5%6 %), deepest undo %7 of %8")
              .arg(first.residentKb).arg(first.commands).arg(last.residentKb).arg(last.commands)
              .arg(growth >= 0 ? QStringLiteral("+") : QString()).arg(growth, 0, 'f', 2)
              .arg(monkey.MaxUndoDepth()).arg(last.undoLimit));
    // Before a thousand commands the caches are still filling: a short soak shows memory only.
    if (&first == &last || first.commands < 1000) {
        Print(QStringLiteral("monkey: soak: under 2000 commands, memory is not judged"));
        return true;
    }
    if (kAddressSanitizer) {
        Print(QStringLiteral("monkey: soak: under the address sanitizer memory is not judged"));
        return true;
    }
    if (growth > 5.0) {
        Print(QStringLiteral("monkey: soak FAILED: resident memory grew by more than 5 %"));
        return false;
    }
    return true;
}

int RunSeed(int argc, char** argv, const trel_monkey::Options& options, const QString& model) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vorm::OwnerPtr<vorm::IDocument> document = vorm::IDocument::Create(L"Road model");
    QString error, description;
    if (!trelhost::DocumentLoader::Open(model, document.get(), &error, &description)) {
        Print(QStringLiteral("monkey: cannot open the model: ") + error);
        return 2;
    }
    vorm::OwnerPtr<vorm::IUiDocument> uiDocument = vorm::IUiDocument::Create(document.get());
    auto window = std::make_unique<trelhost::MainWindow>(uiDocument.get());
    window->resize(1280, 800);
    // So a reload (F5) reads the same model again.
    window->SetDocumentDescription(description, model);
    // Whatever the monkey opens stays out of the designer's recent files.
    window->Files()->SetRemembersFiles(false);
    trelhost::AddinLoader addins;
    addins.LoadFolder(QCoreApplication::applicationDirPath());
    window->RebuildCommands();
    window->show();
    QCoreApplication::processEvents();
    window->View()->ZoomExtents();

    bool ok = false, soakOk = true;
    int events = 0;
    {
        trel_monkey::Monkey monkey(window.get(), document.get(), options, DocumentedOptions(QStringLiteral(TREL_SOURCE_DIR)));
        if (options.soakCommands > 0)
            Print(QStringLiteral("monkey: soak: seed %1, %2 commands on %3 (%4 elements), commands: %5").arg(options.seed)
                      .arg(options.soakCommands).arg(description).arg(document->GetElementCount())
                      .arg(monkey.Commands().join(QStringLiteral(" "))));
        else
            Print(QStringLiteral("monkey: seed %1, %2 events, commands: %3").arg(options.seed).arg(options.events)
                      .arg(monkey.Commands().join(QStringLiteral(" "))));
        ok = monkey.Run();
        events = monkey.EventCount();
        if (options.soakCommands > 0) {
            Print(QStringLiteral("monkey: soak: %1 commands started in %2 events").arg(monkey.CommandsStarted()).arg(events));
            if (ok) soakOk = JudgeSoak(monkey);
        }
        if (!ok) {
            Print(QStringLiteral("monkey: seed %1 FAILED at %2").arg(options.seed).arg(monkey.Failure()));
            Print(QStringLiteral("monkey: the last events:"));
            for (const QString& line : monkey.Trace()) Print(QStringLiteral("    ") + line);
        }
    }
    Print(QStringLiteral("monkey: seed %1: %2 events, %3").arg(options.seed).arg(events).arg(ok ? QStringLiteral("ok") : QStringLiteral("failed")));
    window.reset();
    addins.Uninitialize();
    vorm::ICommandManager::Get()->Clear();
    uiDocument.reset();
    document.reset();
    return ok && soakOk ? 0 : 1;
}

struct Child {
    std::unique_ptr<QProcess> process;
    quint64 seed = 0;
    QElapsedTimer started;
};

int Supervise(const QString& self, double seconds, quint64 firstSeed, int events, int jobs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A sanitizer report gets an exit code of its own.
    for (const char* var : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const QString name = QString::fromLatin1(var);
        const QString old = env.value(name);
        env.insert(name, (old.isEmpty() ? QString() : old + QLatin1Char(':')) + QStringLiteral("exitcode=%1").arg(kSanitizerExit));
    }
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Leak checks need the slow unwinder, which makes a run many times slower: every eighth
    // seed checks for leaks with a quarter of the events, the others run fast without.
    const bool leakChecks = env.value(QStringLiteral("ASAN_OPTIONS")).contains(QStringLiteral("detect_leaks=1"));
    QProcessEnvironment fastEnv = env;
    if (leakChecks)
        fastEnv.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0:fast_unwind_on_malloc=1"));
    auto leakSeed = [leakChecks](quint64 seed) { return leakChecks && seed % 8 == 0; };
    auto eventsOf = [&](quint64 seed) { return leakSeed(seed) ? std::max(1, events / 4) : events; };
    int leakChecked = 0;
    // A seed that runs this long hangs.
    const int hangMs = 300000;
    Print(QStringLiteral("monkey: seeds from %1, %2 events each, %3 s, %4 at a time").arg(firstSeed).arg(events).arg(seconds).arg(jobs));
    QElapsedTimer clock;
    clock.start();
    quint64 next = firstSeed;
    long long total = 0;
    int seeds = 0;
    QStringList failed;
    std::vector<Child> running;
    auto finish = [&](Child& c, bool hung) {
        const QString out = QString::fromUtf8(c.process->readAll());
        const QRegularExpression summary(QStringLiteral("monkey: seed \\d+: (\\d+) events"));
        const auto m = summary.match(out);
        if (m.hasMatch()) total += m.captured(1).toLongLong();
        ++seeds;
        QString why;
        if (hung) why = QStringLiteral("hung (over %1 s)").arg(hangMs / 1000);
        else if (c.process->exitStatus() == QProcess::CrashExit) why = QStringLiteral("crashed");
        else if (c.process->exitCode() == kSanitizerExit) why = QStringLiteral("sanitizer report");
        else if (c.process->exitCode() == 1) why = QStringLiteral("invariant broken");
        else if (c.process->exitCode() != 0) why = QStringLiteral("exit code %1").arg(c.process->exitCode());
        if (why.isEmpty()) return;
        failed << QString::number(c.seed);
        Print(QStringLiteral("monkey: seed %1: %2").arg(c.seed).arg(why));
        const QStringList lines = out.split(QLatin1Char('\n'));
        for (const QString& l : lines.mid(std::max(0, lines.size() - 160))) Print(QStringLiteral("  | ") + l);
        Print(QStringLiteral("monkey: repeat with: %1 --seed %2 --events %3 --trace").arg(self).arg(c.seed).arg(eventsOf(c.seed)));
    };
    while (true) {
        const bool timeLeft = clock.elapsed() < seconds * 1000.0;
        while (timeLeft && static_cast<int>(running.size()) < jobs) {
            Child c;
            c.seed = next++;
            c.process = std::make_unique<QProcess>();
            c.process->setProcessEnvironment(leakSeed(c.seed) ? env : fastEnv);
            if (leakSeed(c.seed)) ++leakChecked;
            c.process->setProcessChannelMode(QProcess::MergedChannels);
            // Traced, so a crash or a sanitizer report comes with the events that led to it.
            c.process->start(self, {QStringLiteral("--seed"), QString::number(c.seed), QStringLiteral("--events"),
                                    QString::number(eventsOf(c.seed)), QStringLiteral("--trace")});
            c.started.start();
            running.push_back(std::move(c));
        }
        if (running.empty()) break;
        for (size_t i = 0; i < running.size();) {
            Child& c = running[i];
            const bool done = c.process->waitForFinished(20);
            const bool hung = !done && c.started.elapsed() > hangMs;
            if (hung) {
                c.process->kill();
                c.process->waitForFinished(5000);
            }
            if (done || hung) {
                finish(c, hung);
                running.erase(running.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    Print(QStringLiteral("monkey: %1 seeds (%2 checked for leaks), %3 events in %4 s, %5 failed%6")
              .arg(seeds).arg(leakChecked).arg(total).arg(clock.elapsed() / 1000.0, 0, 'f', 1).arg(failed.size())
              .arg(failed.isEmpty() ? QString() : QStringLiteral(": seeds ") + failed.join(QStringLiteral(", "))));
    return failed.isEmpty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    trel_monkey::Options options;
    options.seed = Arg(args, QStringLiteral("--seed"), QStringLiteral("1")).toULongLong();
    options.events = Arg(args, QStringLiteral("--events"), QStringLiteral("2000")).toInt();
    options.trace = args.contains(QStringLiteral("--trace"));
    options.soakCommands = Arg(args, QStringLiteral("--soak"), QStringLiteral("0")).toInt();
    if (options.events <= 0) {
        Print(QStringLiteral("monkey: --events wants a positive number"));
        return 2;
    }
    if (args.contains(QStringLiteral("--seconds"))) {
        QCoreApplication app(argc, argv);
        const double seconds = Arg(args, QStringLiteral("--seconds"), QStringLiteral("60")).toDouble();
        const int jobs = std::max(1, Arg(args, QStringLiteral("--jobs"), QStringLiteral("1")).toInt());
        return Supervise(QCoreApplication::applicationFilePath(), seconds, options.seed, options.events, jobs);
    }
    QString model = Arg(args, QStringLiteral("--model"), QString());
    QTemporaryDir generated;
    if (options.soakCommands > 0) {
        options.events = std::numeric_limits<int>::max();
        options.sampleEvery = options.soakCommands >= 2000 ? 1000 : std::max(1, options.soakCommands / 4);
        // Finer samples show where the memory goes; the judgement still compares the first
        // thousand with the last.
        const int every = Arg(args, QStringLiteral("--sample-every"), QStringLiteral("0")).toInt();
        if (every > 0) options.sampleEvery = every;
        if (model.isEmpty()) {
            // A 100-road network, the same every time.
            model = generated.filePath(QStringLiteral("soak.road.json"));
            QProcess roadgen;
            roadgen.start(QStringLiteral(TREL_ROADGEN), {QStringLiteral("--roads"), QStringLiteral("100"), QStringLiteral("--seed"),
                                                         QStringLiteral("1"), model});
            if (!roadgen.waitForFinished(120000) || roadgen.exitCode() != 0) {
                Print(QStringLiteral("monkey: roadgen failed: ") + QString::fromUtf8(roadgen.readAllStandardError()));
                return 2;
            }
        }
    } else if (args.contains(QStringLiteral("--soak"))) {
        Print(QStringLiteral("monkey: --soak wants a positive number of commands"));
        return 2;
    }
    return RunSeed(argc, argv, options, model);
}
