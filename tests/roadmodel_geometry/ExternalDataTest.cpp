// Geometry against public alignment test data that lives beside the checkout in
// ../shared/data/external (see its SOURCES.md); skipped where that folder is absent.
#include "LandXmlReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cmath>

using namespace trel::geo;

namespace {

QString dataDir()
{
    return QStringLiteral(TREL_SHARED_DATA);
}

#define REQUIRE_DATA()                                                                                         \
    if (!QFileInfo(dataDir()).isDir())                                                                         \
    GTEST_SKIP() << "external alignment data not found at " << qPrintable(dataDir())                           \
                 << " (expected shared/data/external beside the checkout)"

// Rows of a CSV file without its header; cells as numbers where they are numbers.
std::vector<QStringList> csv(const QString& relative)
{
    QFile f(dataDir() + QLatin1Char('/') + relative);
    std::vector<QStringList> rows;
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    const QStringList lines = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QLatin1Char('\n'));
    for (int i = 1; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty())
            rows.push_back(lines[i].trimmed().split(QLatin1Char(',')));
    }
    return rows;
}

double num(const QStringList& row, int i)
{
    return row.value(i).toDouble();
}

// Signed curvature from an IFC radius: 0 and "inf" are straight, negative turns right.
double curvature(const QString& radius)
{
    const double r = radius.toDouble();
    return radius == QLatin1String("inf") || r == 0.0 ? 0.0 : 1.0 / r;
}

} // namespace

// Each reference file is one 100 m segment from (0,0) heading east, sampled every
// metre to six decimals. Checks points and tangents at each sample and that every
// sample projects back onto its own distance.
class ReferenceSegment : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ReferenceSegment, MatchesSamples)
{
    REQUIRE_DATA();
    const QString file = QString::fromLatin1(GetParam());
    // Horizontal_<Kind>_<length>_<startRadius>_<endRadius>_Meter.csv
    const QStringList parts = file.split(QLatin1Char('_'));
    ASSERT_EQ(parts.size(), 6);
    const double length = parts[2].toDouble();
    const HorizontalAlignment axis(
        0.0, {HorizontalElement::clothoid({0, 0}, 0.0, length, curvature(parts[3]), curvature(parts[4]))});
    const auto rows = csv(QStringLiteral("IFC-Alignment-Geometry-Implementation-Guide/") + file);
    ASSERT_EQ(rows.size(), 101u) << qPrintable(file);
    const double tol = 2e-6;
    for (const QStringList& row : rows) {
        const double s = num(row, 0);
        Vec2 p;
        double dir = 0.0;
        ASSERT_TRUE(axis.pointAtStake(s, p, dir));
        EXPECT_NEAR(p.x, num(row, 1), tol) << "at " << s;
        EXPECT_NEAR(p.y, num(row, 2), tol) << "at " << s;
        EXPECT_NEAR(std::cos(dir), num(row, 3), tol) << "at " << s;
        EXPECT_NEAR(std::sin(dir), num(row, 4), tol) << "at " << s;
        const auto r = axis.project({num(row, 1), num(row, 2)});
        ASSERT_TRUE(r.ok);
        EXPECT_NEAR(r.stake, s, 1e-5) << "at " << s;
        EXPECT_LT(r.distance, tol) << "at " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Guide, ReferenceSegment,
                         ::testing::Values("Horizontal_CircularArc_100.0_-300_-300_Meter.csv",
                                           "Horizontal_Clothoid_100.0_inf_300_Meter.csv",
                                           "Horizontal_Clothoid_100.0_-300_-1000_Meter.csv"));

TEST(ExternalData, VerticalParabolaMatchesSamples)
{
    REQUIRE_DATA();
    // 100 m from elevation 10 at +0.5 % to -1.0 %: the PVI sits at 50 m.
    VerticalProfile profile;
    QString error;
    Pvi mid{50.0, 10.25, Pvi::Curve::Parabola, 50.0, 50.0, 0.0};
    ASSERT_TRUE(VerticalProfile::create({{0.0, 10.0}, mid, {100.0, 9.75}}, profile, error))
        << qPrintable(error);
    const auto rows = csv(QStringLiteral(
        "IFC-Alignment-Geometry-Implementation-Guide/Vertical_ParabolicArc_100.0_10.0_0.5_-1.0_Meter.csv"));
    ASSERT_EQ(rows.size(), 101u);
    for (const QStringList& row : rows) {
        double z = 0.0;
        double g = 0.0;
        ASSERT_TRUE(profile.elevationAt(num(row, 0), z, &g));
        EXPECT_NEAR(z, num(row, 1), 2e-6) << "at " << num(row, 0);
        EXPECT_NEAR(1.0 / std::hypot(1.0, g), num(row, 2), 2e-6) << "at " << num(row, 0);
        EXPECT_NEAR(g / std::hypot(1.0, g), num(row, 3), 2e-6) << "at " << num(row, 0);
    }
}

class Stn01 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        REQUIRE_DATA();
        ASSERT_TRUE(reader.readFile(dataDir() + QStringLiteral("/IFC4.x-IF/Alignment_exchange.xml")))
            << qPrintable(reader.errorString());
        ASSERT_EQ(reader.alignments().size(), 1u);
        axis = &reader.alignments().front();
    }
    LandXmlReader reader;
    const Alignment* axis = nullptr;
};

// The segment table lists starts to four decimals and directions to nine.
TEST_F(Stn01, SegmentStartsStationsAndDirections)
{
    const HorizontalAlignment& h = axis->horizontal;
    EXPECT_EQ(axis->name, QStringLiteral("Asse_BP"));
    EXPECT_DOUBLE_EQ(h.startStake(), -153.1);
    const auto segments = csv(QStringLiteral("IFC4.x-IF/Alignment_horizontal.csv"));
    const auto stations = csv(QStringLiteral("IFC4.x-IF/Stationing_values_horizontal_segments.csv"));
    ASSERT_EQ(h.elementCount(), 9);
    ASSERT_EQ(segments.size(), 9u);
    ASSERT_EQ(stations.size(), 9u);
    const ElementKind kinds[] = {ElementKind::Line, ElementKind::Clothoid, ElementKind::Arc};
    const QString names[] = {QStringLiteral("LINE"), QStringLiteral("CLOTHOID"), QStringLiteral("CIRCULARARC")};
    for (int i = 0; i < 9; ++i) {
        const QStringList& seg = segments[i];
        const int kind = static_cast<int>(std::find(names, names + 3, seg[1]) - names);
        ASSERT_LT(kind, 3) << qPrintable(seg[1]);
        EXPECT_EQ(h.element(i).kind(), kinds[kind]) << "segment " << i + 1;
        Vec2 p;
        double dir = 0.0;
        ASSERT_TRUE(h.pointAtStake(h.elementStake(i), p, dir));
        EXPECT_NEAR(p.x, num(seg, 3), 6e-5) << "segment " << i + 1;
        EXPECT_NEAR(p.y, num(seg, 4), 6e-5) << "segment " << i + 1;
        EXPECT_NEAR(dir, num(seg, 5), 1e-8) << "segment " << i + 1;
        EXPECT_NEAR(h.element(i).length(), num(seg, 8), 6e-5) << "segment " << i + 1;
        EXPECT_NEAR(h.elementStake(i), num(stations[i], 2), 6e-5) << "segment " << i + 1;
        EXPECT_NEAR(h.elementStake(i) + h.element(i).length(), num(stations[i], 3), 6e-5);
        // Radii: 0 in the table means straight; signs give the hand.
        EXPECT_NEAR(h.element(i).startCurvature(), curvature(seg[6]), 1e-12) << "segment " << i + 1;
        EXPECT_NEAR(h.element(i).endCurvature(), curvature(seg[7]), 1e-12) << "segment " << i + 1;
    }
    EXPECT_NEAR(h.length(), axis->declaredLength, 1e-6);
}

// Each element, run from its own start over its own length, must land on the start
// the file gives the next one, and with the tangent the table gives it.
TEST_F(Stn01, ElementsMeetTheirSuccessors)
{
    const HorizontalAlignment& h = axis->horizontal;
    const auto segments = csv(QStringLiteral("IFC4.x-IF/Alignment_horizontal.csv"));
    ASSERT_EQ(segments.size(), 9u);
    for (int i = 0; i + 1 < h.elementCount(); ++i) {
        const HorizontalElement& e = h.element(i);
        EXPECT_LT((e.end() - h.element(i + 1).start()).length(), 1e-6) << "after segment " << i + 1;
        EXPECT_NEAR(e.dirAt(e.length()), num(segments[i + 1], 5), 1e-8) << "after segment " << i + 1;
    }
}

// Elevations at the starts of the vertical segments (four decimals); circular
// vertical curves, so the start grades also check the tangency.
TEST_F(Stn01, ProfileMatchesVerticalSegments)
{
    ASSERT_TRUE(axis->hasProfile);
    const auto rows = csv(QStringLiteral("IFC4.x-IF/Alignment_vertical.csv"));
    ASSERT_EQ(rows.size(), 5u);
    for (const QStringList& row : rows) {
        const double stake = axis->horizontal.startStake() + num(row, 3);
        double z = 0.0;
        double g = 0.0;
        ASSERT_TRUE(axis->profile.elevationAt(stake, z, &g)) << "at " << stake;
        EXPECT_NEAR(z, num(row, 5), 6e-5) << qPrintable(row[2]);
        EXPECT_NEAR(g, num(row, 6), 1e-6) << qPrintable(row[2]);
        // The segment's end elevation, one horizontal length on.
        if (row[1] == QLatin1String("CIRCULARARC")) {
            ASSERT_TRUE(axis->profile.elevationAt(stake + num(row, 4), z, &g));
            EXPECT_NEAR(g, num(row, 7), 1e-6) << qPrintable(row[2]);
        }
    }
}

// Feet, two alignments with station starts 1000 and 500, cw and ccw curves and
// spirals whose infinite radius is written as 5.9e300.
TEST(ExternalData, ExportFeetAlignments)
{
    REQUIRE_DATA();
    LandXmlReader reader;
    ASSERT_TRUE(reader.readFile(dataDir() + QStringLiteral("/LX2IFC/export_1.xml"))) << qPrintable(reader.errorString());
    ASSERT_EQ(reader.alignments().size(), 2u);
    const Alignment* east = reader.find(QStringLiteral("EAST.HRZ"));
    const Alignment* north = reader.find(QStringLiteral("NORTH.HRZ"));
    ASSERT_TRUE(east && north);
    EXPECT_NEAR(east->horizontal.startStake(), 1000.0, 1e-9);
    EXPECT_NEAR(north->horizontal.startStake(), 500.0, 1e-9);
    EXPECT_EQ(east->horizontal.elementCount(), 7);
    EXPECT_EQ(north->horizontal.elementCount(), 3);
    for (const Alignment* a : {east, north}) {
        const HorizontalAlignment& h = a->horizontal;
        EXPECT_NEAR(h.length(), a->declaredLength, 1e-6) << qPrintable(a->name);
        // The writer's spirals end up to 7e-5 ft off the exact clothoid (an
        // independent Simpson integration agrees with ours); lines and arcs meet exactly.
        for (int i = 0; i + 1 < h.elementCount(); ++i) {
            const double tol = h.element(i).kind() == ElementKind::Clothoid ? 1e-4 : 1e-6;
            EXPECT_LT((h.element(i).end() - h.element(i + 1).start()).length(), tol)
                << qPrintable(a->name) << " after element " << i + 1;
        }
    }
    // The first spiral of EAST.HRZ turns right from a straight line.
    EXPECT_EQ(east->horizontal.element(1).kind(), ElementKind::Clothoid);
    EXPECT_EQ(east->horizontal.element(1).startCurvature(), 0.0);
    EXPECT_NEAR(east->horizontal.element(1).endCurvature(), -1.0 / 572.95779513082323, 1e-15);
    // Profile: PVIs without curves lie on the profile; the symmetric curve at 1450
    // (500 ft long) sits L * (g2 - g1) / 8 off its PVI.
    ASSERT_TRUE(east->hasProfile);
    double z = 0.0;
    ASSERT_TRUE(east->profile.elevationAt(1000.0, z));
    EXPECT_NEAR(z, 510.0, 1e-9);
    ASSERT_TRUE(east->profile.elevationAt(2204.0, z));
    EXPECT_NEAR(z, 500.0, 1e-9);
    ASSERT_TRUE(east->profile.elevationAt(1450.0, z));
    EXPECT_NEAR(z, 530.0 + 500.0 * (-30.0 / 550.0 - 20.0 / 450.0) / 8.0, 1e-9);
}
