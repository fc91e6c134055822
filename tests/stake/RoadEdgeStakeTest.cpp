// The road-edge stake action and its start-point marks on the sample model.
#include <QMessageBox>
#include <cmath>

#include "ActionComponents/CCivSlopeFilter.h"
#include "ActionComponents/QComponentActionSelectRoadStake.h"
#include "StakeFixture.h"
#include "trel/StakeSnap.h"
#include "trel/Categories.h"
#include "trel/ModelLine.h"
#include "trel/Profiles.h"

using namespace stake_test;

namespace {

// What the probe hears and how it answers. The flags are set before the action runs and steer the
// callbacks; the rest is written by them. A test that starts several actions assigns a fresh Heard
// in between, otherwise calls and sides pile up.
struct Heard {
    std::vector<std::string> calls;
    // One entry for each start and each stakes callback, so a full run leaves two: the side at the
    // first click and the side at the second.
    std::vector<bool> sides;
    // -1 means that no stake has been reported yet.
    double start = -1, end = -1;
    bool continueAtRoad = true, continueAtStart = true, markAtEnd = true;
    bool markAtStart = false;  // place the start-point mark when the start stake is given
    bool keepMarkAtStart = true;
    // A copy of the mark's id. The action forgets its own id when it removes the mark, and this
    // one still lets a test look the element up afterwards.
    vorm::ElementId markId;
};

// The action under test with its callbacks overridden: each one logs its name in Heard and answers
// from the flags there. It also opens the side, the mark's id and the status to the tests, so some
// of them use it on the stack without starting it.
class EdgeProbe : public trel::ComponentActionSelectRoadStake {
public:
    // The two texts are the captions for the start and the end input. A null road makes the action
    // ask for one first.
    EdgeProbe(trel::CRBRoadObj* road, Heard* heard)
        : ComponentActionSelectRoadStake(nullptr, L"", road, L"起点", L"终点"), m_heard(heard) {}
    // Sets the side directly, in place of a cursor movement that would decide it.
    void SetLeft(bool left) { m_bLeftSide = left; }
    vorm::ElementId Label() const { return m_labelId; }
    using ComponentActionSelectRoadStake::m_eStatus;

protected:
    bool OnSelectRoad(vorm::IUiView*, trel::CRBRoadObj*, bool&) override {
        m_heard->calls.push_back("road");
        return m_heard->continueAtRoad;
    }
    bool OnSelectStartStake(vorm::IUiView* view, trel::CRBRoadObj*, double stake, bool left, bool& isMark) override {
        m_heard->calls.push_back("start");
        // The flag is only ever cleared here; otherwise the value the action passed in stands.
        if (!m_heard->keepMarkAtStart) isMark = false;
        m_heard->start = stake;
        m_heard->sides.push_back(left);
        // The mark is placed from inside the callback, as a receiver would do it. The axis point
        // at the stake serves as both positions, and the id is copied while the action still holds
        // it.
        if (m_heard->markAtStart) {
            vorm::Vector3d p, dir;
            m_pAxisAdapter->GetPointAtStake(stake, p, dir, false);
            CreatStartPointLabel(view, p, p);
            m_heard->markId = m_labelId;
        }
        return m_heard->continueAtStart;
    }
    bool OnSelectStakes(vorm::IUiView*, trel::CRBRoadObj*, double s, double e, bool left, bool& isMark) override {
        m_heard->calls.push_back("stakes");
        // Overwrites the start heard earlier: after this call start and end are the final pair, in
        // the order the action reports them.
        m_heard->start = s;
        m_heard->end = e;
        m_heard->sides.push_back(left);
        if (!m_heard->markAtEnd) isMark = false;
        return true;
    }
    void OnSelectCancel() override { m_heard->calls.push_back("cancel"); }

private:
    // Borrowed, so the Heard must outlive the probe.
    Heard* m_heard;
};

// Adds to the stake fixture one Heard shared by the probes of a test, and a short way to start a
// probe as the root action.
class RoadEdgeStakeTest : public StakeFixture {
protected:
    // Ownership goes to StartRoot. The returned pointer is only borrowed and is good for as long
    // as the action lives, so tests read it before the action has finished.
    EdgeProbe* Start(trel::CRBRoadObj* road) {
        auto* probe = new EdgeProbe(road, &heard);
        StartRoot(vorm::OwnerPtr<vorm::IAction>(probe));
        return probe;
    }
    // Return is what hands the typed digits over as the stake.
    void TypeStake(const QString& text) {
        TypeDigits(text);
        Key(Qt::Key_Return);
    }
    Heard heard;
};

}  // namespace

// A band of the second road on a shared axis picks that road, not the first one on the axis; the
// temporary line is lifted to the design elevation plus one where the axis has a design profile.
TEST_F(RoadEdgeStakeTest, PickedBandGivesItsOwnRoadAndTheLineFollowsTheDesignProfile) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    EdgeProbe* probe = Start(nullptr);
    EXPECT_EQ(Prompt(), L"请选择道路");
    // Offset 3.5 puts the click on a band of the eastern road. Positive offsets lie right of the
    // axis and negative ones left, as the side checks below show.
    ClickAt(Beside(axis, 600.0, 3.5));
    // The click that picks the road is not taken as the start stake too: only one callback has
    // run.
    ASSERT_EQ(heard.calls, (std::vector<std::string>{"road"}));
    ASSERT_TRUE(probe->CurRoad());
    EXPECT_EQ(probe->CurRoad()->Name(), QStringLiteral("Main Avenue East"));
    EXPECT_EQ(Prompt(), L"起点") << "the input's caption";
    const vorm::Vector3d p = Beside(axis, 640.0, -5.0);
    MoveAt(p);
    // The expected stake is computed back from the position instead of being taken as 640, so the
    // comparison uses the value the cursor position really gives.
    const double stake = StakeAt(axis, p);
    EXPECT_EQ(Prompt(), L"起始桩号:" + StakeText(axis, stake));
    trel::CProfile* design = trel::CProfiles::GetInstance(axis->GetGUID())->Item(0);
    double elevation = 0;
    ASSERT_TRUE(design->DesignElevation(stake, elevation, true));
    const Line line = TempLine(Action());
    // Both ends of the line are lifted by the elevation at the cursor's stake, so the line is
    // level.
    EXPECT_NEAR(line.from.Z(), elevation + 1.0, 1e-9);
    EXPECT_NEAR(line.to.Z(), elevation + 1.0, 1e-9);
    EXPECT_TRUE(probe->isLeft());
    ClickAt(p);
    // The end lies before the start and on the other side of the axis, which tests the swap of the
    // stakes and the change of side in one run.
    const vorm::Vector3d q = Beside(axis, 600.0, 5.0);
    MoveAt(q);
    const double end = StakeAt(axis, q);
    // The prompt shows the length without a sign: from about 640 back to about 600 it reads as
    // about 40, not -40.
    EXPECT_EQ(Prompt(), EndPrompt(axis, end, std::fabs(end - stake)));
    EXPECT_FALSE(probe->isLeft());
    ClickAt(q);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"road", "start", "stakes"}));
    // The cursor gave about 640 first and about 600 second; the callback gets 600 as start and 640
    // as end.
    EXPECT_NEAR(heard.start, end, 1e-9) << "reversed stakes are swapped";
    EXPECT_NEAR(heard.end, stake, 1e-9);
    // The sides are not swapped with the stakes: each entry is the side at the time of its own
    // click.
    EXPECT_EQ(heard.sides, (std::vector<bool>{true, false}));
}

// Without a design profile there is no elevation to add the one to, so the line stays at 0 and is
// not drawn at 1.
TEST_F(RoadEdgeStakeTest, AxisWithoutDesignProfileDrawsOnTheGround) {
    trel::CRBRoadObj* road = Road(L"Ring Road");
    Start(road);
    MoveAt(Beside(Axis(L"Ring Road"), 1200.0, 3.0));
    EXPECT_NEAR(TempLine(Action()).from.Z(), 0.0, 1e-12);
}

// Typed stakes are stored as typed, however often the stake input asked the callback while they
// were typed; a range below 0.1 is refused with a warning, 0.1 itself is accepted.
TEST_F(RoadEdgeStakeTest, TypedStakesAndTheMinimumRange) {
    trel::CRBRoadObj* road = Road(L"Ring Road");
    trel::AxisDbObject* axis = Axis(L"Ring Road");
    // The ranges are 0.05, 0.1 and 99.5, the last one typed backwards. In doubles 1100.1 - 1100 is
    // about 0.09999999999990905, so a bare comparison with 0.1 would refuse the second case; it
    // has to be accepted.
    struct Case {
        const char *start, *end;
        bool accepted;
    } cases[] = {{"1100", "1100.05", false}, {"1100", "1100.1", true}, {"1300", "1200.5", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + ".." + c.end);
        // Both records are cleared for each case, since the checks below count the ends and
        // compare the whole call list.
        rootEnds.clear();
        heard = Heard();
        Start(road);
        // The cursor stays well away from the typed stakes, so a stake taken from the cursor by
        // mistake would show up as 1050 or 1060.
        MoveAt(Beside(axis, 1050.0, 3.0));
        TypeDigits(QString::fromLatin1(c.start));
        EXPECT_EQ(Prompt(), L"起始桩号:" + StakeText(axis, QString::fromLatin1(c.start).toDouble()));
        MoveAt(Beside(axis, 1060.0, 3.0));  // the callback runs again for the same typed value
        Key(Qt::Key_Return);
        EXPECT_DOUBLE_EQ(heard.start, QString::fromLatin1(c.start).toDouble());
        QString title, text;
        // The handler is set before the end is typed because the warning comes up while that input
        // is handled. It keeps the texts for the checks below and accepts the box so that the test
        // can go on.
        if (!c.accepted)
            OnNextDialog([&](QWidget* w) {
                title = w->windowTitle();
                if (auto* box = qobject_cast<QMessageBox*>(w)) text = box->text();
                if (auto* d = qobject_cast<QDialog*>(w)) d->accept();
            });
        TypeStake(QString::fromLatin1(c.end));
        ASSERT_EQ(rootEnds.size(), 1u);
        if (c.accepted) {
            EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
            const double a = QString::fromLatin1(c.start).toDouble(), b = QString::fromLatin1(c.end).toDouble();
            // For 1300 and 1200.5 the callback must report 1200.5 as start and 1300 as end.
            EXPECT_DOUBLE_EQ(heard.start, std::min(a, b));
            EXPECT_DOUBLE_EQ(heard.end, std::max(a, b));
            EXPECT_EQ(heard.calls, (std::vector<std::string>{"start", "stakes"}));
        } else {
            // A refused range ends the action as cancelled, although the start callback had
            // already been given its stake.
            EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
            EXPECT_EQ(title, QStringLiteral("提示"));
            EXPECT_EQ(text, QStringLiteral("桩号范围过小!"));
            EXPECT_EQ(heard.calls, (std::vector<std::string>{"start"})) << "no cancel callback for a short range";
        }
    }
}

// A false answer finishes at once; a cleared mark flag leaves the finish to the caller.
TEST_F(RoadEdgeStakeTest, AnswersStopTheActionOrLeaveTheFinishToTheCaller) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    // The road callback says stop. The action then ends as successful, not cancelled, although no
    // stake was chosen.
    heard.continueAtRoad = false;
    Start(nullptr);
    ClickAt(Beside(axis, 100.0, 3.0));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"road"}));

    rootEnds.clear();
    heard = Heard();
    heard.continueAtStart = false;
    // With the road given, the action begins at the start stake: the first click is heard as
    // "start" and no "road" call comes before it.
    Start(Road(L"Main Avenue West"));
    ClickAt(Beside(axis, 100.0, 3.0));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"start"}));

    rootEnds.clear();
    heard = Heard();
    // Only the start callback clears the flag. The stakes callback leaves it alone, and the action
    // must still stay open after the second click.
    heard.keepMarkAtStart = false;
    EdgeProbe* probe = Start(Road(L"Main Avenue West"));
    ClickAt(Beside(axis, 100.0, 3.0));
    ClickAt(Beside(axis, 150.0, 3.0));
    EXPECT_TRUE(rootEnds.empty()) << "the receiver keeps the action from finishing, also after the next step";
    // The action is still alive here, so the caller can read both stakes from it before ending it.
    EXPECT_NEAR(probe->GetStarkStake(), 100.0, 1e-6);
    EXPECT_NEAR(probe->InputEndStake(), 150.0, 1e-6);
    // With the flag cleared, the finish has to come from outside, and this call gives it along
    // with the status.
    probe->TrelMarkFinishStatus(vorm::ActionFinishStatus::Successful);
    MoveAt(Beside(axis, 160.0, 3.0));  // settles at the latest with the next event
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
}

// Runs the signalling wrapper twice, once to the end and once left with Escape, and compares the
// whole order of its signals.
TEST_F(RoadEdgeStakeTest, WrapperSignalsAndTellsOfEveryDestruction) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "cancelled" : "finished");
        rootEnds.clear();
        // A raw pointer until StartRoot takes ownership below. The connections are made before
        // that, so that no signal is missed.
        auto* action = new trel::QComponentActionSelectRoadStake();
        // The slots write to this local by reference, so the action has to be gone before the loop
        // body ends.
        std::vector<std::string> heardSignals;
        QObject::connect(action, &trel::QComponentActionSelectRoadStake::signalOnSelectRoad,
                         [&](vorm::IUiView*, trel::CRBRoadObj* road, bool&, bool&) {
                             heardSignals.push_back("road");
                             EXPECT_EQ(road->Name(), QStringLiteral("Main Avenue West"));
                         });
        QObject::connect(action, &trel::QComponentActionSelectRoadStake::signalOnSelectStartStake,
                         [&](vorm::IUiView*, trel::CRBRoadObj*, double, bool, bool&, bool&) { heardSignals.push_back("start"); });
        QObject::connect(action, &trel::QComponentActionSelectRoadStake::signalOnSelectStakes,
                         [&](vorm::IUiView*, trel::CRBRoadObj*, double, double, bool, bool&, bool&) {
                             heardSignals.push_back("stakes");
                         });
        QObject::connect(action, &trel::QComponentActionSelectRoadStake::signalOnSelectCancel,
                         [&] { heardSignals.push_back("cancel"); });
        QObject::connect(action, &trel::QComponentActionSelectRoadStake::signalOnActionCancel,
                         [&] { heardSignals.push_back("actionCancel"); });
        StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
        EXPECT_EQ(Prompt(), L"请选择道路");
        ClickAt(Beside(axis, 100.0, 3.0));
        EXPECT_EQ(Prompt(), L"指定起始桩号") << "no caption: the action's prompt stays";
        // The same position serves twice: the first click picked the road there, this one gives
        // the start stake.
        ClickAt(Beside(axis, 100.0, 3.0));
        if (escape)
            Key(Qt::Key_Escape);
        else
            ClickAt(Beside(axis, 160.0, 3.0));
        // Lets pending events run first, so that the signal sent on destruction is in the list
        // when it is compared.
        Pump();
        ASSERT_EQ(rootEnds.size(), 1u);
        // "actionCancel" closes both lists. It tells of the action's end, not of a cancelled
        // choice: a receiver that wants the latter has to listen for "cancel".
        const std::vector<std::string> expected =
            escape ? std::vector<std::string>{"road", "start", "cancel", "actionCancel"}
                   : std::vector<std::string>{"road", "start", "stakes", "actionCancel"};
        EXPECT_EQ(heardSignals, expected);
    }
}

// Calls the side test directly on a probe that was never started, with the three vectors that
// matter: along the axis, square to it, and zero.
TEST_F(RoadEdgeStakeTest, SideOfTheAxisLineIsRight) {
    trel::AxisAdapter* adapter = trel::AxisAdapterManager::GetInstance()->Item(Axis(L"Main Avenue")->GetGUID());
    EdgeProbe probe(Road(L"Main Avenue West"), &heard);
    vorm::Vector3d p, dir;
    ASSERT_TRUE(adapter->GetPointAtStake(250.0, p, dir, false));
    const vorm::Vector3d d = adapter->GetDirAtPoint(p).Normalized();
    probe.JudgeSlopeOnWhichSide(p, d * 1.0);
    EXPECT_FALSE(probe.isLeft()) << "along the axis direction";
    // UnitZ cross d turns d a quarter to the left in plan: (1, 0, 0) becomes (0, 1, 0).
    probe.JudgeSlopeOnWhichSide(p, vorm::Vector3d::UnitZ.Cross(d));
    EXPECT_TRUE(probe.isLeft());
    // A zero vector has no side and falls to the right, as the parallel one does, so left is
    // reported only for a real offset to the left.
    probe.JudgeSlopeOnWhichSide(p, vorm::Vector3d());
    EXPECT_FALSE(probe.isLeft()) << "on the axis itself";
}

// Checks the filter against real elements of the sample model, one category a row, then its pick
// options and its copy.
TEST_F(RoadEdgeStakeTest, FilterOffersRoadPartsAndAxesOnly) {
    CCivSlopeFilter filter(Doc());
    struct Row {
        const vorm::UniIdentity* category;
        bool allowed;
    } rows[] = {{&trel::Axis_CATEGORY, true},          {&trel::FAST_MODEL_CATEGORY, true},
                {&trel::SIDEWALK_MODEL_CATEGORY, true}, {&trel::SOILSHOULDER_MODEL_CATEGORY, true},
                {&trel::GREENBAND_MODEL_CATEGORY, true}, {&trel::SLOW_MODEL_CATEGORY, true},
                {&trel::VER_CURB_CATEGORY, false},     {&trel::FLUSH_CURB_CATEGORY, false},
                {&trel::INTERSECTION_CATEGORY, false}, {&vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE, false}};
    for (const Row& row : rows) {
        const std::vector<vorm::ElementId> ids = OfCategory(*row.category);
        SCOPED_TRACE(QString::fromStdWString(row.category->GetName()).toStdString());
        // Without this, a category missing from the sample would pass with no element checked.
        ASSERT_FALSE(ids.empty());
        for (const vorm::ElementId& id : ids) EXPECT_EQ(filter.AllowElement(id), row.allowed);
    }
    // The id is one that the filter with a document accepts; without a document the answer is no.
    EXPECT_FALSE(CCivSlopeFilter(nullptr).AllowElement(OfCategory(trel::Axis_CATEGORY).front()));
    EXPECT_FALSE(filter.AllowElement(vorm::ElementId::InvalidID));
    EXPECT_FALSE(filter.SetPickTargetOption(nullptr));
    vorm::PickTarget target;
    // Everything is switched on first, so the checks show what the filter turns off: shapes stay
    // pickable, curves do not.
    target.EnableAll();
    EXPECT_TRUE(filter.SetPickTargetOption(&target));
    EXPECT_TRUE(target.IsGraphicsElementShapeEnabled());
    EXPECT_FALSE(target.IsCurveEnabled());
    // The copy comes back through the base type and is owned by the caller. It must accept an axis
    // as the source filter does.
    vorm::OwnerPtr<trel::PickFilterBase> copy = filter.clone();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->AllowElement(OfCategory(trel::Axis_CATEGORY).front()));
}

// The edge point next to a position: the first segment near the first vertex, the last near the
// last, the line's extension beyond the end; no segment, no direction.
TEST_F(RoadEdgeStakeTest, PointOnEdgeUsesTheNearestSegmentAndItsExtension) {
    trel::CRBRoadObj* road = Road(L"Main Avenue West");
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        EdgeProbe probe(road, &heard);
        probe.SetLeft(left);
        std::vector<trel::CRd3dVertexAndBulge> edge;
        ASSERT_TRUE(road->GetRoadEdge(edge, left, true, true));
        // With three vertices or more, the first and the last segment are different ones: 0-1 and
        // 1-2 in the smallest case.
        ASSERT_GE(edge.size(), 3u);
        const size_t n = edge.size();
        // Distance in plan from r to the endless line through a and b, so points on the extension
        // give 0 as well. For a = (0, 0), b = (10, 0) and r = (4, 3) it is |10 * 3 - 0 * 4| / 10 =
        // 3.
        auto onLine = [](const vorm::Vector3d& r, const vorm::Vector3d& a, const vorm::Vector3d& b) {
            return std::fabs((b - a).Vec2().Cross((r - a).Vec2())) / (b - a).Vec2().Length();
        };
        // A cursor position and the indices of the two vertices whose segment must be chosen for
        // it.
        struct Case {
            vorm::Vector3d q;
            size_t a, b;
        };
        const vorm::Vector3d first = edge[0].Point(), second = edge[1].Point();
        const vorm::Vector3d last = edge[n - 1].Point(), before = edge[n - 2].Point();
        // Points onward past the last vertex. The third case goes 20 along it, where no segment
        // reaches.
        const vorm::Vector3d out = (last - before).Normalized();
        const Case cases[] = {
            {first + (second - first) * 0.3 + vorm::Vector3d(0.4, -0.3, 0), 0, 1},
            {last + (before - last) * 0.2 + vorm::Vector3d(-0.2, 0.5, 0), n - 2, n - 1},
            {last + out * 20.0 + vorm::Vector3d(0.3, 0.3, 0), n - 2, n - 1},
        };
        for (const Case& c : cases) {
            vorm::Vector3d direction;
            const vorm::Vector3d r = probe.GetPointOnEdge(c.q, true, direction);
            const vorm::Vector3d a = edge[c.a].Point(), b = edge[c.b].Point();
            EXPECT_LT(onLine(r, a, b), 1e-9);
            // Z is dropped before normalizing, so the expected direction is level and has length 1
            // in plan even on a graded edge.
            const vorm::Vector3d planDir = vorm::Vector3d(b.X() - a.X(), b.Y() - a.Y(), 0).Normalized();
            EXPECT_NEAR(direction.Distance(planDir), 0.0, 1e-12);
            EXPECT_NEAR((c.q - r).Vec2().Dot(planDir.Vec2()), 0.0, 1e-9) << "the foot of the perpendicular in plan";
            // The distance in space this time. The first check only looks at the plan and would
            // accept a point at the wrong height.
            EXPECT_LT((r - a).Cross(b - a).Length() / (b - a).Length(), 1e-9) << "at the edge's own elevation";
        }
        vorm::Vector3d direction;
        const vorm::Vector3d beyond = probe.GetPointOnEdge(cases[2].q, true, direction);
        // The extra (0.3, 0.3) can move the foot along the edge by at most 0.3 * sqrt(2), about
        // 0.42, hence the tolerance of 0.5. A result held at the end vertex would give 0.
        EXPECT_NEAR((beyond - last).Vec2().Length(), 20.0, 0.5) << "on the extension, not at the end vertex";

        // Main Avenue climbs at 150: a cursor point at elevation 0 beside it finds the edge point
        // square to it in plan (in three dimensions the foot would slide along the grade).
        vorm::Vector3d q = Beside(Axis(L"Main Avenue"), 150.0, left ? -14.0 : 14.0);
        q.SetZ(0.0);
        const vorm::Vector3d r = probe.GetPointOnEdge(q, true, direction);
        EXPECT_NEAR((q - r).Vec2().Dot(direction.Vec2()), 0.0, 1e-9);
        // Which segment is hit at 150 is not known here, so the smallest distance over the whole
        // edge is taken. Segments without length in plan are left out, as they would divide by
        // zero.
        double offEdge = 1e300;
        for (size_t i = 0; i + 1 < n; ++i) {
            const vorm::Vector3d a = edge[i].Point(), b = edge[i + 1].Point();
            if ((b - a).Vec2().Length() > 1e-9) offEdge = std::min(offEdge, (r - a).Cross(b - a).Length() / (b - a).Length());
        }
        EXPECT_LT(offEdge, 1e-9) << "at the edge's own elevation";
        // Makes sure the height check means something: the cursor is at 0, so its own elevation
        // cannot pass for the edge's.
        EXPECT_GT(std::fabs(r.Z()), 1.0) << "the sample's edge is raised there";
    }
    // A road without segments has no edge: the position comes back, the direction untouched.
    trel::CRBRoadObj bare(vorm::GuidUtils::Create(), Axis(L"Main Avenue")->GetGUID(), QStringLiteral("Bare"));
    EdgeProbe probe(&bare, &heard);
    // An arbitrary value that is no unit vector, so that any write to it would be noticed.
    vorm::Vector3d direction(7, 8, 9);
    const vorm::Vector3d q(1, 2, 3);
    EXPECT_EQ(probe.GetPointOnEdge(q, true, direction), q);
    EXPECT_EQ(direction, vorm::Vector3d(7, 8, 9));
    const size_t before = Doc()->GetElementCount();
    // Without an edge the label call hands the position back as well, and the element count shows
    // that nothing was created.
    EXPECT_EQ(probe.CreatStartPointLabel(View(), q, q), q);
    EXPECT_EQ(Doc()->GetElementCount(), before) << "no edge direction, no mark";
    EXPECT_FALSE(probe.Label().IsValid());
}

// Main Avenue West's segments meet at 200 with the same width, so its edge holds that vertex
// twice: the segment beside it is taken, never the zero-length one between the two copies.
TEST_F(RoadEdgeStakeTest, CoincidingEdgeVerticesAreSkipped) {
    trel::CRBRoadObj* road = Road(L"Main Avenue West");
    std::vector<trel::CRd3dVertexAndBulge> edge;
    ASSERT_TRUE(road->GetRoadEdge(edge, true, true, true));
    // Index of the first copy of the repeated vertex. 0 stands for not found, which the assertion
    // after the loop relies on.
    size_t twin = 0;
    for (size_t i = 0; i + 1 < edge.size() && !twin; ++i)
        if (edge[i].Point() == edge[i + 1].Point()) twin = i;
    ASSERT_NE(twin, 0u) << "the sample's edge has a repeated vertex at the segment joint";
    EdgeProbe probe(road, &heard);
    vorm::Vector3d direction;
    // Next to both copies at once, so the pair without length is as near as the real segments
    // beside it.
    const vorm::Vector3d q = edge[twin].Point() + vorm::Vector3d(0.2, 0.3, 0);
    const vorm::Vector3d r = probe.GetPointOnEdge(q, true, direction);
    // Normalizing or dividing by a segment of length zero would show up here as a value that is
    // not finite.
    EXPECT_TRUE(std::isfinite(r.X()) && std::isfinite(r.Y()) && std::isfinite(r.Z()));
    EXPECT_NEAR(direction.Length(), 1.0, 1e-12);
    // The copies are at twin and twin + 1, so the next distinct vertex is twin + 2 and the
    // expected direction runs to it.
    const vorm::Vector3d a = edge[twin].Point(), b = edge[twin + 2].Point();
    EXPECT_NEAR(direction.Distance(vorm::Vector3d(b.X() - a.X(), b.Y() - a.Y(), 0).Normalized()), 0.0, 1e-12);
    // q is about 0.36 from the vertex, the length of (0.2, 0.3), so the edge point must be close
    // by.
    EXPECT_LT(r.Distance(q), 0.5);
}

// The mark: 200 long from the edge point, across the edge to the chosen side; made and removed
// outside the undo history, so Undo never brings it back.
TEST_F(RoadEdgeStakeTest, StartMarkPointsToTheSideAndLeavesNothingForUndo) {
    trel::CRBRoadObj* road = Road(L"Main Avenue West");
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        EdgeProbe probe(road, &heard);
        probe.SetLeft(left);
        const vorm::Vector3d q = Beside(axis, 120.0, 0.0);
        vorm::Vector3d direction;
        const vorm::Vector3d expectedPoint = probe.GetPointOnEdge(q, true, direction);
        // Taken before the mark is made, and compared after making and after removing it: neither
        // may add a step.
        const int undo = Doc()->GetUndoCount();
        const vorm::Vector3d e = probe.CreatStartPointLabel(View(), q, q);
        EXPECT_EQ(e, expectedPoint);
        ASSERT_TRUE(probe.Label().IsValid());
        EXPECT_EQ(Doc()->GetUndoCount(), undo);
        // The mark is an ordinary model line held as the external object of a generic element, so
        // its geometry can be read through both interfaces.
        const auto* element = dynamic_cast<const vorm::IGenericElement*>(Doc()->GetElement(probe.Label()));
        ASSERT_TRUE(element);
        const auto* line = dynamic_cast<const trel::IModelLine*>(element->GetExternalObject());
        ASSERT_TRUE(line);
        const vorm::Vector3d a = line->GetGeometryCurve()->GetStartPoint(), b = line->GetGeometryCurve()->GetEndPoint();
        EXPECT_NEAR(a.Distance(e), 0.0, 1e-9);
        EXPECT_NEAR(a.Distance(b), 200.0, 1e-9);
        // direction has length 1 and the mark 200, so the cross product is 200 times the sine of
        // the angle between them: +200 when square to the left, -200 when square to the right, and
        // smaller in size when slanted.
        const double side = direction.Vec2().Cross((b - a).Vec2());
        EXPECT_EQ(side > 0, left) << "to the left of the edge direction on the left side";
        EXPECT_NEAR(std::fabs(side), 200.0, 1e-6) << "square to the edge";
        // Kept aside because clearing resets the probe's own id, and the element has to be looked
        // up after that.
        const vorm::ElementId id = probe.Label();
        probe.ClearStartPointLabel(View());
        EXPECT_FALSE(probe.Label().IsValid());
        EXPECT_EQ(Doc()->GetElement(id), nullptr);
        EXPECT_EQ(Doc()->GetUndoCount(), undo);
        EXPECT_EQ(Doc()->GetRedoCount(), 0);
        // There is no step at all to take back. A removal recorded as one would be undone here and
        // bring the mark back.
        EXPECT_FALSE(Doc()->Undo());
        EXPECT_EQ(Doc()->GetElement(id), nullptr) << "no removal to undo";
    }
}

// A mark placed when the start stake is given stays while the end is chosen and goes when the
// end has been handled.
TEST_F(RoadEdgeStakeTest, MarkOfTheStartLastsUntilTheEndIsHandled) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    // Makes the probe place the mark from its start callback, during the first click.
    heard.markAtStart = true;
    const int undo = Doc()->GetUndoCount();
    Start(Road(L"Main Avenue West"));
    ClickAt(Beside(axis, 80.0, -3.0));
    ASSERT_TRUE(heard.markId.IsValid());
    EXPECT_NE(Doc()->GetElement(heard.markId), nullptr);
    ClickAt(Beside(axis, 140.0, -3.0));
    ASSERT_EQ(rootEnds.size(), 1u);
    // The action has ended by now; the id copied into heard is what still identifies the mark.
    EXPECT_EQ(Doc()->GetElement(heard.markId), nullptr);
    EXPECT_EQ(Doc()->GetUndoCount(), undo);
}

// The document's own steps undone and redone while the mark stands: the mark neither goes with
// them nor stays behind once the action is done.
TEST_F(RoadEdgeStakeTest, UndoAndRedoWhileTheMarkStandsLeaveNoStrayMark) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    {
        // One committed user transaction gives the document exactly one step of its own to undo
        // later.
        vorm::OwnerPtr<vorm::IUserTransaction> t = vorm::IUserTransaction::Create(Doc(), L"line", true);
        ASSERT_TRUE(trel::ModelLine::Create(Doc(), vorm::Vector3d(0, -50, 0), vorm::Vector3d(10, -50, 0), 0));
        ASSERT_TRUE(t->Commit());
    }
    // Counted with the line and without the mark; the checks below build on this number.
    const size_t elements = Doc()->GetElementCount();
    heard.markAtStart = true;
    Start(Road(L"Main Avenue West"));
    ClickAt(Beside(axis, 80.0, -3.0));
    ASSERT_TRUE(heard.markId.IsValid());
    EXPECT_EQ(Doc()->GetUndoCount(), 1) << "only the line is a step";
    ASSERT_TRUE(Doc()->Undo());
    EXPECT_NE(Doc()->GetElement(heard.markId), nullptr) << "Undo takes the line, not the mark";
    // The line is gone and the mark is there: one less and one more give the same count.
    EXPECT_EQ(Doc()->GetElementCount(), elements);
    ASSERT_TRUE(Doc()->Redo());
    // Now line and mark both stand, one more than at the start.
    EXPECT_EQ(Doc()->GetElementCount(), elements + 1);
    ClickAt(Beside(axis, 140.0, -3.0));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(Doc()->GetElement(heard.markId), nullptr);
    EXPECT_EQ(Doc()->GetElementCount(), elements - 0) << "the line stays, the mark is gone";
    EXPECT_EQ(Doc()->GetUndoCount(), 1);
    EXPECT_EQ(Doc()->GetRedoCount(), 0);
}

// The temporary dimension at the start point runs across the axis for the length of the start stake.
TEST_F(RoadEdgeStakeTest, DimensionAtTheStartPoint) {
    // Sets the start point and the start stake directly, so the dimension can be drawn without
    // starting the action or clicking.
    struct DimProbe : EdgeProbe {
        using EdgeProbe::EdgeProbe;
        void SetStart(const vorm::Vector3d& p, double stake) {
            m_ptStart = p;
            m_dStartStake = stake;
        }
    };
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    DimProbe probe(Road(L"Main Avenue West"), &heard);
    vorm::Vector3d p, dir;
    ASSERT_TRUE(axis->GetPointAtStake(300.0, p, dir, false));
    probe.SetStart(p, 300.0);
    for (bool left : {true, false}) {
        probe.SetLeft(left);
        vorm::OwnerPtr<vorm::ITemporaryDimensionContext> dim = probe.DrawTempGraphAtStartPt(View());
        ASSERT_TRUE(dim);
        EXPECT_EQ(dim->GetStart(), p);
        const vorm::Vector3d v = dim->GetEnd() - p;
        // The start stake is 300, and so the dimension is 300 long.
        EXPECT_NEAR(v.Length(), 300.0, 1e-9);
        EXPECT_NEAR(v.Dot(dir), 0.0, 1e-6);
        EXPECT_TRUE(dim->IsTextShown());
        // A positive cross product with the axis direction means that the dimension runs to the
        // left.
        EXPECT_EQ(dir.Vec2().Cross(v.Vec2()) > 0, left);
    }
}

// A mark placed at the start stays only while its action runs: cancelled with its chain from
// outside (the next command, or the caller), the action takes it away, leaving nothing to undo.
TEST_F(RoadEdgeStakeTest, ChainCancelledFromOutsideTakesTheMarkAlong) {
    // A parent action that runs the probe as its child and cancels it on the A key, standing in
    // for a command that gives up the stake choice itself.
    struct Caller : vorm::ActionBase {
        Caller(trel::CRBRoadObj* road, Heard* heard) : m_road(road), m_heard(heard) {}
        void InitAction(vorm::IUiView* view) override {
            ActionBase::InitAction(view);
            // The child belongs to the action framework from here on; the parent keeps no pointer
            // to it and cancels it through CancelChildAction.
            StartChildAction(vorm::OwnerPtr<vorm::IAction>(new EdgeProbe(m_road, m_heard)));
        }
        // The A key has to reach this action while the child is running, and this answer asks for
        // that.
        bool PreviewKeyEvent() override { return true; }
        bool OnKeyDown(vorm::IUiView*, int key) override {
            // Other keys are reported as not handled.
            if (key != vorm::VK_A) return false;
            CancelChildAction();
            return true;
        }
        trel::CRBRoadObj* m_road;
        Heard* m_heard;
    };
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    for (bool byCaller : {false, true}) {
        SCOPED_TRACE(byCaller ? "the caller cancels it" : "the next command replaces it");
        heard = Heard();
        heard.markAtStart = true;
        // Taken anew in each pass, before the mark exists, so that both ways of cancelling are
        // measured against a clean start.
        const int undo = Doc()->GetUndoCount();
        const size_t elements = Doc()->GetElementCount();
        if (byCaller)
            StartRoot(vorm::OwnerPtr<vorm::IAction>(new Caller(Road(L"Main Avenue West"), &heard)));
        else
            Start(Road(L"Main Avenue West"));
        ClickAt(Beside(axis, 80.0, -3.0));
        ASSERT_TRUE(heard.markId.IsValid());
        ASSERT_NE(Doc()->GetElement(heard.markId), nullptr);
        // Either the parent cancels its child, or a bare action started as the new root pushes the
        // probe out.
        if (byCaller)
            Key(Qt::Key_A);
        else
            StartRoot(vorm::OwnerPtr<vorm::IAction>(new vorm::ActionBase));
        Pump();
        EXPECT_EQ(Doc()->GetElement(heard.markId), nullptr);
        EXPECT_EQ(Doc()->GetElementCount(), elements);
        EXPECT_EQ(Doc()->GetUndoCount(), undo) << "the mark is no step of the document's";
        EXPECT_FALSE(Doc()->Undo());
        EXPECT_EQ(Doc()->GetElement(heard.markId), nullptr);
        // Ends the root that is still there, the parent or the bare action, so that the next pass
        // starts without one.
        Manager()->CancelRootAction();
        Pump();
    }
}

// The wrapper's callbacks are public like the action's: a caller holding the wrapper calls them
// and hears the receiver's answer.
TEST_F(RoadEdgeStakeTest, WrapperCallbacksAnswerWhatTheReceiverSays) {
    // Used on the stack and never started: the callbacks are called as plain methods, and the null
    // road is simply passed on to the receiver.
    trel::QComponentActionSelectRoadStake action;
    QObject::connect(&action, &trel::QComponentActionSelectRoadStake::signalOnSelectStartStake,
                     [](vorm::IUiView*, trel::CRBRoadObj*, double stake, bool, bool& isContinue, bool& isMark) {
                         // The receiver's answer becomes the return value: 50 gives true, 150
                         // gives false.
                         isContinue = stake < 100.0;
                         isMark = false;
                     });
    // Starts as true, so the false found afterwards can only come from the receiver writing
    // through the reference.
    bool mark = true;
    EXPECT_TRUE(action.OnSelectStartStake(View(), nullptr, 50.0, true, mark));
    EXPECT_FALSE(mark);
    EXPECT_FALSE(action.OnSelectStartStake(View(), nullptr, 150.0, true, mark));
    EXPECT_TRUE(action.OnSelectRoad(View(), nullptr, mark)) << "no receiver: go on";
}

// With snapping on, the edge stakes snap as the other stake inputs do: the prompt names the key
// point and the click gives its stake; the side still comes from the cursor.
TEST_F(RoadEdgeStakeTest, EdgeStakesSnapToKeyPoints) {
    trel::CRBRoadObj* road = Road(L"Ring Road");
    trel::AxisDbObject* axis = Axis(L"Ring Road");
    trel::StakeSnap::SetOn(true);
    // Off again however the test ends: snapping lasts for the process.
    struct Off {
        // A failed ASSERT returns from the test body at once; the destructor still runs then,
        // where a last statement would be skipped.
        ~Off() { trel::StakeSnap::SetOn(false); }
    } off;
    Start(road);
    // 0.4 along the axis and 0.4 across make about 0.57 of the tolerance from the key point, close
    // enough to snap yet clearly off it.
    const double step = 0.4 * WorldTolerance();
    const vorm::Vector3d start = Beside(axis, 1200.0 + step, -step), end = Beside(axis, 1260.0 - step, -step);
    MoveAt(start);
    EXPECT_EQ(Prompt(), L"起始桩号:ZH K1+200.000");
    ClickAt(start);
    MoveAt(end);
    EXPECT_EQ(Prompt(), L"结束桩号:HY K1+260.000 (长度 60.000m)");
    ClickAt(end);
    // The exact stake of the key point, not the cursor's 1200 plus the step.
    EXPECT_NEAR(heard.start, 1200.0, 1e-9);
    EXPECT_NEAR(heard.end, 1260.0, 1e-9);
    ASSERT_FALSE(heard.sides.empty());
    // The snapped point is on the axis and would count as right, so a true here shows that the
    // side was taken from the cursor.
    EXPECT_TRUE(heard.sides.front()) << "the cursor is left of the axis";
}
