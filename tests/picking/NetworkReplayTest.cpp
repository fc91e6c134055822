// The host on a generated city network: it opens the model, zooms out to the whole drawing and in
// again, pans, and picks roads and axes at both zooms, each pick naming the road clicked.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "HostReplay.h"
#include "LandXmlReader.h"

namespace {

using namespace host_replay;

struct Spot {
    QString street;
    double x, y;      // on the axis
    double bx, by;    // inside the road, beside the axis
};

// Points on a few streets far from every other street's axis, so the click can only mean that one.
std::vector<Spot> ClearSpots(const std::vector<trel::geo::Alignment>& alignments, size_t wanted) {
    std::vector<Spot> spots;
    for (size_t i = 0; i < alignments.size() && spots.size() < wanted; i += 7) {
        const auto& h = alignments[i].horizontal;
        for (double f = 0.1; f < 0.95; f += 0.1) {
            trel::geo::Vec2 p;
            double dir = 0;
            if (!h.pointAtStake(h.startStake() + f * h.length(), p, dir)) continue;
            bool clear = true;
            for (size_t k = 0; k < alignments.size() && clear; ++k)
                if (k != i && alignments[k].horizontal.project(p).distance < 60.0) clear = false;
            if (!clear) continue;
            // Three metres right of the axis lies inside every cross-section the generator makes.
            spots.push_back({alignments[i].name, p.x, p.y, p.x + 3.0 * std::sin(dir), p.y - 3.0 * std::cos(dir)});
            break;
        }
    }
    return spots;
}

TEST(NetworkReplay, HostOpensAGeneratedNetworkZoomsPansAndPicksTheRoadsClicked) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString model = dir.filePath(QStringLiteral("city.road.json"));
    QProcess gen;
    gen.start(QStringLiteral(TREL_ROADGEN_EXE), {QStringLiteral("--roads"), QStringLiteral("100"), QStringLiteral("--seed"),
                                                  QStringLiteral("7"), model});
    ASSERT_TRUE(gen.waitForFinished(60000));
    ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();

    trel::geo::LandXmlReader xml;
    ASSERT_TRUE(xml.readFile(dir.filePath(QStringLiteral("city.xml")))) << xml.errorString().toStdString();
    ASSERT_EQ(xml.alignments().size(), 100u);
    const std::vector<Spot> spots = ClearSpots(xml.alignments(), 4);
    ASSERT_GE(spots.size(), 3u);

    QString script = QStringLiteral("zoom extents\n");
    std::vector<QString> expected;  // the street each road pick must name, in order
    for (const Spot& s : spots) {
        // Close up, on a band beside the axis; then at the whole drawing, on the axis itself.
        script += QStringLiteral("view %1 %2 4\ncommand Demo.SelectRoad\nclick %3 %4\n")
                      .arg(s.x, 0, 'f', 3).arg(s.y, 0, 'f', 3).arg(s.bx, 0, 'f', 3).arg(s.by, 0, 'f', 3);
        script += QStringLiteral("zoom extents\ncommand Demo.SelectRoad\nclick %1 %2\n").arg(s.x, 0, 'f', 3).arg(s.y, 0, 'f', 3);
        expected.push_back(s.street);
        expected.push_back(s.street);
    }
    // Panning and zooming around with a pick running, then a cancel.
    script += QStringLiteral("command Demo.SelectRoad\nview %1 %2 0.5\nmove %1 %2\nview %3 %4 20\nmove %3 %4\nkey Escape\n")
                  .arg(spots[0].x, 0, 'f', 3).arg(spots[0].y, 0, 'f', 3).arg(spots[1].x, 0, 'f', 3).arg(spots[1].y, 0, 'f', 3);
    const QString scriptPath = dir.filePath(QStringLiteral("city.script"));
    {
        QFile f(scriptPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.toUtf8());
    }

    const HostRun r = RunHost(QStringLiteral(TREL_HOST_EXE),
                              {QStringLiteral("--model"), model, QStringLiteral("--script"), scriptPath});
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    EXPECT_TRUE(r.OfType("error").empty()) << r.out.toStdString();
    const std::vector<QJsonObject> start = r.OfType("start");
    ASSERT_EQ(start.size(), 1u) << r.out.toStdString();
    const int elements = start[0].value(QStringLiteral("elements")).toInt();
    const std::vector<QJsonObject> results = r.OfType("result");
    EXPECT_GT(elements, 5000);  // the whole network, not the built-in sample
    ASSERT_EQ(results.size(), expected.size() + 1) << r.out.toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        const QJsonObject v = results[i].value(QStringLiteral("values")).toObject();
        EXPECT_EQ(v.value(QStringLiteral("cancelled")).toString(), QStringLiteral("false")) << i;
        EXPECT_EQ(v.value(QStringLiteral("road")).toString(), expected[i]) << "pick " << i;
        EXPECT_EQ(v.value(QStringLiteral("axis")).toString(), expected[i]) << "pick " << i;
    }
    EXPECT_EQ(results.back().value(QStringLiteral("values")).toObject().value(QStringLiteral("cancelled")).toString(),
              QStringLiteral("true"));
}

}  // namespace
