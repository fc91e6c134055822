#include "TestAxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace trel::geo;
using trel::geo::test::chain;

namespace {

Vec2 rightOf(double dir)
{
    return {std::sin(dir), -std::cos(dir)};
}

} // namespace

// A point set off square to the axis projects back to its stake and offset, on
// every kind of element and on both sides.
TEST(Projection, RoundTripsStakeAndOffset)
{
    const HorizontalAlignment axis(250.0, test::mixedElements());
    int checked = 0;
    for (double stake = axis.startStake() + 0.5; stake < axis.endStake(); stake += 3.7) {
        Vec2 p;
        double dir = 0.0;
        ASSERT_TRUE(axis.pointAtStake(stake, p, dir));
        for (double offset : {-25.0, -4.0, 0.3, 9.0, 25.0}) {
            const Vec2 q = p + rightOf(dir) * offset;
            const auto r = axis.project(q);
            ASSERT_TRUE(r.ok);
            EXPECT_NEAR(r.stake, stake, 1e-8) << "stake " << stake << " offset " << offset;
            EXPECT_NEAR(r.offset, offset, 1e-8) << "stake " << stake;
            EXPECT_EQ(r.left(), offset < 0.0);
            EXPECT_EQ(axis.isLeft(q), offset < 0.0);
            EXPECT_LT((r.foot - p).length(), 1e-8);
            EXPECT_NEAR(std::remainder(r.dir - dir, 2 * M_PI), 0.0, 1e-10);
            EXPECT_FALSE(r.beyondStart || r.beyondEnd);
            ++checked;
        }
    }
    EXPECT_GT(checked, 800);
}

// The index must give exactly the answer of the scan of every element.
TEST(Projection, IndexAgreesWithScan)
{
    const HorizontalAlignment axis(0.0, test::windingElements(400));
    std::mt19937 rng(7);
    const Box all = [&] {
        Box b;
        for (int i = 0; i < axis.elementCount(); ++i)
            b.add(axis.element(i).bounds());
        b.inflate(200);
        return b;
    }();
    std::uniform_real_distribution<double> ux(all.minX, all.maxX);
    std::uniform_real_distribution<double> uy(all.minY, all.maxY);
    for (int i = 0; i < 3000; ++i) {
        const Vec2 p{ux(rng), uy(rng)};
        const auto fast = axis.project(p);
        const auto slow = axis.projectLinear(p);
        ASSERT_TRUE(fast.ok && slow.ok);
        EXPECT_EQ(fast.element, slow.element) << p.x << "," << p.y;
        EXPECT_EQ(fast.stake, slow.stake);
        EXPECT_EQ(fast.offset, slow.offset);
    }
}

// A hairpin: east along y = 0, a half circle of radius 10 to the left, west along y = 20.
class Hairpin : public ::testing::Test
{
protected:
    HorizontalAlignment axis{0.0, chain({0, 0}, 0.0, {{100, 0, 0}, {10 * M_PI, 0.1, 0.1}, {100, 0, 0}})};
};

TEST_F(Hairpin, TieGoesToTheSmallerStake)
{
    // Midway between both legs: 10 from stake 50 and from stake 100 + 10 pi + 50.
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (const auto& r : {axis.project({50, 10}), axis.projectLinear({50, 10})}) {
            EXPECT_NEAR(r.stake, 50.0, 1e-9);
            EXPECT_NEAR(r.offset, -10.0, 1e-9);
            EXPECT_TRUE(r.left());
        }
    }
    // The arc's centre is 10 from every point of the arc and from both leg ends.
    const auto c = axis.project({100, 10});
    EXPECT_NEAR(c.stake, 100.0, 1e-9);
    EXPECT_NEAR(c.distance, 10.0, 1e-9);
    // Just off the midline the nearer leg wins.
    EXPECT_NEAR(axis.project({50, 10.001}).stake, 100 + 10 * M_PI + 50, 1e-6);
}

TEST_F(Hairpin, PointsBeyondTheEndsClampToThem)
{
    const auto before = axis.project({-5, 3});
    ASSERT_TRUE(before.ok);
    EXPECT_TRUE(before.beyondStart);
    EXPECT_DOUBLE_EQ(before.stake, 0.0);
    EXPECT_NEAR(before.distance, std::hypot(5, 3), 1e-12);
    EXPECT_LT(before.offset, 0.0); // north of an eastward start: left
    const auto after = axis.project({-5, 19});
    EXPECT_TRUE(after.beyondEnd);
    EXPECT_NEAR(after.stake, axis.endStake(), 1e-9);
    EXPECT_LT(after.offset, 0.0); // south of the westward end: its left

    Vec2 p;
    double dir = 0.0;
    EXPECT_FALSE(axis.pointAtStake(-0.01, p, dir));
    EXPECT_FALSE(axis.pointAtStake(axis.endStake() + 0.01, p, dir));
    EXPECT_FALSE(axis.pointAtStake(NAN, p, dir));
    ASSERT_TRUE(axis.pointAtStake(axis.endStake() + 1e-7, p, dir)); // within the tolerance
    EXPECT_NEAR(p.x, 0.0, 1e-9);
    EXPECT_NEAR(p.y, 20.0, 1e-9);
}

TEST_F(Hairpin, OffsetSignFollowsTheDirectionOfTravel)
{
    // On the return leg travel is west, so north of it is right.
    EXPECT_GT(axis.project({50, 25}).offset, 0.0);
    EXPECT_FALSE(axis.isLeft({50, 25}));
    EXPECT_TRUE(axis.isLeft({50, 15}));
    // Outside the bend (east of it) is right of a left-turning arc.
    EXPECT_NEAR(axis.project({115, 10}).offset, 5.0, 1e-9);
    // On the axis: offset 0, counted as right.
    EXPECT_FALSE(axis.isLeft({30, 0}));
}

TEST(Projection, StakesAndJointsOnTheAxis)
{
    const HorizontalAlignment axis(-20.0, test::mixedElements());
    EXPECT_DOUBLE_EQ(axis.startStake(), -20.0);
    EXPECT_NEAR(axis.length(), 610.0, 1e-9);
    EXPECT_EQ(axis.elementAtStake(-20.0), 0);
    EXPECT_EQ(axis.elementAtStake(80.0), 1); // a joint belongs to the element starting there
    EXPECT_EQ(axis.elementAtStake(axis.endStake()), axis.elementCount() - 1);
    EXPECT_EQ(axis.elementAtStake(-21.0), -1);
    // Tangent and position are continuous across every joint.
    for (int i = 1; i < axis.elementCount(); ++i) {
        const HorizontalElement& prev = axis.element(i - 1);
        EXPECT_LT((prev.end() - axis.element(i).start()).length(), 1e-9);
        EXPECT_NEAR(prev.dirAt(prev.length()), axis.element(i).startDir(), 1e-12);
    }
}

TEST(Projection, EmptyAxisAndBadPointsFail)
{
    EXPECT_FALSE(HorizontalAlignment().project({0, 0}).ok);
    const HorizontalAlignment axis(0.0, test::mixedElements());
    EXPECT_FALSE(axis.project({NAN, 0}).ok);
    EXPECT_FALSE(axis.project({0, INFINITY}).ok);
    // Beyond any model's coordinates the distances overflow: refused, not an infinite offset.
    EXPECT_FALSE(axis.project({1e300, 1e300}).ok);
    EXPECT_FALSE(axis.project({0, -2e12}).ok);
    const auto far = axis.project({5e11, 5e11});
    ASSERT_TRUE(far.ok);
    EXPECT_TRUE(std::isfinite(far.offset) && std::isfinite(far.stake));
}

// Every arc of a full circle is as far from its centre: all 200000 feet tie and the
// first one wins. Keeping the tied feet used to cost quadratic time here.
TEST(Projection, EveryElementTiedTakesTheSmallestStake)
{
    const int n = 200000;
    const double radius = 1000.0;
    std::vector<HorizontalElement> arcs;
    for (int i = 0; i < n; ++i) {
        const double dir = 2 * M_PI * i / n;
        arcs.push_back(HorizontalElement::arc(Vec2(std::sin(dir), -std::cos(dir)) * radius, dir,
                                              2 * M_PI * radius / n, 1 / radius));
    }
    const HorizontalAlignment axis(10.0, arcs);
    ASSERT_EQ(axis.elementCount(), n);
    const auto r = axis.project({0, 0});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.element, 0);
    EXPECT_DOUBLE_EQ(r.stake, 10.0);
    EXPECT_NEAR(r.distance, radius, 1e-9);
    EXPECT_EQ(axis.projectLinear({0, 0}).element, 0);
}

// A clothoid's foot comes from Newton on the Fresnel integrals: check it against
// dense sampling, also for points near the centre of curvature.
TEST(Projection, ClothoidFootIsTheNearestPoint)
{
    const HorizontalElement e = HorizontalElement::clothoid({0, 0}, 0.4, 150, 1 / 40.0, 1 / 400.0);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-120, 160);
    for (int i = 0; i < 100; ++i) {
        const Vec2 p{u(rng), u(rng)};
        const auto f = e.project(p);
        double best = INFINITY;
        for (int k = 0; k <= 20000; ++k) {
            const Vec2 q = e.pointAt(150.0 * k / 20000);
            best = std::min(best, (q - p).dot(q - p));
        }
        EXPECT_LE(std::sqrt(f.distance2), std::sqrt(best) + 1e-9) << p.x << "," << p.y;
        EXPECT_LT((e.pointAt(f.s) - f.point).length(), 1e-9);
    }
}
