// The script reader on its own: what each line becomes, and which lines it refuses.
#include <gtest/gtest.h>

#include "Script.h"

namespace {

using trelhost::Script;
using trelhost::ScriptError;
using trelhost::ScriptStep;

// Parses a line that must be good and must give one step. With no step it returns a default one,
// so the caller's checks fail in the ordinary way instead of reading the front of an empty vector.
ScriptStep One(const char* line) {
    std::vector<ScriptStep> steps;
    std::vector<ScriptError> errors;
    EXPECT_TRUE(Script::Parse(QString::fromUtf8(line), &steps, &errors)) << line;
    EXPECT_EQ(steps.size(), 1u) << line;
    return steps.empty() ? ScriptStep() : steps.front();
}

TEST(ScriptParse, LinesBecomeStepsWithTheirArguments) {
    // A parameter splits at its first '=': path=a=b gives the name path and the value a=b. An
    // empty value is kept, quotes around a value are removed, and the double blank adds no
    // parameter.
    ScriptStep s = One("command Demo.Pick name=\"K1 road\" path=a=b  empty=");
    EXPECT_EQ(s.kind, ScriptStep::Kind::Command);
    EXPECT_EQ(s.text, QStringLiteral("Demo.Pick"));
    ASSERT_EQ(s.params.size(), 3u);
    EXPECT_EQ(s.params[0], std::make_pair(QStringLiteral("name"), QStringLiteral("K1 road")));
    EXPECT_EQ(s.params[1], std::make_pair(QStringLiteral("path"), QStringLiteral("a=b")));
    EXPECT_EQ(s.params[2], std::make_pair(QStringLiteral("empty"), QString()));

    // Verbs and modifiers match in any case, outer blanks are dropped, and exponent form is a
    // valid number, so 2e3 reads as 2000.
    s = One("  CLICK -1.5 2e3 Shift  ");
    EXPECT_EQ(s.kind, ScriptStep::Kind::Click);
    EXPECT_DOUBLE_EQ(s.x, -1.5);
    EXPECT_DOUBLE_EQ(s.y, 2000.0);
    EXPECT_FALSE(s.ctrl);
    EXPECT_TRUE(s.shift);

    // Key names match in any case too. A digit key gives both the Qt key and the text it would
    // type.
    s = One("key f12 ctrl");
    EXPECT_EQ(s.qtKey, Qt::Key_F12);
    EXPECT_TRUE(s.ctrl);
    s = One("key 7");
    EXPECT_EQ(s.qtKey, Qt::Key_7);
    EXPECT_EQ(s.keyText, QStringLiteral("7"));

    // Typed text keeps inner blanks; quotes keep outer ones and protect a leading '#'.
    EXPECT_EQ(One("type 12.5  m").text, QStringLiteral("12.5  m"));
    EXPECT_EQ(One("type \" # x \"").text, QStringLiteral(" # x "));
    // Any other quotes are part of the text, an odd number of them too.
    const std::pair<const char*, const char*> typed[] = {
        {"type 5\" pipe", "5\" pipe"}, {"type \"abc", "\"abc"}, {"type \"a\" b", "\"a\" b"}, {"TYPE a\"\"\"", "a\"\"\""},
    };
    // Quotes come off only when they wrap the whole text. In "a" b there is more after the closing
    // quote, so both quotes stay.
    for (const auto& c : typed) {
        s = One(c.first);
        EXPECT_EQ(s.kind, ScriptStep::Kind::Type) << c.first;
        EXPECT_EQ(s.text, QString::fromUtf8(c.second)) << c.first;
    }
    // The rest of the line is the label, blanks included, without needing quotes. The screenshot
    // path below is read the same way.
    s = One("dialog button 确 定");
    EXPECT_EQ(s.answer, ScriptStep::Answer::Button);
    EXPECT_EQ(s.text, QStringLiteral("确 定"));
    EXPECT_EQ(One("screenshot out dir/a.png").text, QStringLiteral("out dir/a.png"));
    s = One("input \"7 8\"");
    EXPECT_EQ(s.kind, ScriptStep::Kind::Input);
    EXPECT_EQ(s.text, QStringLiteral("7 8"));
    EXPECT_DOUBLE_EQ(One("view 10 -20 0.5").scale, 0.5);
    // The corners stay in the order written and are not sorted: y is 20.5 and y2 is -4, although
    // the second is smaller.
    s = One("zoom WINDOW -10 20.5 30 -4");
    EXPECT_EQ(s.kind, ScriptStep::Kind::ZoomWindow);
    EXPECT_EQ((std::vector<double>{s.x, s.y, s.x2, s.y2}), (std::vector<double>{-10, 20.5, 30, -4}));
    EXPECT_EQ(One("zoom previous").kind, ScriptStep::Kind::ZoomPrevious);
    EXPECT_EQ(One("Zoom Extents").kind, ScriptStep::Kind::ZoomExtents);
}

TEST(ScriptParse, EveryBadLineIsReportedWithItsNumberAndNothingElseIsLost) {
    // The entries cover missing, surplus, malformed and out-of-range arguments. A wait must be a
    // whole number, not negative, and 60001 is already too long; a view scale of 0 and a zoom
    // window whose corners coincide are refused. An unclosed quote fails a move, although typed
    // text may contain one.
    const char* bad[] = {
        "command",          "command X novalue", "move 1",          "move 1 2 alt", "click x 2",
        "rclick 1 nan",     "key",               "key Hyper",       "type",         "dialog",
        "dialog maybe",     "dialog button",     "dialog accept x", "view 0 0 0",   "view 0 0",
        "zoom",             "zoom in",           "wait -1",         "wait 60001",   "wait 1.5",
        "screenshot",       "teleport 1 2",      "move \"1 2",      "input",
        "zoom window 1 2 3", "zoom window 1 2 3 x", "zoom window 5 5 5 5", "zoom previous 2", "zoom extents now",
    };
    QString text = QStringLiteral("# header\nzoom extents\n");
    for (const char* line : bad) text += QString::fromUtf8(line) + QLatin1Char('\n');
    text += QStringLiteral("wait 10\r\n");
    std::vector<ScriptStep> steps;
    std::vector<ScriptError> errors;
    // A false result does not mean that steps is empty: the good lines are still in it, so a
    // caller must look at the result before running them.
    EXPECT_FALSE(Script::Parse(text, &steps, &errors));
    ASSERT_EQ(errors.size(), sizeof(bad) / sizeof(bad[0]));
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_EQ(errors[i].line, static_cast<int>(i) + 3) << bad[i];
        EXPECT_FALSE(errors[i].message.isEmpty());
    }
    // The good lines around them are still read, with their own numbers.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].line, static_cast<int>(errors.size()) + 3);
    EXPECT_EQ(steps[1].ms, 10);
}

// A number that is wrong is named in the message, with the text that stands for it.
TEST(ScriptParse, ABadNumberIsNamedByItsField) {
    // Values are checked in field order, so the first missing one is named: SCALE for "view 0 0",
    // Y for "move 1". 1e999 is too large for a double and counts as not finite, while -2 is finite
    // and fails the separate check for being above 0.
    const std::pair<const char*, const char*> cases[] = {
        {"view nan 0 1", "CX is not a finite number: 'nan'"}, {"view 0 inf 1", "CY is not a finite number: 'inf'"},
        {"view 0 0 1e999", "SCALE is not a finite number: '1e999'"}, {"view 0 0 -2", "SCALE is not above 0: '-2'"},
        {"view 0 0", "SCALE is missing"},                    {"view 1 2 3 4", "too many values"},
        {"click x 2", "X is not a finite number: 'x'"},      {"rclick 1 nan", "Y is not a finite number: 'nan'"},
        {"move 1", "Y is missing"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptStep> steps;
        std::vector<ScriptError> errors;
        EXPECT_FALSE(Script::Parse(QString::fromUtf8(c.first), &steps, &errors)) << c.first;
        ASSERT_EQ(errors.size(), 1u) << c.first;
        // Only the start of the message is compared, so the parser may add more after it.
        EXPECT_TRUE(errors[0].message.startsWith(QString::fromUtf8(c.second))) << c.first << ": " << errors[0].message.toStdString();
    }
}

// A script of thousands of bad lines is refused after the first hundred, and says so.
TEST(ScriptParse, ReadingStopsAfterAHundredBadLines) {
    QString text = QStringLiteral("wait 1\n");
    for (int i = 0; i < 5000; ++i) text += QStringLiteral("teleport %1\n").arg(i);
    std::vector<ScriptStep> steps;
    std::vector<ScriptError> errors;
    EXPECT_FALSE(Script::Parse(text, &steps, &errors));
    ASSERT_EQ(errors.size(), 101u);
    EXPECT_EQ(errors[99].line, 101);
    EXPECT_EQ(errors[100].line, 102);
    EXPECT_TRUE(errors[100].message.contains(QStringLiteral("more than 100 bad lines"))) << errors[100].message.toStdString();
}

// A device has no size and no end: reading stops at the cap instead of filling memory.
TEST(ScriptParse, ScriptFromADeviceIsCutAtTheCapWithTheCapInTheMessage) {
    QString text, error;
    EXPECT_FALSE(Script::ReadFile(QStringLiteral("/dev/zero"), &text, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("16 MB"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("/dev/zero"))) << error.toStdString();
    // Nothing read before the cap is handed over, so a caller cannot run the first part of a cut
    // script by mistake.
    EXPECT_TRUE(text.isEmpty());
}

// `dialog do` lines: each step with its text or key, quotes optional and keeping a ';'.
TEST(ScriptParse, DialogDoLinesBecomeTheirStepsAndBadStepsAreRefused) {
    using K = trelhost::DialogStep::Kind;
    // Seven steps on one line: blanks around each ';' are dropped, the unquoted Main Avenue keeps
    // its inner blank, and the ';' at the end adds no eighth step.
    const ScriptStep s = One("Dialog DO select Main Avenue; double \"A; B\" ;key Down;button 确定; accept;reject;close;");
    EXPECT_EQ(s.kind, ScriptStep::Kind::Dialog);
    EXPECT_EQ(s.answer, ScriptStep::Answer::Do);
    const std::vector<std::pair<K, QString>> expected = {
        {K::Select, "Main Avenue"}, {K::Double, "A; B"}, {K::Key, "Down"}, {K::Button, "确定"},
        {K::Accept, ""},            {K::Reject, ""},     {K::Close, ""},
    };
    ASSERT_EQ(s.dialogSteps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.dialogSteps[i].kind, expected[i].first) << i;
        EXPECT_EQ(s.dialogSteps[i].text, expected[i].second) << i;
    }
    // A key step keeps the name as text and also carries the Qt key resolved from it.
    EXPECT_EQ(s.dialogSteps[2].qtKey, Qt::Key_Down);

    // At least one step is needed, so a lone ';' is refused. One bad step refuses the whole line:
    // in "button; accept" the button has no label, and the accept after it is not kept either.
    const char* bad[] = {"dialog do", "dialog do ;", "dialog do select", "dialog do key Hyper", "dialog do accept now",
                         "dialog do jump 3", "dialog do select \"a\" b", "dialog do button; accept"};
    for (const char* line : bad) {
        std::vector<ScriptStep> steps;
        std::vector<ScriptError> errors;
        EXPECT_FALSE(Script::Parse(QString::fromUtf8(line), &steps, &errors)) << line;
        ASSERT_EQ(errors.size(), 1u) << line;
        EXPECT_EQ(errors[0].line, 1);
        EXPECT_TRUE(steps.empty()) << line;
    }
}

// The verb goes to text in lower case, and the row with its value forms a single pair in params.
// The value stays as written, so "lock 线宽 ON" keeps ON and whoever reads it must accept either
// case.
TEST(ScriptParse, PanelLinesNameTheirRowAndValue) {
    struct Case {
        const char* line;
        const char* verb;
        const char* name;
        const char* value;
    };
    const Case good[] = {
        {"panel set 偏移距离 6.5", "set", "偏移距离", "6.5"}, {"PANEL Set \"a b\" \"x y\"", "set", "a b", "x y"},
        {"panel lock 线宽 ON", "lock", "线宽", "ON"},         {"panel button 拾取 1", "button", "拾取", "1"},
        {"panel close", "close", nullptr, nullptr},
    };
    for (const Case& c : good) {
        const ScriptStep s = One(c.line);
        EXPECT_EQ(s.kind, ScriptStep::Kind::Panel) << c.line;
        EXPECT_EQ(s.text, QString::fromUtf8(c.verb)) << c.line;
        // A null name marks a verb that takes no row, for which params must stay empty.
        if (!c.name) {
            EXPECT_TRUE(s.params.empty()) << c.line;
            continue;
        }
        ASSERT_EQ(s.params.size(), 1u) << c.line;
        EXPECT_EQ(s.params[0].first, QString::fromUtf8(c.name));
        EXPECT_EQ(s.params[0].second, QString::fromUtf8(c.value));
    }
    // A value with blanks needs quotes, so "1 2" counts as one word too many. A lock refuses
    // "maybe", and a button's number must be numeric and not negative.
    const char* bad[] = {"panel", "panel set 线宽", "panel set 线宽 1 2", "panel lock 线宽 maybe", "panel button 线宽 x",
                         "panel button 线宽 -1", "panel close now", "panel open"};
    for (const char* line : bad) {
        std::vector<ScriptStep> steps;
        std::vector<ScriptError> errors;
        EXPECT_FALSE(Script::Parse(QString::fromUtf8(line), &steps, &errors)) << line;
        EXPECT_EQ(errors.size(), 1u) << line;
    }
}

// The last word is the state and everything before it is the name, so Slow lane needs no quotes.
// In "category on" the only word is taken as the state, which leaves no name, and the line is
// refused.
TEST(ScriptParse, CategoryLinesTakeANameWithBlanksAndOnOrOff) {
    const std::pair<const char*, const char*> good[] = {
        {"category Band_SlowLane off", "Band_SlowLane"}, {"category Slow lane ON", "Slow lane"}, {"category \"Slow lane\" on", "Slow lane"}};
    for (const auto& c : good) {
        const ScriptStep s = One(c.first);
        EXPECT_EQ(s.kind, ScriptStep::Kind::Category) << c.first;
        EXPECT_EQ(s.text, QString::fromUtf8(c.second)) << c.first;
        ASSERT_EQ(s.params.size(), 1u);
        // The state is stored in lower case, unlike the value of a panel lock: ON becomes on. The
        // expected state is read from the end of the line itself, so a new case for off must write
        // it in lower case.
        EXPECT_EQ(s.params[0].second, QString::fromUtf8(c.first).endsWith(QStringLiteral("off")) ? QStringLiteral("off") : QStringLiteral("on"));
    }
    for (const char* line : {"category", "category on", "category Band_SlowLane", "category Band_SlowLane maybe"}) {
        std::vector<ScriptStep> steps;
        std::vector<ScriptError> errors;
        EXPECT_FALSE(Script::Parse(QString::fromUtf8(line), &steps, &errors)) << line;
        EXPECT_EQ(errors.size(), 1u) << line;
    }
}

}  // namespace
