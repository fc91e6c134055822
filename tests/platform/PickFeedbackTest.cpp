// What the designer sees around a pick: the cursor, the status line's words, hidden categories.
#include <QBitmap>
#include <QCursor>
#include <QImage>

#include "PlatformFixture.h"
#include "vorm/Pick.h"

namespace {

using namespace trel_test;

// Runs a node pick whose filter passes only elements of category kRoad, and checks the feedback it
// gives through the view's cursor, the main window's last status message and the pre-highlights.
// The fixture draws a road line at y = 0 and a tree line at y = 100, so a test chooses between a
// hit, a refused hit and a miss by the y it moves or clicks to. StartPick hands the pick pointers
// to fixture members, which therefore have to outlive the running action.
const vorm::UniIdentity kRoad(vorm::GuidUtils::FromStringOrNull(L"{7b0d0a10-0000-4000-8000-000000000001}"), L"Road band");
const vorm::UniIdentity kTree(vorm::GuidUtils::FromStringOrNull(L"{7b0d0a10-0000-4000-8000-000000000002}"), L"Tree");

/// Lets only road bands through.
class RoadOnly : public vorm::IPickFilter {
public:
    explicit RoadOnly(vorm::IDocument* doc) : m_doc(doc) {}
    bool AllowElement(const vorm::ElementId& id) const override {
        const vorm::IElement* e = m_doc->GetElement(id);
        // An id without an element is refused here before its category is read. This is the only
        // test that refuses anything, as the node test lets every node through.
        return e && e->GetBasicInformation()->GetCategoryUid() == kRoad;
    }
    bool AllowGraphicsNode(const vorm::IGraphicsNodeReference&) const override { return true; }
    bool SetPickTargetOption(vorm::IPickTarget*) override { return true; }
private:
    vorm::IDocument* m_doc;
};

class PickFeedback : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        InstallMainWindow(true);
        road = AddLine(kRoad, {-100, 0, 0}, {100, 0, 0});
        tree = AddLine(kTree, {-100, 100, 0}, {100, 100, 0});
    }
    void TearDown() override {
        // Category visibility is set through a static call rather than on the fixture's document,
        // so it is put back here even when a test stops while roads are hidden.
        vorm::CategoryStyles::SetVisible(kRoad, true);
        PlatformFixture::TearDown();
    }
    // A tolerance of 0 leaves the option at its default. The results are cleared first because a
    // test may start a second pick after ending the first.
    void StartPick(int tolerance = 0) {
        m_picked.clear();
        m_cancelled = false;
        vorm::PickNodeReferenceExchangeData data(true, &m_picked, &m_cancelled, &m_point);
        vorm::PickNodeReferenceOption option;
        if (tolerance > 0) option.SetPickPixelTolerance(tolerance);
        StartRoot(vorm::IPickNodeReferenceAction::Create(data, vorm::OwnerPtr<vorm::IPickFilter>(new RoadOnly(Doc())), option,
                                                         false));
    }
    std::wstring LastStatus() const {
        const auto& m = TestWindow()->statusMessages;
        // The "(none)" text keeps "no message was ever sent" apart from an empty message, which is
        // how the hover text is taken away.
        return m.empty() ? std::wstring(L"(none)") : m.back();
    }

    vorm::ElementId road, tree;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> m_picked;
    bool m_cancelled = false;
    vorm::Vector3d m_point;
};

TEST_F(PickFeedback, ThePickShowsAPickBoxCursorOfItsToleranceAndTheIdleViewAnArrow) {
    EXPECT_EQ(View()->cursor().shape(), Qt::ArrowCursor);
    StartPick();
    ASSERT_EQ(View()->cursor().shape(), Qt::BitmapCursor);
    const QPixmap box = View()->cursor().pixmap();
    const int tolerance = vorm::PickNodeReferenceOption::DefaultPixelTolerance();
    // The box reaches `tolerance` pixels to both sides of the centre pixel: a tolerance of 5 needs
    // at least 5 + 1 + 5 = 11 pixels, and the hot spot is then 11 / 2 = 5.
    EXPECT_GE(box.width(), 2 * tolerance + 1);
    EXPECT_EQ(View()->cursor().hotSpot(), QPoint(box.width() / 2, box.height() / 2));
    // The box edge sits `tolerance` pixels from the hot spot; the space inside it is clear.
    const QImage img = box.toImage();
    const QPoint c = View()->cursor().hotSpot();
    EXPECT_GT(qAlpha(img.pixel(c.x() + tolerance, c.y())), 0);
    EXPECT_EQ(qAlpha(img.pixel(c.x() + tolerance / 2, c.y() + tolerance / 2)), 0);
    Key(Qt::Key_Escape);
    Pump();
    EXPECT_EQ(View()->cursor().shape(), Qt::ArrowCursor);
    // A pick with a tolerance of its own shows a box of that size.
    StartPick(tolerance + 7);
    ASSERT_EQ(View()->cursor().shape(), Qt::BitmapCursor);
    const QImage wider = View()->cursor().pixmap().toImage();
    const QPoint h = View()->cursor().hotSpot();
    EXPECT_GT(qAlpha(wider.pixel(h.x() + tolerance + 7, h.y())), 0);
    // This point lies outside a box of the default size but 4 pixels inside the wider one, so it
    // must be clear.
    EXPECT_EQ(qAlpha(wider.pixel(h.x() + tolerance + 3, h.y() + tolerance + 3)), 0);
}

TEST_F(PickFeedback, HoverNamesWhatAClickTakesAndAMissSaysWhy) {
    StartPick();
    Move(10, 1);
    EXPECT_EQ(LastStatus(), L"单击拾取: Road band");
    Move(10, 60);  // nothing near: the hover text goes
    EXPECT_EQ(LastStatus(), L"");
    Click(10, 60);
    EXPECT_EQ(LastStatus(), L"此处没有可拾取的元素");
    Click(10, 100);  // a tree: there, but not for this pick
    EXPECT_EQ(LastStatus(), L"此处的元素不能被拾取: Tree");
    EXPECT_TRUE(m_picked.empty());
    EXPECT_TRUE(Manager()->IsRunning());
    // Hovering puts the road's text on the status line again, so the empty text after the click is
    // a change made by the pick.
    Move(10, 1);
    Click(10, 0);
    ASSERT_EQ(m_picked.size(), 1u);
    EXPECT_EQ(m_picked[0]->GetElementId(), road);
    // Once taken, what a click would take is no longer said (the next step has its own prompt).
    EXPECT_EQ(LastStatus(), L"");
}

TEST_F(PickFeedback, AHiddenCategoryIsNeitherPreHighlightedNorPicked) {
    vorm::CategoryStyles::SetVisible(kRoad, false);
    StartPick();
    Move(10, 0);
    EXPECT_TRUE(PreHighlights().empty());
    Click(10, 0);
    EXPECT_TRUE(m_picked.empty());
    // A hidden road counts as nothing there, not as an element the filter refused, so the message
    // names no category.
    EXPECT_EQ(LastStatus(), L"此处没有可拾取的元素");
    // The same pick is still running, so a change of visibility takes effect without starting it
    // again.
    vorm::CategoryStyles::SetVisible(kRoad, true);
    Click(10, 0);
    EXPECT_EQ(m_picked.size(), 1u);
}

}  // namespace
