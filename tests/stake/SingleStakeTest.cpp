// The single stake and offset action on the sample model, driven through the real platform.
#include <QSignalSpy>
#include <cmath>

#include "ActionComponents/ActionPickRoadCombine.h"
#include "ActionComponents/QTrelSelectSingleStakeAction.h"
#include "ActionComponents/TrelSelectSingleStakeAction.h"
#include "StakeFixture.h"
#include "vorm/Guid.h"

using namespace stake_test;

namespace {

/// What the hooks saw; outlives the action.
struct Heard {
    // One confirmation as the hook received it. Repeated and cancelled confirmations are kept too,
    // so the length of the list tells how often the action asked.
    struct Stake {
        trel::AxisDbObject* axis;
        bool left;
        double stake;
        // No argument of the hook: read through GetOffset() while the hook runs, so it is the
        // action's offset at that very confirmation.
        double offset;
    };
    std::vector<Stake> stakes;
    int cancels = 0;
    int repeat = 0;  // answer IsRepeat to this many confirmations
    // Copied into isCancel at each confirmation and not used up like repeat; it holds until the
    // test assigns a new Heard.
    bool cancel = false;
};

// The real action with its two hooks overridden to write into the test's Heard. That object is
// held by raw pointer, so it must stay alive as long as the action can still call a hook.
class SingleStakeProbe : public trel::TrelSelectSingleStakeAction {
public:
    SingleStakeProbe(trel::SPickRoadExchangeData* data, trel::AxisDbObject* axis, Heard* heard, bool offset)
        : TrelSelectSingleStakeAction(data, axis), m_heard(heard) {
        // Set in the constructor, before StartRoot runs the action, because the very first prompt
        // already depends on the mode.
        m_bOffsetMode = offset;
    }
    SingleStakeProbe(trel::SPickRoadExchangeData* data, trel::CRBRoadObj* road, Heard* heard)
        : TrelSelectSingleStakeAction(data, road), m_heard(heard) {}

protected:
    // Records first and answers afterwards, so a refused confirmation is counted as well. isRepeat
    // is only ever raised here; without a pending repeat it keeps the value the action passed in.
    void OnSelectStartStake(trel::AxisDbObject* axis, bool left, double stake, bool& isCancel, bool& isRepeat) override {
        m_heard->stakes.push_back({axis, left, stake, GetOffset()});
        isCancel = m_heard->cancel;
        // Counts down so that the first confirmations are refused and the next goes through: with
        // repeat = 2, clicks one and two ask again and click three finds 0.
        if (m_heard->repeat > 0) {
            --m_heard->repeat;
            isRepeat = true;
        }
    }
    void OnSelectCanel() override { ++m_heard->cancels; }

private:
    Heard* m_heard;
};

class SingleStakeTest : public StakeFixture {
protected:
    // Hands the new action to the manager through OwnerPtr. A null `data` stands for the fixture's
    // own record, so a test of a null record has to build the probe itself.
    void Start(trel::AxisDbObject* axis, bool offset = false, trel::SPickRoadExchangeData* data = nullptr) {
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new SingleStakeProbe(data ? data : &record, axis, &heard, offset)));
    }

    // Filled by the action and read after it has ended. A test that starts several actions assigns
    // a fresh record where it checks for the default stakes of -1.0.
    trel::SPickRoadExchangeData record;
    Heard heard;
};

}  // namespace

TEST_F(SingleStakeTest, CursorStakeIsTheRoadModelsProjectionAndAClickConfirmsIt) {
    struct Case {
        const wchar_t* axis;
        double stake, offset;
    } cases[] = {{L"Main Avenue", 35.0, 6.0},   {L"Main Avenue", 510.0, -12.5}, {L"Main Avenue", 700.0, 0.3},
                 {L"Ring Road", 1012.0, -4.0},  {L"Ring Road", 1455.0, 9.0},    {L"Ring Road", 1600.0, -30.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.axis).toStdString() + " " + std::to_string(c.stake));
        // All cases share one fixture, so what the previous action left is dropped first;
        // otherwise the counts of 1 below would fail from the second case on.
        rootEnds.clear();
        heard = Heard();
        record = trel::SPickRoadExchangeData();
        trel::AxisDbObject* axis = Axis(c.axis);
        Start(axis);
        EXPECT_EQ(Prompt(), L"选择桩号");
        // The cursor first stops 3 before the stake, so a line or prompt that did not follow the
        // second move would fail the checks below.
        MoveAt(Beside(axis, c.stake - 3.0, c.offset));
        const vorm::Vector3d p = Beside(axis, c.stake, c.offset);
        MoveAt(p);
        const Line line = TempLine(Action());
        vorm::Vector3d foot;
        // The expected stake is projected from the drawn line's end, not taken from the table. The
        // next check ties that end to the cursor, so the prompt, the hook and the record are all
        // held against the road model's own answer.
        const double expected = StakeAt(axis, line.to, &foot);
        EXPECT_NEAR(line.to.Distance(p), 0.0, 1e-9) << "the line ends at the cursor";
        EXPECT_NEAR(line.from.Distance(foot), 0.0, 1e-9) << "the line starts at the foot on the axis";
        EXPECT_EQ(Prompt(), L"桩号:" + StakeText(axis, expected));
        ClickAt(p);
        ASSERT_EQ(heard.stakes.size(), 1u);
        EXPECT_EQ(heard.stakes[0].axis, axis);
        EXPECT_NEAR(heard.stakes[0].stake, expected, 1e-9);
        EXPECT_EQ(heard.stakes[0].left, axis->IsLeftOfAxis(p));
        // The side is checked twice: above against the axis, here against the sign in the table,
        // where -12.5 means left and 0.3 means right.
        EXPECT_EQ(heard.stakes[0].left, c.offset < 0);
        ASSERT_EQ(rootEnds.size(), 1u);
        EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
        EXPECT_FALSE(record.m_bCancel);
        EXPECT_NEAR(record.m_dStartStake, expected, 1e-9);
        // A single stake leaves the end at its default.
        EXPECT_EQ(record.m_dEndStake, -1.0);
        EXPECT_TRUE(vorm::GuidUtils::IsNull(record.m_RoadId)) << "no road was picked";
        EXPECT_EQ(heard.cancels, 0);
    }
}

// A typed stake is shown, drawn and stored as typed: on the axis's own scale, like a clicked
// stake, also on an axis that starts at 1000.
TEST_F(SingleStakeTest, TypedStakeIsShownAndStoredAsTyped) {
    struct Case {
        const wchar_t* axis;
        const char* typed;
    } cases[] = {{L"Main Avenue", "250"}, {L"Main Avenue", "860"}, {L"Ring Road", "1200.5"}, {L"Ring Road", "1000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.axis).toStdString() + " " + c.typed);
        rootEnds.clear();
        heard = Heard();
        record = trel::SPickRoadExchangeData();
        trel::AxisDbObject* axis = Axis(c.axis);
        Start(axis);
        // The cursor rests 40 past the start, 1040 on Ring Road, which is none of the typed
        // stakes; a prompt still showing the cursor's stake would be noticed.
        MoveAt(Beside(axis, axis->StartStake() + 40.0, 5.0));
        TypeDigits(QString::fromLatin1(c.typed));
        const double typed = QString::fromLatin1(c.typed).toDouble();
        EXPECT_EQ(Prompt(), L"桩号:" + StakeText(axis, typed));
        vorm::Vector3d at, dir;
        ASSERT_TRUE(axis->GetPointAtStake(typed, at, dir, false));
        EXPECT_NEAR(TempLine(Action()).from.Distance(at), 0.0, 1e-9);
        Key(Qt::Key_Return);
        ASSERT_EQ(heard.stakes.size(), 1u);
        // Compared as equal doubles, not within a tolerance as for clicks: a typed stake must not
        // pass through a projection that could shift it.
        EXPECT_DOUBLE_EQ(heard.stakes[0].stake, typed);
        EXPECT_DOUBLE_EQ(record.m_dStartStake, typed);
        ASSERT_EQ(rootEnds.size(), 1u);
        EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
    }
}

// Offsets: negative to the left, positive to the right, the stake and side handed on being those
// of the point where the offset was given; a typed offset keeps its sign.
TEST_F(SingleStakeTest, OffsetSignSideAndStakeComeFromWhereItWasGiven) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    for (double offset : {7.25, -3.5}) {
        SCOPED_TRACE(offset);
        rootEnds.clear();
        heard = Heard();
        Start(axis, true);
        EXPECT_EQ(Prompt(), L"中线偏移");
        const vorm::Vector3d p = Beside(axis, 300.0, offset);
        MoveAt(p);
        // The prompt shows the size without the sign, in the six decimals of std::to_wstring: -3.5
        // reads 3.500000. Only the hook's offset and side tell left from right.
        EXPECT_EQ(Prompt(), L"中线偏移:" + std::to_wstring(std::fabs(offset)));
        const Line line = TempLine(Action());
        EXPECT_NEAR(line.to.Distance(p), 0.0, 1e-9);
        ClickAt(p);
        ASSERT_EQ(heard.stakes.size(), 1u);
        EXPECT_NEAR(heard.stakes[0].offset, offset, 1e-9);
        EXPECT_NEAR(heard.stakes[0].stake, 300.0, 1e-6);
        EXPECT_EQ(heard.stakes[0].left, offset < 0);
        EXPECT_NEAR(record.m_dStartStake, 300.0, 1e-6);
    }
    // Typed: the sign as typed says the side, whatever side the cursor is on; the stake is the
    // cursor's where Enter was pressed, and the line shows the typed offset there.
    for (double typed : {-2.5, 2.5}) {
        SCOPED_TRACE(typed);
        rootEnds.clear();
        heard = Heard();
        Start(axis, true);
        // Right of the axis by 4, so the typed -2.5 must win over the cursor's side, and 2.5 over
        // its distance.
        MoveAt(Beside(axis, 150.0, 4.0));
        TypeDigits(QString::number(typed));
        const Line line = TempLine(Action());
        EXPECT_NEAR((line.from - Beside(axis, 150.0, 0.0)).Vec2().Length(), 0.0, 1e-6);
        // For -2.5 the line ends 2.5 to the left at stake 150, across the axis from the cursor.
        EXPECT_NEAR((line.to - Beside(axis, 150.0, typed)).Vec2().Length(), 0.0, 1e-6);
        Key(Qt::Key_Return);
        ASSERT_EQ(heard.stakes.size(), 1u);
        EXPECT_DOUBLE_EQ(heard.stakes[0].offset, typed);
        EXPECT_NEAR(heard.stakes[0].stake, 150.0, 1e-6);
        EXPECT_EQ(heard.stakes[0].left, typed < 0);
    }
}

// On the axis itself the cross product is zero: that counts as right, so the offset is +0, not -0.
TEST_F(SingleStakeTest, CursorOnTheAxisCountsAsRight) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    Start(axis, true);
    vorm::Vector3d start, dir;
    ASSERT_TRUE(axis->GetPointAtStake(0.0, start, dir, false));
    ClickAt(start);
    ASSERT_EQ(heard.stakes.size(), 1u);
    EXPECT_EQ(heard.stakes[0].offset, 0.0);
    // Needed beside the comparison above, since -0.0 == 0.0 holds and would let a negative zero
    // through.
    EXPECT_FALSE(std::signbit(heard.stakes[0].offset));
    EXPECT_FALSE(heard.stakes[0].left);
}

TEST_F(SingleStakeTest, RepeatAsksAgainAndCancelLeavesTheCallersRecord) {
    trel::AxisDbObject* axis = Axis(L"Ring Road");
    // Set before the start, but read by the probe at each confirmation; the two clicks in the loop
    // use it up.
    heard.repeat = 2;
    Start(axis);
    for (double stake : {1100.0, 1200.0}) {
        ClickAt(Beside(axis, stake, 3.0));
        EXPECT_TRUE(rootEnds.empty());
        EXPECT_EQ(Prompt(), L"选择桩号") << "the input is asked for again";
        // The line of the refused stake is gone and none is drawn until the cursor moves again.
        EXPECT_TRUE(Action()->GetTempGraphics().empty());
    }
    EXPECT_EQ(record.m_dStartStake, -1.0) << "nothing is handed on before acceptance";
    ClickAt(Beside(axis, 1300.0, 3.0));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
    // Two refused confirmations and the accepted one.
    ASSERT_EQ(heard.stakes.size(), 3u);
    EXPECT_NEAR(record.m_dStartStake, 1300.0, 1e-6);

    // IsCancel: cancelled, the caller's record untouched.
    rootEnds.clear();
    heard = Heard();
    heard.cancel = true;
    record = trel::SPickRoadExchangeData();
    Start(axis);
    ClickAt(Beside(axis, 1100.0, 3.0));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
    EXPECT_EQ(heard.cancels, 1);
    // A cancel answered by the hook does not set the record's flag, unlike Escape further down,
    // although OnSelectCanel is called once in both cases.
    EXPECT_FALSE(record.m_bCancel);
    EXPECT_EQ(record.m_dStartStake, -1.0);

    // Escape in the input: the caller hears of the cancel.
    rootEnds.clear();
    heard = Heard();
    Start(axis);
    Key(Qt::Key_Escape);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
    EXPECT_TRUE(record.m_bCancel);
    EXPECT_EQ(heard.cancels, 1);
}

TEST_F(SingleStakeTest, SignalsCarryTheStakeAndTakeTheAnswers) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    auto* action = new trel::QTrelSelectSingleStakeAction(axis, false);
    std::vector<double> stakes;
    int cancels = 0, answers = 0;
    // The lambda is connected without a receiver object, so it runs inside the emit and its
    // answers through the bool references are there when the emit returns. The first stake is
    // answered with repeat, the second with cancel.
    QObject::connect(action, &trel::QTrelSelectSingleStakeAction::SignalSelectStartStake,
                     [&](trel::AxisDbObject* a, bool, double stake, bool& isCancel, bool& isRepeat, double) {
                         EXPECT_EQ(a, axis);
                         stakes.push_back(stake);
                         isRepeat = answers == 0;
                         isCancel = answers == 1;
                         ++answers;
                     });
    QObject::connect(action, &trel::QTrelSelectSingleStakeAction::SignalSelectCancel, [&] { ++cancels; });
    // Connected before this line, as ownership passes to the manager here and the raw pointer is
    // not used afterwards.
    StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
    ClickAt(Beside(axis, 100.0, 2.0));
    EXPECT_TRUE(rootEnds.empty()) << "repeat";
    ClickAt(Beside(axis, 200.0, 2.0));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
    ASSERT_EQ(stakes.size(), 2u);
    EXPECT_NEAR(stakes[1], 200.0, 1e-6);
    EXPECT_EQ(cancels, 1);
}

TEST_F(SingleStakeTest, RoadWhoseAxisIsMissingStartsWithTheRoadPicker) {
    // Both ids are freshly created, so no axis of the sample model matches and the action cannot
    // go straight to the stake.
    trel::CRBRoadObj lost(vorm::GuidUtils::Create(), vorm::GuidUtils::Create(), QStringLiteral("Lost"));
    StartRoot(vorm::OwnerPtr<vorm::IAction>(new SingleStakeProbe(&record, &lost, &heard)));
    EXPECT_TRUE(dynamic_cast<trel::ActionPickRoadCombine*>(Action()->GetChildAction())) << "the road picker runs";
    // A band of Main Avenue East: the road picker gives that road and its axis, then the stake.
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    ClickAt(Beside(axis, 600.0, 3.5));
    EXPECT_EQ(Prompt(), L"选择桩号");
    ClickAt(Beside(axis, 640.0, 3.5));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
    // The record names the road that was picked, not the lost one the action was given.
    EXPECT_TRUE(record.m_RoadId == Road(L"Main Avenue East")->GetGUID());
    EXPECT_TRUE(record.m_AxisId == axis->GetGUID());
    // The picking click at 600 is not taken as the stake; only the second click counts.
    EXPECT_NEAR(record.m_dStartStake, 640.0, 1e-6);
}

TEST_F(SingleStakeTest, NullCallersRecordStillRuns) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    // Built directly, because Start() would replace the null with the fixture's record.
    StartRoot(vorm::OwnerPtr<vorm::IAction>(new SingleStakeProbe(nullptr, axis, &heard, false)));
    ClickAt(Beside(axis, 120.0, 1.0));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
    ASSERT_EQ(heard.stakes.size(), 1u);
    StartRoot(vorm::OwnerPtr<vorm::IAction>(new SingleStakeProbe(nullptr, axis, &heard, false)));
    Key(Qt::Key_Escape);
    // rootEnds is not cleared in between, so the Escape is the second entry.
    ASSERT_EQ(rootEnds.size(), 2u);
    EXPECT_EQ(rootEnds[1].status, vorm::ActionFinishStatus::Cancelled);
}
