// Reading a 16 MB replay script, the largest the host takes: a script of good steps, one of
// bad lines (refused with its errors) and one single long line. Each read runs in a child
// process, so its peak resident memory is its own.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QFile>
#include <chrono>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Script.h"

namespace {

constexpr int kBytes = 16 * 1024 * 1024;

QByteArray Fill(const QByteArray& lines) {
    QByteArray text;
    text.reserve(kBytes);
    while (text.size() + lines.size() <= kBytes) text += lines;
    return text;
}

QByteArray Content(int kind) {
    switch (kind) {
    case 0:
        return Fill("command Demo.SelectStakes axis=\"Ring Road\" repeat=2\nmove 1204.25 -377.5\nclick 1210.75 -380 ctrl\n"
                    "key Escape\ntype K1+200.5\nwait 0\n# a comment\nview 1200 -380 2.5\n");
    case 1: return Fill("view nan 0 1\njump 3 4\nclick 1 x\n");
    default: {
        QByteArray text = "type ";
        text += QByteArray(kBytes - 6, 'x');
        return text + "\n";
    }
    }
}

// Reads and parses the file in a child; its wall time and peak resident memory.
bool ReadInChild(const QString& path, double* seconds, double* peakMb, bool* parsed) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        QString text, error;
        std::vector<trelhost::ScriptStep> steps;
        std::vector<trelhost::ScriptError> errors;
        if (!trelhost::Script::ReadFile(path, &text, &error)) _exit(3);
        _exit(trelhost::Script::Parse(text, &steps, &errors) ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return false;
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *peakMb = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
    *parsed = WEXITSTATUS(status) == 0;
    return true;
}

void BM_ReadScript16MB(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.script"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(Content(static_cast<int>(state.range(0)))) < 0) {
            state.SkipWithError("cannot write the script");
            return;
        }
    }
    double peak = 0;
    bool parsed = false;
    for (auto _ : state) {
        double seconds = 0;
        if (!ReadInChild(path, &seconds, &peak, &parsed)) {
            state.SkipWithError("the child did not read the script");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["peak_rss_mb"] = peak;
    state.counters["parsed"] = parsed ? 1 : 0;
    state.SetLabel(state.range(0) == 0 ? "good steps" : state.range(0) == 1 ? "bad lines" : "one long line");
}
BENCHMARK(BM_ReadScript16MB)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
