// Picking a road and the stake of the clicked point, on the sample through the real pick.
#include "ActionComponents/ActionPickRoadReturnStake.h"
#include "RoadSelectionFixture.h"
#include "trel/AxisAdapter.h"

namespace road_test {
namespace {

using vorm::ActionFinishStatus;

// Tests in this class share one record, and the action gets its raw address, so what a pick writes
// is read straight from the member after the click.
class PickRoadReturnStake : public RoadSelectionFixture {
protected:
    void SetUp() override {
        RoadSelectionFixture::SetUp();
        // Starting from a raised cancel flag makes a successful pick prove that it lowers it.
        record.m_bCancel = true;
        record.m_RoadId = GUID{};
        record.m_AxisId = GUID{};
        // A marker value: a stake still at -77.0 after a run was not written, whereas 0.0 could be
        // a real stake.
        record.m_dStake = -77.0;
    }
    void Start() { StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel::ActionPickRoadReturnStake(&record))); }
    /// What the road model says the stake at `p` is on the named axis.
    double StakeOf(const char* axis, const vorm::Vector3d& p) const {
        double stake = 0.0;
        vorm::Vector3d foot;
        EXPECT_TRUE(trel::AxisAdapterManager::GetInstance()->Item(AxisId(QLatin1String(axis)))->GetStakeAtPoint(
            p, stake, foot, nullptr, nullptr, nullptr, false));
        return stake;
    }
    trel::SPickRoadStakeExchangeData record;
};

TEST_F(PickRoadReturnStake, GivesTheRoadAxisAndTheStakeOfTheClickedPoint) {
    struct Case {
        vorm::ElementId element;
        const char* road;
        const char* axis;
    };
    // Two roads share Main Avenue, so the axis alone can't tell which road was clicked. Survey
    // Line has no road: its id stays null, which RoadName turns into the empty string expected
    // here.
    const Case cases[] = {
        {Element(Band("Main Avenue West", 2, "right", "fast lane")), "Main Avenue West", "Main Avenue"},
        {Element(Band("Main Avenue East", 1, "left", "flush curb")), "Main Avenue East", "Main Avenue"},
        {Element(Band("Ring Road", 2, "left", "soil shoulder")), "Ring Road", "Ring Road"},
        {RoadElement(QStringLiteral("Ring Road")), "Ring Road", "Ring Road"},
        {AxisElement(QStringLiteral("Ring Road")), "Ring Road", "Ring Road"},
        {AxisElement(QStringLiteral("Survey Line")), "", "Survey Line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromStdWString(Info(c.element).name).toStdString());
        // The record outlives each turn of the loop, so the marker is set again to keep the
        // previous case's stake from passing as this one's.
        record.m_dStake = -77.0;
        Start();
        EXPECT_EQ(Prompt(), L"选择道路或路线:");
        // The point is kept because the expected stake must be computed at exactly the place that
        // was clicked.
        const vorm::Vector3d p = PointOn(c.element);
        ClickAt(p);
        EXPECT_EQ(LastEnd(), ActionFinishStatus::Successful);
        EXPECT_FALSE(record.m_bCancel);
        EXPECT_EQ(RoadName(record.m_RoadId), c.road);
        EXPECT_EQ(AxisName(record.m_AxisId), c.axis);
        EXPECT_NEAR(record.m_dStake, StakeOf(c.axis, p), 1e-9);
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(PickRoadReturnStake, CancellingKeepsEverythingButTheCancelFlag) {
    // A road filled in beforehand shows that cancelling leaves an existing id alone, not just that
    // it writes none.
    record.m_RoadId = RoadId(QStringLiteral("Ring Road"));
    Start();
    Key(Qt::Key_Escape);
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Cancelled);
    EXPECT_TRUE(record.m_bCancel);
    EXPECT_EQ(RoadName(record.m_RoadId), "Ring Road");
    EXPECT_TRUE(vorm::GuidUtils::IsNull(record.m_AxisId));
    EXPECT_EQ(record.m_dStake, -77.0);
}

TEST_F(PickRoadReturnStake, EnterOpensNoList) {
    // OwnerPtr takes ownership below; this raw pointer serves only to ask the running action for
    // its cursor.
    auto* action = new trel::ActionPickRoadReturnStake(&record);
    StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
    EXPECT_EQ(action->GetCursorType(), vorm::CT_CrossHair);
    // The handler is there to count: a list that opened would raise dialogsOpened and then be
    // closed.
    AnswerList([](QWidget* d) { d->close(); });
    Key(Qt::Key_Return);
    EXPECT_EQ(dialogsOpened, 0);
    EXPECT_TRUE(Manager()->IsRunning());
}

TEST_F(PickRoadReturnStake, WithoutAnAdapterManagerTheStakeIsLeftAsItWas) {
    // This has to precede the click, where the stake would be determined. The road is still
    // expected, as the last two checks show.
    trel::AxisAdapterManager::SetInstanceAvailable(false);
    Start();
    ClickElement(Element(Band("Ring Road", 1, "right", "fast lane")));
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Successful);
    EXPECT_EQ(RoadName(record.m_RoadId), "Ring Road");
    EXPECT_EQ(record.m_dStake, -77.0);
}

TEST_F(PickRoadReturnStake, WithoutARecordItEndsCancelled) {
    // No input follows, so the action has to end during its start.
    StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel::ActionPickRoadReturnStake(nullptr)));
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Cancelled);
}

}  // namespace
}  // namespace road_test
