// Long, sharp and two-radius clothoids read from LandXML, against an evaluation of
// their own: the Taylor series of exp(i psi) in long double, walked in short steps.
#include "LandXmlReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

using namespace trel::geo;

namespace {

using Complex = std::complex<long double>;

/// A clothoid from (x0, y0) with heading dir0 and curvature k0 + dk t, evaluated by
/// summing, over steps of at most a metre, the series of exp(i (b u + a u^2)):
/// c0 = 1, c1 = i b, (n+1) c(n+1) = i b c(n) + 2 i a c(n-1).
class SeriesClothoid
{
public:
    // Only the start state is stored: curvature at distance t is k0 + dk t, positive to the left,
    // and the walk needs nothing else. dk is a rate per metre, not the end curvature, so callers
    // divide the change by the length first.
    SeriesClothoid(long double x0, long double y0, long double dir0, long double k0, long double dk)
        : m_start(x0, y0), m_dir0(dir0), m_k0(k0), m_dk(dk)
    {
    }

    // The integral of the curvature, factored to save a multiplication. From a straight to R 40
    // right over 1000 m, dk is -2.5e-5, so the heading at the end is 12.5 rad to the right of
    // dir0, almost two full turns.
    long double heading(long double t) const { return m_dir0 + t * (m_k0 + 0.5L * m_dk * t); }

    /// Points at each stake of `stakes` (ascending, from 0).
    std::vector<Complex> points(const std::vector<long double>& stakes) const
    {
        std::vector<Complex> out;
        // p and t carry over from one stake to the next, so each stretch is summed once. This is
        // why the stakes must ascend: a smaller target would skip the loop and get the point
        // already reached. Repeated stakes get the same point, and stake 0 gets the start.
        Complex p = m_start;
        long double t = 0.0L;
        for (long double target : stakes) {
            while (t < target) {
                // The last step before a stake is cut short to land on it: stakes 0.4 m apart take
                // one step of 0.4 each, stakes 5 m apart five steps of 1 m.
                const long double h = std::min(1.0L, target - t);
                p += step(t, h);
                t += h;
            }
            out.push_back(p);
        }
        return out;
    }

private:
    Complex step(long double t0, long double h) const
    {
        // The step expands about its own start, so b is the curvature there and a half the rate of
        // change. The heading gained after u metres is then b u + a u^2.
        const long double b = m_k0 + m_dk * t0;
        const long double a = 0.5L * m_dk;
        // Stands for c(n-1), which is zero before the first term, so the first pass gives c1 = i b
        // as it must.
        Complex previous(0.0L, 0.0L);
        Complex c(1.0L, 0.0L);
        Complex sum(0.0L, 0.0L);
        long double hp = h;
        // A fixed count instead of a convergence test. With h at most 1 and curvatures here up to
        // 1/20, the terms shrink so fast that they fall below long double precision well before
        // the fortieth.
        for (int n = 0; n < 40; ++n) {
            // Integrates c(n) u^n from 0 to h. hp holds h^(n+1) at this point, so it may be raised
            // only after the sum has used it.
            sum += c * (hp / static_cast<long double>(n + 1));
            hp *= h;
            const Complex next = (Complex(0.0L, b) * c + Complex(0.0L, 2.0L * a) * previous) / static_cast<long double>(n + 1);
            previous = c;
            c = next;
        }
        // The series starts with heading zero; this turns the chord it gives into the heading at
        // the start of the step.
        return std::polar(1.0L, heading(t0)) * sum;
    }

    Complex m_start;
    long double m_dir0;
    long double m_k0;
    long double m_dk;
};

QString coordinate(long double v)
{
    // Twelve decimals keep the rounding of the written file far below the 1e-9 m the tests allow.
    // snprintf is used because it can print a long double without first narrowing it to double.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.12Lf", v);
    return QString::fromLatin1(buf);
}

QString point(Complex p)
{
    // The start (1000, 2000) is written as "2000.000000000000 1000.000000000000".
    return coordinate(p.imag()) + QLatin1Char(' ') + coordinate(p.real()); // northing easting
}

QString radius(long double k)
{
    // The sign is dropped because the rot attribute carries the hand. If rounding leaves a tiny
    // curvature at an inflection instead of an exact zero, it is written as a huge radius, not
    // INF.
    return k == 0.0L ? QStringLiteral("INF") : coordinate(1.0L / std::fabs(k));
}

} // namespace

// Every point, and the projection of points beside the curve, within 1e-9 m of the
// series up to 1 km and a turning near the reader's limit; both hands, both
// directions of change, a reversal through zero curvature written as two spirals.
TEST(ClothoidAccuracy, PointsAndFeetMatchAnIndependentSeries)
{
    struct Case
    {
        const char* name;
        double length;
        double r0; // signed radii, 0 straight; positive turns left
        double r1;
    };
    const Case cases[] = {
        {"80 m to R 400", 80, 0, 400},
        {"1 km to R 400", 1000, 0, 400},
        {"1 km R 3000 to R 400", 1000, 3000, 400},
        {"1 km R 1000 to R 150, right", 1000, -1000, -150},
        {"200 m to R 30", 200, 0, 30},
        {"60 m R 100 to R 20", 60, 100, 20},
        {"1 km to R 40, near the turning limit", 1000, 0, -40},
        {"1 km R 400 back to R 2500", 1000, 400, 2500},
        {"300 m reversal R -200 to R 300", 300, -200, 300},
        {"1 km gentle to R 20000", 1000, 0, 20000},
    };
    const long double x0 = 1000.0L;
    const long double y0 = 2000.0L;
    const long double dir0 = 0.7L;
    double worstPoint = 0.0;
    double worstFoot = 0.0;
    for (const Case& c : cases) {
        // Radius 0 means straight, so it must become curvature 0 before any division.
        const long double k0 = c.r0 == 0 ? 0.0L : 1.0L / c.r0;
        const long double k1 = c.r1 == 0 ? 0.0L : 1.0L / c.r1;
        const long double dk = (k1 - k0) / c.length;
        const SeriesClothoid ref(x0, y0, dir0, k0, dk);
        // The file: one spiral, or two meeting at the inflection.
        std::vector<long double> joints = {0.0L};
        // Radii in the file have no sign and a spiral has one rot, so a change of hand needs two
        // spirals. R -200 to R 300 over 300 m has dk = 0.0083333 / 300, which puts the inflection
        // at 180 m. An end that is straight makes the product zero and adds no joint.
        if (k0 * k1 < 0.0L)
            joints.push_back(-k0 / dk);
        joints.push_back(c.length);
        const std::vector<Complex> jointPoints = ref.points(joints);
        QString geometry;
        for (std::size_t j = 0; j + 1 < joints.size(); ++j) {
            const long double ka = k0 + dk * joints[j];
            const long double kb = k0 + dk * joints[j + 1];
            // The hand comes from the end that bends more. The other may be the inflection, where
            // the curvature is zero or a rounding remainder of either sign.
            const long double kMax = std::fabs(ka) > std::fabs(kb) ? ka : kb;
            // A point on the start tangent, 100 m ahead, not the place where the two end tangents
            // meet. It serves to give the spiral its starting direction.
            const Complex pi = jointPoints[j] + std::polar(100.0L, ref.heading(joints[j]));
            geometry += QStringLiteral("<Spiral spiType=\"clothoid\" rot=\"%1\" length=\"%2\" radiusStart=\"%3\" "
                                       "radiusEnd=\"%4\"><Start>%5</Start><PI>%6</PI><End>%7</End></Spiral>\n")
                            .arg(kMax > 0 ? QStringLiteral("ccw") : QStringLiteral("cw"),
                                 coordinate(joints[j + 1] - joints[j]), radius(ka), radius(kb),
                                 point(jointPoints[j]), point(pi), point(jointPoints[j + 1]));
        }
        const QByteArray file = QStringLiteral("<?xml version=\"1.0\"?>\n<LandXML xmlns=\"http://www.landxml.org/"
                                               "schema/LandXML-1.2\"><Alignments><Alignment name=\"S\" staStart=\"0\">"
                                               "<CoordGeom>\n%1</CoordGeom></Alignment></Alignments></LandXML>\n")
                                    .arg(geometry)
                                    .toUtf8();
        LandXmlReader reader;
        ASSERT_TRUE(reader.readData(file, QStringLiteral("spiral.xml"))) << c.name << ": " << qPrintable(reader.errorString());
        const HorizontalAlignment& axis = reader.alignments().front().horizontal;
        ASSERT_NEAR(axis.length(), c.length, 1e-9) << c.name;

        std::vector<long double> stakes;
        // Both ends are included, 201 stakes in all. The alignment starts at station 0, so a stake
        // is also the distance along the series.
        for (int i = 0; i <= 200; ++i)
            stakes.push_back(c.length * i / 200.0L);
        const std::vector<Complex> want = ref.points(stakes);
        double casePoint = 0.0;
        double caseFoot = 0.0;
        for (std::size_t i = 0; i < stakes.size(); ++i) {
            Vec2 got;
            double dir = 0.0;
            ASSERT_TRUE(axis.pointAtStake(static_cast<double>(stakes[i]), got, dir)) << c.name;
            const double error = static_cast<double>(std::abs(Complex(got.x, got.y) - want[i]));
            casePoint = std::max(casePoint, error);
            EXPECT_LT(error, 1e-9) << c.name << " at " << static_cast<double>(stakes[i]);
            // The feet at the first and last stakes lie right on the ends of the axis, where the
            // least rounding could move them past.
            if (i == 0 || i + 1 == stakes.size())
                continue;
            // 6 m either side along the series' own normal comes back to its stake and offset.
            for (const long double offset : {-6.0L, 6.0L}) {
                const Complex q = want[i] + std::polar(offset, ref.heading(stakes[i]) - 1.5707963267948966192L);
                // An offset of 6 m stays well inside the smallest radius used, 20 m, so the point
                // never reaches the centre of curvature, where the foot would no longer be
                // distinct.
                const auto r = axis.project({static_cast<double>(q.real()), static_cast<double>(q.imag())});
                ASSERT_TRUE(r.ok) << c.name;
                const double stakeError = std::fabs(static_cast<double>(r.stake - stakes[i]));
                const double offsetError = std::fabs(static_cast<double>(r.offset - offset));
                caseFoot = std::max({caseFoot, stakeError, offsetError});
                EXPECT_LT(stakeError, 1e-9) << c.name << " at " << static_cast<double>(stakes[i]);
                EXPECT_LT(offsetError, 1e-9) << c.name << " at " << static_cast<double>(stakes[i]);
            }
        }
        std::printf("%-40s worst point %.2e m, worst foot %.2e m\n", c.name, casePoint, caseFoot);
        worstPoint = std::max(worstPoint, casePoint);
        worstFoot = std::max(worstFoot, caseFoot);
    }
    std::printf("worst against the series: point %.2e m, foot %.2e m\n", worstPoint, worstFoot);
    RecordProperty("worst_point_error_m", std::to_string(worstPoint));
    RecordProperty("worst_foot_error_m", std::to_string(worstFoot));
}

// Arcs read as <Curve> with a centre, up to a kilometre or nearly a full circle,
// against the same series with no change of curvature.
TEST(ClothoidAccuracy, ArcsMatchTheSeriesToo)
{
    const double radii[] = {-30, 150, -1000, 20000};
    for (const double r : radii) {
        const long double k = 1.0L / r;
        // Stopping at 99 % of the circle keeps End apart from Start. R 150 gives about 933 m, R 30
        // about 187 m, and the two larger radii are held to 1000 m.
        const double length = std::min(1000.0, 0.99 * 2 * M_PI * std::fabs(r));
        const SeriesClothoid ref(1000.0L, 2000.0L, 0.7L, k, 0.0L);
        const std::vector<Complex> ends = ref.points({0.0L, static_cast<long double>(length)});
        const Complex centre = ends[0] + std::polar(1.0L / k, 0.7L + 1.5707963267948966192L);
        // No staStart is written here, yet the stakes below run from 0, so the checks also depend
        // on the axis then starting at 0.
        const QByteArray file = QStringLiteral("<LandXML><Alignments><Alignment name=\"C\"><CoordGeom>"
                                               "<Curve rot=\"%1\" length=\"%2\"><Start>%3</Start><Center>%4</Center>"
                                               "<End>%5</End></Curve></CoordGeom></Alignment></Alignments></LandXML>")
                                    .arg(r > 0 ? QStringLiteral("ccw") : QStringLiteral("cw"), coordinate(length),
                                         point(ends[0]), point(centre), point(ends[1]))
                                    .toUtf8();
        LandXmlReader reader;
        ASSERT_TRUE(reader.readData(file, QStringLiteral("arc.xml"))) << r << ": " << qPrintable(reader.errorString());
        const HorizontalAlignment& axis = reader.alignments().front().horizontal;
        ASSERT_NEAR(axis.length(), length, 1e-9) << r;
        std::vector<long double> stakes;
        for (int i = 0; i <= 100; ++i)
            stakes.push_back(length * i / 100.0L);
        const std::vector<Complex> want = ref.points(stakes);
        for (std::size_t i = 0; i < stakes.size(); ++i) {
            Vec2 got;
            double dir = 0.0;
            ASSERT_TRUE(axis.pointAtStake(static_cast<double>(stakes[i]), got, dir));
            EXPECT_LT(static_cast<double>(std::abs(Complex(got.x, got.y) - want[i])), 1e-9)
                << "R " << r << " at " << static_cast<double>(stakes[i]);
        }
    }
}

// At state-plane coordinates a double's last digit is 4.7e-10 m: the element alone,
// without a file's rounding, must still be within 1e-9 m.
TEST(ClothoidAccuracy, StatePlaneCoordinatesKeepTheirDigits)
{
    const long double x0 = 512345.678L;
    const long double y0 = 4012345.678L;
    const long double dir0 = -2.1L;
    const long double k0 = 1.0L / 3000;
    const long double k1 = -1.0L / 250;
    const double length = 900;
    // The curvature passes through zero about 69 m along. No split is needed as in the file test,
    // because the element takes signed curvatures.
    const long double dk = (k1 - k0) / length;
    const SeriesClothoid ref(x0, y0, dir0, k0, dk);
    // The element gets the start rounded to double while the series keeps it in long double. In
    // the northing that alone can shift the curve by up to 2.3e-10 m, which counts against the
    // 1e-9 m allowed.
    const HorizontalElement e = HorizontalElement::clothoid({static_cast<double>(x0), static_cast<double>(y0)},
                                                            static_cast<double>(dir0), length, static_cast<double>(k0),
                                                            static_cast<double>(k1));
    std::vector<long double> stakes;
    for (int i = 0; i <= 90; ++i)
        stakes.push_back(length * i / 90.0L);
    const std::vector<Complex> want = ref.points(stakes);
    for (std::size_t i = 0; i < stakes.size(); ++i) {
        const Vec2 got = e.pointAt(static_cast<double>(stakes[i]));
        EXPECT_LT(static_cast<double>(std::abs(Complex(got.x, got.y) - want[i])), 1e-9) << static_cast<double>(stakes[i]);
    }
}
