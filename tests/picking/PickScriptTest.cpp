// The bundled pick script replayed by the host, as a user of the workbench would run it:
// every demo pick command comes back with what was picked.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

#include "HostReplay.h"

namespace {

using namespace host_replay;

struct Expected {
    const char* command;
    const char* status;
    const char* cancelled;
    int count;
    // The picks without their element ids: "/curve:Category" or ":Category", in order.
    const char* picked;
};

QString WithoutIds(const QString& picked) {
    QString s = picked;
    return s.replace(QRegularExpression(QStringLiteral("(^|, )\\d+")), QStringLiteral("\\1"));
}

TEST(PickScript, HostReplaysEveryDemoPickAndPrintsThePicks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shot = dir.filePath(QStringLiteral("picks.png"));
    const HostRun r =
        ReplayScript(QStringLiteral(TREL_SOURCE_DIR "/data/picks.script"), {QStringLiteral("--screenshot"), shot});
    ASSERT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.OfType("error").empty()) << r.out.toStdString();
    EXPECT_TRUE(r.OfType("warning").empty()) << r.out.toStdString();
    const std::vector<QJsonObject> results = r.OfType("result");
    const std::vector<QJsonObject> done = r.OfType("done");
    ASSERT_EQ(done.size(), 1u) << r.out.toStdString();
    const Expected expected[] = {
        {"Demo.PickRoad", "finished", "false", 1, ":Band_FastLane"},
        {"Demo.PickRoad", "finished", "false", 2, ":Band_FastLane, :Band_SideWalk"},
        {"Demo.PickRoad", "cancelled", "true", 0, ""},
        {"Demo.PickAxis", "finished", "false", 1, ":Axis"},
        {"Demo.PickAxisOrRoad", "finished", "false", 1, ":Axis"},
        {"Demo.PickModelLine", "finished", "false", 1, "/0:ModelLine"},
        // The multiple pick holds lines whole.
        {"Demo.PickModelLine", "finished", "false", 2, ":ModelLine, :ModelLine"},
        {"Demo.PickStraightModelLine", "finished", "false", 1, "/0:ModelLine"},
        {"Demo.PickCADCurve", "finished", "false", 2, "/0:Import_CAD_Curve, /1:Import_CAD_Curve"},
        {"Demo.PickModelLineOrCADCurve", "finished", "false", 1, "/2:Import_CAD_Curve"},
        {"Demo.PickInterchange", "finished", "false", 3,
         ":Interchange_Nose, :Interchange_ConnectionLane, :Interchange_AuxiliaryLane"},
        {"Demo.PickAnyElement", "finished", "false", 1, ":Intersection"},
        {"Demo.PickAnyElement", "cancelled", "true", 0, ""},
    };
    ASSERT_EQ(results.size(), std::size(expected)) << r.out.toStdString();
    for (size_t i = 0; i < results.size(); ++i) {
        const Expected& e = expected[i];
        const QJsonObject values = results[i].value(QStringLiteral("values")).toObject();
        SCOPED_TRACE(QJsonDocument(results[i]).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(results[i].value(QStringLiteral("command")).toString(), QString::fromUtf8(e.command));
        EXPECT_EQ(results[i].value(QStringLiteral("status")).toString(), QString::fromUtf8(e.status));
        EXPECT_EQ(values.value(QStringLiteral("cancelled")).toString(), QString::fromUtf8(e.cancelled));
        EXPECT_EQ(values.value(QStringLiteral("count")).toString(), QString::number(e.count));
        EXPECT_EQ(WithoutIds(values.value(QStringLiteral("picked")).toString()), QString::fromUtf8(e.picked));
    }
    // The two curves come from one drawing; the two road bands of the multiple pick are distinct.
    const QStringList curves = results[8].value(QStringLiteral("values")).toObject().value(QStringLiteral("picked"))
                                   .toString().split(QStringLiteral(", "));
    ASSERT_EQ(curves.size(), 2);
    EXPECT_EQ(curves[0].section(QLatin1Char('/'), 0, 0), curves[1].section(QLatin1Char('/'), 0, 0));
    // The script leaves a multiple pick running, so the screenshot shows its selection.
    EXPECT_EQ(done[0].value(QStringLiteral("failures")).toInt(), 0);
    EXPECT_EQ(done[0].value(QStringLiteral("running")).toString(), QStringLiteral("Demo.PickRoad"));
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace

// Boxes dragged in the host: a window over the whole model takes every road element, a crossing
// what it touches (Shift and Ctrl boxes removing and adding back), a window holding no whole
// element nothing.
TEST(PickScript, HostReplaysWindowAndCrossingDrags) {
    const HostRun r = ReplayScript(QStringLiteral(TREL_SOURCE_DIR "/data/box-select.script"));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.OfType("error").empty()) << r.out.toStdString();
    const std::vector<QJsonObject> results = r.OfType("result");
    ASSERT_EQ(results.size(), 3u) << r.out.toStdString();
    const int whole = Value(results[0], "count").toInt(), crossing = Value(results[1], "count").toInt();
    EXPECT_GT(whole, crossing);
    EXPECT_EQ(Value(results[0], "picked").count(QStringLiteral(":Road,")), 3) << "the sample's three roads, whole";
    EXPECT_EQ(crossing, 14) << Value(results[1], "picked").toStdString();
    EXPECT_TRUE(Value(results[1], "picked").startsWith(QStringLiteral("20:Road, ")));
    EXPECT_EQ(Value(results[2], "count"), QStringLiteral("0"));
}
