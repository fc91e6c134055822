// Tab through overlapping road parts in the library's picks: a curb between two bands is one
// Tab away from the band the plain pick would take, in a single and in a multiple pick.
#include "Action/ActionPickRoadElement.h"
#include "SampleFixture.h"
#include "trel/Categories.h"
#include "vorm/CategoryNames.h"
#include "vorm/PickCycle.h"

namespace picking_test {
namespace {

class RoadPickCycle : public PickActionFixture {
protected:
    void SetUp() override {
        PickActionFixture::SetUp();
        const std::vector<vorm::UniIdentity> road{
            trel::Road_CATEGORY,       trel::SEGMENT_CATEGORY,         trel::FAST_MODEL_CATEGORY,
            trel::SLOW_MODEL_CATEGORY, trel::SIDEWALK_MODEL_CATEGORY,  trel::SOILSHOULDER_MODEL_CATEGORY,
            trel::GREENBAND_MODEL_CATEGORY, trel::VER_CURB_CATEGORY,   trel::FLUSH_CURB_CATEGORY};
        const std::vector<vorm::ElementId> curbs = OfCategory(trel::VER_CURB_CATEGORY);
        ASSERT_FALSE(curbs.empty());
        curb = curbs[0];
        spot = ProbeAmong(curb, OfCategories(road), false);
        vorm::PickCycle::SetStatusListener([this](const std::wstring& t) { status = t; });
    }
    void TearDown() override {
        vorm::PickCycle::SetStatusListener(nullptr);
        PickActionFixture::TearDown();
    }
    vorm::ElementId Pre() const { return PreHighlights().size() == 1 ? PreHighlights()[0]->GetElementId() : vorm::ElementId(); }

    vorm::ElementId curb;
    vorm::Vector3d spot;
    std::wstring status;
};

TEST_F(RoadPickCycle, TabThenClickTakesTheNextPartInASingleAndAMultiplePick) {
    for (const bool single : {true, false}) {
        SCOPED_TRACE(single ? "single pick" : "multiple pick");
        picked.clear();
        StartPick<ActionPickRoadElement>(single, nullptr);
        MoveAt(spot);
        ASSERT_EQ(Pre(), curb);
        Key(Qt::Key_Tab);
        const vorm::ElementId next = Pre();
        ASSERT_TRUE(next.IsValid());
        EXPECT_NE(next, curb);
        // "2 of N: <category>, <name>" of the part now shown, the category by its designer name.
        const vorm::IElement* e = Doc()->GetElement(next);
        EXPECT_EQ(status.substr(0, 4), L"第 2 ");
        EXPECT_NE(status.find(vorm::CategoryNames::OfElement(e) + L", " + e->GetBasicInformation()->GetName()), std::wstring::npos)
            << QString::fromStdWString(status).toStdString();
        EXPECT_EQ(status.find(e->GetBasicInformation()->GetCategoryUid().GetName()), std::wstring::npos);
        ClickAt(spot, single ? trel_test::None : trel_test::Ctrl);
        if (!single) Key(Qt::Key_Space);
        EXPECT_FALSE(Manager()->IsRunning());
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_EQ(picked[0]->GetElementId(), next);
    }
}

}  // namespace
}  // namespace picking_test
