// Lines and rings beside an axis, made from shared samples when asked for: the points each form
// makes, its ends, bounds, distances, and what Translate and Clone keep.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "vorm/Graphics.h"

namespace {

using vorm::OffsetRun;
using vorm::OffsetSamples;
using vorm::Vector3d;

// Three samples along a bend, far from the origin, with unit right-hand normals.
std::shared_ptr<const OffsetSamples> Bend(double x0) {
    // Each part of the slanted normal is the root of one half, so its length is 1 and an offset of
    // 2 moves the middle sample exactly 2 units.
    const double r = std::sqrt(0.5);
    return std::make_shared<const OffsetSamples>(std::vector<Vector3d>{{x0, 0, 0}, {x0 + 10, 0, 0}, {x0 + 20, 10, 0}},
                                                 std::vector<Vector3d>{{0, -1, 0}, {r, -r, 0}, {1, 0, 0}});
}

// Compares X and Y only. The size check returns from this helper alone, before want could be read
// past its end; the caller carries on after a mismatch.
void ExpectPoints(const std::vector<Vector3d>& got, const std::vector<Vector3d>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].X(), want[i].X(), 1e-6) << i;
        EXPECT_NEAR(got[i].Y(), want[i].Y(), 1e-6) << i;
    }
}

TEST(OffsetGeometry, EachFormMakesItsPointsInOrderAndKeepsThemThroughCloneAndTranslate) {
    const double x0 = 500000.0, r = std::sqrt(0.5);
    // The second stretch starts at (x0 + 20, 0), 10 units from the last sample of the first, so
    // the two share no point that could be merged.
    const auto a = Bend(x0), b = Bend(x0 + 20);
    const Vector3d a0(x0, 0, 0), a1(x0 + 10, 0, 0), a2(x0 + 20, 10, 0), n0(0, -1, 0), n1(r, -r, 0), n2(1, 0, 0);
    const Vector3d b0(x0 + 20, 0, 0), b1(x0 + 30, 0, 0), b2(x0 + 40, 10, 0);
    struct Case {
        const char* name;
        std::vector<OffsetRun> runs;
        bool closed;
        std::vector<Vector3d> want;
    };
    // A negative offset lies on the other side of the axis: -1 takes the last sample to (x0 + 19,
    // 10). A closed line repeats its first point, so two runs of three samples give 7 points,
    // while a closed line without runs gives none.
    const std::vector<Case> cases = {
        {"one run", {{a, 2.0, false}}, false, {a0 + n0 * 2, a1 + n1 * 2, a2 + n2 * 2}},
        {"one run backward", {{a, -1.0, true}}, false, {a2 - n2, a1 - n1, a0 - n0}},
        {"forth and back, closed", {{a, -1.0, false}, {a, 3.0, true}}, true,
         {a0 - n0, a1 - n1, a2 - n2, a2 + n2 * 3, a1 + n1 * 3, a0 + n0 * 3, a0 - n0}},
        {"runs of two stretches", {{a, 1.5, false}, {b, 1.5, false}}, false,
         {a0 + n0 * 1.5, a1 + n1 * 1.5, a2 + n2 * 1.5, b0 + n0 * 1.5, b1 + n1 * 1.5, b2 + n2 * 1.5}},
        {"empty runs dropped", {{nullptr, 1.0, false}, {a, 0.0, false}}, false, {a0, a1, a2}},
        {"nothing", {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto line = vorm::IPolyline3d::CreateOffset(c.runs, c.closed);
        ExpectPoints(line->GetPoints(), c.want);
        EXPECT_EQ(line->GetPointCount(), c.want.size());
        vorm::Box2d want;
        for (const Vector3d& p : c.want) want.Add(p);
        const vorm::Box2d got = line->GetBounds();
        EXPECT_EQ(got.IsEmpty(), want.IsEmpty());
        // The far distance 1e300 stands for no line at all. The checks below call front() and
        // back(), which an empty vector does not allow.
        if (c.want.empty()) {
            EXPECT_EQ(line->DistanceInPlan({0, 0, 0}), 1e300);
            continue;
        }
        EXPECT_NEAR(got.minX, want.minX, 1e-6);
        EXPECT_NEAR(got.maxY, want.maxY, 1e-6);
        ExpectPoints({line->GetStartPoint(), line->GetEndPoint()}, {c.want.front(), c.want.back()});
        // The distance is the stored polyline's.
        const auto stored = vorm::IPolyline3d::Create(c.want);
        for (const Vector3d& p : {Vector3d(x0 + 5, 3, 0), Vector3d(x0 + 25, -4, 0), Vector3d(x0 - 3, 20, 0)})
            EXPECT_NEAR(line->DistanceInPlan(p), stored->DistanceInPlan(p), 1e-6);
        // A clone is the same; a translated line moves, its clone and the shared samples stay.
        const auto clone = line->Clone();
        // The clone must be taken before this move. Later cases build on the same samples, so a
        // Translate that wrote to them would shift those cases too.
        line->Translate({1, -2, 0});
        std::vector<Vector3d> moved = c.want;
        for (Vector3d& p : moved) p = p + Vector3d(1, -2, 0);
        ExpectPoints(line->GetPoints(), moved);
        EXPECT_NEAR(line->GetBounds().minX, want.minX + 1, 1e-6);
        ExpectPoints({line->GetStartPoint(), line->GetEndPoint()}, {moved.front(), moved.back()});
        ExpectPoints(static_cast<const vorm::IPolyline3d*>(clone->QueryObject(vorm::IPolyline3d::ClassType()))->GetPoints(), c.want);
        // Starts longer than any case, so the size check fails unless CopyPointsTo also drops the
        // surplus points.
        std::vector<Vector3d> reused(100);
        static_cast<const vorm::IPolyline3d*>(clone->QueryObject(vorm::IPolyline3d::ClassType()))->CopyPointsTo(reused);
        ExpectPoints(reused, c.want);
    }
}

TEST(OffsetGeometry, ABandRingIsInsideBetweenItsLinesAndOutsideBeyondThem) {
    const auto a = Bend(0.0);
    // Out along offset 1 and back along offset 4 gives 3 + 3 points; the ring does not repeat its
    // first one.
    const auto ring = vorm::IGraphicsPolygon::CreateOffset({{a, 1.0, false}, {a, 4.0, true}});
    EXPECT_EQ(ring->GetPointCount(), 6u);
    EXPECT_EQ(ring->DistanceInPlan({5, -2.5, 0}), 0.0);           // between the lines
    // The inner line climbs slightly from (0, -1) to about (10.71, -0.71), so the true distance is
    // about 0.9996, hence the wider tolerance.
    EXPECT_NEAR(ring->DistanceInPlan({0, 0, 0}), 1.0, 1e-3);  // on the axis at its start, about a metre from the inner line
    // The nearest point is the corner (0, -4).
    EXPECT_NEAR(ring->DistanceInPlan({0, -6, 0}), 2.0, 1e-3);  // about two metres beyond the outer line
    const auto stored = vorm::IGraphicsPolygon::Create(ring->GetRing());
    // All three probes lie outside. The last is 2 from the edge that closes the ring at x = 0, but
    // about 2.24 from the nearest corner, so it shows whether that edge is counted.
    for (const Vector3d& p : {Vector3d(12, -3, 0), Vector3d(23, 5, 0), Vector3d(-2, -2, 0)})
        EXPECT_NEAR(ring->DistanceInPlan(p), stored->DistanceInPlan(p), 1e-9);
}

}  // namespace
