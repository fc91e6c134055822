// TrelHost --record: what a replay does in the window comes out as a script that replays to
// the same results; moves that change nothing are left out.
#include <QDir>
#include <algorithm>
#include <QRegularExpression>

#include "HostCopy.h"

namespace {

using namespace host_test;

/// What a replay showed the designer, without the script lines it came from.
std::vector<QJsonObject> Outcome(const HostRun& r) {
    std::vector<QJsonObject> out;
    for (QJsonObject o : r.lines) {
        const QString type = o.value(QStringLiteral("type")).toString();
        if (type == QLatin1String("start")) continue;
        o.remove(QStringLiteral("line"));
        // Screenshots land where each script says; the file name is not an outcome.
        if (type == QLatin1String("screenshot")) o.remove(QStringLiteral("file"));
        out.push_back(o);
    }
    return out;
}

QString Dump(const std::vector<QJsonObject>& lines) {
    QString s;
    for (const auto& o : lines) s += QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) + QLatin1Char('\n');
    // Road and axis GUIDs are made afresh each time the model loads.
    static const QRegularExpression guid(QStringLiteral("\\{[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}\\}"));
    s.replace(guid, QStringLiteral("{guid}"));
    return s;
}

/// The recorded script's steps: comments and the opening view line left out.
QStringList Steps(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList steps;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1Char('#'))) steps << line;
    if (!steps.isEmpty() && steps.front().startsWith(QLatin1String("view "))) steps.removeFirst();
    return steps;
}

class RecordReplay : public HostCopy {
protected:
    /// `recording` replayed: it runs cleanly and shows what the run that recorded it showed.
    void ExpectSameOutcome(const QString& recording, const HostRun& original) const {
        const HostRun again = Start({QStringLiteral("--script"), recording});
        ASSERT_FALSE(again.crashed) << again.err.toStdString();
        EXPECT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
        EXPECT_EQ(Dump(Outcome(again)).toStdString(), Dump(Outcome(original)).toStdString());
    }
};

TEST_F(RecordReplay, EveryBundledReplayRecordsAScriptThatReplaysToTheSameResults) {
    const QDir data(QStringLiteral(TREL_SOURCE_DIR "/data"));
    const QStringList scripts = data.entryList({QStringLiteral("*.script")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(scripts.isEmpty());
    for (const QString& name : scripts) {
        SCOPED_TRACE(name.toStdString());
        const QString recording = Path(name + QStringLiteral(".recorded"));
        const HostRun original = Start({QStringLiteral("--script"), data.filePath(name), QStringLiteral("--record"), recording});
        ASSERT_FALSE(original.crashed) << original.err.toStdString();
        EXPECT_EQ(original.exitCode, 0) << original.out.toStdString();
        EXPECT_FALSE(original.OfType(QStringLiteral("result")).empty()) << "a bundled replay that runs no command";
        ExpectSameOutcome(recording, original);
    }
}

TEST_F(RecordReplay, CommandsKeysTextInputDialogsViewsAndOpenedModelsAreRecordedInOrderAndIdleMovesLeftOut) {
    const QString recording = Path(QStringLiteral("session.script"));
    const HostRun r = Replay(
        "command HostTest.Warn label=\"two words\" n=3\n"
        "command HostTest.Keys\n"
        "type 12.5\n"
        "key Tab shift\n"
        "key Enter\n"
        "command HostTest.Keys\n"
        "input 7 8\n"
        "dialog button Later\n"
        "command HostTest.Dialog\n"
        "dialog reject\n"
        "command HostTest.Dialog\n"
        "command HostTest.Click\n"
        "move 10 20\n"    // the prompt stays as it is: left out
        "move 11 21\n"    // where the right click found the cursor: kept
        "rclick 3 4\n"
        "view 1 2 0.5\n"
        "command HostTest.Click\n"
        "move 8 9\n"      // the click moves by itself: left out
        "click 5 -7.5 ctrl shift\n"
        "open " TREL_SOURCE_DIR "/data/sample/sample.road.json\n"
        "reload\n",
        {QStringLiteral("--record"), recording});
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QStringList expected{
        QStringLiteral("command HostTest.Warn label=\"two words\" n=3"),
        QStringLiteral("command HostTest.Keys"),
        QStringLiteral("type 12.5"),
        QStringLiteral("key Tab shift"),
        QStringLiteral("key Enter"),
        QStringLiteral("command HostTest.Keys"),
        QStringLiteral("input \"7 8\""),
        QStringLiteral("dialog button Later"),  // an answer comes before the step that opens its dialog
        QStringLiteral("command HostTest.Dialog"),
        QStringLiteral("dialog reject"),
        QStringLiteral("command HostTest.Dialog"),
        QStringLiteral("command HostTest.Click"),
        QStringLiteral("move 11 21"),
        QStringLiteral("rclick 3 4"),
        QStringLiteral("view 1 2 0.5"),
        QStringLiteral("command HostTest.Click"),
        QStringLiteral("click 5 -7.5 ctrl shift"),
        QStringLiteral("open ") + QFileInfo(QStringLiteral(TREL_SOURCE_DIR "/data/sample/sample.road.json")).absoluteFilePath(),
        QStringLiteral("reload"),
    };
    EXPECT_EQ(Steps(recording).join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    ExpectSameOutcome(recording, r);
}

TEST_F(RecordReplay, AFailedOpenWithItsAnswerCategoryBoxesUndoAndRedoReplay) {
    const QString recording = Path(QStringLiteral("session.script"));
    const HostRun r = Replay(
        "dialog accept\n"
        "open missing.road.json\n"
        "category Band_SlowLane off\n"
        "category 慢车道 on\n"        // as the module names it
        "category \"Band_FastLane\" off\n"
        "undo\n"
        "redo\n",
        {QStringLiteral("--record"), recording});
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    QStringList steps = Steps(recording);
    // The view the window opened with comes after the answer, which is written at once.
    steps.erase(std::remove_if(steps.begin(), steps.end(), [](const QString& l) { return l.startsWith(QLatin1String("view ")); }),
                steps.end());
    ASSERT_EQ(steps.size(), 7) << steps.join(QLatin1Char('\n')).toStdString();
    // The message box's answer, then the open it answers, so the replay runs.
    EXPECT_TRUE(steps[0].startsWith(QStringLiteral("dialog "))) << steps[0].toStdString();
    EXPECT_EQ(steps[1], QStringLiteral("open ") + Path(QStringLiteral("missing.road.json")));
    EXPECT_EQ(steps.mid(2).join(QLatin1Char('\n')).toStdString(),
              "category Band_SlowLane off\ncategory Band_SlowLane on\ncategory Band_FastLane off\nundo\nredo");
    ExpectSameOutcome(recording, r);
    // A category the dock does not list fails its line.
    const HostRun bad = Replay("category Band_NoSuch off\n");
    EXPECT_EQ(bad.exitCode, 1);
    ASSERT_EQ(bad.OfType(QStringLiteral("error")).size(), 1u) << bad.out.toStdString();
}

TEST_F(RecordReplay, BundledBeyondReplayCyclesWithTabAndReachesTheMouseResultsByKeys) {
    const HostRun r = Start({QStringLiteral("--script"), QStringLiteral(TREL_SOURCE_DIR "/data/beyond.script")});
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();
    if (!r.Commands().contains(QStringLiteral("Demo.PickRoad"))) GTEST_SKIP() << "no demo module beside the host";
    const auto results = r.OfType(QStringLiteral("result"));
    ASSERT_EQ(results.size(), 14u) << r.out.toStdString();
    auto picked = [&](size_t i) { return Values(results[i]).value(QStringLiteral("picked")).toString().toStdString(); };
    auto values = [&](size_t i) { return QJsonDocument(Values(results[i])).toJson().toStdString(); };
    // The curb, the next part by Tab, and the third by Tab, Tab and three Shift+Tabs.
    EXPECT_NE(picked(0), picked(1));
    EXPECT_NE(picked(1), picked(2));
    EXPECT_NE(picked(0), picked(2));
    EXPECT_NE(picked(0).find("Curb_Vertical"), std::string::npos) << picked(0);
    // Keys alone reach what the mouse does, to the point: a single and a multiple pick.
    EXPECT_EQ(values(3), values(4));
    EXPECT_EQ(values(5), values(6));
    EXPECT_EQ(Values(results[5]).value(QStringLiteral("count")).toString(), QStringLiteral("2"));
    // On the edge between two bands, Tab takes the other one.
    EXPECT_NE(picked(7), picked(8));
    // The route list by keys: Down from the first route, Enter.
    EXPECT_EQ(Values(results[9]).value(QStringLiteral("road")).toString(), QStringLiteral("Ring Road"));
    // A typed station goes back through the equation to the axis's own stake, as the plain number;
    // one in the equation's jump is not taken.
    auto stake = [&](size_t i) { return Values(results[i]).value(QStringLiteral("stake")).toString(); };
    EXPECT_EQ(stake(10), QStringLiteral("510.000000"));
    EXPECT_EQ(stake(11), QStringLiteral("510.000000"));
    EXPECT_EQ(results[12].value(QStringLiteral("status")).toString(), QStringLiteral("cancelled"));
    EXPECT_EQ(stake(13), QStringLiteral("1460.500000"));
    bool gapSaid = false;
    for (const auto& p : r.OfType(QStringLiteral("prompt")))
        gapSaid = gapSaid || p.value(QStringLiteral("text")).toString().startsWith(QStringLiteral("桩号 K0 + 510"));
    EXPECT_TRUE(gapSaid) << "the prompt line did not say why the stake in the jump was refused";
}

TEST_F(RecordReplay, AnUnwritableRecordingStopsBeforeAnythingRuns) {
    const HostRun r = Start({QStringLiteral("--record"), Path(QStringLiteral("no/such/folder/x.script")),
                             QStringLiteral("--script"), WriteFile(QStringLiteral("t.script"), "command HostTest.Click\n")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.lines.empty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("no/such/folder/x.script"))) << r.err.toStdString();
}

}  // namespace
