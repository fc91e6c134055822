// An axis's shape keeps its ticks and labels as records and makes their nodes when asked; a plan
// line keeps its points as floats. Both answer as the shapes and lines made the common way.
#include <cmath>
#include <thread>
#include <vector>

#include "PlatformFixture.h"
#include "ShapeDescription.h"

using namespace trel_test;
using vorm::OwnerPtr;
using vorm::Vector3d;

namespace {

// An axis's ticks and labels live in blocks of the shape; child by child it is the shape the
// nodes make when added one by one, and it grows and copies as that one does.
TEST(AxisShape, AnswersAsItsLineTicksAndLabelsAddedOneByOne) {
    std::vector<vorm::AxisTick> ticks;
    auto apart = vorm::IGraphicsElementShape::Create(0);
    apart->AddChild(vorm::IGraphicsCurve3d::Create(OwnerPtr<vorm::ICurve3d>(vorm::IPolyline3d::Create({{0, 0, 0}, {50, 0, 0}, {60, 5, 0}}))));
    for (int i = 0; i < 6; ++i) {
        const bool labelled = i % 3 == 0;
        const Vector3d a(i * 10.0, -1.5, 0), b(i * 10.0, 1.5, 0);
        ticks.push_back({a, b, labelled, {i * 10.0, -5, 0}, labelled ? L"K0+0" + std::to_wstring(i) + L"0.000" : L"", 0.25 * i});
        apart->AddChild(vorm::IGraphicsCurve3d::CreateLine(a, b));
        if (labelled) apart->AddChild(vorm::IGraphicsText::Create({i * 10.0, -5, 0}, ticks.back().label, 0.25 * i));
    }
    auto axis = vorm::IGraphicsElementShape::CreateAxis(vorm::IPolyline3d::Create({{0, 0, 0}, {50, 0, 0}, {60, 5, 0}}), ticks);
    EXPECT_EQ(axis->GetChildCount(), 1 + 6 + 2);
    EXPECT_EQ(DescribeShape(axis.get()), DescribeShape(apart.get()));
    for (auto* s : {axis.get(), apart.get()}) {
        s->AddChild(vorm::IGraphicsPolygon::Create({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
        s->Translate({0.5, 0.25, 0});
        s->SetIsSnappable(false);
    }
    EXPECT_EQ(DescribeShape(axis.get()), DescribeShape(apart.get()));
    EXPECT_EQ(DescribeShape(axis->Clone().get()), DescribeShape(apart.get()));
    // With no line the first tick is child 0.
    auto bare = vorm::IGraphicsElementShape::CreateAxis(nullptr, {ticks[1]});
    ASSERT_EQ(bare->GetChildCount(), 1);
    EXPECT_EQ(DescribeNode(*bare->GetChild(0)), DescribeNode(*vorm::IGraphicsCurve3d::CreateLine(ticks[1].start, ticks[1].end)));
}

// Ticks along a bend far from the origin, as a survey grid places a city: every fifth labelled.
std::vector<vorm::AxisTick> FarTicks(double x0, double y0, int n) {
    std::vector<vorm::AxisTick> ticks;
    for (int i = 0; i < n; ++i) {
        const double a = 0.002 * i, x = x0 + 400 * std::sin(a), y = y0 + 400 * (1 - std::cos(a));
        const Vector3d right(std::sin(a), -std::cos(a), 0);
        const bool labelled = i % 5 == 0;
        const double half = labelled ? 3.0 : 1.5;
        ticks.push_back({Vector3d(x, y, 0) - right * half, Vector3d(x, y, 0) + right * half, labelled,
                         Vector3d(x, y, 0) - right * 5.0, labelled ? L"K0+" + std::to_wstring(100 * i) : L"", a});
    }
    return ticks;
}

void ExpectNear(const Vector3d& a, const Vector3d& b, double tol, const std::string& what) {
    EXPECT_NEAR(a.X(), b.X(), tol) << what;
    EXPECT_NEAR(a.Y(), b.Y(), tol) << what;
    EXPECT_EQ(a.Z(), b.Z()) << what;
}

// Far from the origin the ticks and labels are kept to the millimetre, in child order, texts and
// angles exact; the shape answers, moves and copies alike before its nodes are made and after.
TEST(AxisShape, FarFromTheOriginKeepsTicksAndLabelsToTheMillimetreInChildOrder) {
    const std::vector<vorm::AxisTick> ticks = FarTicks(512345.678, 4301234.567, 60);
    auto axis = vorm::IGraphicsElementShape::CreateAxis(nullptr, ticks);
    const vorm::Box2d before = axis->GetBounds();
    const double dBefore = axis->DistanceInPlan({512345.678 + 100, 4301234.567 + 20, 0});
    ASSERT_EQ(axis->GetChildCount(), 60 + 12);
    int child = 0;
    vorm::Box2d children;
    for (size_t i = 0; i < ticks.size(); ++i) {
        const std::string what = "tick " + std::to_string(i);
        const vorm::IGraphicsNode* node = axis->GetChild(child++);
        children.Add(node->GetBounds());
        auto* curve = static_cast<const vorm::IGraphicsCurve3d*>(node->QueryObject(vorm::IGraphicsCurve3d::ClassType()));
        ASSERT_NE(curve, nullptr) << what;
        ASSERT_TRUE(curve->GetGeometry()->QueryObject(vorm::ILine3d::ClassType())) << what;
        ExpectNear(curve->GetGeometry()->GetStartPoint(), ticks[i].start, 1e-3, what);
        ExpectNear(curve->GetGeometry()->GetEndPoint(), ticks[i].end, 1e-3, what);
        if (!ticks[i].labelled) continue;
        const vorm::IGraphicsNode* labelNode = axis->GetChild(child++);
        auto* label = static_cast<const vorm::IGraphicsText*>(labelNode->QueryObject(vorm::IGraphicsText::ClassType()));
        ASSERT_NE(label, nullptr) << what;
        EXPECT_EQ(label->GetText(), ticks[i].label);
        EXPECT_EQ(label->GetAngle(), ticks[i].labelAngle);
        ExpectNear(label->GetPosition(), ticks[i].labelAt, 1e-3, what);
        children.Add(labelNode->GetBounds());
    }
    EXPECT_EQ(BoxText(before), BoxText(children));
    EXPECT_EQ(BoxText(axis->GetBounds()), BoxText(children));
    EXPECT_EQ(Num(axis->DistanceInPlan({512345.678 + 100, 4301234.567 + 20, 0})), Num(dBefore));
    // A pick on a tick finds it, a millimetre off its line at most.
    const Vector3d mid = (ticks[10].start + ticks[10].end) * 0.5;
    EXPECT_LT(axis->GetChild(12)->DistanceInPlan(mid), 1e-3);  // ticks 0 and 5 are followed by labels
    // Moved before its nodes are made or after, a shape ends where the other does.
    auto early = vorm::IGraphicsElementShape::CreateAxis(nullptr, ticks);
    early->Translate({-12.5, 7.25, 0});
    axis->Translate({-12.5, 7.25, 0});
    EXPECT_EQ(DescribeShape(early->Clone().get()), DescribeShape(axis->Clone().get()));
    for (int i = 0; i < axis->GetChildCount(); ++i) EXPECT_EQ(DescribeNode(*early->GetChild(i)), DescribeNode(*axis->GetChild(i))) << i;
    EXPECT_EQ(BoxText(early->GetBounds()), BoxText(axis->GetBounds()));
}

// Tile threads ask for an axis's nodes at once: each child is made once and the same for all.
TEST(AxisShape, NodesAskedFromManyThreadsAtOnceAreTheSame) {
    auto axis = vorm::IGraphicsElementShape::CreateAxis(nullptr, FarTicks(1000, 2000, 200));
    std::vector<std::vector<const vorm::IGraphicsNode*>> seen(8);
    std::vector<std::thread> threads;
    for (auto& s : seen)
        threads.emplace_back([&axis, &s] {
            for (int i = axis->GetChildCount() - 1; i >= 0; --i) s.push_back(axis->GetChild(i));
        });
    for (auto& t : threads) t.join();
    for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(std::count(seen[0].begin(), seen[0].end(), nullptr), 0);
}

// What floats cannot keep is kept as given: ticks with heights, ticks spread over a hundred km.
TEST(AxisShape, TicksWithHeightsOrSpreadFarKeepTheirPointsExactly) {
    std::vector<vorm::AxisTick> high = FarTicks(0, 0, 3), spread = FarTicks(0, 0, 3);
    high[1].start = Vector3d(high[1].start.X(), high[1].start.Y(), 12.5);
    spread[2].start = Vector3d(100000.123456789, 7.000000001, 0);
    for (const auto& ticks : {high, spread}) {
        auto axis = vorm::IGraphicsElementShape::CreateAxis(nullptr, ticks);
        ASSERT_EQ(axis->GetChildCount(), 4);
        for (int i : {2, 3}) {
            const auto& t = ticks[static_cast<size_t>(i - 1)];
            auto* curve = static_cast<const vorm::IGraphicsCurve3d*>(axis->GetChild(i)->QueryObject(vorm::IGraphicsCurve3d::ClassType()));
            ASSERT_NE(curve, nullptr);
            EXPECT_EQ(Pt(curve->GetGeometry()->GetStartPoint()), Pt(t.start));
            EXPECT_EQ(Pt(curve->GetGeometry()->GetEndPoint()), Pt(t.end));
        }
    }
}

// A plan line is kept to the millimetre far from the origin and moves as a line does, heights
// included; a line that is not level, or that floats cannot keep, is kept exactly.
TEST(PlanPolyline, KeepsItsPointsToTheMillimetreAndOthersExactly) {
    std::vector<Vector3d> points;
    for (int i = 0; i < 50; ++i) points.emplace_back(512345.678 + 20.0 * i, 4301234.567 + 0.01 * i * i, 3.5);
    auto line = vorm::IPolyline3d::CreatePlan(points);
    EXPECT_TRUE(line->QueryObject(vorm::IPolyline3d::ClassType()) && line->QueryObject(vorm::ICurve3d::ClassType()));
    ASSERT_EQ(line->GetPointCount(), points.size());
    const std::vector<Vector3d> kept = line->GetPoints();
    vorm::Box2d b;
    for (size_t i = 0; i < points.size(); ++i) {
        ExpectNear(kept[i], points[i], 1e-3, std::to_string(i));
        b.Add(kept[i]);
    }
    EXPECT_EQ(BoxText(line->GetBounds()), BoxText(b));
    EXPECT_EQ(Pt(line->GetStartPoint()), Pt(kept.front()));
    EXPECT_EQ(Pt(line->GetEndPoint()), Pt(kept.back()));
    Vector3d nearest;
    EXPECT_LT(line->DistanceInPlan(points[20], &nearest), 1e-3);
    ExpectNear(nearest, points[20], 1e-3, "nearest");
    auto copy = line->Clone();
    line->Translate({1, -2, 0.5});
    const std::vector<Vector3d> moved = line->GetPoints();
    for (size_t i = 0; i < points.size(); ++i) ExpectNear(moved[i], kept[i] + Vector3d(1, -2, 0.5), 1e-6, std::to_string(i));
    EXPECT_EQ(Pt(copy->GetStartPoint()), Pt(kept.front()));
    std::vector<Vector3d> uneven = points, wide = points;
    uneven[3] = Vector3d(uneven[3].X(), uneven[3].Y(), 4.0);
    wide.back() = Vector3d(600000.000000001, 4301234.5, 3.5);
    for (const auto& given : {uneven, wide}) EXPECT_EQ(vorm::IPolyline3d::CreatePlan(given)->GetPoints(), given);
}

TEST(StakeTickNode, IsACurveNodeWhoseGeometryIsALineAndCopiesAsOne) {
    const auto tick = vorm::IGraphicsCurve3d::CreateLine({1, 2, 0}, {4, 6, 0});
    const auto apart = vorm::IGraphicsCurve3d::Create(vorm::OwnerPtr<vorm::ICurve3d>(vorm::ILine3d::Create({1, 2, 0}, {4, 6, 0})));
    EXPECT_EQ(DescribeNode(*tick), DescribeNode(*apart));
    auto copy = tick->CloneNode();
    copy->Translate({1, 1, 0});
    EXPECT_EQ(Pt(static_cast<const vorm::IGraphicsCurve3d*>(copy->QueryObject(vorm::IGraphicsCurve3d::ClassType()))->GetGeometry()->GetStartPoint()),
              Pt({2, 3, 0}));
    EXPECT_EQ(Pt(tick->GetGeometry()->GetStartPoint()), Pt({1, 2, 0}));
}

}  // namespace
