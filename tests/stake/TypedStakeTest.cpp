// Values typed into the three stake actions: beyond the axis they are refused with its range, and
// typed before the cursor moves they belong where the view last saw the cursor.
#include <QString>
#include <functional>

#include "ActionComponents/ComponentActionSelectRoadStake.h"
#include "ActionComponents/QTrelSelectSingleStakeAction.h"
#include "ActionComponents/TrelSelectSingleStakeAction.h"
#include "ActionComponents/TrelSelectStakesAction.h"
#include "StakeFixture.h"

using namespace stake_test;

namespace {

enum class Kind { Single, Stakes, Edge };

const char* Name(Kind kind) { return kind == Kind::Single ? "single" : kind == Kind::Stakes ? "stakes" : "edge"; }

class TypedStakeTest : public StakeFixture {
protected:
    /// Starts one of the stake actions on the axis (the edge action on the first road built on it).
    void Start(Kind kind, trel::AxisDbObject* axis) {
        record = trel::SPickRoadExchangeData();
        rootEnds.clear();
        vorm::IAction* action = nullptr;
        if (kind == Kind::Single) action = new trel::TrelSelectSingleStakeAction(&record, axis);
        if (kind == Kind::Stakes) action = new trel::TrelSelectStakesAction(&record, axis);
        if (kind == Kind::Edge)
            action = new trel::ComponentActionSelectRoadStake(nullptr, L"", RoadOn(axis), L"起点", L"终点");
        StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
    }
    static trel::CRBRoadObj* RoadOn(const trel::AxisDbObject* axis) {
        return Road(axis->Name() == QStringLiteral("Main Avenue") ? L"Main Avenue West" : L"Ring Road");
    }
    trel::ComponentActionSelectRoadStake* Edge() const {
        return dynamic_cast<trel::ComponentActionSelectRoadStake*>(Action());
    }
    trel::SPickRoadExchangeData record;
};

// Beyond either end of either sample axis, plain or in the kilometre form: the prompt line gives
// the axis's range in the stake format and Enter waits; both ends themselves are taken.
TEST_F(TypedStakeTest, StakesBeyondTheAxisAreRefusedWithItsRange) {
    struct Case {
        const wchar_t* axis;
        const char* typed;
    } beyond[] = {{L"Main Avenue", "-100"},  {L"Main Avenue", "900"},   {L"Main Avenue", "K5+000"},
                  {L"Ring Road", "900"},     {L"Ring Road", "1700"},    {L"Ring Road", "K0+500"},
                  {L"Ring Road", "K1+700"},  {L"Main Avenue", "1e300"}};
    for (Kind kind : {Kind::Single, Kind::Stakes, Kind::Edge}) {
        for (const Case& c : beyond) {
            SCOPED_TRACE(std::string(Name(kind)) + " " + QString::fromWCharArray(c.axis).toStdString() + " " + c.typed);
            trel::AxisDbObject* axis = Axis(c.axis);
            Start(kind, axis);
            MoveAt(Beside(axis, axis->StartStake() + 40.0, 5.0));
            TypeDigits(QString::fromLatin1(c.typed));
            Key(Qt::Key_Return);
            const double first = axis->StartStake(), last = first + axis->AxisLength();
            EXPECT_EQ(Prompt(), L"桩号 " + QString::fromLatin1(c.typed).toStdWString() + L" 超出路线范围 " +
                                    StakeText(axis, first) + L" 至 " + StakeText(axis, last));
            EXPECT_TRUE(rootEnds.empty()) << "Enter waits for a stake on the axis";
            EXPECT_EQ(record.m_dStartStake, -1.0);
            Key(Qt::Key_Escape);
            ASSERT_EQ(rootEnds.size(), 1u);
            EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
        }
    }
    // The ends themselves lie on the axis.
    for (const wchar_t* name : {L"Main Avenue", L"Ring Road"}) {
        trel::AxisDbObject* axis = Axis(name);
        for (double end : {axis->StartStake(), axis->StartStake() + axis->AxisLength()}) {
            SCOPED_TRACE(QString::fromWCharArray(name).toStdString() + " " + std::to_string(end));
            Start(Kind::Single, axis);
            const QString typed = QString::number(end, 'f', 0);
            TypeDigits(typed);
            Key(Qt::Key_Return);
            ASSERT_EQ(rootEnds.size(), 1u);
            EXPECT_DOUBLE_EQ(record.m_dStartStake, typed.toDouble());
        }
    }
}

// The command line is refused the same way.
TEST_F(TypedStakeTest, CommandLineStakeBeyondTheAxisIsNotTaken) {
    trel::AxisDbObject* axis = Axis(L"Ring Road");
    Start(Kind::Stakes, axis);
    EXPECT_FALSE(Manager()->ViewInput(vorm::ActionViewInput{L"-100"}));
    EXPECT_NE(Prompt().find(L"超出路线范围"), std::wstring::npos);
    EXPECT_TRUE(rootEnds.empty());
    EXPECT_TRUE(Manager()->ViewInput(vorm::ActionViewInput{L"1100"}));
    EXPECT_EQ(Prompt(), L"选择结束桩号");
}

// A value typed at once, before the cursor moves in the input, is placed where the view last saw
// the cursor: the line runs there and the side is judged from there, in each action.
TEST_F(TypedStakeTest, StakeTypedBeforeAMoveUsesTheLastKnownCursor) {
    trel::AxisDbObject* axis = Axis(L"Main Avenue");
    for (Kind kind : {Kind::Single, Kind::Stakes, Kind::Edge}) {
        for (double offset : {-6.0, 6.0}) {
            SCOPED_TRACE(std::string(Name(kind)) + " " + std::to_string(offset));
            const vorm::Vector3d seen = Beside(axis, 100.0, offset);
            MoveAt(seen);  // nothing runs: the view still sees the cursor
            Start(kind, axis);
            TypeDigits(QStringLiteral("300"));
            const Line line = TempLine(Action());
            vorm::Vector3d at, dir;
            ASSERT_TRUE(axis->GetPointAtStake(300.0, at, dir, false));
            EXPECT_NEAR((line.from - at).Vec2().Length(), 0.0, 1e-6);
            EXPECT_NEAR((line.to - seen).Vec2().Length(), 0.0, 1e-6) << "to the cursor, not the origin";
            if (kind == Kind::Edge) {
                EXPECT_EQ(Edge()->isLeft(), offset < 0);
            }
            Key(Qt::Key_Escape);
        }
    }
}

// Where the view has seen no cursor yet a typed stake is shown on the prompt line; nothing is drawn.
TEST_F(TypedStakeTest, StakeTypedBeforeAnyCursorDrawsNothing) {
    trel::AxisDbObject* axis = Axis(L"Ring Road");
    for (Kind kind : {Kind::Single, Kind::Stakes, Kind::Edge}) {
        SCOPED_TRACE(Name(kind));
        Start(kind, axis);
        TypeDigits(QStringLiteral("1200"));
        EXPECT_NE(Prompt().find(StakeText(axis, 1200.0)), std::wstring::npos) << QString::fromStdWString(Prompt()).toStdString();
        EXPECT_TRUE(Action()->GetTempGraphics().empty());
        Key(Qt::Key_Escape);
    }
}

// Offset mode after a road pick: the offset typed at once takes the stake of the point where the
// road was picked, the side of its sign, and shows its line at that offset.
TEST_F(TypedStakeTest, OffsetTypedAfterTheRoadPickTakesThePickedStakeAndItsOwnSign) {
    trel::AxisDbObject* axis = Axis(L"Ring Road");
    for (const char* typed : {"-3.25", "4.5"}) {
        SCOPED_TRACE(typed);
        rootEnds.clear();
        auto* action = new trel::QTrelSelectSingleStakeAction(static_cast<trel::AxisDbObject*>(nullptr), true);
        struct Got {
            double stake = -1, offset = 0;
            bool left = false;
            int calls = 0;
        } got;
        QObject::connect(action, &trel::QTrelSelectSingleStakeAction::SignalSelectStartStake,
                         [&got](trel::AxisDbObject*, bool left, double stake, bool&, bool&, double offset) {
                             got = {stake, offset, left, got.calls + 1};
                         });
        StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
        ClickAt(Beside(axis, 1150.0, 2.0));
        ASSERT_EQ(Prompt(), L"中线偏移") << "the road was picked";
        TypeDigits(QString::fromLatin1(typed));
        const double offset = QString::fromLatin1(typed).toDouble();
        const Line line = TempLine(Action());
        EXPECT_NEAR((line.from - Beside(axis, 1150.0, 0.0)).Vec2().Length(), 0.0, 1e-6);
        EXPECT_NEAR((line.to - Beside(axis, 1150.0, offset)).Vec2().Length(), 0.0, 1e-6);
        Key(Qt::Key_Return);
        ASSERT_EQ(got.calls, 1);
        EXPECT_NEAR(got.stake, 1150.0, 1e-6);
        EXPECT_DOUBLE_EQ(got.offset, offset);
        EXPECT_EQ(got.left, offset < 0);
        ASSERT_EQ(rootEnds.size(), 1u);
    }
}

}  // namespace
