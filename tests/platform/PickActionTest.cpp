// The platform pick: hit testing under the cursor, filters, pick targets, zoom, finish and cancel.
#include <algorithm>
#include <cmath>
#include <deque>
#include <random>

#include "PlatformFixture.h"
#include "vorm/Pick.h"

using namespace trel_test;
using vorm::ActionFinishStatus;
using vorm::ElementId;
using vorm::Vector3d;

namespace {

// Exercises the pick in two ways: through the view, with moves, clicks and keys sent to a running
// action, and directly through HitTest, where no action or view takes part. In the first way
// PickRoot starts the platform pick as its child, the pick writes into a PickResult held by the
// fixture, and the child's finish status becomes the root's. A RecordingFilter can be handed along
// to reject elements or nodes, to set the pick target and to log the questions it gets into the
// fixture's list. The direct tests pin down the ranking of candidates, ending with a comparison
// against a plain scan of all elements.
const vorm::UniIdentity kCat(vorm::GuidUtils::FromStringOrNull(L"{11111111-2222-3333-4444-555555555555}"), L"cat");

/// What a pick left in the caller's storage; outlives the actions.
struct PickResult {
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> nodes;
    bool cancelled = false;
    // Starts at a value that the checked clicks don't use, so a point that was never written
    // cannot pass for a picked one.
    Vector3d point{-1, -1, -1};
    // Raised each time the child pick reports its end; still 0 after a click means that the pick
    // goes on.
    int childEnds = 0;
};

/// Root action that runs one platform pick into a caller's result.
class PickRoot : public vorm::ActionBase {
public:
    // The result is borrowed and must outlive the action, while the filter is owned until
    // InitAction passes it on.
    PickRoot(PickResult* result, vorm::OwnerPtr<vorm::IPickFilter> f, vorm::PickNodeReferenceOption option,
             bool highlightOnFinish)
        : m_result(result), m_filter(std::move(f)), m_option(std::move(option)), m_highlight(highlightOnFinish) {}
    // Hands the child pointers straight into the caller's PickResult. The filter is moved out
    // here, so m_filter is empty afterwards and a second start would run unfiltered.
    void InitAction(vorm::IUiView*) override {
        vorm::PickNodeReferenceExchangeData data(true, &m_result->nodes, &m_result->cancelled, &m_result->point);
        StartChildAction(vorm::IPickNodeReferenceAction::Create(data, std::move(m_filter), m_option, m_highlight));
    }
    // Ends the root with the child's own status, which is how the tests can read Successful or
    // Cancelled from rootEnds.
    void OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput& out) override {
        ++m_result->childEnds;
        MarkFinishStatus(out.FinishStatus);
    }

private:
    PickResult* m_result;
    vorm::OwnerPtr<vorm::IPickFilter> m_filter;
    vorm::PickNodeReferenceOption m_option;
    bool m_highlight;
};

// Shapes and ShapesOnlyEnabled differ in one call: the first disables everything before enabling
// whole shapes, the second only enables them. Untouched leaves the target as the pick supplies it.
enum class Target { Untouched, Shapes, Curves, All, ShapesOnlyEnabled };

/// A filter that records every question, rejects what it is told to, and sets the pick target.
class RecordingFilter : public vorm::IPickFilter {
public:
    RecordingFilter(std::vector<std::string>* calls, Target target) : m_calls(calls), m_target(target) {}
    bool AllowElement(const ElementId& id) const override {
        m_calls->push_back("element:" + std::to_string(id.AsInt64()));
        // The default id stands for rejecting nothing, so a filter whose reject fields are left
        // alone allows every element the tests add.
        return rejectElement != id;
    }
    // Uses another prefix than AllowElement but the same id format, so a test can turn a node
    // entry into the matching element entry and compare their positions in the log.
    bool AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const override {
        m_calls->push_back("node:" + std::to_string(node.GetElementId().AsInt64()));
        return rejectNode != node.GetElementId();
    }
    // The order of calls matters: DisableAll has to come before the enabling call, or it would
    // switch off the very kind the case asks for.
    bool SetPickTargetOption(vorm::IPickTarget* t) override {
        switch (m_target) {
        case Target::Untouched: break;
        case Target::Shapes: t->DisableAll(); t->EnableGraphicsElementShape(); break;
        case Target::Curves: t->DisableAll(); t->EnableCurve(); break;
        case Target::All: t->EnableAll(); t->EnableGraphicsElementShape(); break;
        case Target::ShapesOnlyEnabled: t->EnableGraphicsElementShape(); break;
        }
        return true;
    }
    ElementId rejectElement;
    ElementId rejectNode;

private:
    std::vector<std::string>* m_calls;
    Target m_target;
};

class PickActionTest : public PlatformFixture {
protected:
    // Returns a pointer into the fixture's results, so the caller can read what the pick wrote
    // after the action itself is gone.
    PickResult* StartPick(vorm::OwnerPtr<vorm::IPickFilter> filter = nullptr,
                          vorm::PickNodeReferenceOption option = vorm::PickNodeReferenceOption(),
                          bool highlightOnFinish = false) {
        results.emplace_back();
        PickResult* result = &results.back();
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new PickRoot(result, std::move(filter), std::move(option), highlightOnFinish)));
        return result;
    }
    // Gives the filter to the owner and returns a plain pointer to it, so that the reject fields
    // can be set before the owner is moved into StartPick. The pointer is good only as long as
    // whoever then owns the filter keeps it.
    RecordingFilter* MakeFilter(Target target, vorm::OwnerPtr<vorm::IPickFilter>& owner) {
        auto* f = new RecordingFilter(&calls, target);
        owner = vorm::OwnerPtr<vorm::IPickFilter>(f);
        return f;
    }
    /// An imported CAD element of three parallel horizontal curves at y = 0, 10, 20.
    ElementId AddCadElement() {
        std::vector<vorm::OwnerPtr<vorm::ICurve3d>> curves;
        // The loop index is also the child index that a picked curve reports in its path: the
        // curve at y = 10 is child 1.
        for (int i = 0; i < 3; ++i) curves.push_back(vorm::ILine3d::Create({-50, 10.0 * i, 0}, {50, 10.0 * i, 0}));
        return Doc()->AddElement(vorm::IImportCADElement::Create(kCat, std::move(curves)));
    }
    std::vector<std::string> calls;
    // A deque, because adding at its end leaves existing elements in place. A vector could
    // reallocate and leave earlier actions and tests with dangling result pointers.
    std::deque<PickResult> results;
};

TEST_F(PickActionTest, MoveOverElementPreHighlightsNearestAndClickWritesNodeAndPoint) {
    AddLine(kCat, {-100, 5, 0}, {100, 5, 0});
    const ElementId near = AddLine(kCat, {-100, 1, 0}, {100, 1, 0});
    std::vector<Vector3d> moves;
    vorm::PickNodeReferenceOption option;
    option.SetMoveCallback([&](vorm::IUiView* v, const Vector3d& p) {
        EXPECT_EQ(v, View());
        moves.push_back(p);
    });
    PickResult* root = StartPick(nullptr, option);

    Move(0, 2);
    ASSERT_EQ(PreHighlights().size(), 1u);
    EXPECT_EQ(PreHighlights()[0]->GetElementId(), near);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NEAR(moves[0].X(), 0, 1e-9);
    EXPECT_NEAR(moves[0].Y(), 2, 1e-9);

    // Far from everything: the pre-highlight goes.
    Move(0, 200);
    EXPECT_TRUE(PreHighlights().empty());
    // The move callback runs even when nothing is under the cursor, so the count goes up although
    // the pre-highlight is gone.
    EXPECT_EQ(moves.size(), 2u);

    Click(3, 2);
    ASSERT_EQ(root->nodes.size(), 1u);
    EXPECT_EQ(root->nodes[0]->GetElementId(), near);
    EXPECT_FALSE(root->cancelled);
    EXPECT_NEAR(root->point.X(), 3, 1e-9);
    EXPECT_NEAR(root->point.Y(), 2, 1e-9);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, ActionFinishStatus::Successful);
    // The pick is gone, and its pre-highlight with it.
    EXPECT_TRUE(PreHighlights().empty());
}

TEST_F(PickActionTest, ClickOnNothingKeepsPickingUnlessNullPickReturnsThePoint) {
    AddLine(kCat, {-100, 0, 0}, {100, 0, 0});
    PickResult* root = StartPick();
    // The line is 100 units away, so this click hits nothing; the action must stay up and the
    // child must not report an end.
    Click(0, 100);
    EXPECT_TRUE(Manager()->IsRunning());
    EXPECT_EQ(root->childEnds, 0);
    // Ends the pick that is still running, since the next part starts a new root.
    Manager()->CancelAll();

    Vector3d nullPos;
    vorm::PickNodeReferenceOption option;
    option.SetPickNullReturnPos(true, &nullPos);
    root = StartPick(nullptr, option);
    // A leftover node put in before the click: the list being empty afterwards shows that a null
    // pick clears it, not merely that nothing was added.
    root->nodes.push_back(vorm::IGraphicsNodeReference::CreateGraphicsElementShapeReference(ElementId(99)));
    Click(7, 100);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, ActionFinishStatus::Successful);
    EXPECT_TRUE(root->nodes.empty());
    EXPECT_FALSE(root->cancelled);
    // The point goes to two places, the option's own position and the exchange data's point; one
    // coordinate of each is checked.
    EXPECT_NEAR(nullPos.X(), 7, 1e-9);
    EXPECT_NEAR(root->point.Y(), 100, 1e-9);
}

struct CancelCase {
    const char* name;
    bool rightClick;
};

class PickCancelTest : public PickActionTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(PickCancelTest, CancelsWithFlagSetAndNothingPicked) {
    const ElementId id = AddLine(kCat, {-100, 0, 0}, {100, 0, 0});
    PickResult* root = StartPick();
    Move(0, 1);
    // The pre-highlight must be up before the cancel, or its absence at the end would prove
    // nothing.
    ASSERT_EQ(PreHighlights().size(), 1u);
    // Over an element, so a right click that picked instead of cancelling would show.
    if (GetParam().rightClick) RightClick(0, 1);
    else Key(Qt::Key_Escape);
    EXPECT_TRUE(root->cancelled);
    EXPECT_TRUE(root->nodes.empty());
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, ActionFinishStatus::Cancelled);
    EXPECT_TRUE(PreHighlights().empty());
    EXPECT_FALSE(vorm::IHighlights::Get()->ContainsElement(id));
}

// The generator turns each case's name into the test's suffix, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ways, PickCancelTest,
                         ::testing::Values(CancelCase{"Escape", false}, CancelCase{"RightClick", true}),
                         [](const ::testing::TestParamInfo<CancelCase>& i) { return std::string(i.param.name); });

TEST_F(PickActionTest, FilterIsAskedElementFirstThenNodeAndRejectionsFallToTheNextNearest) {
    // From the click at the origin the three lines are 1, 3 and 4 units away, in the order a, b,
    // c, so each rejection moves the expected pick one line further.
    const ElementId a = AddLine(kCat, {-100, 1, 0}, {100, 1, 0});
    const ElementId b = AddLine(kCat, {-100, 3, 0}, {100, 3, 0});
    const ElementId c = AddLine(kCat, {-100, -4, 0}, {100, -4, 0});
    struct Case {
        const char* name;
        ElementId rejectElement, rejectNode;
        ElementId expected;
    };
    const Case cases[] = {
        {"AllAllowed", ElementId(), ElementId(), a},
        {"NearestElementRejected", a, ElementId(), b},
        {"NearestNodeRejected", ElementId(), a, b},
        {"TwoRejected", a, b, c},
    };
    for (const Case& k : cases) {
        calls.clear();
        vorm::OwnerPtr<vorm::IPickFilter> owner;
        // Whole shapes are the target, so each element offers one node and the log can be matched
        // by element id alone.
        RecordingFilter* f = MakeFilter(Target::Shapes, owner);
        f->rejectElement = k.rejectElement;
        f->rejectNode = k.rejectNode;
        PickResult* root = StartPick(std::move(owner));
        Click(0, 0);
        ASSERT_EQ(root->nodes.size(), 1u) << k.name;
        EXPECT_EQ(root->nodes[0]->GetElementId(), k.expected) << k.name;
        // A node is asked about only after its element was allowed.
        for (size_t i = 0; i < calls.size(); ++i) {
            // rfind with position 0 can match only at the start, which makes it a prefix test;
            // entries about elements are skipped.
            if (calls[i].rfind("node:", 0) != 0) continue;
            // Drops the five characters of the prefix: "node:12" becomes "element:12".
            const std::string element = "element:" + calls[i].substr(5);
            const auto first = std::find(calls.begin(), calls.end(), element);
            // When the element was never asked about, find gives the end of the list, whose
            // position is beyond i, so the check fails then too.
            EXPECT_LT(first - calls.begin(), static_cast<long>(i)) << k.name << " " << calls[i];
        }
        // A rejected element's node is never asked about.
        if (k.rejectElement.IsValid()) {
            const std::string rejected = "node:" + std::to_string(k.rejectElement.AsInt64());
            EXPECT_EQ(std::count(calls.begin(), calls.end(), rejected), 0) << k.name;
        }
        Manager()->CancelAll();
    }
}

TEST_F(PickActionTest, UnselectableAndExcludedElementsAreNeverPicked) {
    const ElementId near = AddLine(kCat, {-100, 1, 0}, {100, 1, 0});
    const ElementId mid = AddLine(kCat, {-100, 2, 0}, {100, 2, 0});
    const ElementId far = AddLine(kCat, {-100, 3, 0}, {100, 3, 0});
    auto shape = vorm::IGraphicsElementShape::Create(0);
    shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create({-100, 0, 0}, {100, 0, 0})));
    // This line runs through the test point at distance 0, so it would win if the flag were
    // ignored.
    shape->SetIsSelectable(false);
    Doc()->AddElement(vorm::IPlainElement::Create(kCat, std::move(shape)));

    const std::vector<ElementId> excluded{near};
    vorm::PickTarget target;
    // With the line at distance 0 unselectable and the one at 1 excluded, the lines at 2 and 3 are
    // left within the tolerance of 5, and the nearer one must come back.
    vorm::PickHit hit = vorm::IPickNodeReferenceAction::HitTest(Doc(), {0, 0, 0}, 5.0, nullptr, target, &excluded);
    ASSERT_TRUE(hit.node);
    EXPECT_EQ(hit.node->GetElementId(), mid);
    EXPECT_NEAR(hit.distance, 2.0, 1e-9);
    (void)far;
}

struct TargetCase {
    const char* name;
    Target target;
    // Child indices from the element's shape down to the picked node; an empty path stands for the
    // whole element.
    std::vector<int> expectedPath;
};

class PickTargetTest : public PickActionTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(PickTargetTest, TargetDecidesWholeElementOrSingleCurve) {
    const ElementId cad = AddCadElement();
    vorm::OwnerPtr<vorm::IPickFilter> owner;
    MakeFilter(GetParam().target, owner);
    // The click below is 1 unit from the curve at y = 10, 9 from the one at 20 and 11 from the one
    // at 0.
    PickResult* root = StartPick(std::move(owner));
    // Nearest to the middle curve (index 1, at y = 10).
    Click(0, 11);
    ASSERT_EQ(root->nodes.size(), 1u);
    EXPECT_EQ(root->nodes[0]->GetElementId(), cad);
    EXPECT_EQ(root->nodes[0]->GetPath(), GetParam().expectedPath);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, PickTargetTest,
    ::testing::Values(TargetCase{"Shapes", Target::Shapes, {}}, TargetCase{"Curves", Target::Curves, {1}},
                      TargetCase{"All", Target::All, {1}},
                      // Asking for whole shapes alone must not leave curves pickable.
                      TargetCase{"ShapesOnlyEnabled", Target::ShapesOnlyEnabled, {}},
                      TargetCase{"TargetLeftAsIs", Target::Untouched, {}}),
    [](const ::testing::TestParamInfo<TargetCase>& i) { return std::string(i.param.name); });

TEST_F(PickActionTest, CurveTargetSkipsFilledOutlinesButShapeTargetPicksInsideThem) {
    const ElementId rect = AddRect(kCat, -20, -20, 20, 20);
    for (Target t : {Target::Curves, Target::Shapes}) {
        vorm::OwnerPtr<vorm::IPickFilter> owner;
        MakeFilter(t, owner);
        PickResult* root = StartPick(std::move(owner));
        // The centre is inside the fill but on none of its edges.
        Click(0, 0);
        if (t == Target::Curves) {
            EXPECT_TRUE(root->nodes.empty());
            EXPECT_TRUE(Manager()->IsRunning());
        } else {
            ASSERT_EQ(root->nodes.size(), 1u);
            EXPECT_EQ(root->nodes[0]->GetElementId(), rect);
            EXPECT_TRUE(root->nodes[0]->IsWholeElement());
        }
        // Needed after the curve pass, whose click picks nothing and leaves the action running
        // into the next pass.
        Manager()->CancelAll();
    }
}

TEST_F(PickActionTest, EquallyNearElementsGoToTheSmallerId) {
    // Enough elements that the index is bulk-built, so its order is not the insertion order.
    for (int i = 0; i < 600; ++i) AddLine(kCat, {1000.0 + i, 1000, 0}, {1000.0 + i, 1010, 0});
    const ElementId first = AddLine(kCat, {-100, 2, 0}, {100, 2, 0});
    const ElementId second = AddLine(kCat, {-100, -2, 0}, {100, -2, 0});
    const ElementId third = AddLine(kCat, {-2, -100, 0}, {-2, 100, 0});
    vorm::PickTarget target;
    // At the origin all three lines are exactly 2 units away. At (50, 0) the first two still tie,
    // while the vertical one is 52 away.
    for (const Vector3d& p : {Vector3d(0, 0, 0), Vector3d(50, 0, 0)}) {
        const vorm::PickHit hit = vorm::IPickNodeReferenceAction::HitTest(Doc(), p, 5.0, nullptr, target);
        ASSERT_TRUE(hit.node);
        EXPECT_EQ(hit.node->GetElementId(), first);
    }
    // A strictly nearer larger id still wins.
    const vorm::PickHit hit = vorm::IPickNodeReferenceAction::HitTest(Doc(), {-1.5, 0, 0}, 5.0, nullptr, target);
    // Here the vertical line is 0.5 away and the other two are 2 away, so the id, which only
    // breaks ties, does not come into play.
    ASSERT_TRUE(hit.node);
    EXPECT_EQ(hit.node->GetElementId(), third);
    (void)second;
}

TEST_F(PickActionTest, InsideNestedFillsTheSmallerOneWinsAndALineWithinTheToleranceBeatsAFill) {
    const ElementId band = AddRect(kCat, -50, -10, 50, 10);
    const ElementId mark = AddRect(kCat, -1, -1, 1, 1);  // a later, smaller element lying on the band
    vorm::PickTarget target;
    auto hitAt = [&](double x, double y, double tol) {
        const vorm::PickHit hit = vorm::IPickNodeReferenceAction::HitTest(Doc(), {x, y, 0}, tol, nullptr, target);
        // A miss becomes the default id, so hits and misses can be compared in the same way.
        return hit.node ? hit.node->GetElementId() : ElementId();
    };
    // The mark is 2 units wide, larger than the tolerance of 1, so it counts as an area. The point
    // is inside both fills, and the mark's area of 4 beats the band's 2000.
    EXPECT_EQ(hitAt(0.5, 0.5, 1.0), mark);
    // At this tolerance the mark counts as a point, but it is 19 units away and out of reach.
    EXPECT_EQ(hitAt(20, 0, 5.0), band);
    // An axis drawn over the band: anywhere within the tolerance it beats the band's inside,
    // nearest first among lines.
    const ElementId axis = AddLine(kCat, {30, -20, 0}, {30, 20, 0});
    const ElementId other = AddLine(kCat, {33, -20, 0}, {33, 20, 0});
    EXPECT_EQ(hitAt(30, 0, 5.0), axis);
    EXPECT_EQ(hitAt(31, 0, 5.0), axis);
    EXPECT_EQ(hitAt(32, 0, 5.0), other);
    // The distance is exactly the tolerance, which still counts as a hit.
    EXPECT_EQ(hitAt(25, 0, 5.0), axis);
    EXPECT_EQ(hitAt(25, 0, 5.0 - 1e-9), band);  // just out of reach
    // A fill no larger than the tolerance is a point: near it, it beats the band it lies on.
    const ElementId joint = AddRect(kCat, -20.5, -0.5, -19.5, 0.5);
    // The joint is 1 unit wide, within the tolerance of 3, and its edge is 1.5 away, so it goes
    // ahead of the band although the cursor is inside the band.
    EXPECT_EQ(hitAt(-18, 0, 3.0), joint);
    EXPECT_EQ(hitAt(-18, 0, 0.5), band);  // larger than the tolerance now: the band's inside wins
    // Outside every fill the nearest wins, a fill's edge included.
    EXPECT_EQ(hitAt(0, 11, 5.0), band);
    EXPECT_EQ(hitAt(31, 12, 5.0), axis);
    // Both lines are 1.5 away and the band's edge only 0.5. Outside a fill, lines have no
    // precedence over a nearer edge.
    EXPECT_EQ(hitAt(31.5, 10.5, 5.0), band);
}

// The hit test stops early; it must still give what evaluating every element gives, at every zoom
// (tolerances of a few to hundreds of candidates), for lines, fills and point-sized fills.
TEST_F(PickActionTest, EarlyStoppingHitTestAgreesWithEvaluatingEveryElement) {
    // The fixed seed repeats the same drawing and the same query points on each run with a given
    // standard library.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 1500; ++i) {
        const double x = u(rng) * 400, y = u(rng) * 400;
        if (i % 3 == 0) {
            // Each side is 0.8 with a chance of 0.3, which gives points, thin strips and full
            // rectangles. A fill of 0.8 by 0.8 is an area at tolerance 0.5 and a point at 3; at
            // 150 every fill here counts as a point, since no side exceeds 32.
            const double w = u(rng) < 0.3 ? 0.8 : 2 + 30 * u(rng), h = u(rng) < 0.3 ? 0.8 : 2 + 30 * u(rng);
            AddRect(kCat, x, y, x + w, y + h);
        } else {
            const double a = u(rng) * 6.283185307179586, len = 1 + 10 * u(rng);
            AddLine(kCat, {x, y, 0}, {x + len * std::cos(a), y + len * std::sin(a), 0});
        }
    }
    // The rule written out plainly over all elements.
    auto reference = [&](const Vector3d& p, double tol) {
        // The key is what candidates are ranked by within a group, and d is the real distance.
        // They differ for the inside group, whose key is the area.
        struct Best { bool found = false; double key = 0, d = 0; ElementId id; };
        // Three groups: lines and point-sized fills, larger fills containing the point, and larger
        // fills reached only by their edge. Each keeps its best candidate, and the groups are
        // weighed against one another at the end.
        Best onTop, inside, edge;
        auto offer = [](Best& b, double key, double d, const ElementId& id) {
            // Equal keys go to the smaller id, so the result does not depend on the order in which
            // the ids are listed.
            if (!b.found || key < b.key || (key == b.key && id < b.id)) b = {true, key, d, id};
        };
        for (const ElementId& id : Doc()->GetElementIds()) {
            // Looks at the first child alone, so this reference holds only for elements drawn as a
            // single node.
            const vorm::IGraphicsNode* node = Doc()->GetElement(id)->GetElementShape()->GetChild(0);
            const double d = node->DistanceInPlan(p);
            if (d > tol) continue;
            const vorm::Box2d b = node->GetBounds();
            const bool fill = node->QueryObject(vorm::IGraphicsPolygon::ClassType()) != nullptr;
            // The longer side decides whether a fill is a point: 0.8 by 20 is still an area at
            // tolerance 3. The distance is compared first, because a point-sized fill belongs in
            // this group even when the cursor is inside it.
            if (!fill || std::max(b.maxX - b.minX, b.maxY - b.minY) <= tol) offer(onTop, d, d, id);
            else if (d == 0) offer(inside, (b.maxX - b.minX) * (b.maxY - b.minY), 0, id);
            else offer(edge, d, d, id);
        }
        // Inside a larger fill, anything in the on-top group wins at whatever distance within the
        // tolerance, and the edges of other fills are ignored.
        if (inside.found) return onTop.found ? onTop.id : inside.id;
        // With no fill around the point, the shorter distance wins. The comparison is strict, so a
        // tie goes to the line or point-sized fill regardless of ids.
        if (onTop.found && edge.found) return edge.d < onTop.d ? edge.id : onTop.id;
        return onTop.found ? onTop.id : edge.found ? edge.id : ElementId();
    };
    vorm::PickTarget target;
    for (double tol : {0.5, 3.0, 20.0, 150.0}) {
        for (int q = 0; q < 150; ++q) {
            // The range of -10 to 410 reaches a little past the square where elements start, so
            // some queries fall at or beyond the border of the drawing.
            const Vector3d p(u(rng) * 420 - 10, u(rng) * 420 - 10, 0);
            const vorm::PickHit hit = vorm::IPickNodeReferenceAction::HitTest(Doc(), p, tol, nullptr, target);
            ASSERT_EQ(hit.node ? hit.node->GetElementId() : ElementId(), reference(p, tol))
                << "tolerance " << tol << " at " << p.X() << ", " << p.Y();
        }
    }
}

struct ZoomCase {
    double pixelsPerUnit;
    double distance;  // world units from the cursor to the line
    bool hits;
};

class PickZoomTest : public PickActionTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(PickZoomTest, ToleranceInPixelsFollowsTheZoom) {
    const ZoomCase c = GetParam();
    const ElementId id = AddLine(kCat, {-1000, c.distance, 0}, {1000, c.distance, 0});
    View()->SetTransform({0, 0, 0}, c.pixelsPerUnit);
    vorm::PickNodeReferenceOption option;
    option.SetPickPixelTolerance(5);
    PickResult* root = StartPick(nullptr, option);
    Move(0, 0);
    // The pre-highlight and the click that follows must agree on whether the line is within reach.
    EXPECT_EQ(PreHighlights().size(), c.hits ? 1u : 0u);
    Click(0, 0);
    if (c.hits) {
        ASSERT_EQ(root->nodes.size(), 1u);
        EXPECT_EQ(root->nodes[0]->GetElementId(), id);
    } else {
        EXPECT_TRUE(root->nodes.empty());
        EXPECT_TRUE(Manager()->IsRunning());
    }
}

// 5 pixels of tolerance: 8 units away is 8 px at 1 px/unit, 2 px at 0.25, 40 px at 5.
INSTANTIATE_TEST_SUITE_P(Zooms, PickZoomTest,
                         ::testing::Values(ZoomCase{1.0, 8.0, false}, ZoomCase{0.25, 8.0, true},
                                           ZoomCase{1.0, 4.0, true}, ZoomCase{5.0, 4.0, false},
                                           ZoomCase{5.0, 0.9, true}, ZoomCase{0.5, 11.0, false}));

TEST_F(PickActionTest, WheelZoomChangesWhatTheSameCursorPointHits) {
    AddLine(kCat, {-1000, 8, 0}, {1000, 8, 0});
    vorm::PickNodeReferenceOption option;
    option.SetPickPixelTolerance(5);
    StartPick(nullptr, option);
    Move(0, 0);
    EXPECT_TRUE(PreHighlights().empty());
    // Zooming out around the view centre shrinks the 8 units to under 5 pixels.
    View()->ZoomAt(400, 300, 0.25);
    // Moves to the same world point again so that the hit is tested at the new scale, where the
    // line is 8 * 0.25 = 2 pixels away.
    Move(0, 0);
    EXPECT_EQ(PreHighlights().size(), 1u);
    View()->ZoomAt(400, 300, 4.0);
    Move(0, 0);
    EXPECT_TRUE(PreHighlights().empty());
}

TEST_F(PickActionTest, HighlightOnFinishAddsThePickedNode) {
    const ElementId id = AddLine(kCat, {-100, 0, 0}, {100, 0, 0});
    // The plain pick has to come first: both picks take the same line, and a highlight left by the
    // other would break the check that this one adds none.
    PickResult* plain = StartPick();
    Click(0, 0);
    ASSERT_EQ(plain->nodes.size(), 1u);
    EXPECT_FALSE(vorm::IHighlights::Get()->ContainsElement(id));

    PickResult* highlighted = StartPick(nullptr, vorm::PickNodeReferenceOption(), true);
    Click(0, 0);
    ASSERT_EQ(highlighted->nodes.size(), 1u);
    // Asks for the picked node reference itself, a closer check than asking by element id.
    EXPECT_TRUE(vorm::IHighlights::Get()->Contains(*highlighted->nodes[0]));
}

}  // namespace
