// The road demo commands replayed by the host: the bundled roads.script goes through every way
// of choosing a road, and list answers that cannot be given fail their lines.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <vector>

#include "HostReplay.h"

namespace {

using namespace host_replay;

TEST(RoadScript, TheBundledReplayChoosesRoadsInEveryWay) {
    const HostRun r = ReplayScript(QStringLiteral(TREL_SOURCE_DIR "/data/roads.script"));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.OfType("error").empty()) << r.out.toStdString();
    EXPECT_TRUE(r.OfType("warning").empty()) << r.out.toStdString();
    struct Expected {
        const char* command;
        const char* status;
        const char* road;
        const char* axis;
        const char* signalsOrStake;  // Demo.SelectRoad: the signals; Demo.SelectRoadStake: the stake's integer part
    };
    const char* W = "Main Avenue West";
    const char* E = "Main Avenue East";
    const char* M = "Main Avenue";
    const char* R = "Ring Road";
    const char* S = "Survey Line";
    const Expected expected[] = {
        // Clicks: separator, fast lane, slow lane, green band, cycle path, vertical curb, side walk,
        // soil shoulder, flush curb, a road, a segment, two axes, an axis without road.
        {"Demo.SelectRoad", "finished", W, M, "selectRoad"},
        {"Demo.SelectRoad", "finished", W, M, "selectRoad"},
        {"Demo.SelectRoad", "finished", W, M, "selectRoad"},
        {"Demo.SelectRoad", "finished", W, M, "selectRoad"},
        {"Demo.SelectRoad", "finished", W, M, "selectRoad"},
        {"Demo.SelectRoad", "finished", W, M, "selectRoad"},
        {"Demo.SelectRoad", "finished", W, M, "selectRoad"},
        {"Demo.SelectRoad", "finished", E, M, "selectRoad"},
        {"Demo.SelectRoad", "finished", E, M, "selectRoad"},
        {"Demo.SelectRoad", "finished", E, M, "selectRoad"},
        {"Demo.SelectRoad", "finished", R, R, "selectRoad"},
        {"Demo.SelectRoad", "finished", R, R, "selectRoad"},
        {"Demo.SelectRoad", "finished", W, M, "selectRoad"},
        {"Demo.SelectRoad", "finished", "", S, "selectRoad"},
        // The list: OK, double click, Enter after an arrow key; Cancel, Escape, closing.
        {"Demo.SelectRoad", "finished", R, R, "selectRoad"},
        {"Demo.SelectRoad", "finished", "", S, "selectRoad"},
        {"Demo.SelectRoad", "finished", R, R, "selectRoad"},
        {"Demo.SelectRoad", "cancelled", "", "", "selectCancel"},
        {"Demo.SelectRoad", "cancelled", "", "", "selectCancel"},
        {"Demo.SelectRoad", "cancelled", "", "", "selectCancel"},
        // The pick button and a pick on the second road of an axis: the Qt form keeps that road.
        {"Demo.SelectRoad", "finished", E, M, "selectRoad"},
        {"Demo.SelectRoad", "cancelled", "", "", "selectCancel"},
        {"Demo.SelectRoadStake", "finished", R, R, "1149"},
        {"Demo.SelectRoadStake", "finished", "", S, "0"},
        {"Demo.SelectRoadStake", "cancelled", "", "", "-1"},
    };
    const auto results = r.OfType("result");
    ASSERT_EQ(results.size(), std::size(expected)) << r.out.toStdString();
    for (size_t i = 0; i < results.size(); ++i) {
        const Expected& e = expected[i];
        const QJsonObject& o = results[i];
        SCOPED_TRACE(QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(o.value(QStringLiteral("command")).toString(), QLatin1String(e.command));
        EXPECT_EQ(o.value(QStringLiteral("status")).toString(), QLatin1String(e.status));
        EXPECT_EQ(Value(o, "cancelled"), QLatin1String(e.status) == QLatin1String("cancelled") ? "true" : "false");
        EXPECT_EQ(Value(o, "road"), QLatin1String(e.road));
        EXPECT_EQ(Value(o, "axis"), QLatin1String(e.axis));
        if (QLatin1String(e.command) == QLatin1String("Demo.SelectRoad")) {
            EXPECT_EQ(Value(o, "signals"), QLatin1String(e.signalsOrStake));
            EXPECT_EQ(Value(o, "roadId").size(), 38);
        } else {
            EXPECT_EQ(Value(o, "stake").section(QLatin1Char('.'), 0, 0), QLatin1String(e.signalsOrStake));
            EXPECT_EQ(Value(o, "stake").section(QLatin1Char('.'), 1).size(), 6);
        }
    }
    // Each list opened once, with its title and the routes in load order.
    const auto dialogs = r.OfType("dialog");
    ASSERT_EQ(dialogs.size(), 7u);
    for (const QJsonObject& d : dialogs) {
        EXPECT_EQ(d.value(QStringLiteral("title")).toString(), QStringLiteral("选择路线"));
        EXPECT_EQ(d.value(QStringLiteral("items")).toArray(), QJsonArray({"Main Avenue", "Ring Road", "Survey Line"}));
    }
}

// An axis carrying two roads, the route list's highlight and its closing from outside, replayed.
TEST(RoadScript, TheRoadPickReplayGivesTheRoadAtTheStakeAndTheHighlightedRoute) {
    const HostRun r = ReplayScript(QStringLiteral(TREL_SOURCE_DIR "/data/roadpicks.script"));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.OfType("error").empty()) << r.out.toStdString();
    struct Expected {
        const char* command;
        const char* status;
        const char* road;
        const char* axis;
        int stake;  // Demo.SelectRoadStake: the stake, rounded; -1 elsewhere
    };
    const char* W = "Main Avenue West";
    const char* E = "Main Avenue East";
    const char* M = "Main Avenue";
    const Expected expected[] = {
        {"Demo.SelectRoad", "finished", E, M, -1},
        {"Demo.SelectRoadStake", "finished", E, M, 600},
        {"Demo.SelectEdgeStakes", "finished", E, M, -1},
        {"Demo.SelectRoad", "finished", W, M, -1},
        {"Demo.SelectRoadStake", "finished", W, M, 150},
        // The list: Down, a click then Down, Down Down Up, a click then a typed S; then OK. The
        // filter typed into, then Enter.
        {"Demo.SelectRoad", "finished", "Ring Road", "Ring Road", -1},
        {"Demo.SelectRoad", "finished", "", "Survey Line", -1},
        {"Demo.SelectRoad", "finished", "Ring Road", "Ring Road", -1},
        {"Demo.SelectRoad", "finished", "", "Survey Line", -1},
        {"Demo.SelectRoad", "finished", "Ring Road", "Ring Road", -1},
        // Replaced while its list was open; the command that replaced it, cancelled with Escape.
        {"Demo.SelectRoad", "cancelled", nullptr, nullptr, -1},
        {"Demo.SelectRoadStake", "cancelled", "", "", -1},
    };
    const auto results = r.OfType("result");
    ASSERT_EQ(results.size(), std::size(expected)) << r.out.toStdString();
    for (size_t i = 0; i < results.size(); ++i) {
        const Expected& e = expected[i];
        const QJsonObject& o = results[i];
        SCOPED_TRACE(QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(o.value(QStringLiteral("command")).toString(), QLatin1String(e.command));
        EXPECT_EQ(o.value(QStringLiteral("status")).toString(), QLatin1String(e.status));
        if (e.road) {
            EXPECT_EQ(Value(o, "road"), QLatin1String(e.road));
        }
        if (e.axis) {
            EXPECT_EQ(Value(o, "axis"), QLatin1String(e.axis));
        }
        if (e.stake >= 0) {
            EXPECT_EQ(qRound(Value(o, "stake").toDouble()), e.stake);
        }
    }
    EXPECT_EQ(r.OfType("dialog").size(), 6u);
}

TEST(RoadScript, AnswersThatCannotBeGivenFailTheirLines) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("bad.script")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("command Demo.SelectRoad\n"
            "dialog do select Nowhere; button 确定\n"  // 2: no such route: rejected
            "key Enter\n"
            "command Demo.SelectRoad\n"
            "dialog do select Ring Road\n"  // 5: leaves the list open: rejected
            "key Enter\n"
            "command Demo.SelectRoad\n"
            "dialog do button Later\n"  // 8: no such button
            "key Enter\n"
            "command Demo.SelectRoad\n"
            "dialog do accept; key Escape\n"  // 11: the list is gone before the key
            "key Enter\n"
            "command Demo.SelectRoad\n"
            "dialog do command Demo.Nowhere\n"  // 14: starts nothing, the list stays: rejected
            "key Enter\n"
            "command Demo.SelectRoad\n"
            "key Enter\n"         // 17: a list nobody answers is rejected
            "dialog do accept\n"  // 18: no list opens for this one
            "command Demo.SelectRoadStake\n"
            "key Escape\n");
    f.close();
    const HostRun r = ReplayScript(f.fileName());
    EXPECT_EQ(r.exitCode, 1);
    std::vector<int> lines;
    for (const QJsonObject& e : r.OfType("error")) lines.push_back(e.value(QStringLiteral("line")).toInt());
    EXPECT_EQ(lines, (std::vector<int>{2, 5, 8, 11, 14, 17, 18})) << r.out.toStdString();
    const auto results = r.OfType("result");
    ASSERT_EQ(results.size(), 7u) << r.out.toStdString();
    for (int i : {4, 5, 6}) EXPECT_EQ(results[i].value(QStringLiteral("status")).toString(), QStringLiteral("cancelled"));
    // Every list that opened says so, the unanswered one with the line that opened it.
    std::vector<int> opened;
    for (const QJsonObject& d : r.OfType("dialog")) opened.push_back(d.value(QStringLiteral("line")).toInt());
    EXPECT_EQ(opened, (std::vector<int>{2, 5, 8, 11, 14, 17}));
    for (int i : {0, 1, 2}) EXPECT_EQ(results[i].value(QStringLiteral("status")).toString(), QStringLiteral("cancelled"));
    // Accept takes the preselected first route.
    EXPECT_EQ(Value(results[3], "axis"), QStringLiteral("Main Avenue"));
}

}  // namespace
