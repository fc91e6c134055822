// The start and end stake action on the sample model, driven through the real platform.
#include <QMessageBox>
#include <cmath>

#include "ActionComponents/ActionPickRoadCombine.h"
#include "ActionComponents/QTrelSelectStakesAction.h"
#include "ActionComponents/TrelSelectStakesAction.h"
#include "StakeFixture.h"

using namespace stake_test;

namespace {

// Script and log in one: a test sets the repeat counters and the cancel flag before the clicks,
// the probe writes down what it was called with.
struct Heard {
    std::vector<std::string> calls;  // "start", "end", "cancel" in order
    // Both callbacks append to starts, only the end callback to ends, so the two vectors do not
    // share an index: after two start calls the first end call is starts[2] and ends[0].
    std::vector<double> starts, ends;
    // How many more times the probe asks for the same stake again. Each such answer uses up one,
    // so 1 means one refusal and then acceptance.
    int repeatStart = 0, repeatEnd = 0;
    bool cancelAtEnd = false;
};

// Answers the action's callbacks from the script in Heard. The pointer is borrowed, so the Heard
// must outlive the action.
class StakesProbe : public trel::TrelSelectStakesAction {
public:
    StakesProbe(trel::SPickRoadExchangeData* data, trel::AxisDbObject* axis, Heard* heard)
        : TrelSelectStakesAction(data, axis), m_heard(heard) {}

protected:
    void OnSelectStartStake(trel::AxisDbObject*, bool, double start, bool&, bool& isRepeat) override {
        m_heard->calls.push_back("start");
        m_heard->starts.push_back(start);
        // At zero the flag is left as the action passed it, so an unscripted run sees the action's
        // own default.
        if (m_heard->repeatStart > 0) isRepeat = m_heard->repeatStart-- > 0;
    }
    void OnSelectStartEndStake(trel::AxisDbObject*, bool, double start, double end, bool& isCancel,
                               bool& isRepeat) override {
        m_heard->calls.push_back("end");
        m_heard->starts.push_back(start);
        m_heard->ends.push_back(end);
        isCancel = m_heard->cancelAtEnd;
        if (m_heard->repeatEnd > 0) isRepeat = m_heard->repeatEnd-- > 0;
    }
    void OnSelectCanel() override { m_heard->calls.push_back("cancel"); }

private:
    Heard* m_heard;
};

// The action works on pointers to record and heard, so a test that starts a second action resets
// both by assignment, which keeps their addresses.
class StakesTest : public StakeFixture {
protected:
    void Start(trel::AxisDbObject* axis) {
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new StakesProbe(&record, axis, &heard)));
    }

    trel::SPickRoadExchangeData record;
    Heard heard;
};

}  // namespace

// Start and end from the cursor; while the end is chosen the prompt shows the length from the
// start, never negative, also with the cursor before the start stake.
TEST_F(StakesTest, PromptsShowTheStakeAndTheLengthFromTheStart) {
    for (const wchar_t* name : {L"Main Avenue", L"Ring Road"}) {
        SCOPED_TRACE(QString::fromWCharArray(name).toStdString());
        // Each round expects exactly one ending, so what the previous axis left behind has to go
        // first.
        rootEnds.clear();
        heard = Heard();
        record = trel::SPickRoadExchangeData();
        trel::AxisDbObject* axis = Axis(name);
        // Stakes are counted from the axis's own start: s0 + 480 is 480 on Main Avenue and 1480 on
        // Ring Road.
        const double s0 = axis->StartStake();
        Start(axis);
        EXPECT_EQ(Prompt(), L"选择开始桩号");
        const vorm::Vector3d a = Beside(axis, s0 + 480.0, -6.0);
        MoveAt(a);
        // The expected stake is worked out from the end of the drawn line, not from the 480 asked
        // for, so prompt and line are held to the same point.
        const double start = StakeAt(axis, TempLine(Action()).to);
        EXPECT_EQ(Prompt(), L"起始桩号:" + StakeText(axis, start));
        ClickAt(a);
        EXPECT_EQ(Prompt(), L"选择结束桩号");
        // The second position lies before the start: about 120 against 480, which must read as a
        // length of 360 and not -360.
        for (double at : {s0 + 700.0, s0 + 120.0}) {
            const vorm::Vector3d b = Beside(axis, at, 4.0);
            MoveAt(b);
            const Line line = TempLine(Action());
            vorm::Vector3d foot;
            const double end = StakeAt(axis, line.to, &foot);
            // The line has to begin at the foot of its own far end on the axis, so it stands on
            // the axis beside the cursor.
            EXPECT_NEAR(line.from.Distance(foot), 0.0, 1e-9);
            EXPECT_EQ(Prompt(), EndPrompt(axis, end, std::fabs(end - start)));
        }
        ClickAt(Beside(axis, s0 + 120.0, 4.0));
        ASSERT_EQ(rootEnds.size(), 1u);
        EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
        EXPECT_NEAR(record.m_dStartStake, start, 1e-9);
        EXPECT_NEAR(record.m_dEndStake, s0 + 120.0, 1e-6) << "kept in the order chosen";
        EXPECT_FALSE(record.m_bCancel);
        EXPECT_EQ(heard.calls, (std::vector<std::string>{"start", "end"}));
    }
}

// Typed stakes are stored as typed (120 on an axis starting at 1000 stays 120, not shifted), and
// shown clamped.
TEST_F(StakesTest, TypedStakesAreStoredAsTyped) {
    trel::AxisDbObject* axis = Axis(L"Ring Road");
    Start(axis);
    // The cursor rests at 1100 so that a stake of 1120 can only have come from the typing.
    MoveAt(Beside(axis, 1100.0, 2.0));
    TypeDigits(QStringLiteral("1120"));
    EXPECT_EQ(Prompt(), L"起始桩号:" + StakeText(axis, 1120.0));
    Key(Qt::Key_Return);
    TypeDigits(QStringLiteral("1050"));
    // 1050 lies before 1120, and the prompt gives the distance between them, 70, without a sign.
    EXPECT_EQ(Prompt(), EndPrompt(axis, 1050.0, 70.0));
    Key(Qt::Key_Return);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_DOUBLE_EQ(record.m_dStartStake, 1120.0);
    EXPECT_DOUBLE_EQ(record.m_dEndStake, 1050.0) << "kept before the start, as chosen";
}

// A repeat asks only for the stake just given, and a cancel from the end callback ends the action
// without writing the stakes.
TEST_F(StakesTest, RepeatOnTheEndKeepsTheStartAndCancelLeavesTheRecord) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    heard.repeatStart = 1;
    heard.repeatEnd = 1;
    Start(axis);
    ClickAt(Beside(axis, 50.0, 1.0));
    EXPECT_EQ(Prompt(), L"选择开始桩号") << "start asked again";
    ClickAt(Beside(axis, 60.0, 1.0));
    EXPECT_EQ(Prompt(), L"选择结束桩号");
    ClickAt(Beside(axis, 90.0, 1.0));
    EXPECT_EQ(Prompt(), L"选择结束桩号") << "end asked again";
    ClickAt(Beside(axis, 95.0, 1.0));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"start", "start", "end", "end"}));
    // The four calls log the starts 50, 60, 60, 60. Index 3 is the second end call, which still
    // carries the start accepted before the end was refused.
    EXPECT_NEAR(heard.starts[3], 60.0, 1e-6) << "the start stays as chosen";
    EXPECT_NEAR(record.m_dStartStake, 60.0, 1e-6);
    EXPECT_NEAR(record.m_dEndStake, 95.0, 1e-6);

    rootEnds.clear();
    heard = Heard();
    heard.cancelAtEnd = true;
    record = trel::SPickRoadExchangeData();
    Start(axis);
    ClickAt(Beside(axis, 50.0, 1.0));
    ClickAt(Beside(axis, 70.0, 1.0));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"start", "end", "cancel"}));
    // Cancelling in the callback shows in the finish status alone. The record's own flag stays
    // false, unlike when the adapter is missing.
    EXPECT_FALSE(record.m_bCancel);
    EXPECT_EQ(record.m_dStartStake, -1.0);
}

// No adapter for the axis: the warning box, then the action ends cancelled instead of staying
// without a child.
TEST_F(StakesTest, MissingAdapterWarnsAndCancels) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    // Switched back on right after Start and before the first check, because a failing ASSERT
    // returns at once and would leave it off for later tests.
    trel::AxisAdapterManager::SetInstanceAvailable(false);
    QString title, text;
    // Has to be in place before Start, since the box opens while the action is starting. Accepting
    // it closes the box and lets Start return.
    OnNextDialog([&](QWidget* w) {
        title = w->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(w)) text = box->text();
        if (auto* d = qobject_cast<QDialog*>(w)) d->accept();
    });
    Start(axis);
    trel::AxisAdapterManager::SetInstanceAvailable(true);
    EXPECT_EQ(title, QStringLiteral("系统错误"));
    EXPECT_EQ(text, QStringLiteral("无法找到路线对象AxisAdapter"));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
    EXPECT_TRUE(record.m_bCancel);
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"cancel"}));
}

TEST_F(StakesTest, SignalsComeInOrder) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    // Kept as a raw pointer so the signals can be connected first. StartRoot then takes ownership.
    auto* action = new trel::QTrelSelectStakesAction(axis);
    std::vector<std::string> heardSignals;
    QObject::connect(action, &trel::QTrelSelectStakesAction::SignalSelectStartStake,
                     [&](trel::AxisDbObject*, bool, double, bool&, bool&) { heardSignals.push_back("start"); });
    QObject::connect(action, &trel::QTrelSelectStakesAction::SignalSelectStartEndStake,
                     [&](trel::AxisDbObject*, bool, double s, double e, bool& isCancel, bool&) {
                         heardSignals.push_back("end");
                         EXPECT_NEAR(s, 10.0, 1e-6);
                         EXPECT_NEAR(e, 30.0, 1e-6);
                         // The lambda runs directly inside the emit, so the action reads this
                         // answer through the reference as soon as the signal returns.
                         isCancel = true;
                     });
    QObject::connect(action, &trel::QTrelSelectStakesAction::SignalSelectCancel, [&] { heardSignals.push_back("cancel"); });
    StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
    ClickAt(Beside(axis, 10.0, 1.0));
    ClickAt(Beside(axis, 30.0, 1.0));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
    EXPECT_EQ(heardSignals, (std::vector<std::string>{"start", "end", "cancel"}));
}

TEST_F(StakesTest, RoadWhoseAxisIsMissingStartsWithTheRoadPicker) {
    // Both ids are newly created, so neither matches anything in the sample model.
    trel::CRBRoadObj lost(vorm::GuidUtils::Create(), vorm::GuidUtils::Create(), QStringLiteral("Lost"));
    struct RoadProbe : trel::TrelSelectStakesAction {
        using TrelSelectStakesAction::TrelSelectStakesAction;
    };
    StartRoot(vorm::OwnerPtr<vorm::IAction>(new RoadProbe(&record, &lost)));
    EXPECT_TRUE(dynamic_cast<trel::ActionPickRoadCombine*>(Action()->GetChildAction())) << "the road picker runs";
    trel::AxisDbObject* axis = Axis(L"Ring Road");
    // This click only picks the road. The start stake comes from the next one, at 1150, not from
    // 1100.
    ClickAt(Beside(axis, 1100.0, 4.0));
    EXPECT_EQ(Prompt(), L"选择开始桩号");
    ClickAt(Beside(axis, 1150.0, 4.0));
    ClickAt(Beside(axis, 1250.0, 4.0));
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
    // The ids must be those of the road picked on screen, not those of the road the action was
    // given.
    EXPECT_TRUE(record.m_RoadId == Road(L"Ring Road")->GetGUID());
    EXPECT_TRUE(record.m_AxisId == axis->GetGUID());
    EXPECT_NEAR(record.m_dStartStake, 1150.0, 1e-6);
    EXPECT_NEAR(record.m_dEndStake, 1250.0, 1e-6);
}
