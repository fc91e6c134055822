// The bundled pick script replayed by the host, as a user of the workbench would run it:
// every demo pick command comes back with what was picked.
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

namespace {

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
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(TREL_HOST_EXE),
               {QStringLiteral("--script"), QStringLiteral(TREL_SOURCE_DIR "/data/picks.script"),
                QStringLiteral("--screenshot"), shot});
    ASSERT_TRUE(host.waitForFinished(60000));
    ASSERT_EQ(host.exitStatus(), QProcess::NormalExit) << host.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(host.readAllStandardOutput());
    EXPECT_EQ(host.exitCode(), 0) << out.toStdString();

    std::vector<QJsonObject> results;
    QJsonObject done;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        const QString type = o.value(QStringLiteral("type")).toString();
        EXPECT_NE(type, QStringLiteral("error")) << line.toStdString();
        EXPECT_NE(type, QStringLiteral("warning")) << line.toStdString();
        if (type == QStringLiteral("result")) results.push_back(o);
        if (type == QStringLiteral("done")) done = o;
    }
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
    ASSERT_EQ(results.size(), std::size(expected)) << out.toStdString();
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
    EXPECT_EQ(done.value(QStringLiteral("failures")).toInt(), 0);
    EXPECT_EQ(done.value(QStringLiteral("running")).toString(), QStringLiteral("Demo.PickRoad"));
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
