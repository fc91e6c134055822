// Keyboard-only work in the view: arrows move the cursor by a pixel (Shift: ten) from where it
// is, Enter and Space click there, and keys the running action takes stay with it.
#include <QSignalSpy>

#include "PlatformFixture.h"
#include "ProbeAction.h"

using namespace trel_test;
using vorm::Vector3d;

namespace {

class KeyboardCursorTest : public PlatformFixture {
protected:
    /// A root that records where moves and presses reach it, and the keys held at a press.
    ProbeAction* StartProbe(bool takeEnter = false) {
        auto* probe = new ProbeAction("root", &log);
        probe->onMove = [this](ProbeAction&, const Vector3d& p) { moves.push_back(p); return true; };
        probe->onLButtonDown = [this](ProbeAction&, const Vector3d& p) {
            presses.push_back(p);
            ctrlAtPress = vorm::KeyboardState::Get().ctrl;
            return true;
        };
        probe->onKey = [takeEnter](ProbeAction&, int key) { return takeEnter && key == vorm::VK_Enter; };
        StartRoot(vorm::OwnerPtr<vorm::IAction>(probe));
        return probe;
    }
    EventLog log;
    std::vector<Vector3d> moves, presses;
    bool ctrlAtPress = false;
};

TEST_F(KeyboardCursorTest, ArrowsMoveTheCursorOnePixelOrTenWithShift) {
    StartProbe();
    QSignalSpy cursor(View(), &vorm::ModelViewWidget::cursorMoved);
    Move(3, 4);
    View()->SetTransform(Vector3d(0, 0, 0), 2.0);  // two pixels per unit: a pixel is half a unit
    struct Step {
        int key;
        unsigned mods;
        double x, y;
    };
    const Step steps[] = {
        {Qt::Key_Right, None, 3.5, 4}, {Qt::Key_Up, None, 3.5, 4.5}, {Qt::Key_Left, Shift, -1.5, 4.5},
        {Qt::Key_Down, Shift, -1.5, -0.5},
    };
    moves.clear();
    for (const Step& s : steps) {
        Key(s.key, s.mods);
        ASSERT_FALSE(moves.empty());
        EXPECT_NEAR(moves.back().X(), s.x, 1e-9);
        EXPECT_NEAR(moves.back().Y(), s.y, 1e-9);
        EXPECT_NEAR(View()->GetCursorWorld().X(), s.x, 1e-9);
    }
    EXPECT_EQ(moves.size(), 4u);
    EXPECT_EQ(cursor.count(), 5) << "the status line hears every keyboard move";
}

TEST_F(KeyboardCursorTest, EnterAndSpaceClickAtTheCursorWithTheHeldKeysUnlessTheActionTakesThem) {
    StartProbe();
    Move(10, -5);
    Key(Qt::Key_Return);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_NEAR(presses[0].X(), 10, 1e-9);
    EXPECT_NEAR(presses[0].Y(), -5, 1e-9);
    Key(Qt::Key_Right, Shift);
    Key(Qt::Key_Space, Ctrl);
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_NEAR(presses[1].X(), 20, 1e-9);
    EXPECT_TRUE(ctrlAtPress);

    Manager()->CancelAll();
    StartProbe(/*takeEnter=*/true);
    presses.clear();
    Key(Qt::Key_Return);
    EXPECT_TRUE(presses.empty()) << "Enter belonged to the action";
    Key(Qt::Key_Space);
    EXPECT_EQ(presses.size(), 1u);
}

TEST_F(KeyboardCursorTest, ACursorOutsideTheViewStartsFromTheCentre) {
    StartProbe();
    Move(0, 0);
    View()->SetTransform(Vector3d(1000, 1000, 0), 1.0);  // the cursor is far off the screen now
    Key(Qt::Key_Right);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_NEAR(moves.back().X(), 1001, 1e-9);
    EXPECT_NEAR(moves.back().Y(), 1000, 1e-9);
}

}  // namespace
