// The stake demo commands replayed by the host: the bundled stakes.script, and bad parameters.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <vector>

#include "HostReplay.h"

namespace {

using namespace host_replay;

// A number value near `expected` (the cursor lands within a millimetre of where the script aims).
void ExpectNumber(const QJsonObject& result, const char* key, double expected) {
    bool ok = false;
    const double v = Value(result, key).toDouble(&ok);
    EXPECT_TRUE(ok) << key;
    EXPECT_NEAR(v, expected, 1e-3) << key;
    // The text after the point is counted, so a value must be printed as 250.000000; 250 or 250.0
    // fails although the number is right.
    EXPECT_EQ(Value(result, key).section(QLatin1Char('.'), 1).size(), 6) << "six decimals: " << key;
}

TEST(StakeScript, TheBundledReplayChoosesStakesRangesOffsetsAndEdges) {
    const HostRun r = ReplayScript(QStringLiteral(TREL_SOURCE_DIR "/data/stakes.script"));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.OfType("error").empty()) << r.out.toStdString();
    EXPECT_TRUE(r.OfType("warning").empty()) << r.out.toStdString();
    const std::vector<QJsonObject> results = r.OfType("result");
    // One expected result. An empty road is compared like the others and means the result's road
    // must be empty; a null key skips the number check.
    struct Expected {
        const char* command;
        const char* status;
        const char* road;
        const char* signalNames;
        const char* key;  // a number value checked, with its value
        double value;
    };
    // In the order in which the script produces its results, as entry i is compared with result i;
    // a command added to the script needs its row at the same place. Signals are listed in the
    // order heard, so one heard twice is named twice.
    const Expected expected[] = {
        {"Demo.SelectStake", "finished", "Main Avenue West", "selectStartStake", "stake", 250.0},
        {"Demo.SelectStake", "finished", "", "selectStartStake,selectStartStake", "stake", 1455.5},
        {"Demo.SelectStake", "cancelled", "Ring Road", "selectStartStake,selectCancel", "stake", 1300.0},
        {"Demo.SelectStake", "cancelled", "", "selectCancel", nullptr, 0},
        {"Demo.SelectOffset", "finished", "", "selectStartStake", "offset", -6.0},
        {"Demo.SelectOffset", "finished", "Ring Road", "selectStartStake", "offset", -3.25},
        {"Demo.SelectStakes", "finished", "Main Avenue East", "selectStartStake,selectStartEndStake", "length", 100.0},
        {"Demo.SelectStakes", "finished", "Ring Road", "selectStartStake,selectStartEndStake", "length", 155.0},
        {"Demo.SelectStakes", "cancelled", "", "selectStartStake,selectStartStake,selectCancel", "start", 1300.0},
        {"Demo.SelectEdgeStakes", "finished", "Main Avenue East", "onSelectRoad,onSelectStartStake,onSelectStakes,onActionCancel",
         "end", 700.0},
        {"Demo.SelectEdgeStakes", "cancelled", "Ring Road", "onSelectStartStake,onActionCancel", "start", 1100.0},
        {"Demo.SelectEdgeStakes", "finished", "Ring Road", "onSelectRoad,onActionCancel", nullptr, 0},
        {"Demo.SelectEdgeStakes", "finished", "Main Avenue West", "onSelectStartStake,onActionCancel", "start", 250.0},
        {"Demo.SelectEdgeStakes", "finished", "Ring Road", "onSelectStartStake,onSelectStakes,onActionCancel", "end", 1300.0},
        {"Demo.SelectEdgeStakes", "cancelled", "Main Avenue West", "onSelectStartStake,onSelectCancel,onActionCancel",
         "start", 150.0},
    };
    // Fatal, since the loop below indexes expected by the position in results, and the later
    // checks read fixed entries up to 12.
    ASSERT_EQ(results.size(), std::size(expected)) << r.out.toStdString();
    for (size_t i = 0; i < results.size(); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(QJsonDocument(results[i]).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(results[i].value(QStringLiteral("command")).toString(), QLatin1String(e.command));
        EXPECT_EQ(results[i].value(QStringLiteral("status")).toString(), QLatin1String(e.status));
        EXPECT_EQ(Value(results[i], "cancelled"), QLatin1String(std::string(e.status) == "finished" ? "false" : "true"));
        EXPECT_EQ(Value(results[i], "road"), QString::fromUtf8(e.road));
        EXPECT_EQ(Value(results[i], "signals"), QLatin1String(e.signalNames));
        if (e.key) ExpectNumber(results[i], e.key, e.value);
    }
    // Axis names, sides and the end kept before the start, where the script aims at them.
    EXPECT_EQ(Value(results[0], "axis"), QStringLiteral("Main Avenue"));
    EXPECT_EQ(Value(results[0], "side"), QStringLiteral("left"));
    EXPECT_EQ(Value(results[1], "axis"), QStringLiteral("Ring Road")) << "given with axis=";
    EXPECT_EQ(Value(results[5], "axis"), QStringLiteral("Ring Road")) << "given with road=";
    EXPECT_EQ(Value(results[9], "axis"), QStringLiteral("Main Avenue")) << "the road-edge stakes name their axis";
    EXPECT_EQ(Value(results[12], "axis"), QStringLiteral("Main Avenue")) << "axis= on the command line";
    // The length of 100 checked above is the distance between 700 and 600: an end before the start
    // is kept in that order, not swapped, and the length stays positive.
    ExpectNumber(results[6], "start", 700.0);
    ExpectNumber(results[6], "end", 600.0);
    // The start mark lies on the left edge of Main Avenue East (8.7 m from the axis at 600).
    const QStringList mark = Value(results[9], "mark").split(QLatin1Char(','));
    // The mark is text of the form x,y, and both parts must be there before they are read. Their
    // distance from (149.186, 29.959), the axis point at 600, must then be 8.7, give or take 0.05.
    ASSERT_EQ(mark.size(), 2);
    EXPECT_NEAR(std::hypot(mark[0].toDouble() - 149.186, mark[1].toDouble() - 29.959), 8.7, 0.05);
    // Once a typed start stake is taken (the Enter after "type 1100", line 63), the prompt line asks
    // for the end, before the cursor moves.
    QString afterStart;
    // There is no break, so with several prompts from that line the last one counts. The number is
    // a position in stakes.script: inserting or removing a line above it there means changing it
    // here.
    for (const QJsonObject& p : r.OfType("prompt"))
        if (p.value(QStringLiteral("line")).toInt() == 63) afterStart = p.value(QStringLiteral("text")).toString();
    EXPECT_EQ(afterStart, QStringLiteral("指定结束桩号"));
    ASSERT_EQ(r.OfType("dialog").size(), 1u);
    EXPECT_EQ(r.OfType("dialog")[0].value(QStringLiteral("title")).toString(), QStringLiteral("提示"));
}

// Typed stakes in the host: typed before the cursor moves, beyond the axis, with an exponent, an
// offset's own sign; and Undo after each stake command, and while one runs, leaves the document's
// element count as it was (the start mark is no step of its).
TEST(StakeScript, TypedStakesAndUndoLeaveTheDocumentAsItWas) {
    const HostRun r = ReplayScript(QStringLiteral(TREL_SOURCE_DIR "/data/typed-stakes.script"));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.OfType("error").empty()) << r.out.toStdString();
    const std::vector<QJsonObject> start = r.OfType("start");
    ASSERT_EQ(start.size(), 1u);
    const int elements = start[0].value(QStringLiteral("elements")).toInt();
    ASSERT_GT(elements, 0);

    const std::vector<QJsonObject> results = r.OfType("result");
    ASSERT_EQ(results.size(), 6u) << r.out.toStdString();
    // The offset typed right after the pick at 1150: that stake, left, as typed.
    ExpectNumber(results[0], "stake", 1150.0);
    EXPECT_EQ(Value(results[0], "side"), QStringLiteral("left"));
    ExpectNumber(results[0], "offset", -3.25);
    // K5+000 refused, then 1.5e2 read whole.
    ExpectNumber(results[1], "stake", 150.0);
    ExpectNumber(results[2], "start", 1100.0);
    ExpectNumber(results[2], "end", 1300.0);
    // 4 typed with the cursor left of Main Avenue: right, 4.
    ExpectNumber(results[3], "offset", 4.0);
    EXPECT_EQ(Value(results[3], "side"), QStringLiteral("right"));
    EXPECT_EQ(results[4].value(QStringLiteral("status")).toString(), QStringLiteral("finished"));
    EXPECT_FALSE(Value(results[4], "mark").isEmpty()) << "the edge command marked its start";
    EXPECT_EQ(results[5].value(QStringLiteral("status")).toString(), QStringLiteral("cancelled"))
        << "Edit > Undo ended the running command first";

    // Beyond the axis the prompt line gives its range; Enter waited (the command went on).
    bool refused = false, refusedBelow = false;
    for (const QJsonObject& p : r.OfType("prompt")) {
        const QString text = p.value(QStringLiteral("text")).toString();
        if (LineOf(p) == 17 && text == QStringLiteral("桩号 K5+000 超出路线范围 K0+000.000 至 K0+880.000")) refused = true;
        if (LineOf(p) == 31 && text == QStringLiteral("桩号 900 超出路线范围 K1+000.000 至 K1+680.000")) refusedBelow = true;
    }
    EXPECT_TRUE(refused) << r.out.toStdString();
    EXPECT_TRUE(refusedBelow) << r.out.toStdString();

    // Nothing to undo or redo after any stake command, and no element more or less.
    const std::vector<QJsonObject> undos = r.OfType("undo"), redos = r.OfType("redo");
    ASSERT_EQ(undos.size(), 6u);
    ASSERT_EQ(redos.size(), 1u);
    for (const QJsonObject& u : undos) {
        SCOPED_TRACE(LineOf(u));
        EXPECT_FALSE(u.value(QStringLiteral("ok")).toBool());
        EXPECT_EQ(u.value(QStringLiteral("elements")).toInt(), elements);
    }
    EXPECT_FALSE(redos[0].value(QStringLiteral("ok")).toBool());
    const std::vector<QJsonObject> done = r.OfType("done");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].value(QStringLiteral("elements")).toInt(), elements);
    EXPECT_FALSE(done[0].contains(QStringLiteral("running")));
}

// Edit > Undo ends a running stake command as Escape does: cancelled, with what it had so far
// (only the child's own cancel signal, sent for Escape, is not sent).
TEST(StakeScript, UndoWhileRunningReportsAsEscapeDoes) {
    QByteArray script;
    for (const char* command : {"Demo.SelectStake", "Demo.SelectOffset", "Demo.SelectStakes"})
        for (const char* end : {"key Escape", "undo"})
            script += QStringLiteral("command %1 axis=\"Main Avenue\"\n%2\n").arg(QLatin1String(command), QLatin1String(end)).toUtf8();
    const HostRun r = ReplayScriptText(script);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    const std::vector<QJsonObject> results = r.OfType("result");
    ASSERT_EQ(results.size(), 6u) << r.out.toStdString();
    for (size_t i = 0; i < results.size(); i += 2) {
        SCOPED_TRACE(results[i].value(QStringLiteral("command")).toString().toStdString());
        QJsonObject escaped = results[i].value(QStringLiteral("values")).toObject();
        QJsonObject undone = results[i + 1].value(QStringLiteral("values")).toObject();
        EXPECT_EQ(results[i + 1].value(QStringLiteral("status")).toString(), QStringLiteral("cancelled"));
        EXPECT_EQ(undone.value(QStringLiteral("axis")).toString(), QStringLiteral("Main Avenue"));
        EXPECT_EQ(undone.value(QStringLiteral("signals")).toString(), QString());
        escaped.remove(QStringLiteral("signals"));
        undone.remove(QStringLiteral("signals"));
        EXPECT_EQ(undone, escaped) << r.out.toStdString();
    }
}

// Unknown names and values that do not fit are refused before anything starts, with a warning.
TEST(StakeScript, BadParametersFailTheirLines) {
    const HostRun r = ReplayScriptText(
        "command Demo.SelectStake axis=Nowhere\n"
        "command Demo.SelectStakes road=\"No Road\"\n"
        "command Demo.SelectOffset repeat=-1\n"
        "command Demo.SelectEdgeStakes stop=later\n"
        "command Demo.SelectStake cancel=yes\n"   // 5: refused by its kind, as on the command line
        "command Demo.SelectStake side=left\n"    // 6: an option it does not take
        "command Demo.SelectEdgeStakes repeat=1\n"  // 7, 8: options its receiver does not honour
        "command Demo.SelectEdgeStakes cancel=1\n");
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    EXPECT_TRUE(r.OfType("result").empty()) << r.out.toStdString();
    QStringList messages;
    for (const QJsonObject& w : r.OfType("warning")) messages << w.value(QStringLiteral("message")).toString();
    EXPECT_EQ(messages, (QStringList{QStringLiteral("no axis named Nowhere"), QStringLiteral("no road named No Road"),
                                     QStringLiteral("repeat= takes a whole number of 0 or more"),
                                     QStringLiteral("stop= takes road or start")}))
        << r.out.toStdString();
    std::vector<int> failed;
    QStringList errors;
    for (const QJsonObject& e : r.OfType("error")) {
        failed.push_back(e.value(QStringLiteral("line")).toInt());
        errors << e.value(QStringLiteral("message")).toString();
    }
    EXPECT_EQ(failed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << r.out.toStdString();
    EXPECT_TRUE(errors.value(0).contains(QStringLiteral("gave nothing to do"))) << errors.value(0).toStdString();
    EXPECT_TRUE(errors.value(4).contains(QStringLiteral("cancel"))) << errors.value(4).toStdString();
    EXPECT_TRUE(errors.value(5).contains(QStringLiteral("side"))) << errors.value(5).toStdString();
    EXPECT_TRUE(errors.value(6).contains(QStringLiteral("repeat"))) << errors.value(6).toStdString();
    EXPECT_TRUE(errors.value(7).contains(QStringLiteral("cancel"))) << errors.value(7).toStdString();
}

}  // namespace

// F3 in the host turns snapping on and off, Shift snaps for the click it is held on; the prompt
// names the point.
TEST(StakeScript, F3AndShiftSnapToTheKeyPoint) {
    const HostRun r = ReplayScript(QStringLiteral(TREL_SOURCE_DIR "/data/snap.script"));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.OfType("error").empty()) << r.out.toStdString();
    const std::vector<QJsonObject> results = r.OfType("result");
    ASSERT_EQ(results.size(), 3u) << r.out.toStdString();
    bool ok = false;
    EXPECT_NEAR(Value(results[0], "stake").toDouble(&ok), 380.0, 1e-6) << "snapped after F3";
    EXPECT_NEAR(Value(results[1], "stake").toDouble(&ok), 380.0, 1e-6) << "snapped with Shift held";
    const double unsnapped = Value(results[2], "stake").toDouble(&ok);
    EXPECT_TRUE(ok);
    EXPECT_GT(std::fabs(unsnapped - 380.0), 0.5) << "F3 again turned snapping off";
    int named = 0;
    for (const QJsonObject& p : r.OfType("prompt"))
        named += p.value(QStringLiteral("text")).toString().contains(QStringLiteral("HY K0+380.000"));
    EXPECT_GE(named, 2) << r.out.toStdString();
}
