// The pick-by-category actions on the sample: what each lets the user pick, how a single pick
// ends, the dialog around a pick, and a module's own filter.
#include <QDialog>
#include <functional>
#include <map>

#include "Action/ActionPickAnyOneElement.h"
#include "Action/ActionPickAxisElement.h"
#include "Action/ActionPickAxisOrRoadElement.h"
#include "Action/ActionPickCADCurveElement.h"
#include "Action/ActionPickInterchangeElement.h"
#include "Action/ActionPickModelLineElement.h"
#include "Action/ActionPickModelLineOrCADCurveElement.h"
#include "Action/ActionPickRoadElement.h"
#include "PickFilter/CCivAxisFilter.h"
#include "SampleFixture.h"
#include "TrelBaseInteraction.h"
#include "trel/Categories.h"
#include "trel/RoadUi.h"

namespace picking_test {
namespace {

const vorm::UniIdentity& ML = vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE;

// Both the expected side of the road rows and the list of rivals when probing for a lane. The
// vector is built on the first call, from inside a running test, so it doesn't depend on the order
// in which static objects are initialized.
const std::vector<vorm::UniIdentity>& RoadCategories() {
    static const std::vector<vorm::UniIdentity> c{
        trel::Road_CATEGORY,         trel::SEGMENT_CATEGORY,          trel::FAST_MODEL_CATEGORY,
        trel::SLOW_MODEL_CATEGORY,   trel::SIDEWALK_MODEL_CATEGORY,   trel::SOILSHOULDER_MODEL_CATEGORY,
        trel::GREENBAND_MODEL_CATEGORY, trel::VER_CURB_CATEGORY,      trel::FLUSH_CURB_CATEGORY};
    return c;
}

// Compares by GUID only and ignores the shape, so rows that care about shapes add their own test.
// An empty list matches nothing.
bool In(const ElementInfo& e, const std::vector<vorm::UniIdentity>& cs) {
    for (const auto& c : cs)
        if (e.category.GetGuid() == c.GetGuid()) return true;
    return false;
}

/// A road pick that, like a module's command, has drawn something of its own before picking.
class MarkingRoadPick : public ActionPickRoadElement {
public:
    using ActionPickRoadElement::ActionPickRoadElement;
    // The mark is drawn before the base class initializes, so it is already there when the pick
    // begins. It is the one temporary graphic that the cancelled cases below expect to find left
    // over.
    void InitAction(vorm::IUiView* view) override {
        auto mark = vorm::IGraphicsElementShape::Create(0);
        mark->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create({0, 0, 0}, {1, 1, 0})));
        DrawTempGraphicsElementShape(std::move(mark));
        ActionPickRoadElement::InitAction(view);
    }
};

/// A module's road pick that only lets axes through, with a filter of its own.
class AxesOnlyRoadPick : public ActionPickRoadElement {
public:
    using ActionPickRoadElement::ActionPickRoadElement;
    // Counts calls to CreatePickFilter, so a test can tell a filter made anew from one that is
    // reused.
    int filtersMade = 0;

protected:
    // Replaces the road filter outright instead of narrowing it: axes are not among
    // RoadCategories(), yet this pick has to accept them.
    vorm::OwnerPtr<trel::PickFilterBase> CreatePickFilter() override {
        ++filtersMade;
        return vorm::OwnerPtr<trel::PickFilterBase>(new trel::CCivAxisFilter(GetCurrentDocument()));
    }
};

class CategoryPick : public PickActionFixture {};

// Works out from category and shape which elements each action should accept, then hovers over a
// probe point on each reachable element and compares the pre-highlight with that. One accepted
// element is then clicked to show that hovering and picking agree.
TEST_F(CategoryPick, EachActionLetsExactlyItsCategoriesAndShapesBePicked) {
    // `expect` is the test's own statement of the rule, independent of the action's filter.
    // `target` limits what a probe may hit and should match what the action itself lets the user
    // hit, or probes would land where the action sees nothing.
    struct Row {
        const char* name;
        std::function<void()> start;
        std::function<bool(const ElementInfo&)> expect;
        std::function<void(vorm::PickTarget&)> target;
    };
    auto shapes = [](vorm::PickTarget& t) { t.DisableAll(); t.EnableGraphicsElementShape(); };
    auto curves = [](vorm::PickTarget& t) { t.DisableAll(); t.EnableCurve(); };
    // With this value the row below expects lines, arcs and multi-segments. CT_ARC leaves only
    // arcs, and 0 leaves nothing to pick.
    const auto all = trel::CurveType(7);
    const Row rows[] = {
        {"Road", [&] { StartPick<ActionPickRoadElement>(true, nullptr); },
         [](const ElementInfo& e) { return In(e, RoadCategories()); }, shapes},
        {"Axis", [&] { StartPick<ActionPickAxisElement>(true, nullptr); },
         [](const ElementInfo& e) { return In(e, {trel::Axis_CATEGORY}); }, shapes},
        {"AxisOrRoad", [&] { StartPick<ActionPickAxisOrRoadElement>(true, nullptr); },
         [](const ElementInfo& e) { return In(e, {trel::Axis_CATEGORY}) || In(e, RoadCategories()); }, shapes},
        {"ModelLine(all)", [&] { StartPick<ActionPickModelLineElement>(true, nullptr, all); },
         [](const ElementInfo& e) {
             return In(e, {ML}) && (e.shape == Shape::Line || e.shape == Shape::Arc || e.shape == Shape::MultiSegments);
         },
         curves},
        {"ModelLine(arc)", [&] { StartPick<ActionPickModelLineElement>(true, nullptr, trel::CT_ARC); },
         [](const ElementInfo& e) { return In(e, {ML}) && e.shape == Shape::Arc; }, curves},
        {"ModelLine(0)", [&] { StartPick<ActionPickModelLineElement>(true, nullptr, trel::CurveType(0)); },
         [](const ElementInfo&) { return false; }, curves},
        {"CADCurve", [&] { StartPick<ActionPickCADCurveElement>(true, nullptr); },
         [](const ElementInfo& e) { return In(e, {trel::IMPORT_CAD_CURVE_CATEGORY}); }, curves},
        {"ModelLineOrCADCurve(line)", [&] { StartPick<ActionPickModelLineOrCADCurveElement>(true, nullptr, trel::CT_LINE); },
         [](const ElementInfo& e) {
             // The curve type narrows only the model lines. With CT_LINE a model line shaped as an
             // arc is refused, while an imported CAD curve is expected whatever its shape.
             return (In(e, {ML}) && e.shape == Shape::Line) || In(e, {trel::IMPORT_CAD_CURVE_CATEGORY});
         },
         curves},
        {"Interchange", [&] { StartPick<ActionPickInterchangeElement>(true, nullptr); },
         [](const ElementInfo& e) {
             return In(e, {trel::INTERCHANGE_NOSE_CATEGORY, trel::INTERCHANGE_CONNECTIONLANE_CATEGORY,
                           trel::INTERCHANGE_AUXILIARYLANE_CATEGORY});
         },
         shapes},
        {"AnyOne", [&] { StartPick<ActionPickAnyOneElement>(true, nullptr); }, [](const ElementInfo&) { return true; },
         [](vorm::PickTarget& t) { t.EnableAll(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vorm::PickTarget target;
        row.target(target);
        std::map<int64_t, bool> expected;
        for (const ElementInfo& e : Elements()) expected[e.id.AsInt64()] = row.expect(e);
        // Tells FindProbe which elements compete for a point. An id missing from the map reads as
        // false, so it counts as not accepted.
        auto allowed = [&](const vorm::ElementId& id) { return expected[id.AsInt64()]; };
        row.start();
        vorm::ElementId someAccepted;
        vorm::Vector3d someAcceptedAt;
        for (const ElementInfo& e : Elements()) {
            SCOPED_TRACE(QString::fromStdWString(e.name).toStdString());
            vorm::Vector3d p;
            if (!FindProbe(e.id, allowed, target, p)) {
                // Not reachable under this target, or under an equally near accepted element.
                if (expected[e.id.AsInt64()]) {
                    // Tries again with no competitors. An accepted element may be skipped only
                    // because another accepted one is in the way; if it cannot be reached at all,
                    // the test fails here instead of passing unnoticed.
                    EXPECT_TRUE(FindProbe(e.id, [](const vorm::ElementId&) { return false; }, target, p));
                }
                continue;
            }
            MoveAt(p);
            const auto& pre = PreHighlights();
            // An accepted element must be the only pre-highlight. A refused one must not be, but
            // the list may be empty or hold another element: both make the left side false, which
            // equals the expected false.
            EXPECT_EQ(pre.size() == 1 && pre[0]->GetElementId() == e.id, expected[e.id.AsInt64()]);
            // Remembers the first accepted element for later, because a click inside the loop
            // would end the single pick before the remaining elements were hovered.
            if (expected[e.id.AsInt64()] && !someAccepted.IsValid()) {
                someAccepted = e.id;
                someAcceptedAt = p;
            }
        }
        // And a click picks it into the caller's list.
        if (someAccepted.IsValid()) {
            ClickAt(someAcceptedAt);
            ASSERT_EQ(picked.size(), 1u);
            EXPECT_EQ(picked[0]->GetElementId(), someAccepted);
            ASSERT_EQ(rootEnds.size(), 1u);
            EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
        } else {
            // Reached when no accepted element had a probe, as in the ModelLine(0) row: hovering
            // over refused elements must leave the action waiting.
            EXPECT_TRUE(Manager()->IsRunning());
        }
        // Cancelling comes before clearing, so an end recorded by the cancel does not leak into
        // the next row's counts.
        Manager()->CancelAll();
        rootEnds.clear();
        picked.clear();
    }
}

TEST_F(CategoryPick, SinglePickEndsFinishedWithTheNodeOrCancelledKeepingTempGraphics) {
    const vorm::ElementId lane = OfCategory(trel::FAST_MODEL_CATEGORY).front();
    // The other road elements are passed as rivals because the road pick would accept them too; a
    // click at this point has to give this lane.
    const vorm::Vector3d at = ProbeAmong(lane, OfCategories(RoadCategories()), false);
    struct Case {
        const char* name;
        std::function<void()> end;
        vorm::ActionFinishStatus status;
        bool cancelled;
        size_t nodes;
        int tempGraphicsLeft;
    };
    // A click delivers one node and leaves no temporary graphics. Both ways of cancelling deliver
    // none and leave the mark drawn by MarkingRoadPick, hence 1.
    const Case cases[] = {
        {"click", [&] { ClickAt(at); }, vorm::ActionFinishStatus::Successful, false, 1, 0},
        {"escape", [&] { Key(Qt::Key_Escape); }, vorm::ActionFinishStatus::Cancelled, true, 0, 1},
        {"right click", [&] { RightClick(at.X(), at.Y()); }, vorm::ActionFinishStatus::Cancelled, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty text is tried as well, since the prompt must then be empty too and not fall
        // back to some default.
        for (const std::wstring& tip : {std::wstring(L"选择道路:"), std::wstring()}) {
            option.SetMouseTooltipMessage(tip);
            picked.clear();
            // Starts from the opposite of the expected value, so an action that never writes the
            // flag fails. For the click, it starts as true and must become false.
            cancelled = !c.cancelled;
            // A marker value that differs from the probe, so the later comparison shows that the
            // pick wrote the point.
            point = vorm::Vector3d(-1, -1, 0);
            rootEnds.clear();
            ended.clear();
            StartPick<MarkingRoadPick>(true, nullptr);
            EXPECT_EQ(Prompt(), tip);
            EXPECT_EQ(Manager()->GetRootAction()->GetCursorType(), vorm::CT_Pick);
            c.end();
            ASSERT_EQ(rootEnds.size(), 1u);
            EXPECT_EQ(rootEnds[0].status, c.status);
            EXPECT_EQ(cancelled, c.cancelled);
            ASSERT_EQ(picked.size(), c.nodes);
            if (c.nodes) {
                EXPECT_EQ(picked[0]->GetElementId(), lane);
                EXPECT_TRUE(picked[0]->IsWholeElement());
                EXPECT_EQ(point, at);
            }
            // The pick action's own temporary graphics when it ended.
            ASSERT_FALSE(ended.empty());
            // The count belongs to the action that ended last, so the list must not be empty when
            // back() is called.
            EXPECT_EQ(ended.back().tempGraphics, c.tempGraphicsLeft);
        }
    }
}

TEST_F(CategoryPick, PickFlagReachesThePlatformPick) {
    // The flag asks the platform pick to leave the picked node highlighted.
    const vorm::ElementId lane = OfCategory(trel::FAST_MODEL_CATEGORY).front();
    const vorm::Vector3d at = ProbeAmong(lane, OfCategories(RoadCategories()), false);
    // The picked result must be the same for both values; only the highlight left after the pick
    // differs, the whole lane with the flag on and nothing with it off.
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag ? "flag on" : "flag off");
        pickFlag = flag;
        picked.clear();
        rootEnds.clear();
        StartPick<ActionPickRoadElement>(true, nullptr);
        ClickAt(at);
        ASSERT_EQ(rootEnds.size(), 1u);
        EXPECT_EQ(RefsOf(picked), Refs{Whole(lane)});
        EXPECT_EQ(RefsOf(Highlights()), flag ? Refs{Whole(lane)} : Refs{});
    }
}

TEST_F(CategoryPick, DialogStepsAsideOnceForThePickAndComesBack) {
    const vorm::ElementId axis = OfCategory(trel::Axis_CATEGORY).front();
    const vorm::Vector3d at = ProbeAmong(axis, {}, false);
    struct Case {
        const char* name;
        bool single;
        std::function<void()> end;
        vorm::ActionFinishStatus status;
    };
    // In a multiple pick the click only collects the axis. Space then finishes with success, while
    // Escape cancels even though something was already picked.
    const Case cases[] = {
        {"single, picked", true, [&] { ClickAt(at); }, vorm::ActionFinishStatus::Successful},
        {"single, cancelled", true, [&] { Key(Qt::Key_Escape); }, vorm::ActionFinishStatus::Cancelled},
        {"multiple, space", false, [&] { ClickAt(at); Key(Qt::Key_Space); }, vorm::ActionFinishStatus::Successful},
        {"multiple, escape", false, [&] { ClickAt(at); Key(Qt::Key_Escape); }, vorm::ActionFinishStatus::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a dialog passed in, the same dialog is still shown as a control: it must stay
        // visible and no editor command may begin.
        for (bool withDialog : {true, false}) {
            // The counts carry over between rounds, so without the reset the second round would
            // add to the first.
            trel::ResetEditorCommandCounts();
            rootEnds.clear();
            QDialog dialog;
            dialog.show();
            StartPick<ActionPickAxisElement>(c.single, withDialog ? &dialog : nullptr);
            const int expectBegun = withDialog ? 1 : 0;
            EXPECT_EQ(trel::GetEditorCommandCounts().begun, expectBegun);
            EXPECT_EQ(trel::GetEditorCommandCounts().completed, 0);
            EXPECT_EQ(dialog.isVisible(), !withDialog);
            c.end();
            ASSERT_EQ(rootEnds.size(), 1u);
            EXPECT_EQ(rootEnds[0].status, c.status);
            // Checked again after the end: a multiple pick that continues after a click must not
            // begin a second editor command. With a dialog, begun stays 1 and completed goes from
            // 0 to 1, also on cancel.
            EXPECT_EQ(trel::GetEditorCommandCounts().begun, expectBegun);
            EXPECT_EQ(trel::GetEditorCommandCounts().completed, expectBegun);
            EXPECT_TRUE(dialog.isVisible());
        }
    }
}

TEST_F(CategoryPick, ModulesOwnFilterDecidesInSingleAndMultiplePicks) {
    const vorm::ElementId axis = OfCategory(trel::Axis_CATEGORY).front();
    const vorm::ElementId lane = OfCategory(trel::FAST_MODEL_CATEGORY).front();
    // Where the road pick would take the lane, and where an axis pick takes the axis.
    const vorm::Vector3d onLane = ProbeAmong(lane, OfCategories(RoadCategories()), false);
    const vorm::Vector3d onAxis = ProbeAmong(axis, {}, false);
    for (bool single : {true, false}) {
        SCOPED_TRACE(single ? "single" : "multiple");
        picked.clear();
        rootEnds.clear();
        AxesOnlyRoadPick* pick = StartPick<AxesOnlyRoadPick>(single, nullptr);
        EXPECT_EQ(pick->filtersMade, 1);
        // A plain road pick would take the lane here. The module's filter must refuse it without
        // ending the action, in both modes.
        ClickAt(onLane);
        EXPECT_TRUE(picked.empty());
        EXPECT_TRUE(rootEnds.empty());
        ClickAt(onAxis);
        // A single pick has already ended with the click on the axis, so `pick` is read only in
        // the multiple case, where the action is still running and needs Space to finish.
        if (!single) {
            EXPECT_EQ(pick->filtersMade, 1);  // later picks take clones
            Key(Qt::Key_Space);
        }
        ASSERT_EQ(rootEnds.size(), 1u);
        EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
        EXPECT_EQ(RefsOf(picked), Refs{Whole(axis)});
    }
}

}  // namespace
}  // namespace picking_test
