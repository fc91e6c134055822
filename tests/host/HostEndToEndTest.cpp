// The host as its users run it: a separate process, a script, JSON lines on stdout.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <vector>

#include <QDirIterator>

#include "HostCopy.h"

namespace {

using namespace host_test;

TEST_F(HostCopy, ReplayDrivesActionsAndReportsPromptsWarningsDialogsAndResults) {
    const HostRun r = Replay(
        "# clicks with held modifiers\n"
        "command HostTest.Click\n"       // 2
        "move 10 20\n"
        "move 11 21\n"
        "click 5 -7.5 ctrl shift\n"      // 5
        "command HostTest.Keys\n"
        "type 12.5\n"
        "key Enter\n"                    // 8
        "command HostTest.Warn label=\"two words\" n=3\n"
        "dialog button Later\n"          // 10
        "command HostTest.Dialog\n"
        "dialog reject\n"
        "command hosttest.dialog\n"      // command ids are exact: this line fails
        "command HostTest.Dialog\n"      // 14
        "command HostTest.Click\n"
        "key Escape\n"                   // 16
        "view 0 0 2\n"
        "screenshot shot.png\n");        // 18
    // A crash would leave the output cut short, so nothing below would mean much.
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    // The one failed line, 13, makes the exit code 1, though the replay runs on to its end.
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();

    // One prompt per change, even though the click action sets it on every move.
    const auto prompts = r.OfType(QStringLiteral("prompt"));
    // The click action sets its prompt again on both moves. If repeats were reported, the second
    // prompt would still be the click action's and not the one of the next command.
    ASSERT_GE(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].value(QStringLiteral("text")).toString(), QStringLiteral("点击一点:"));
    EXPECT_EQ(LineOf(prompts[0]), 2);
    EXPECT_EQ(prompts[1].value(QStringLiteral("text")).toString(), QStringLiteral("输入数值:"));

    const auto results = r.OfType(QStringLiteral("result"));
    ASSERT_EQ(results.size(), 6u) << r.out.toStdString();
    EXPECT_EQ(results[0].value(QStringLiteral("command")).toString(), QStringLiteral("HostTest.Click"));
    EXPECT_EQ(results[0].value(QStringLiteral("status")).toString(), QStringLiteral("finished"));
    EXPECT_EQ(LineOf(results[0]), 5);
    // The held modifiers of the click step come through as values, and the coordinates keep their
    // sign and three decimals.
    EXPECT_EQ(Values(results[0]), (QJsonObject{{"x", "5.000"}, {"y", "-7.500"}, {"ctrl", "1"}, {"shift", "1"}}));
    // Typed text reaches the view as key presses: '1', '2', '.', '5'.
    EXPECT_EQ(Values(results[1]).value(QStringLiteral("keys")).toString(), QStringLiteral("49,50,190,53"));
    EXPECT_EQ(LineOf(results[1]), 8);
    // The quotes keep "two words" together as one value and are not part of it.
    EXPECT_EQ(Values(results[2]), (QJsonObject{{"label", "two words"}, {"n", "3"}}));
    // The button is chosen by its text, and the dialog's own result comes back instead of
    // "rejected".
    EXPECT_EQ(Values(results[3]).value(QStringLiteral("result")).toString(), QStringLiteral("5"));
    EXPECT_EQ(Values(results[4]).value(QStringLiteral("result")).toString(), QStringLiteral("rejected"));
    EXPECT_EQ(LineOf(results[4]), 14);
    // Escape cancels the command, which is reported as a result and not as an error.
    EXPECT_EQ(results[5].value(QStringLiteral("status")).toString(), QStringLiteral("cancelled"));
    EXPECT_EQ(LineOf(results[5]), 16);

    const auto warnings = r.OfType(QStringLiteral("warning"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].value(QStringLiteral("message")).toString(), QStringLiteral("测试警告"));
    EXPECT_EQ(warnings[0].value(QStringLiteral("function")).toString(), QStringLiteral("`anonymous-namespace'::WarnAction::InitAction"));
    EXPECT_EQ(LineOf(warnings[0]), 9);

    const auto dialogs = r.OfType(QStringLiteral("dialog"));
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(LineOf(dialogs[0]), 10);
    EXPECT_EQ(dialogs[0].value(QStringLiteral("title")).toString(), QStringLiteral("选择"));

    const auto errors = r.OfType(QStringLiteral("error"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(LineOf(errors[0]), 13);
    // The message repeats the id as it was typed, in lower case, so the author of a script can
    // find it.
    EXPECT_TRUE(errors[0].value(QStringLiteral("message")).toString().contains(QStringLiteral("hosttest.dialog")));

    // The script gives a bare file name, and the host runs with the test's folder as its working
    // directory, so the picture lands there.
    const QImage shot(Path(QStringLiteral("shot.png")));
    EXPECT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 600);
    ASSERT_FALSE(r.lines.empty());
    // The last line sums up the run; its one failure matches the single error above.
    EXPECT_EQ(r.lines.back().value(QStringLiteral("type")).toString(), QStringLiteral("done"));
    EXPECT_EQ(r.lines.back().value(QStringLiteral("failures")).toInt(), 1);
}

// Two libraries lead to the same add-in here, the add-in itself and the one linked against it, yet
// it may be set up and shut down just once.
TEST_F(HostCopy, AddinsInitialiseOnceEachAndABrokenLibraryIsNamedAndSkipped) {
    // Lies beside the host and is named like a library, so the host tries to load it.
    WriteFile(QStringLiteral("libBroken.so"), "not a shared library");
    const HostRun r = Replay("wait 0\n");
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    // A library that will not load is no failure of the replay.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    int broken = 0;
    for (const QString& line : r.err.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("libBroken.so"))) ++broken;
    // One line names the broken file: it is not passed over in silence, and not reported again by
    // a second attempt.
    EXPECT_EQ(broken, 1) << r.err.toStdString();

    const auto start = r.OfType(QStringLiteral("start"));
    ASSERT_EQ(start.size(), 1u);
    const QJsonArray addins = start[0].value(QStringLiteral("addins")).toArray();
    EXPECT_TRUE(addins.contains(QStringLiteral("libHostTestAddin.so")));
    // The dependent library reaches the add-in's entry point through its link, but is no add-in.
    EXPECT_FALSE(addins.contains(QStringLiteral("libHostTestDependent.so")));
    // A second initialisation would register the command twice.
    EXPECT_EQ(r.Commands().count(QStringLiteral("HostTest.Click")), 1);
    // The add-in's shutdown message in stderr must appear once, which pairs it with the single
    // initialisation.
    EXPECT_EQ(r.err.count(QStringLiteral("HostTestAddin: uninitialized")), 1);
}

// Three ways for a running command to end without finishing: another command, the model opened
// again, and the same command started anew. The one that ends is reported as cancelled.
TEST_F(HostCopy, RunningCommandReplacedByAnotherIsReportedCancelled) {
    const HostRun r = Replay("command HostTest.Click\ncommand HostTest.Keys\nkey Enter\n");
    const auto results = r.OfType(QStringLiteral("result"));
    ASSERT_EQ(results.size(), 2u) << r.out.toStdString();
    EXPECT_EQ(results[0].value(QStringLiteral("command")).toString(), QStringLiteral("HostTest.Click"));
    EXPECT_EQ(results[0].value(QStringLiteral("status")).toString(), QStringLiteral("cancelled"));
    EXPECT_EQ(LineOf(results[0]), 2);
    EXPECT_EQ(results[1].value(QStringLiteral("status")).toString(), QStringLiteral("finished"));
    // A replaced command counts as cancelled, not as failed, so the exit code stays 0.
    EXPECT_EQ(r.exitCode, 0);

    // Opening the model again (F5) ends the running command, reported cancelled like any other.
    const HostRun reload = Replay("command HostTest.Keys\nkey F5\n");
    ASSERT_EQ(reload.OfType(QStringLiteral("result")).size(), 1u) << reload.out.toStdString();
    EXPECT_EQ(reload.OfType(QStringLiteral("result"))[0].value(QStringLiteral("status")).toString(), QStringLiteral("cancelled"));
    ASSERT_EQ(reload.OfType(QStringLiteral("done")).size(), 1u);
    // The closing line has a "running" entry when a command is still active at the end. After the
    // reload none is.
    EXPECT_FALSE(reload.OfType(QStringLiteral("done"))[0].contains(QStringLiteral("running")));

    // A command replaced by itself: one report for the first, and the second still runs.
    const HostRun again = Replay("command HostTest.Keys\ncommand HostTest.Keys\n");
    ASSERT_EQ(again.OfType(QStringLiteral("result")).size(), 1u) << again.out.toStdString();
    EXPECT_EQ(again.OfType(QStringLiteral("result"))[0].value(QStringLiteral("status")).toString(), QStringLiteral("cancelled"));
    ASSERT_EQ(again.OfType(QStringLiteral("done")).size(), 1u);
    // The first instance was cancelled and reported; this entry shows that the second one was
    // started and not lost with it.
    EXPECT_EQ(again.OfType(QStringLiteral("done"))[0].value(QStringLiteral("running")).toString(), QStringLiteral("HostTest.Keys"));
}

TEST_F(HostCopy, FailedStepsAreReportedWithTheirLinesAndTheReplayGoesOn) {
    const HostRun r = Replay(
        "command NoSuch.Command\n"             // 1: unknown command
        "command HostTest.Dialog\n"            // 2: a dialog nobody answers is rejected
        "screenshot /nonexistent-dir/x.png\n"  // 3: cannot write
        "dialog accept\n"                      // 4: no dialog follows
        "command HostTest.Warn\n"              // 5: still runs
        "move -3000000000 0\n"                 // 6: billions of pixels off the view
        "click 1e10 0\n"                       // 7: likewise
        "rclick 0 -1e300\n"                    // 8: likewise
        "view 0 0 1e9\n"                       // 9: a zoom past the view's range is clamped
        "move 0.5 0.5\n");                     // 10: half a million pixels off centre at most
    ASSERT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 1);
    std::vector<int> lines;
    for (const auto& e : r.OfType(QStringLiteral("error"))) lines.push_back(LineOf(e));
    std::sort(lines.begin(), lines.end());  // an unmet dialog answer is known only at the end
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 6, 7, 8})) << r.out.toStdString();
    const auto results = r.OfType(QStringLiteral("result"));
    // The unanswered dialog still ends its command with a result, and the warning command adds the
    // second.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(Values(results[0]).value(QStringLiteral("result")).toString(), QStringLiteral("rejected"));
    EXPECT_EQ(results[1].value(QStringLiteral("command")).toString(), QStringLiteral("HostTest.Warn"));
}

// Wrong options, files and scripts are refused before the replay begins, with exit code 2. Exit
// code 1 stands for a replay that ran and had failing steps.
TEST_F(HostCopy, BadInputStopsBeforeAnythingRunsAndNamesThePath) {
    const QString badScript = WriteFile(QStringLiteral("bad.script"),
                                        "zoom extents\n\n"
                                        "jump 1 2\n"           // 3
                                        "# fine\n"
                                        "move 1\n"             // 5
                                        "key Hyper\n"          // 6
                                        "command X \"open\n"   // 7
                                        "wait 999999\n");      // 8
    // A folder in place of a file: the path exists, so a mere test for existence would let it
    // through.
    QDir(m_dir.path()).mkdir(QStringLiteral("folder"));
    struct Case {
        QStringList args;
        QStringList expected;  // each on stderr
    };
    // Each expected text has to appear somewhere in stderr, so the surrounding wording may change.
    // For files the text includes the full path, since the host is often started from elsewhere.
    const std::vector<Case> cases = {
        {{"--script", Path("missing.script")}, {"script not found: " + Path("missing.script")}},
        {{"--script", Path("folder")}, {Path("folder"), "folder"}},
        {{"--model", Path("missing.json")}, {"road model not found: " + Path("missing.json")}},
        {{"--model", Path("folder")}, {Path("folder"), "folder"}},
        {{"--translation", Path("missing.qm")}, {"cannot read the translation file " + Path("missing.qm")}},
        {{"--language", "fr"}, {"unknown language fr (zh or en)"}},
        {{"--script", badScript},
         {badScript + ":3: unknown step 'jump'; expected command, move, click",
          badScript + ":5: Y is missing; expected 'move X Y [ctrl] [shift]'", badScript + ":6: unknown key 'Hyper'",
          badScript + ":7: unclosed quote", badScript + ":8: expected 'wait MS'"}},
        {{"--nonsense"}, {"nonsense"}},
        {{"--undo-steps", "0"}, {"--undo-steps wants a whole number of 1 or more, not '0'"}},
        {{"--undo-steps", "many"}, {"not 'many'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const HostRun r = Start(c.args);
        EXPECT_FALSE(r.crashed);
        // A fixed code lets a calling script tell wrong input from failed steps.
        EXPECT_EQ(r.exitCode, 2);
        for (const QString& e : c.expected) EXPECT_TRUE(r.err.contains(e)) << r.err.toStdString();
        // Nothing replayed: no start line, no screenshot.
        EXPECT_TRUE(r.lines.empty()) << r.out.toStdString();
    }
}

// The locale picks the language, --language goes over the locale, and a translation file goes over
// both. The prompt of one demo command shows which language won.
TEST_F(HostCopy, TheLocaleChoosesTheLanguageAndTheOptionsGoOverIt) {
    const QString qm = Path(QStringLiteral("translations/TrelBaseInteraction_en.qm"));
    if (!QFileInfo::exists(qm)) GTEST_SKIP() << "no translation built (Qt Linguist tools missing)";
    // Escape cancels the number prompt, which is no failure, so the exit code stays 0.
    const QString script = WriteFile(QStringLiteral("tr.script"), "command Demo.InputNumber\nkey Escape\n");
    // The Chinese text is the module's own; the English one comes from the translation file.
    const QString chinese = QStringLiteral("输入数值<回车确认>:"), english = QStringLiteral("Enter a number <Enter to confirm>:");
    struct Case {
        const char* locale;  // LANGUAGE
        QStringList args;
        QString prompt;
    };
    // German has no translation here and gets English. The last three rows set an option against
    // the locale, so a host that looked at just one of the two would fail.
    const std::vector<Case> cases = {
        {"zh_CN", {}, chinese},
        {"en_US", {}, english},
        {"de_DE", {}, english},
        {"zh_CN", {"--language", "en"}, english},
        {"en_US", {"--language", "zh"}, chinese},
        {"zh_CN", {"--translation", qm}, english},  // a translation file goes over the language
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.args.join(' ').toStdString());
        // Start() sets a Chinese locale by default and applies the extra environment after it, so
        // the locale of the case wins.
        const HostRun r = Start(c.args + QStringList{QStringLiteral("--script"), script},
                                {{QStringLiteral("LANGUAGE"), QString::fromLatin1(c.locale)}});
        if (!r.Commands().contains(QStringLiteral("Demo.InputNumber"))) GTEST_SKIP() << "demo module not built";
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QStringList prompts;
        for (const auto& p : r.OfType(QStringLiteral("prompt"))) prompts << p.value(QStringLiteral("text")).toString();
        // Looks for the prompt among the reported ones, because other prompts may appear as well.
        EXPECT_TRUE(prompts.contains(c.prompt)) << r.out.toStdString();
        // Falling back to a language must not bring a complaint about a translation that could not
        // be read.
        EXPECT_FALSE(r.err.contains(QStringLiteral("translation"))) << r.err.toStdString();
    }
}

// Opening a model by hand may be remembered in the settings. A replay or a screenshot must not do
// that, or automated runs would fill a designer's list of recent files.
TEST_F(HostCopy, ReplaysAndScreenshotsLeaveTheDesignersSettingsAlone) {
    const QString model = QStringLiteral(TREL_SOURCE_DIR "/data/sample/sample.road.json");
    // Opens the model by its full path and then reloads it, so the model is loaded in three ways:
    // by the option, by a step and by a reload.
    const QString script = WriteFile(QStringLiteral("s.script"), QByteArray("open ") + model.toUtf8() + "\nreload\n");
    for (const QStringList& args : {QStringList{QStringLiteral("--model"), model, QStringLiteral("--script"), script},
                                    QStringList{QStringLiteral("--model"), model, QStringLiteral("--screenshot"), Path(QStringLiteral("s.png"))}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const HostRun r = Start(args);
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        // Start() points the settings at config/ in the test's folder: nothing may appear there.
        QDirIterator files(Path(QStringLiteral("config")), QDir::Files, QDirIterator::Subdirectories);
        // The streamed next() is evaluated just when the check fails, so it is not called on an
        // empty iterator. It names the file that should not be there.
        EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
    }
}

// The bundled replays name panel rows, entries and dialog buttons as the module wrote them; shown
// in English they are still found, so one replay serves both languages.
TEST_F(HostCopy, EveryBundledReplayRunsWithTheEnglishTranslation) {
    // Taken from beside the built host; the copy in the test's folder has the same files.
    const QString qm = QFileInfo(QStringLiteral(TREL_HOST_EXE)).absoluteDir().filePath(
        QStringLiteral("translations/TrelBaseInteraction_en.qm"));
    if (!QFileInfo::exists(qm)) GTEST_SKIP() << "no translation built (Qt Linguist tools missing)";
    const QStringList scripts = QDir(QStringLiteral(TREL_SOURCE_DIR "/data")).entryList({QStringLiteral("*.script")}, QDir::Files);
    // An empty list would let the loop below pass without having run a single replay.
    ASSERT_FALSE(scripts.isEmpty());
    for (const QString& name : scripts) {
        // Start() sets a Chinese locale, so English comes from the translation file alone.
        const HostRun r = Start({QStringLiteral("--translation"), qm, QStringLiteral("--script"),
                                 QStringLiteral(TREL_SOURCE_DIR "/data/") + name});
        if (!r.Commands().contains(QStringLiteral("Demo.InputNumber"))) GTEST_SKIP() << "demo module not built";
        // A step that no longer finds its row, entry or button would fail and turn the exit code
        // to 1.
        EXPECT_EQ(r.exitCode, 0) << name.toStdString() << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.OfType(QStringLiteral("error")).empty()) << name.toStdString() << "\n" << r.out.toStdString();
    }
}

// Runs the demo script in the modules' own language and takes a screenshot in the same run, so
// both options have to work together.
TEST_F(HostCopy, BundledDemoScriptReplaysWithoutFailures) {
    const HostRun r = Start({QStringLiteral("--script"), QStringLiteral(TREL_SOURCE_DIR "/data/demo.script"),
                         QStringLiteral("--screenshot"), Path(QStringLiteral("demo.png"))});
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.OfType(QStringLiteral("error")).empty()) << r.out.toStdString();
    ASSERT_EQ(r.OfType(QStringLiteral("start")).size(), 1u);
    // No model is named on the command line, so the host must have opened one by itself before the
    // replay started.
    EXPECT_GT(r.OfType(QStringLiteral("start"))[0].value(QStringLiteral("elements")).toInt(), 0);
    EXPECT_FALSE(QImage(Path(QStringLiteral("demo.png"))).isNull());
    // The demo module is built only with the library; when it is there, its number comes back.
    if (r.Commands().contains(QStringLiteral("Demo.InputNumber"))) {
        const auto results = r.OfType(QStringLiteral("result"));
        // Two commands of the demo script report a result: a number typed in and a pick of several
        // elements.
        ASSERT_EQ(results.size(), 2u) << r.out.toStdString();
        EXPECT_EQ(results[0].value(QStringLiteral("status")).toString(), QStringLiteral("finished"));
        EXPECT_EQ(Values(results[0]).value(QStringLiteral("value")).toString(), QStringLiteral("12.5"));
        // Three road bands picked with Ctrl held, ended with Space.
        EXPECT_EQ(results[1].value(QStringLiteral("command")).toString(), QStringLiteral("Demo.PickRoad"));
        EXPECT_EQ(results[1].value(QStringLiteral("status")).toString(), QStringLiteral("finished"));
        EXPECT_EQ(Values(results[1]).value(QStringLiteral("count")).toString(), QStringLiteral("3"));
    }
}

// The start line lists every command's options with their kinds, as the commands give them.
TEST_F(HostCopy, StartLineListsEachCommandsOptionsWithTheirKinds) {
    const HostRun r = Start({QStringLiteral("--script"), WriteFile(QStringLiteral("o.script"), "wait 0\n")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto start = r.OfType(QStringLiteral("start"));
    ASSERT_EQ(start.size(), 1u);
    const QJsonObject options = start[0].value(QStringLiteral("options")).toObject();
    const QStringList commands = r.Commands();
    ASSERT_FALSE(commands.isEmpty());
    // A command without options still has an entry, an empty object, so a reader of the start line
    // need not treat a missing one specially.
    for (const QString& id : commands) EXPECT_TRUE(options.value(id).isObject()) << id.toStdString();
    // Equal sizes rule out options listed for an id that is no command.
    EXPECT_EQ(options.size(), commands.size());
    if (!commands.contains(QStringLiteral("Demo.SelectStakes"))) GTEST_SKIP() << "demo module not built";
    // Whole objects are compared, so an option added to one of these commands, or a changed kind,
    // has to be entered here too.
    EXPECT_EQ(options.value(QStringLiteral("Demo.SelectStakes")).toObject(),
              (QJsonObject{{"axis", "text"}, {"road", "text"}, {"repeat", "integer"}, {"cancel", "flag"}}));
    EXPECT_EQ(options.value(QStringLiteral("Demo.SelectEdgeStakes")).toObject(),
              (QJsonObject{{"axis", "text"}, {"road", "text"}, {"stop", "text"}, {"nomark", "flag"}}));
    EXPECT_EQ(options.value(QStringLiteral("Demo.PickRoad")).toObject(), (QJsonObject{{"multi", "flag"}}));
}

// On a small screen the first window must not be larger than the screen, in neither direction.
TEST_F(HostCopy, FirstWindowFitsAScaledScreen) {
    // At 1.5 the offscreen screen is 533 x 400 logical pixels: far below the old fixed size.
    const HostRun r = Start({QStringLiteral("--script"), WriteFile(QStringLiteral("w.script"), "wait 0\n")},
                            {{QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5")}});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto start = r.OfType(QStringLiteral("start"));
    ASSERT_EQ(start.size(), 1u);
    const QJsonArray window = start[0].value(QStringLiteral("window")).toArray();
    const QJsonArray screen = start[0].value(QStringLiteral("screen")).toArray();
    ASSERT_EQ(window.size(), 2);
    ASSERT_EQ(screen.size(), 2);
    // Measured against the screen size the host itself reports, so the test does not depend on how
    // 800 / 1.5 is rounded.
    EXPECT_LE(window[0].toInt(), screen[0].toInt());
    EXPECT_LE(window[1].toInt(), screen[1].toInt());
}

// The counterpart of the test above: unscaled, the window may be larger than the offscreen screen,
// while with a scale factor it must fit. A change to the first window's size has to keep both.
TEST_F(HostCopy, HeadlessWindowIsNotCrampedToTheOffscreenStandInScreen) {
    // The offscreen screen is 800 x 600; replays and their screenshots get a workbench's size.
    const HostRun r = Start({QStringLiteral("--script"), WriteFile(QStringLiteral("w.script"), "wait 0\n")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const auto start = r.OfType(QStringLiteral("start"));
    ASSERT_EQ(start.size(), 1u);
    const QJsonArray window = start[0].value(QStringLiteral("window")).toArray();
    ASSERT_EQ(window.size(), 2);
    // Lower bounds, so the window may grow without a change here.
    EXPECT_GE(window[0].toInt(), 1280);
    EXPECT_GE(window[1].toInt(), 800);
}

// A failed open must leave the host as it was: the same elements, the same title and a usable
// session for the steps that follow.
TEST_F(HostCopy, OpenAndReloadInAReplayKeepTheModelWhenAFileFails) {
    // The script opens by bare name, so the files have to lie in the folder the host runs in.
    for (const char* name : {"sample.road.json", "sample.xml"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TREL_SOURCE_DIR "/data/sample/") + QLatin1String(name), Path(QLatin1String(name))));
    // The file is valid JSON, but its "landxml" is a number where a file name belongs, so the load
    // fails on the content and not on the syntax.
    WriteFile(QStringLiteral("broken.road.json"), "{ \"landxml\": 12 }");
    const HostRun r = Replay(
        "dialog accept\n"
        "open broken.road.json\n"   // 2: fails, its message box is answered
        "open sample.road.json\n"   // 3
        "reload\n");               // 4
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    // The failed open reports ok as false and its box was answered, so it does not count as a
    // failed step.
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    const qint64 elements = r.OfType(QStringLiteral("start")).at(0).value(QStringLiteral("elements")).toInt();
    const auto opens = r.OfType(QStringLiteral("open"));
    ASSERT_EQ(opens.size(), 2u) << r.out.toStdString();
    EXPECT_FALSE(opens[0].value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(opens[0].value(QStringLiteral("error")).toString().contains(QStringLiteral("broken.road.json")));
    // As many elements as at the start: the old model was not dropped before the new one proved
    // readable.
    EXPECT_EQ(opens[0].value(QStringLiteral("elements")).toInt(), elements);
    EXPECT_FALSE(opens[0].value(QStringLiteral("title")).toString().contains(QStringLiteral("broken")));
    const auto dialogs = r.OfType(QStringLiteral("dialog"));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(LineOf(dialogs[0]), 1);
    EXPECT_TRUE(opens[1].value(QStringLiteral("ok")).toBool()) << r.out.toStdString();
    EXPECT_TRUE(opens[1].value(QStringLiteral("title")).toString().startsWith(QStringLiteral("sample.road.json")));
    EXPECT_EQ(opens[1].value(QStringLiteral("elements")).toInt(), elements);
    const auto reloads = r.OfType(QStringLiteral("reload"));
    ASSERT_EQ(reloads.size(), 1u);
    EXPECT_TRUE(reloads[0].value(QStringLiteral("ok")).toBool());
    // The reload takes the file opened last, here by a relative name, and reports it with its full
    // path. The failed file in between was not remembered.
    EXPECT_EQ(reloads[0].value(QStringLiteral("file")).toString(), QFileInfo(Path(QStringLiteral("sample.road.json"))).absoluteFilePath());
}

// A --model file is read once the window shows; a replay waits for it: the start line counts
// its elements, and one that cannot be read stops the replay before anything runs.
TEST_F(HostCopy, AReplayStartsWithTheModelGivenInAndABrokenOneStopsIt) {
    for (const char* name : {"sample.road.json", "sample.xml"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TREL_SOURCE_DIR "/data/sample/") + QLatin1String(name), Path(QLatin1String(name))));
    // The reload gives a second count of the same file, to compare with the start line.
    const HostRun r = Replay("reload\n", {QStringLiteral("--model"), Path(QStringLiteral("sample.road.json"))});
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const auto reloads = r.OfType(QStringLiteral("reload"));
    ASSERT_EQ(reloads.size(), 1u) << r.out.toStdString();
    EXPECT_GT(reloads[0].value(QStringLiteral("elements")).toInt(), 0);
    // If the start line were written before the model was read, its count would not match that of
    // the reload.
    EXPECT_EQ(r.OfType(QStringLiteral("start")).at(0).value(QStringLiteral("elements")).toInt(),
              reloads[0].value(QStringLiteral("elements")).toInt());

    const QString broken = WriteFile(QStringLiteral("broken.road.json"), "{ \"landxml\": 12 }");
    const QString script = WriteFile(QStringLiteral("b.script"), "reload\n");
    // Both kinds of unattended run must stop: a script must not run on another model, and a
    // screenshot must not show one.
    for (const QString& shot : {QStringLiteral("--script"), QStringLiteral("--screenshot")}) {
        const HostRun b = Start({QStringLiteral("--model"), broken, shot, shot == QLatin1String("--script") ? script : Path(QStringLiteral("b.png"))});
        EXPECT_FALSE(b.crashed);
        EXPECT_EQ(b.exitCode, 2) << b.out.toStdString();
        EXPECT_TRUE(b.err.contains(QStringLiteral("broken.road.json"))) << b.err.toStdString();
        EXPECT_TRUE(b.lines.empty()) << b.out.toStdString();
        // A picture left behind would pass for one of the requested model.
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("b.png"))));
    }
}

// What a model's load mended or left out comes as warning lines: at start (line 0) for
// --model, and for the script line of an open; the replay does not stop for a box.
TEST_F(HostCopy, LoadWarningsOfAModelAreWarningLines) {
    WriteFile(QStringLiteral("gap.xml"),
              "<LandXML><Alignments><Alignment name=\"G\"><CoordGeom>\n"
              "<Line><Start>0 0</Start><End>0 100</End></Line>\n"
              "<Line><Start>0 800</Start><End>0 900</End></Line>\n"
              "</CoordGeom></Alignment></Alignments></LandXML>\n");
    const QString model = WriteFile(QStringLiteral("gap.road.json"), R"({"format": "trel-road", "version": 1, "landxml": "gap.xml"})");
    const HostRun r = Replay("move 50 0\nopen gap.road.json\n", {QStringLiteral("--model"), model});
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    const auto warnings = r.OfType(QStringLiteral("warning"));
    ASSERT_EQ(warnings.size(), 2u) << r.out.toStdString();
    for (size_t i = 0; i < warnings.size(); ++i) {
        EXPECT_EQ(LineOf(warnings[i]), i == 0 ? 0 : 2);
        EXPECT_TRUE(warnings[i].value(QStringLiteral("message")).toString().contains(QStringLiteral("700.000 m")));
        // The warning points at the alignment file with the gap, not at the road model that refers
        // to it.
        EXPECT_TRUE(warnings[i].value(QStringLiteral("file")).toString().endsWith(QStringLiteral("gap.xml")));
        EXPECT_EQ(warnings[i].value(QStringLiteral("fileLine")).toInt(), 3);
    }
    // A box would wait for an answer that this script does not give.
    EXPECT_TRUE(r.OfType(QStringLiteral("dialog")).empty());
}

TEST_F(HostCopy, AddinFoldersFromTheOptionAndTheEnvironmentAreLoadedAndListed) {
    // The test add-in moves to folders of its own; the host finds it only through them.
    QDir dir(m_dir.path());
    ASSERT_TRUE(dir.mkdir(QStringLiteral("extra")));
    ASSERT_TRUE(dir.mkdir(QStringLiteral("env")));
    // Moved and not copied, so the host cannot find the add-in beside itself any more.
    ASSERT_TRUE(QFile::rename(Path(QStringLiteral("libHostTestAddin.so")), Path(QStringLiteral("extra/libHostTestAddin.so"))));
    ASSERT_TRUE(QFile::rename(Path(QStringLiteral("libHostTestDependent.so")), Path(QStringLiteral("env/libHostTestDependent.so"))));
    const QString script = WriteFile(QStringLiteral("a.script"), "wait 0\n");
    // The control run: without either folder the command must be missing, otherwise the run after
    // it would prove nothing. Start() removes TREL_ADDINS first, so a value set in the developer's
    // shell does not interfere.
    const HostRun plain = Start({QStringLiteral("--script"), script});
    EXPECT_FALSE(plain.Commands().contains(QStringLiteral("HostTest.Click")));
    // One folder comes from the option and the other from the environment, in the same run;
    // neither may stop the host.
    const HostRun r = Start({QStringLiteral("--addins"), Path(QStringLiteral("extra")), QStringLiteral("--script"), script},
                            {{QStringLiteral("TREL_ADDINS"), Path(QStringLiteral("env"))}});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.Commands().contains(QStringLiteral("HostTest.Click")));
    const QJsonArray addins = r.OfType(QStringLiteral("start")).at(0).value(QStringLiteral("addins")).toArray();
    EXPECT_TRUE(addins.contains(QStringLiteral("libHostTestAddin.so")));
    EXPECT_FALSE(addins.contains(QStringLiteral("libHostTestDependent.so")));
    // A module whose commands the library hands over is an add-in too.
    if (r.Commands().contains(QStringLiteral("Demo.InputNumber"))) {
        EXPECT_TRUE(addins.contains(QStringLiteral("libTrelDemoCommands.so"))) << r.out.toStdString();
    }
    // A folder that does not exist is treated as wrong input, like a missing model, and not passed
    // over.
    const HostRun missing = Start({QStringLiteral("--addins"), Path(QStringLiteral("nowhere")), QStringLiteral("--script"), script});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("add-in folder not found"))) << missing.err.toStdString();
}

// Checks the zoom steps by the view lines they write. Line numbers: the box and two steps back are
// 1 to 3, the twelve views 4 to 15 and the eleven steps back 16 to 26.
TEST_F(HostCopy, ZoomWindowShowsTheBoxAndZoomPreviousWalksBackTenViews) {
    QByteArray script = "zoom window -50 -20 50 20\n"  // 1
                        "zoom previous\n"              // 2: the view the host opened with
                        "zoom previous\n";             // 3: nothing before it
    // Twelve views, then back through them: the last ten are kept.
    for (int i = 1; i <= 12; ++i) script += QByteArray("view ") + QByteArray::number(i * 10) + " 0 1\n";
    // One step more than the ten views kept, so the last one has nothing to return to.
    for (int i = 0; i < 11; ++i) script += "zoom previous\n";
    const HostRun r = Replay(script);
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    const auto views = r.OfType("view");
    // One line for the box, one for the first step back and ten for the later ones. The plain view
    // steps write none, and neither do the two that fail.
    ASSERT_EQ(views.size(), 12u) << r.out.toStdString();
    const QJsonObject& box = views[0];
    EXPECT_EQ(LineOf(box), 1);
    // The box runs from -50 to 50 and from -20 to 20, so its middle is the origin.
    EXPECT_EQ(box.value(QStringLiteral("center")).toArray(), (QJsonArray{0.0, 0.0}));
    // The box is 100 wide and 40 high, and the smaller ratio wins. A view of 1000 by 600 pixels
    // would give min(10, 15) = 10 pixels per unit; 15 would cut off the sides.
    const double scale = box.value(QStringLiteral("scale")).toDouble();
    const QJsonArray pixels = box.value(QStringLiteral("pixels")).toArray();
    // The whole box fits, and fills the view one way.
    EXPECT_DOUBLE_EQ(scale, std::min(pixels[0].toDouble() / 100.0, pixels[1].toDouble() / 40.0));
    // The step back restored the opening view's scale, not just its centre.
    EXPECT_NE(views[1].value(QStringLiteral("scale")).toDouble(), scale);
    // Back from the twelfth view: the eleventh, ..., the second; then no more.
    for (int i = 0; i < 10; ++i) {
        // The first two entries are the box and the return from it.
        const QJsonObject& v = views[2 + i];
        EXPECT_EQ(LineOf(v), 16 + i);
        // With i = 0 this is 110, the eleventh view, and with i = 9 it is 20, the second. The
        // first view, at 10, has dropped out of the ten kept.
        EXPECT_EQ(v.value(QStringLiteral("center")).toArray(), (QJsonArray{(11 - i) * 10.0, 0.0})) << i;
        EXPECT_EQ(v.value(QStringLiteral("scale")).toDouble(), 1.0);
    }
    const auto errors = r.OfType("error");
    ASSERT_EQ(errors.size(), 2u) << r.out.toStdString();
    EXPECT_EQ(LineOf(errors[0]), 3);
    EXPECT_EQ(LineOf(errors[1]), 26);
    EXPECT_EQ(errors[1].value(QStringLiteral("message")).toString(), QStringLiteral("no previous view to go back to"));
}

}  // namespace
