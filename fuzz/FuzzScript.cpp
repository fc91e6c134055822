// Feeds arbitrary bytes to the replay-script parser. Whatever it reads must be a script the
// runner can replay: steps and errors on lines of the text, in order, every number finite and
// every bound kept; and the host's command line splits what a script's command line does.
#include "Script.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace trelhost;

namespace {

bool Finite(const ScriptStep& s) {
    return std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.x2) && std::isfinite(s.y2) && std::isfinite(s.scale);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    std::vector<ScriptStep> steps;
    std::vector<ScriptError> errors;
    const bool ok = Script::Parse(text, &steps, &errors);
    if (ok != errors.empty())
        __builtin_trap();
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    int last = 0;
    for (const ScriptStep& s : steps) {
        if (s.line <= last || s.line > lines || !Finite(s))
            __builtin_trap(); // one step a line, in order
        last = s.line;
        if (s.kind == ScriptStep::Kind::View && !(s.scale > 0))
            __builtin_trap();
        if (s.kind == ScriptStep::Kind::Wait && (s.ms < 0 || s.ms > 60000))
            __builtin_trap();
        if (s.kind == ScriptStep::Kind::ZoomWindow && s.x == s.x2 && s.y == s.y2)
            __builtin_trap();
        if ((s.kind == ScriptStep::Kind::Command || s.kind == ScriptStep::Kind::Type || s.kind == ScriptStep::Kind::Input
             || s.kind == ScriptStep::Kind::Open || s.kind == ScriptStep::Kind::Screenshot) && s.text.isEmpty())
            __builtin_trap();
        if (s.kind == ScriptStep::Kind::Key && s.qtKey == 0)
            __builtin_trap();
        for (const auto& p : s.params)
            if (s.kind == ScriptStep::Kind::Command && p.first.isEmpty())
                __builtin_trap();
    }
    last = 0;
    for (const ScriptError& e : errors) {
        if (e.line <= last || e.line > lines || e.message.isEmpty())
            __builtin_trap(); // one error a line, in order, saying something
        last = e.line;
    }
    if (errors.size() > 101)
        __builtin_trap(); // the rest of a script past a hundred bad lines is not read

    // A `command` line and the same words typed on the command line split alike.
    const int end = text.indexOf(QLatin1Char('\n'));
    const QString first = (end < 0 ? text : text.left(end)).trimmed();
    if (first.startsWith(QLatin1String("command "), Qt::CaseInsensitive) && !steps.empty() && steps.front().line == 1
        && steps.front().kind == ScriptStep::Kind::Command) {
        QString id, error;
        std::vector<std::pair<QString, QString>> params;
        if (!Script::SplitCommandLine(first.mid(8), &id, &params, &error) || id != steps.front().text
            || params != steps.front().params)
            __builtin_trap();
    }
    return 0;
}
