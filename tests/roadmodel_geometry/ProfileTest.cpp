/*
 * Checks VerticalProfile against elevations and grades worked out by hand from its PVIs. A profile
 * is built through create, which either fills it or returns false with an error text, and is then
 * queried by stake with elevationAt. The helpers turn a failure of either call into a test
 * failure, so the tests can compare plain numbers.
 */
#include "VerticalProfile.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace trel::geo;

namespace {

VerticalProfile make(std::vector<Pvi> pvis)
{
    VerticalProfile p;
    QString error;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one. After a failure the test goes on with whatever p holds.
    EXPECT_TRUE(VerticalProfile::create(std::move(pvis), p, error)) << qPrintable(error);
    return p;
}

double z(const VerticalProfile& p, double s, double* g = nullptr)
{
    // Starting from NaN makes the caller's comparison fail too if elevationAt leaves the value
    // untouched.
    double v = NAN;
    EXPECT_TRUE(p.elevationAt(s, v, g)) << s;
    return v;
}

// Elevation and grade continuous across a stake.
void expectSmooth(const VerticalProfile& p, double s)
{
    double g1 = 0.0;
    double g2 = 0.0;
    // The two samples are 2e-7 apart, so a 2 % grade moves the elevation by only 4e-9, within the
    // tolerance, while a step or a kink shows.
    const double e = 1e-7;
    EXPECT_NEAR(z(p, s - e, &g1), z(p, s + e, &g2), 1e-8) << s;
    EXPECT_NEAR(g1, g2, 1e-6) << s;
}

} // namespace

TEST(VerticalProfile, GradesAndSymmetricParabola)
{
    // +2 % to -3 %, 200 long curve at 500.
    const VerticalProfile p =
        make({{0, 100}, {500, 110, Pvi::Curve::Parabola, 100, 100}, {1000, 95}});
    EXPECT_DOUBLE_EQ(z(p, 0), 100);
    EXPECT_NEAR(z(p, 250), 105, 1e-12);
    // The curve leaves the PVI by length times grade change over 8: 200 * -0.05 / 8 = -1.25,
    // giving 108.75.
    EXPECT_NEAR(z(p, 500), 110 + 200 * (-0.03 - 0.02) / 8, 1e-12);
    EXPECT_NEAR(z(p, 900), 98, 1e-12);
    for (double s : {400.0, 600.0})
        expectSmooth(p, s);
    double g = 0.0;
    z(p, 500, &g);
    EXPECT_NEAR(g, -0.005, 1e-12);
}

TEST(VerticalProfile, UnequalParabolaJoinsSmoothly)
{
    const VerticalProfile p = make({{0, 0}, {300, 6, Pvi::Curve::Parabola, 60, 140}, {800, -4}});
    // The tangents of a single upright parabola meet midway along it, so with 60 before and 140
    // after the PVI the join at 300 needs its own check.
    for (double s : {240.0, 300.0, 440.0})
        expectSmooth(p, s);
    double g = 0.0;
    z(p, 240, &g);
    EXPECT_NEAR(g, 0.02, 1e-9);
    z(p, 440, &g);
    EXPECT_NEAR(g, -0.02, 1e-9);
}

TEST(VerticalProfile, CircularCurveIsTangentToBothGrades)
{
    for (double sign : {1.0, -1.0}) { // crest and sag
        const VerticalProfile p =
            make({{0, 0}, {400, sign * 8, Pvi::Curve::Circle, 0, 0, 3000}, {800, sign * 2}});
        // Tangent length along the grades is R tan(delta / 2).
        const double a1 = std::atan(sign * 0.02);
        const double a2 = std::atan(sign * -0.015);
        const double t = 3000 * std::tan(std::fabs(a2 - a1) / 2);
        // t runs along the sloping grade, about 52.5 here, while stakes are horizontal, hence the
        // cosine.
        const double begin = 400 - t * std::cos(a1);
        const double end = 400 + t * std::cos(a2);
        expectSmooth(p, begin);
        expectSmooth(p, end);
        EXPECT_NEAR(z(p, begin), sign * 0.02 * begin, 1e-9);
        EXPECT_NEAR(z(p, end), sign * (8 - 0.015 * (end - 400)), 1e-9);
        // Midway the curve keeps to the grade-line side it bends towards.
        EXPECT_LT(sign * z(p, 400), 8.0);
    }
}

TEST(VerticalProfile, OutsideHasNoElevation)
{
    const VerticalProfile p = make({{100, 0}, {200, 1}});
    double v = 0.0;
    EXPECT_FALSE(p.elevationAt(99.99, v));
    EXPECT_FALSE(p.elevationAt(200.01, v));
    // NaN compares false with both limits, so a plain range test could let it through.
    EXPECT_FALSE(p.elevationAt(NAN, v));
    EXPECT_TRUE(p.elevationAt(200, v));
}

TEST(VerticalProfile, RejectsBadPvis)
{
    // In the sixth case each curve fits between its neighbouring PVIs, but the first ends at 140
    // and the second begins at 110.
    const std::vector<std::vector<Pvi>> bad = {
        {{0, 0}},                                                          // one PVI
        {{0, 0}, {0, 1}},                                                  // stakes not increasing
        {{0, 0, Pvi::Curve::Parabola, 10, 10}, {100, 1}},                  // curve at the first PVI
        {{0, 0}, {100, 1, Pvi::Curve::Parabola, 0, 10}, {200, 0}},         // zero length
        {{0, 0}, {100, 1, Pvi::Curve::Parabola, 60, 60}, {150, 0}},        // past the next PVI
        {{0, 0}, {100, 1, Pvi::Curve::Parabola, 40, 40}, {150, 0, Pvi::Curve::Parabola, 40, 40}, {300, 2}},
        {{0, 0}, {100, 1, Pvi::Curve::Circle, 0, 0, 0}, {200, 0}},         // no radius
        {{0, NAN}, {100, 1}},
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        VerticalProfile p;
        QString error;
        EXPECT_FALSE(VerticalProfile::create(bad[i], p, error)) << "case " << i;
        EXPECT_FALSE(error.isEmpty()) << "case " << i;
    }
}
