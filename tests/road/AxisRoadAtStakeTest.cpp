// An axis may carry several roads one after the other: a click on the axis gives the road that
// covers the clicked stake, in every road pick, on the sample through the real pick.
#include "ActionComponents/ActionPickRoadCombine.h"
#include "ActionComponents/ActionPickRoadReturnStake.h"
#include "ActionComponents/ComponentActionSelectRoadStake.h"
#include "ActionComponents/ToolUtils.h"
#include "RoadSelectionFixture.h"
#include "trel/RoadObjects.h"

namespace road_test {
namespace {

// Ends at the road pick and tells which road it got.
class RoadEdgePickProbe : public trel::ComponentActionSelectRoadStake {
public:
    explicit RoadEdgePickProbe(std::string* road) : ComponentActionSelectRoadStake(nullptr, L"", nullptr, L"", L""), m_road(road) {}
    bool OnSelectRoad(vorm::IUiView*, trel::CRBRoadObj* pRoad, bool&) override {
        *m_road = pRoad ? pRoad->Name().toStdString() : "";
        return false;
    }

private:
    std::string* m_road;
};

class AxisRoadAtStake : public RoadSelectionFixture {};

struct StakeCase {
    const char* axis;
    double stake;
    const char* road;
};

// Main Avenue carries Main Avenue West from 0 to 420 and Main Avenue East from 420 to 860; Ring
// Road starts at stake 1000; the survey line carries no road.
const StakeCase kClicks[] = {
    {"Main Avenue", 600.0, "Main Avenue East"}, {"Main Avenue", 800.0, "Main Avenue East"},
    {"Main Avenue", 150.0, "Main Avenue West"}, {"Ring Road", 1500.0, "Ring Road"},
    {"Survey Line", 50.0, ""},
};

TEST_F(AxisRoadAtStake, EveryRoadPickGivesTheRoadAtTheClickedStake) {
    for (const StakeCase& c : kClicks) {
        SCOPED_TRACE(std::string(c.axis) + " at " + std::to_string(c.stake));
        const vorm::Vector3d p = AxisPointAt(QLatin1String(c.axis), c.stake);

        trel::SPickRoadExchangeData combined;
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel::ActionPickRoadCombine(&combined)));
        ClickAt(p);
        EXPECT_EQ(LastEnd(), vorm::ActionFinishStatus::Successful);
        EXPECT_EQ(AxisName(combined.m_AxisId), c.axis);
        EXPECT_EQ(RoadName(combined.m_RoadId), c.road) << "road selection";

        trel::SPickRoadStakeExchangeData withStake{};
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel::ActionPickRoadReturnStake(&withStake)));
        ClickAt(p);
        EXPECT_EQ(LastEnd(), vorm::ActionFinishStatus::Successful);
        EXPECT_EQ(AxisName(withStake.m_AxisId), c.axis);
        EXPECT_EQ(RoadName(withStake.m_RoadId), c.road) << "road and stake";
        EXPECT_NEAR(withStake.m_dStake, c.stake, 1e-6);

        std::string edgeRoad = "not asked";
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new RoadEdgePickProbe(&edgeRoad)));
        ClickAt(p);
        // The survey line carries no road: the edge stakes have nothing to work on and never ask.
        EXPECT_EQ(edgeRoad, *c.road ? c.road : "not asked") << "road edge stakes";
        EXPECT_FALSE(Manager()->IsRunning());
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(AxisRoadAtStake, TheLookupTakesTheFirstCoveringRoadElseTheFirstOnTheAxis) {
    const StakeCase cases[] = {
        {"Main Avenue", 420.0, "Main Avenue West"},  // both cover their common end: the first listed
        {"Main Avenue", 420.5, "Main Avenue East"},  {"Main Avenue", 0.0, "Main Avenue West"},
        {"Main Avenue", 860.0, "Main Avenue East"},  {"Main Avenue", 900.0, "Main Avenue West"},
        {"Main Avenue", -5.0, "Main Avenue West"},   {"Ring Road", 1000.0, "Ring Road"},
        {"Ring Road", 400.0, "Ring Road"},           {"Survey Line", 50.0, ""},
    };
    for (const StakeCase& c : cases) {
        SCOPED_TRACE(std::string(c.axis) + " at " + std::to_string(c.stake));
        const trel::CRBRoadObj* road = trel::ToolUtils::GetRoadObjectByAxisStake(AxisId(QLatin1String(c.axis)), c.stake);
        EXPECT_EQ(road ? road->Name().toStdString() : "", c.road);
    }
    EXPECT_EQ(trel::ToolUtils::GetRoadObjectByAxisStake(GUID{}, 10.0), nullptr);
}

}  // namespace
}  // namespace road_test
