// While its stakes are chosen, each stake action keeps the road it works on highlighted and the
// status line's stake readout on that road's axis, and lets both go when it ends.
#include "ActionComponents/ComponentActionSelectRoadStake.h"
#include "ActionComponents/TrelSelectSingleStakeAction.h"
#include "ActionComponents/TrelSelectStakesAction.h"
#include "StakeFixture.h"
#include "trel/RoadUtils.h"
#include "trel/StakeInput.h"
#include "vorm/Highlights.h"

using namespace stake_test;

namespace {

class StakeFocusTest : public StakeFixture {
protected:
    /// Every element of the document that shows the road (a full scan, as the check of the action's pick).
    std::vector<int64_t> ShowingRoad(const trel::CRBRoadObj* road) const {
        std::vector<int64_t> ids;
        for (const vorm::ElementId& id : Doc()->GetElementIds()) {
            GUID g{};
            if (RoadUtils::GetRoadObjGUID(Doc(), id, g) && g == road->GetGUID()) ids.push_back(id.AsInt64());
        }
        return ids;
    }
    static std::vector<int64_t> Highlighted() {
        std::vector<int64_t> ids;
        for (const auto& node : vorm::IHighlights::Get()->GetGraphicsNodeReferences()) ids.push_back(node->GetElementId().AsInt64());
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(StakeFocusTest, TheRoadWorkedOnStaysHighlightedAndTheStatusLineFollowsItsAxis) {
    trel::AxisDbObject* main = Axis(L"Main Avenue");
    trel::AxisDbObject* ring = Axis(L"Ring Road");
    trel::CRBRoadObj* west = Road(L"Main Avenue West");
    const std::vector<int64_t> expected = ShowingRoad(west);
    ASSERT_FALSE(expected.empty());
    // Beside Ring Road, where the nearest axis is Ring Road.
    const vorm::Vector3d nearRing = Beside(ring, 1300.0, 1.0);
    ASSERT_EQ(trel::StakeOffsetInfo(nearRing).left(9), QStringLiteral("Ring Road"));
    trel::SPickRoadExchangeData record;
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        rootEnds.clear();
        record = trel::SPickRoadExchangeData();
        vorm::IAction* action = kind == 0 ? static_cast<vorm::IAction*>(new trel::TrelSelectSingleStakeAction(&record, static_cast<trel::AxisDbObject*>(nullptr)))
                                : kind == 1 ? static_cast<vorm::IAction*>(new trel::TrelSelectStakesAction(&record, static_cast<trel::AxisDbObject*>(nullptr)))
                                            : new trel::ComponentActionSelectRoadStake(nullptr, L"", nullptr, L"起点", L"终点");
        StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
        ClickAt(Beside(main, 100.0, -5.0));
        ASSERT_TRUE(rootEnds.empty());
        EXPECT_EQ(Highlighted(), expected) << "the picked road, all of it, nothing else";
        EXPECT_EQ(trel::StakeOffsetAxis(), main->GetGUID());
        EXPECT_EQ(trel::StakeOffsetInfo(nearRing).left(11), QStringLiteral("Main Avenue")) << "not the nearest axis";
        ClickAt(Beside(main, 150.0, -5.0));
        if (kind != 0) {
            EXPECT_EQ(Highlighted(), expected) << "still while the end stake is chosen";
            ClickAt(Beside(main, 200.0, -5.0));
        }
        ASSERT_EQ(rootEnds.size(), 1u);
        EXPECT_TRUE(Highlighted().empty());
        EXPECT_TRUE(vorm::GuidUtils::IsNull(trel::StakeOffsetAxis()));
        EXPECT_EQ(trel::StakeOffsetInfo(nearRing).left(9), QStringLiteral("Ring Road"));
    }
    // Cancelled from outside, it lets go as well.
    StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel::TrelSelectStakesAction(&record, main)));
    EXPECT_FALSE(Highlighted().empty()) << "given an axis: its axis is highlighted";
    Manager()->CancelRootAction();
    Pump();
    EXPECT_TRUE(Highlighted().empty());
    EXPECT_TRUE(vorm::GuidUtils::IsNull(trel::StakeOffsetAxis()));
}

}  // namespace
