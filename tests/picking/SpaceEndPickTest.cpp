// The multiple pick on the sample: plain clicks replace, Ctrl adds, Shift removes; Space and
// Enter end it, Escape empties it; lines are held whole, drawings curve by curve; a dragged box
// takes a window or a crossing.
#include <functional>

#include "Action/ActionPickAnyOneElement.h"
#include "Action/ActionPickCADCurveElement.h"
#include "Action/ActionPickModelLineElement.h"
#include "Action/ActionPickNodeReferenceSpaceEndPick.h"
#include "Action/ActionPickRoadElement.h"
#include "SampleFixture.h"
#include "trel/Categories.h"
#include "trel/ModelLine.h"
#include "vorm/Ui.h"

namespace picking_test {
namespace {

using trel_test::Ctrl;
using trel_test::None;
using trel_test::Shift;

// The list is built on first use and handed out by reference afterwards. It serves as the
// candidate list for ProbeAmong, so a probe point is a place where the wanted lane wins against
// these nine categories. Dropping one here would let a part of that category win the real click at
// a point the probe had accepted.
const std::vector<vorm::UniIdentity>& RoadCategories() {
    static const std::vector<vorm::UniIdentity> c{
        trel::Road_CATEGORY,         trel::SEGMENT_CATEGORY,          trel::FAST_MODEL_CATEGORY,
        trel::SLOW_MODEL_CATEGORY,   trel::SIDEWALK_MODEL_CATEGORY,   trel::SOILSHOULDER_MODEL_CATEGORY,
        trel::GREENBAND_MODEL_CATEGORY, trel::VER_CURB_CATEGORY,      trel::FLUSH_CURB_CATEGORY};
    return c;
}

// This is the whole truth table of the two modifier keys. Ctrl outranks Shift: with both held the
// mode is Add, not Remove.
TEST(MergeModeFor, PlainReplacesCtrlAddsShiftRemovesBothAdd) {
    using Mode = ActionPickNodeReferenceSpaceEndPick::MergeMode;
    struct Case {
        bool ctrl, shift;
        Mode mode;
    };
    for (const Case& c : {Case{false, false, Mode::Replace}, Case{true, false, Mode::Add},
                          Case{false, true, Mode::Remove}, Case{true, true, Mode::Add}})
        EXPECT_EQ(ActionPickNodeReferenceSpaceEndPick::MergeModeFor(c.ctrl, c.shift), c.mode)
            << "ctrl " << c.ctrl << " shift " << c.shift;
}

// Fixture for a multiple pick with two known targets. The tests click at atA to get a and at atB
// to get b, then compare the caller's storage and the highlights with what those clicks should
// have left.
class SpaceEndPick : public PickActionFixture {
protected:
    void SetUp() override {
        PickActionFixture::SetUp();
        const std::vector<vorm::ElementId> lanes = OfCategory(trel::FAST_MODEL_CATEGORY);
        // Two lanes must exist before lanes[0] and lanes[1] are read. A failed assertion here
        // leaves SetUp early, and the test body does not run.
        ASSERT_GE(lanes.size(), 2u);
        a = lanes[0];
        b = lanes[1];
        // The probes compete against the full set of road parts, not just the lanes, because the
        // road pick offers overlapping parts at one place.
        const std::vector<vorm::ElementId> road = OfCategories(RoadCategories());
        atA = ProbeAmong(a, road, false);
        atB = ProbeAmong(b, road, false);
    }
    /// The highlight set shows the selection as it stands.
    void ExpectHighlighted() { EXPECT_EQ(RefsOf(Highlights()), RefsOf(picked)); }

    vorm::ElementId a, b;
    vorm::Vector3d atA, atB;
};

// Each case replays its clicks in one running pick, then ends it with Space. The comparison is
// ordered, so it also fixes the order of picking. In the second case the selection goes from A to
// A, B with the Ctrl click, and the Shift click on A leaves B.
TEST_F(SpaceEndPick, ClicksWithCtrlAndShiftBuildTheSelectionShownHighlighted) {
    struct Click {
        char which;  // 'A' or 'B'
        unsigned mods;
    };
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        std::vector<char> expected;
    };
    const Case cases[] = {
        {"plain clicks replace", {{'A', None}, {'B', None}}, {'B'}},
        {"ctrl adds, shift removes", {{'A', None}, {'B', Ctrl}, {'A', Shift}}, {'B'}},
        {"ctrl twice on one element keeps one", {{'A', Ctrl}, {'A', Ctrl}}, {'A'}},
        {"ctrl and shift together add", {{'A', None}, {'B', Ctrl | Shift}}, {'A', 'B'}},
        {"shift on an unselected element changes nothing", {{'A', None}, {'B', Shift}}, {'A'}},
        {"plain click after additions replaces all", {{'A', Ctrl}, {'B', Ctrl}, {'B', None}}, {'B'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both containers belong to the fixture and outlive one turn of the loop. Without clearing
        // them, the check for exactly one ended root action would count the earlier cases too.
        picked.clear();
        rootEnds.clear();
        StartPick<ActionPickRoadElement>(false, nullptr);
        for (const Click& k : c.clicks) {
            ClickAt(k.which == 'A' ? atA : atB, k.mods);
            ExpectHighlighted();
            // The point follows every click, even one that leaves the selection alone: in the
            // fifth case Shift on the unselected B still moves it to atB.
            EXPECT_EQ(point, k.which == 'A' ? atA : atB);
        }
        Refs expected;
        for (char w : c.expected) expected.push_back(Whole(w == 'A' ? a : b));
        EXPECT_EQ(RefsOf(picked), expected);
        // However many clicks are made, the multiple pick goes on running; the key press below is
        // what ends it.
        EXPECT_TRUE(rootEnds.empty());
        Key(Qt::Key_Space);
        ASSERT_EQ(rootEnds.size(), 1u);
        EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
        EXPECT_EQ(RefsOf(picked), expected);
        EXPECT_FALSE(cancelled);
        // Ending the pick drops the highlight while the picked references stay with the caller.
        EXPECT_TRUE(Highlights().empty());
    }
}

// Here identity is the element together with its path, so curves 0 and 1 of one drawing are two
// entries. Adding curve 0 again neither duplicates nor reorders it, Shift on curve 1 leaves curve
// 0, and the plain click on curve 2 replaces what is left.
TEST_F(SpaceEndPick, CurvesOfOneDrawingAreHeldOneByOne) {
    const vorm::ElementId cad = OfShape(Shape::Cad).front();
    const std::vector<int> first{0}, second{1}, third{2};
    const vorm::Vector3d at0 = ProbeAmong(cad, {}, true, &first);
    const vorm::Vector3d at1 = ProbeAmong(cad, {}, true, &second);
    const vorm::Vector3d at2 = ProbeAmong(cad, {}, true, &third);
    StartPick<ActionPickCADCurveElement>(false, nullptr);
    ClickAt(at0, Ctrl);
    ClickAt(at1, Ctrl);
    const Refs both{{cad.AsInt64(), first}, {cad.AsInt64(), second}};
    EXPECT_EQ(RefsOf(picked), both);
    ClickAt(at0, Ctrl);
    EXPECT_EQ(RefsOf(picked), both);
    ExpectHighlighted();
    ClickAt(at1, Shift);
    EXPECT_EQ(RefsOf(picked), (Refs{{cad.AsInt64(), first}}));
    ClickAt(at2);
    EXPECT_EQ(RefsOf(picked), (Refs{{cad.AsInt64(), third}}));
    // Qt tells the keypad's Enter from the main Return key. This test ends with Key_Enter and the
    // table of ending keys uses Key_Return, so both are covered.
    Key(Qt::Key_Enter);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(RefsOf(picked), (Refs{{cad.AsInt64(), third}}));
}

// A click on any segment stands for the whole line, which is why the third click, on segment 1,
// adds nothing: the selection stays multi, line. Shift on segment 2 then removes multi although
// that segment was never clicked itself.
TEST_F(SpaceEndPick, LinesAreHeldWholeAndASegmentRemovesItsWholeLine) {
    const vorm::ElementId multi = OfShape(Shape::MultiSegments).front();
    const vorm::ElementId line = OfShape(Shape::Line).front();
    const vorm::Vector3d onLine = ProbeAmong(line, {}, true);
    StartPick<ActionPickModelLineElement>(false, nullptr, trel::CurveType(7));
    ClickAt(PointOnSegment(multi, 0), Ctrl);
    ClickAt(onLine, Ctrl);
    ClickAt(PointOnSegment(multi, 1), Ctrl);
    EXPECT_EQ(RefsOf(picked), (Refs{Whole(multi), Whole(line)}));
    ExpectHighlighted();
    ClickAt(PointOnSegment(multi, 2), Shift);
    EXPECT_EQ(RefsOf(picked), Refs{Whole(line)});
    ExpectHighlighted();
    Key(Qt::Key_Space);
    EXPECT_EQ(RefsOf(picked), Refs{Whole(line)});
}

// The extra element carries the same category as the lanes, so its refusal has to come from what
// kind of element it is. It is a square of side 10 around (5005, 5005).
TEST_F(SpaceEndPick, ElementsThatAreNeitherGenericNorDrawingsNeverEnterTheSelection) {
    auto shape = vorm::IGraphicsElementShape::Create(0);
    shape->AddChild(vorm::IGraphicsPolygon::Create({{5000, 5000, 0}, {5010, 5000, 0}, {5010, 5010, 0}, {5000, 5010, 0}}));
    const vorm::ElementId plain = AddExtra(vorm::IPlainElement::Create(trel::FAST_MODEL_CATEGORY, std::move(shape)));
    const vorm::Vector3d onPlain(5005, 5005, 0);
    StartPick<ActionPickAnyOneElement>(false, nullptr);
    // The platform pick does offer it; the selection refuses it.
    MoveAt(onPlain);
    ASSERT_EQ(PreHighlights().size(), 1u);
    EXPECT_EQ(PreHighlights()[0]->GetElementId(), plain);
    const vorm::Vector3d atAnyA = ProbeAmong(a, OfCategories(RoadCategories()), false);
    ClickAt(atAnyA, Ctrl);
    ClickAt(onPlain, Ctrl);
    EXPECT_EQ(RefsOf(picked), Refs{Whole(a)});
    // A plain click replaces the selection even when the element hit is refused. Nothing takes the
    // old selection's place, so a is dropped, whereas the Ctrl click before it left a alone.
    ClickAt(onPlain);
    EXPECT_TRUE(picked.empty());
    EXPECT_TRUE(Highlights().empty());
}

// There are two ways to cancel and they leave different results. Plain Escape is handled by the
// multiple pick, which empties the selection but leaves the point at atB. A cancel that comes from
// the platform pick keeps both elements and resets the point to zero.
TEST_F(SpaceEndPick, EndingKeysFinishWithTheSelectionOrCancelAndEmptyIt) {
    struct Case {
        const char* name;
        // The closures capture by reference and run only once the case's pick has been started and
        // both lanes are selected.
        std::function<void()> end;
        vorm::ActionFinishStatus status;
        bool cancelled;
        size_t left;
        bool pointOfLastPick;
    };
    const Case cases[] = {
        {"space", [&] { Key(Qt::Key_Space); }, vorm::ActionFinishStatus::Successful, false, 2, true},
        {"enter", [&] { Key(Qt::Key_Return); }, vorm::ActionFinishStatus::Successful, false, 2, true},
        {"escape", [&] { Key(Qt::Key_Escape); }, vorm::ActionFinishStatus::Cancelled, true, 0, true},
        // A pick cancelled by the platform (right button) keeps the selection and hands back
        // the point of that pick, which has none.
        {"right click", [&] { RightClick(atA.X(), atA.Y()); }, vorm::ActionFinishStatus::Cancelled, true, 2, false},
        // With Ctrl held the keys go to the platform pick, which cancels just as the right button does.
        {"escape with ctrl held", [&] { Key(Qt::Key_Escape, Ctrl); }, vorm::ActionFinishStatus::Cancelled, true, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picked.clear();
        rootEnds.clear();
        StartPick<ActionPickRoadElement>(false, nullptr);
        ClickAt(atA);
        ClickAt(atB, Ctrl);
        ASSERT_EQ(picked.size(), 2u);
        c.end();
        ASSERT_EQ(rootEnds.size(), 1u);
        EXPECT_EQ(rootEnds[0].status, c.status);
        EXPECT_EQ(cancelled, c.cancelled);
        EXPECT_EQ(picked.size(), c.left);
        EXPECT_EQ(point, c.pointOfLastPick ? atB : vorm::Vector3d::Zero);
        EXPECT_FALSE(Manager()->IsRunning());
    }
}

// The window has to be installed before the pick starts, as the messages are read back from it.
// The second half loops over the messages instead of expecting none, because a pick may put other
// text on the status line.
TEST_F(SpaceEndPick, SpaceWithNothingPickedSaysSoOnTheStatusLine) {
    InstallMainWindow(true);
    StartPick<ActionPickRoadElement>(false, nullptr);
    Key(Qt::Key_Space);
    ASSERT_FALSE(TestWindow()->statusMessages.empty());
    EXPECT_EQ(TestWindow()->statusMessages.back(), L"未选择任何元素");
    // With something picked, Space just ends.
    TestWindow()->statusMessages.clear();
    StartPick<ActionPickRoadElement>(false, nullptr);
    Click(atA.X(), atA.Y());
    Key(Qt::Key_Space);
    for (const std::wstring& m : TestWindow()->statusMessages) EXPECT_NE(m, L"未选择任何元素");
}

TEST_F(SpaceEndPick, EndingBeforeAnyPickLeavesTheCallersStorageAsItWas) {
    for (int key : {int(Qt::Key_Space), int(Qt::Key_Enter)}) {
        // The storage is preset to values that differ from a fresh fixture: one reference, a
        // raised flag and the point (1, 2, 3). Any write by a pick that ends without a click would
        // therefore show.
        picked.clear();
        picked.push_back(vorm::IGraphicsNodeReference::CreateGraphicsElementShapeReference(b));
        cancelled = true;
        point = vorm::Vector3d(1, 2, 3);
        rootEnds.clear();
        StartPick<ActionPickRoadElement>(false, nullptr);
        Key(key);
        ASSERT_EQ(rootEnds.size(), 1u);
        // The caller's flag still says cancelled, so the category pick ends cancelled.
        EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
        EXPECT_EQ(RefsOf(picked), Refs{Whole(b)});
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(point, vorm::Vector3d(1, 2, 3));
    }
}

// A multiple pick runs a new platform pick after each click, so the caller's option has to reach
// the later ones as well as the first. Most cases therefore check again after a first click.
TEST_F(SpaceEndPick, CallersOptionGovernsEveryPickOfTheMultiplePick) {
    struct Recorder : vorm::IPickEventHandler {
        std::vector<int64_t> picks;
        void OnPicked(vorm::IUiView*, const std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>& nodes) override {
            for (const auto& n : nodes) picks.push_back(n->GetElementId().AsInt64());
        }
    } recorder;
    // The option stores the addresses of recorder and nullTarget, so both are declared outside the
    // loop and outlive every pick that may write through them.
    const vorm::Vector3d nowhere(1e6, 1e6, 0);
    vorm::Vector3d nullTarget;
    // The cursor is asked of the innermost action, which is the platform pick currently waiting
    // for a click, not the root that the test started.
    auto cursor = [&] { return Manager()->GetInnermostAction()->GetCursorType(); };
    // These split a click into its two halves so that the state between them can be checked. Each
    // centres the view on the point first, as ClickAt does.
    auto press = [&](const vorm::Vector3d& p) { View()->SetTransform(p, kScale); Manager()->LButtonDown(p); };
    auto release = [&](const vorm::Vector3d& p) { View()->SetTransform(p, kScale); Manager()->LButtonUp(p); };
    struct Case {
        const char* name;
        std::function<void(vorm::PickNodeReferenceOption&)> set;
        std::function<void()> run;  // the first pick and a later one
    };
    const Case cases[] = {
        {"cursor", [](vorm::PickNodeReferenceOption& o) { o.SetCursorType(vorm::CT_CrossHair); },
         [&] {
             EXPECT_EQ(cursor(), vorm::CT_CrossHair);
             ClickAt(atA);
             EXPECT_EQ(RefsOf(picked), Refs{Whole(a)});
             EXPECT_EQ(cursor(), vorm::CT_CrossHair);
         }},
        {"no pre-highlight while moving", [](vorm::PickNodeReferenceOption& o) { o.SetIsMoveAllowed(false); },
         [&] {
             MoveAt(atA);
             EXPECT_TRUE(PreHighlights().empty());
             ClickAt(atA);
             MoveAt(atB);
             EXPECT_TRUE(PreHighlights().empty());
             EXPECT_EQ(RefsOf(picked), Refs{Whole(a)});
         }},
        {"pick on release", [](vorm::PickNodeReferenceOption& o) { o.SetFinishedMode(1); },
         [&] {
             press(atA);
             EXPECT_TRUE(picked.empty());
             release(atA);
             EXPECT_EQ(RefsOf(picked), Refs{Whole(a)});
             // The second press must leave the selection at a; the release, without modifiers,
             // then replaces it with b.
             press(atB);
             EXPECT_EQ(RefsOf(picked), Refs{Whole(a)});
             release(atB);
             EXPECT_EQ(RefsOf(picked), Refs{Whole(b)});
         }},
        {"post-event handler", [&](vorm::PickNodeReferenceOption& o) { o.SetPostEventHandler(&recorder); },
         [&] {
             ClickAt(atA);
             ClickAt(atB, Ctrl);
             // The handler hears of each pick by itself and not of the accumulated selection. Two
             // clicks give a, b; reporting the selection each time would give a, a, b.
             EXPECT_EQ(recorder.picks, (std::vector<int64_t>{a.AsInt64(), b.AsInt64()}));
         }},
        {"click on nothing returns the point", [&](vorm::PickNodeReferenceOption& o) { o.SetPickNullReturnPos(true, &nullTarget); },
         [&] {
             ClickAt(atA);
             // With this option a click on nothing counts as a finished pick with no nodes. In
             // Replace mode that empties the selection and moves the point, yet the multiple pick
             // carries on.
             ClickAt(nowhere);
             EXPECT_EQ(nullTarget, nowhere);
             EXPECT_EQ(point, nowhere);
             EXPECT_TRUE(picked.empty());
             EXPECT_TRUE(Manager()->IsRunning());
         }},
        {"highlighted nodes only",
         [](vorm::PickNodeReferenceOption& o) { o.SetIsPickingHighlightOnlyGraphicsNodeAllowed(true); },
         [&] {
             // The multiple pick starts with nothing highlighted, so nothing can be picked.
             ClickAt(atA);
             EXPECT_TRUE(picked.empty());
             EXPECT_TRUE(Manager()->IsRunning());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The option is a fixture member, so it starts afresh in each case; otherwise a cursor or
        // handler set by one case would still govern the next.
        option = vorm::PickNodeReferenceOption();
        c.set(option);
        picked.clear();
        rootEnds.clear();
        StartPick<ActionPickRoadElement>(false, nullptr);
        c.run();
        Key(Qt::Key_Space);
        ASSERT_EQ(rootEnds.size(), 1u);
        // Space succeeds even in the case where nothing could be picked, because the caller's flag
        // was never raised.
        EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
    }
}

// The cases fail one step further along each time: no view, a view without a UI document, a UI
// document without a document. In each the finished platform pick is dropped before anything
// reaches the caller, and no new one is started.
TEST_F(SpaceEndPick, PickWithoutViewOrDocumentIsDroppedWithAWarningAndKeysStillEndIt) {
    vorm::OwnerPtr<vorm::IUiDocument> withoutDocument = vorm::IUiDocument::Create(nullptr);
    struct Case {
        const wchar_t* message;
        bool view;
        vorm::IUiDocument* uiDocument;
    };
    const Case cases[] = {
        {L"pCurrentView为空", false, nullptr},
        {L"pUiDocument为空", true, nullptr},
        {L"pDocument为空", true, withoutDocument.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.message).toStdString());
        BareView view(c.uiDocument);
        // A separate manager is used so that the fixture's own view and document, which are
        // complete, play no part. Its ends are collected by the callback passed to StartRootAction
        // below.
        vorm::ActionManager manager(c.view ? &view : nullptr);
        picked.clear();
        picked.push_back(vorm::IGraphicsNodeReference::CreateGraphicsElementShapeReference(b));
        cancelled = false;
        point = vorm::Vector3d(1, 2, 3);
        // Without a document nothing is hit; the pick then ends with the point clicked.
        vorm::Vector3d nullTarget;
        option = vorm::PickNodeReferenceOption();
        option.SetPickNullReturnPos(true, &nullTarget);
        vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> record(
            new PickNodeReferenceByCategoryExchangeData(false, &picked, &cancelled, &point));
        std::vector<vorm::ActionFinishStatus> ends;
        manager.StartRootAction(
            vorm::OwnerPtr<vorm::IAction>(new ActionPickRoadElement(nullptr, std::move(record), option, false)),
            [&](const std::wstring&, const vorm::ActionOutput& out) { ends.push_back(out.FinishStatus); });
        // Warnings add up over the test, so the check is on the increase and not on the total.
        const int before = WarningCount(c.message);
        manager.LButtonDown(vorm::Vector3d(5, 5, 0));
        ASSERT_EQ(WarningCount(c.message), before + 1);
        EXPECT_EQ(Warnings().back().function, "ActionPickNodeReferenceSpaceEndPick::OnChildActionFinished");
        EXPECT_EQ(nullTarget, vorm::Vector3d(5, 5, 0));
        // Not merged, not copied, no status, no next pick.
        EXPECT_EQ(RefsOf(picked), Refs{Whole(b)});
        EXPECT_EQ(point, vorm::Vector3d(1, 2, 3));
        EXPECT_TRUE(ends.empty());
        // The chain is the category pick, its multiple pick, then the platform pick. The first two
        // are still alive and the third is gone, so the second press finds nothing to finish and
        // logs no further warning, while Space still reaches the multiple pick.
        ASSERT_TRUE(manager.GetRootAction()->GetChildAction());
        EXPECT_EQ(manager.GetRootAction()->GetChildAction()->GetChildAction(), nullptr);
        manager.LButtonDown(vorm::Vector3d(5, 5, 0));
        EXPECT_EQ(WarningCount(c.message), before + 1);
        manager.KeyDown(vorm::VK_Space);
        EXPECT_EQ(ends, std::vector<vorm::ActionFinishStatus>{vorm::ActionFinishStatus::Successful});
        EXPECT_EQ(RefsOf(picked), Refs{Whole(b)});
    }
}

TEST_F(SpaceEndPick, CursorOnOneSegmentPreHighlightsTheWholeLine) {
    const vorm::ElementId multi = OfShape(Shape::MultiSegments).front();
    const vorm::ElementId line = OfShape(Shape::Line).front();
    const vorm::Vector3d onLine = ProbeAmong(line, {}, true);
    const vorm::Vector3d onSegment = PointOnSegment(multi, 1);
    // The single pick shows the curve under the cursor; the multiple pick the whole line, and
    // only for multi-segment lines.
    struct Case {
        bool single;
        // The path names a curve node and not a segment: hovering over segment 1 of the
        // multi-segment line gives the path 0 in a single pick and an empty path, meaning the
        // whole element, in a multiple one.
        Refs onSegment, onLine;
    };
    const Case cases[] = {
        {true, {{multi.AsInt64(), {0}}}, {{line.AsInt64(), {0}}}},
        {false, {Whole(multi)}, {{line.AsInt64(), {0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.single ? "single" : "multiple");
        StartPick<ActionPickModelLineElement>(c.single, nullptr, trel::CurveType(7));
        MoveAt(onSegment);
        EXPECT_EQ(RefsOf(PreHighlights()), c.onSegment);
        MoveAt(onLine);
        EXPECT_EQ(RefsOf(PreHighlights()), c.onLine);
        // The cursor only moved, so the pick is still running and has to be cancelled before the
        // next case starts its own.
        Manager()->CancelAll();
    }
}

}  // namespace
}  // namespace picking_test

namespace picking_test {
namespace {

// Away from the sample: model lines A wholly inside the box from (5000, 5000) to (5100, 5050),
// B half inside it, C outside it but for its bounds (a diagonal whose corner region the box
// overlaps without touching the line), and D, an arc the pick's filter (lines only) refuses,
// wholly inside.
const trel::CurveType kLinesOnly = trel::CT_LINE;

// Adds four elements with known coordinates to the lanes of the base fixture, so that the result
// of a box can be worked out by hand.
class BoxPick : public SpaceEndPick {
protected:
    void SetUp() override {
        SpaceEndPick::SetUp();
        la = AddExtra(trel::ModelLine::MakeElement(vorm::ILine3d::Create({5010, 5010, 0}, {5040, 5020, 0})));
        lb = AddExtra(trel::ModelLine::MakeElement(vorm::ILine3d::Create({5080, 5030, 0}, {5150, 5030, 0})));
        // Along this diagonal x + y is 10195, while the box's nearest corner, (5100, 5050), gives
        // 10150, so they never meet. The bounds do overlap the box, for x from 5095 to 5100 and y
        // from 5045 to 5050.
        lc = AddExtra(trel::ModelLine::MakeElement(vorm::ILine3d::Create({5095, 5100, 0}, {5150, 5045, 0})));
        ld = AddExtra(trel::ModelLine::MakeElement(vorm::IArc3d::Create({5055, 5035, 0}, 5.0, 0.0, 3.0)));
        // At 4 pixels per unit the 100 by 50 box measures 400 by 200 pixels; at kScale it would be
        // 2000 pixels wide.
        View()->SetTransform(vorm::Vector3d(5075, 5050, 0), 4.0);
    }
    vorm::ElementId la, lb, lc, ld;
};

}  // namespace

// Left to right a window takes what lies wholly inside, right to left a crossing what it touches;
// an element whose bounds only overlap the box is not touched, the filter applies to both, and
// Ctrl adds, Shift removes, as for clicks. The selection shows highlighted.
TEST_F(BoxPick, WindowAndCrossingWithCtrlShiftAndTheFilter) {
    struct Box {
        bool crossing;
        unsigned mods;
    };
    struct Case {
        const char* name;
        std::vector<Box> drags;
        // Pointers to the fixture's members, listed in the order in which the selection should
        // hold them.
        std::vector<vorm::ElementId*> expected;
    };
    const Case cases[] = {
        {"a window takes what is wholly inside", {{false, None}}, {&la}},
        {"a crossing takes what it touches too", {{true, None}}, {&la, &lb}},
        {"ctrl adds a crossing to a window", {{false, None}, {true, Ctrl}}, {&la, &lb}},
        {"shift removes a window from a crossing", {{true, None}, {false, Shift}}, {&lb}},
        {"a plain window after a crossing replaces it", {{true, None}, {false, None}}, {&la}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picked.clear();
        rootEnds.clear();
        StartPick<ActionPickModelLineElement>(false, nullptr, kLinesOnly);
        for (const Box& d : c.drags) {
            // Both branches span the same rectangle, so the direction of the drag is all that
            // differs. A window gives la and a crossing la, lb; adding the crossing to the window
            // keeps la once, and removing the window from the crossing leaves lb.
            if (d.crossing)
                Drag(5100, 5050, 5000, 5000, d.mods);
            else
                Drag(5000, 5000, 5100, 5050, d.mods);
            ExpectHighlighted();
        }
        Refs expected;
        for (const vorm::ElementId* id : c.expected) expected.push_back(Whole(*id));
        EXPECT_EQ(RefsOf(picked), expected);
        Key(Qt::Key_Space);
        ASSERT_EQ(rootEnds.size(), 1u);
        EXPECT_EQ(RefsOf(picked), expected);
    }
}

// The box shows while it is dragged: solid lines for a window, many dashes for a crossing; a
// press and release on the spot takes nothing and keeps the selection.
TEST_F(BoxPick, BoxShowsWhileDraggedAndAClickOnNothingKeepsTheSelection) {
    auto* action = StartPick<ActionPickModelLineElement>(false, nullptr, kLinesOnly);
    Drag(5000, 5000, 5100, 5050);
    ASSERT_EQ(RefsOf(picked), Refs{Whole(la)});
    // Presses at one corner, moves to the other and counts the lines of the box while the button
    // is still down. Releasing back at the starting corner leaves a box of no size, so measuring
    // does not disturb the selection.
    auto boxLines = [&](double x2, double y2) {
        View()->GetActionManager()->LButtonDown(vorm::Vector3d(5000, 5000, 0));
        View()->GetActionManager()->MouseMove(vorm::Vector3d(x2, y2, 0));
        const vorm::ActionBase* box = nullptr;
        // Walks from the root down through the child actions and keeps the deepest one that holds
        // temporary graphics. If there is none the count is 0, which fails both expectations.
        for (const vorm::ActionBase* a = action; a; a = a->GetChildAction())
            if (!a->GetTempGraphics().empty()) box = a;
        const int lines = box ? box->GetTempGraphics().front()->GetChildCount() : 0;
        View()->GetActionManager()->LButtonUp(vorm::Vector3d(5000, 5000, 0));
        return lines;
    };
    EXPECT_EQ(boxLines(5100, 5050), 4) << "a window: four solid sides";
    EXPECT_GT(boxLines(4900, 4950), 8) << "a crossing: dashed sides";
    EXPECT_EQ(RefsOf(picked), Refs{Whole(la)}) << "presses and releases on the spot take nothing";

    // On the screen a window's side shows without a gap, a crossing's with its gaps: the pixels
    // of the top side's middle stretch (the box's colour near the side's row).
    auto drawnAlongTop = [&](const vorm::Vector3d& from, const vorm::Vector3d& to) {
        View()->GetActionManager()->LButtonDown(from);
        View()->GetActionManager()->MouseMove(to);
        // The picture has to be taken before the release, while the box is still being dragged.
        const QImage picture = ViewPicture();
        View()->GetActionManager()->LButtonUp(from);
        double xa = 0, xb = 0, y = 0;
        // The corners are sorted by minimum and maximum, so the same code finds the top side, the
        // one with the larger world y, whichever way the box was dragged.
        View()->WorldToScreen(vorm::Vector3d(std::min(from.X(), to.X()), std::max(from.Y(), to.Y()), 0), xa, y);
        View()->WorldToScreen(vorm::Vector3d(std::max(from.X(), to.X()), std::max(from.Y(), to.Y()), 0), xb, y);
        int drawn = 0, looked = 0;
        // Ten pixels are left out at each end to keep the vertical sides from counting as part of
        // the top. A 400 pixel side leaves 380 columns to look at.
        for (int x = static_cast<int>(xa) + 10; x < static_cast<int>(xb) - 10; ++x, ++looked) {
            bool box = false;
            // One row above and one below are included, since the rounded row may be a pixel away
            // from where the line was drawn.
            for (int dy = -1; dy <= 1; ++dy) {
                const QRgb c = picture.pixel(x, static_cast<int>(std::lround(y)) + dy);
                box = box || (qRed(c) - qGreen(c) > 60 && qRed(c) - qBlue(c) > 20);
            }
            drawn += box;
        }
        // With 100 columns or fewer the result is 0, which avoids a division by zero and makes the
        // checks fail instead of passing on too small a sample.
        return looked > 100 ? static_cast<double>(drawn) / looked : 0.0;
    };
    const vorm::Vector3d low(5000, 5000, 0), high(5100, 5050, 0);
    // Exactly 1.0 means that every column looked at was drawn, so a single gap fails the window.
    // The crossing is held to a range, since its share depends on how the dashes fall on the
    // pixels.
    EXPECT_EQ(drawnAlongTop(low, high), 1.0) << "a window: solid";
    const double crossing = drawnAlongTop(high, low);
    EXPECT_GT(crossing, 0.3) << "a crossing: dashed";
    EXPECT_LT(crossing, 0.8) << "a crossing: dashed";
}

}  // namespace picking_test
