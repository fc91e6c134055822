// Tab through overlapping candidates in the platform pick: order, wrap, Shift+Tab, the click,
// leaving the spot, the filter, and the status text.
#include <QApplication>
#include <algorithm>
#include <QLineEdit>
#include <QTest>
#include <deque>

#include "PlatformFixture.h"
#include "vorm/Pick.h"
#include "vorm/PickCycle.h"

using namespace trel_test;
using vorm::ElementId;
using vorm::Vector3d;

namespace {

const vorm::UniIdentity kBand(vorm::GuidUtils::FromStringOrNull(L"{21111111-2222-3333-4444-555555555555}"), L"Band_SideWalk");

/// Root action running one platform pick with a filter that refuses one element.
class CycleRoot : public vorm::ActionBase {
public:
    CycleRoot(std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>* nodes, ElementId refused)
        : m_nodes(nodes), m_refused(refused) {}
    void InitAction(vorm::IUiView*) override {
        struct Refusing : vorm::IPickFilter {
            ElementId refused;
            bool AllowElement(const ElementId& id) const override { return id != refused; }
            bool AllowGraphicsNode(const vorm::IGraphicsNodeReference& n) const override { return n.GetElementId() != refused; }
            bool SetPickTargetOption(vorm::IPickTarget*) override { return true; }
        };
        auto* filter = new Refusing;
        filter->refused = m_refused;
        vorm::PickNodeReferenceOption option;
        option.SetPickPixelTolerance(8);
        StartChildAction(vorm::IPickNodeReferenceAction::Create(
            vorm::PickNodeReferenceExchangeData(true, m_nodes, &m_cancelled, &m_point),
            vorm::OwnerPtr<vorm::IPickFilter>(filter), option, false));
    }
    void OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput& out) override { MarkFinishStatus(out.FinishStatus); }

private:
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>* m_nodes;
    ElementId m_refused;
    bool m_cancelled = false;
    Vector3d m_point;
};

class PickCycleTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        vorm::PickCycle::SetStatusListener([this](const std::wstring& t) { status.push_back(t); });
        // Three lines 1, 3 and 5 units above the cursor spot (the tolerance is 8), one far away.
        for (double y : {5.0, 1.0, 3.0}) lines.push_back(Named(AddLine(kBand, {-50, y, 0}, {50, y, 0}), y));
        far = AddLine(kBand, {-50, 30, 0}, {50, 30, 0});
    }
    void TearDown() override {
        vorm::PickCycle::SetStatusListener(nullptr);
        PlatformFixture::TearDown();
    }
    ElementId Named(ElementId id, double y) {
        Doc()->GetElement(id)->GetBasicInformation()->SetName(L"line at " + std::to_wstring(static_cast<int>(y)));
        return id;
    }
    void Start(ElementId refused = ElementId()) { StartRoot(vorm::OwnerPtr<vorm::IAction>(new CycleRoot(&picked, refused))); }
    ElementId Pre() const { return PreHighlights().size() == 1 ? PreHighlights()[0]->GetElementId() : ElementId(); }

    std::vector<ElementId> lines;  // at y = 5, 1, 3
    ElementId far;
    std::vector<std::wstring> status;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> picked;
};

TEST_F(PickCycleTest, TabStepsByDistanceWrapsShiftTabGoesBackAndTheClickTakesTheChosenOne) {
    const ElementId y5 = lines[0], y1 = lines[1], y3 = lines[2];
    Start();
    Move(0, 0);
    EXPECT_EQ(Pre(), y1);
    // Each step: the key, what is pre-highlighted after it, and the status line.
    struct Step {
        int key;
        unsigned mods;
        ElementId expect;
        std::wstring text;
    };
    const Step steps[] = {
        {Qt::Key_Tab, None, y3, L"第 2 个(共 3 个): Band_SideWalk, line at 3"},
        {Qt::Key_Tab, None, y5, L"第 3 个(共 3 个): Band_SideWalk, line at 5"},
        {Qt::Key_Tab, None, y1, L"第 1 个(共 3 个): Band_SideWalk, line at 1"},
        {Qt::Key_Tab, Shift, y5, L"第 3 个(共 3 个): Band_SideWalk, line at 5"},   // Shift+Tab as scripts send it
        {Qt::Key_Backtab, Shift, y3, L"第 2 个(共 3 个): Band_SideWalk, line at 3"},  // and as keyboards do
    };
    for (const Step& s : steps) {
        Key(s.key, s.mods);
        EXPECT_EQ(Pre(), s.expect) << "after " << status.size() << " steps";
        ASSERT_FALSE(status.empty());
        EXPECT_EQ(status.back(), s.text);
    }
    EXPECT_TRUE(Manager()->IsRunning()) << "Tab must not end the pick";
    // A small move on the spot keeps the choice, and the click takes it, not the nearest.
    Move(0.5, -0.5);
    EXPECT_EQ(Pre(), y3);
    Click(0.5, -0.5);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0]->GetElementId(), y3);
    EXPECT_FALSE(Manager()->IsRunning());
}

TEST_F(PickCycleTest, LeavingTheSpotResetsTheCycleToTheNearest) {
    Start();
    Move(0, 0);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Pre(), lines[2]);
    Move(0, -20);  // nothing within the tolerance
    EXPECT_EQ(Pre(), ElementId());
    Move(0, 0);
    EXPECT_EQ(Pre(), lines[1]);
    Key(Qt::Key_Tab);
    EXPECT_EQ(status.back(), L"第 2 个(共 3 个): Band_SideWalk, line at 3") << "the cycle began again from the nearest";
    // Near the far line the cycle holds only that line.
    Move(0, 29);
    EXPECT_EQ(Pre(), far);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Pre(), far);
    EXPECT_EQ(status.back(), L"第 1 个(共 1 个): Band_SideWalk");
    Click(0, 29);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0]->GetElementId(), far);
}

TEST_F(PickCycleTest, TabPassesOverWhatTheFilterRefusesAndDoesNothingOverEmptySpace) {
    Start(lines[2]);
    Move(0, 0);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Pre(), lines[0]);
    EXPECT_EQ(status.back(), L"第 2 个(共 2 个): Band_SideWalk, line at 5");
    Move(0, -100);
    Key(Qt::Key_Tab);
    EXPECT_TRUE(PreHighlights().empty());
    EXPECT_TRUE(Manager()->IsRunning());
    Click(0, -100);  // nothing there: the pick goes on
    EXPECT_TRUE(picked.empty());
    EXPECT_TRUE(Manager()->IsRunning());
}

TEST_F(PickCycleTest, TabStaysInTheViewWhileAnActionRunsCtrlTabAndIdleTabMoveTheFocus) {
    // Something after the view in the focus chain.
    auto* edit = new QLineEdit(View());
    edit->show();
    QApplication::setActiveWindow(View());
    View()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), View());
    Start();
    Move(0, 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), View());
    EXPECT_EQ(Pre(), lines[2]);
    // Ctrl+Tab leaves the view while the pick runs (to a setting panel, say) and steps nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(Pre(), lines[2]);
    View()->setFocus();
    Key(Qt::Key_Escape);
    ASSERT_FALSE(Manager()->IsRunning());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(PickCycleTest, CandidatesComeBestFirstAndTheFirstIsWhatTheHitTestPicks) {
    // Lines, a fill around the spot and a smaller fill inside it.
    AddRect(kBand, -20, -20, 20, 20);
    AddRect(kBand, -4, -4, 4, 4);
    AddLine(kBand, {-50, -2, 0}, {50, -2, 0});
    vorm::PickTarget target;
    for (const Vector3d& p : {Vector3d(0, 0, 0), Vector3d(0, 2, 0), Vector3d(10, 4, 0), Vector3d(0, 25, 0), Vector3d(0, -60, 0)}) {
        const auto candidates = vorm::IPickNodeReferenceAction::HitCandidates(Doc(), p, 8.0, nullptr, target);
        const vorm::PickHit best = vorm::IPickNodeReferenceAction::HitTest(Doc(), p, 8.0, nullptr, target);
        ASSERT_EQ(candidates.empty(), !best.node) << p.X() << "," << p.Y();
        if (!best.node) continue;
        EXPECT_TRUE(candidates[0].node->IsEqual(*best.node)) << p.X() << "," << p.Y();
        // Every element within the tolerance once, lines by distance before the fills.
        std::vector<int64_t> ids;
        for (const auto& c : candidates) {
            EXPECT_LE(c.distance, 8.0);
            ids.push_back(c.node->GetElementId().AsInt64());
        }
        std::sort(ids.begin(), ids.end());
        EXPECT_TRUE(std::adjacent_find(ids.begin(), ids.end()) == ids.end());
        size_t within = 0;
        for (const ElementId& id : Doc()->GetElementIds())
            within += Doc()->GetElement(id)->GetElementShape()->DistanceInPlan(p) <= 8.0 ? 1 : 0;
        EXPECT_EQ(candidates.size(), within) << p.X() << "," << p.Y();
    }
}

}  // namespace
