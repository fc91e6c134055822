/*
 * Runs the roadprobe program as a separate process on LandXML files and checks its exit code, the
 * JSON lines on its standard output and the text on its standard error. The fixture writes an axis
 * file from the same elements it keeps in memory, so expected positions come from the geometry
 * library called directly. Each test passes arguments through one helper and reads the answers
 * back by position, because load warnings come first and answers follow the order of the options.
 */
#include "StakeText.h"
#include "LandXmlWriter.h"
#include "TestAxes.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

using namespace trel::geo;

namespace {

struct ProbeRun
{
    // Stays -1 when the process fails to start or outlasts the wait, so such a run matches neither
    // an expected 0 nor an expected 1.
    int code = -1;
    std::vector<QJsonObject> lines;
    QString err;
};

ProbeRun roadprobe(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(TREL_ROADPROBE), args);
    ProbeRun r;
    if (!p.waitForFinished(30000))
        return r;
    r.code = p.exitCode();
    r.err = QString::fromUtf8(p.readAllStandardError());
    // Output that ends in a newline leaves an empty last piece after the split, which must not
    // count as an answer.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError e;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &e);
        // A line that is not JSON fails the test here but still adds an empty object, so the
        // indexes of later lines do not shift.
        EXPECT_EQ(e.error, QJsonParseError::NoError) << line.constData();
        r.lines.push_back(doc.object());
    }
    return r;
}

class Roadprobe : public ::testing::Test
{
protected:
    // The file object closes when this returns, which flushes the XML to disk before a test starts
    // the process.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("axis.xml"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The grades are (54-50)/200 = +0.02 and (51-54)/300 = -0.01. The 100 long parabola is
        // centred on 300 and so covers 250 to 350.
        const QString profile = QStringLiteral(
            "<Profile><ProfAlign><PVI>100 50</PVI><ParaCurve length=\"100\">300 54</ParaCurve>"
            "<PVI>600 51</PVI></ProfAlign></Profile>");
        f.write(LandXmlWriter::write(QStringLiteral("Main"), 100.0, elements, profile));
    }
    QTemporaryDir dir;
    QString file;
    std::vector<HorizontalElement> elements = test::mixedElements();
    // Must keep the start stake and elements written to the file, since the tests take their
    // expected values from it.
    HorizontalAlignment axis{100.0, test::mixedElements()};
};

} // namespace

TEST_F(Roadprobe, SummaryAtAndProject)
{
    ProbeRun r = roadprobe({file});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0][QStringLiteral("name")].toString(), QStringLiteral("Main"));
    EXPECT_DOUBLE_EQ(r.lines[0][QStringLiteral("startStake")].toDouble(), 100.0);
    EXPECT_NEAR(r.lines[0][QStringLiteral("length")].toDouble(), axis.length(), 1e-7);
    EXPECT_EQ(r.lines[0][QStringLiteral("elements")].toInt(), 9);

    Vec2 p;
    double dir = 0.0;
    ASSERT_TRUE(axis.pointAtStake(420, p, dir));
    const Vec2 q = p + Vec2(-std::sin(dir), std::cos(dir)) * 7.5; // 7.5 left
    // Seventeen significant digits carry a double through text unchanged, so the projection starts
    // from exactly q.
    r = roadprobe({file, QStringLiteral("--alignment"), QStringLiteral("Main"), QStringLiteral("--at"),
                   QStringLiteral("420"), QStringLiteral("--project"),
                   QStringLiteral("%1,%2").arg(q.x, 0, 'g', 17).arg(q.y, 0, 'g', 17), QStringLiteral("--at"),
                   QStringLiteral("K0+650")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    ASSERT_EQ(r.lines.size(), 3u);
    const QJsonObject& at = r.lines[0];
    EXPECT_DOUBLE_EQ(at[QStringLiteral("stake")].toDouble(), 420);
    EXPECT_NEAR(at[QStringLiteral("x")].toDouble(), p.x, 1e-7);
    EXPECT_NEAR(at[QStringLiteral("y")].toDouble(), p.y, 1e-7);
    // The remainder folds away whole turns, so directions that differ by 2π count as equal.
    EXPECT_NEAR(std::remainder(at[QStringLiteral("dir")].toDouble() - dir, 2 * M_PI), 0.0, 1e-9);
    // Beyond the curve: on the grade from 54 at 300 towards 51 at 600.
    EXPECT_NEAR(at[QStringLiteral("z")].toDouble(), 54.0 - 0.01 * 120, 1e-9);
    const QJsonObject& pr = r.lines[1];
    EXPECT_NEAR(pr[QStringLiteral("stake")].toDouble(), 420, 1e-7);
    // Offsets to the left of the axis are negative.
    EXPECT_NEAR(pr[QStringLiteral("offset")].toDouble(), -7.5, 1e-7);
    EXPECT_TRUE(pr[QStringLiteral("left")].toBool());
    // Past the profile's end there is no elevation.
    EXPECT_FALSE(r.lines[2].contains(QStringLiteral("z")));
}

TEST_F(Roadprobe, ErrorsGoToStderr)
{
    // In order: no file, an unknown alignment, a stake off the axis, a stake that is no number, a
    // wrong separator, a point whose squared distance overflows a double, an option without its
    // value, and a file that does not exist.
    const QStringList bad[] = {
        {},
        {file, QStringLiteral("--alignment"), QStringLiteral("Nope")},
        {file, QStringLiteral("--at"), QStringLiteral("5000")},
        {file, QStringLiteral("--at"), QStringLiteral("abc")},
        {file, QStringLiteral("--project"), QStringLiteral("1;2")},
        {file, QStringLiteral("--project"), QStringLiteral("1e300,1e300")},
        {file, QStringLiteral("--at")},
        {dir.filePath(QStringLiteral("missing.xml"))},
    };
    for (const QStringList& args : bad) {
        const ProbeRun r = roadprobe(args);
        EXPECT_NE(r.code, 0) << qPrintable(args.join(' '));
        EXPECT_FALSE(r.err.isEmpty()) << qPrintable(args.join(' '));
        EXPECT_TRUE(r.lines.empty()) << qPrintable(args.join(' '));
    }
}

// What the load mended or left out is printed first, one JSON line each, then the answers.
TEST_F(Roadprobe, LoadWarningsComeFirstAsJsonLines)
{
    const QString path = dir.filePath(QStringLiteral("gap.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\"><Alignments>\n"
            "<Alignment name=\"G\"><CoordGeom>\n"
            "<Line><Start>0 0</Start><End>0 100</End></Line>\n"
            "<Line><Start>0 800</Start><End>0 900</End></Line>\n"
            "</CoordGeom></Alignment></Alignments></LandXML>\n");
    // Closing flushes the text; otherwise the process could read an empty or partial file.
    f.close();
    const ProbeRun r = roadprobe({path, QStringLiteral("--at"), QStringLiteral("50")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_TRUE(r.lines[0][QStringLiteral("warning")].toString().contains(QStringLiteral("700.000 m")));
    EXPECT_EQ(r.lines[0][QStringLiteral("file")].toString(), path);
    EXPECT_EQ(r.lines[0][QStringLiteral("line")].toInt(), 4);
    EXPECT_DOUBLE_EQ(r.lines[1][QStringLiteral("stake")].toDouble(), 50.0);
}

// A device that never ends is refused before it is read, instead of being read into memory.
TEST_F(Roadprobe, EndlessDeviceIsRefused)
{
    const ProbeRun r = roadprobe({QStringLiteral("/dev/zero")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("roadprobe: /dev/zero: is a device, not a regular file"))) << qPrintable(r.err);
    EXPECT_TRUE(r.lines.empty());
}
