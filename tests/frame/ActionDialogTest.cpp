// The action dialog: children and finish of its base action, and nothing without one.
#include "Action/TrelActionDialog.h"
#include "FrameTestSupport.h"

namespace trel_test {
namespace {

// Each test begins with a running root action. Its ownership moves to StartRoot, so base is a
// plain pointer, good only until that action ends.
class ActionDialog : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        auto root = vorm::OwnerPtr<RecordingAction>(new RecordingAction(&rootLog));
        // Taken before the move, after which root no longer holds the action.
        base = root.get();
        StartRoot(std::move(root));
    }
    RecordingAction::Log rootLog, childLog;
    RecordingAction* base = nullptr;
};

TEST_F(ActionDialog, IsKnownByItsQualifiedName) {
    trel::TrelActionDialog dialog;
    EXPECT_STREQ(dialog.metaObject()->className(), "trel::TrelActionDialog");
    EXPECT_NE(dialog.qt_metacast("trel::TrelActionDialog"), nullptr);
    EXPECT_EQ(dialog.GetBaseAction(), nullptr);
}

// Follows one command to its end: the child starts and finishes, its status reaches the root, then
// the dialog finishes the root itself.
TEST_F(ActionDialog, WithBaseActionStartsItsChildAndFinishesIt) {
    trel::TrelActionDialog dialog;
    dialog.SetBaseAction(base);
    EXPECT_EQ(dialog.GetBaseAction(), base);

    auto child = vorm::OwnerPtr<RecordingAction>(new RecordingAction(&childLog, true));
    // Kept for comparison only; the child is destroyed when Return finishes it.
    RecordingAction* started = child.get();
    dialog.StartChildAction(std::move(child));
    EXPECT_TRUE(childLog.initialised) << "the child starts inside the call";
    EXPECT_EQ(Manager()->GetInnermostAction(), started);

    Key(Qt::Key_Return);
    EXPECT_TRUE(childLog.destroyed);
    EXPECT_EQ(rootLog.childEnds, std::vector<vorm::ActionFinishStatus>{vorm::ActionFinishStatus::Successful});
    EXPECT_TRUE(rootLog.keys.empty()) << "keys go to the innermost action";

    // Marked from outside any view event: the command ends at once.
    dialog.MarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
    // Stops the test if no end was recorded, since the next line reads the first entry.
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
    // The action is gone; the dialog no longer holds it, and a second press reaches nothing.
    EXPECT_EQ(dialog.GetBaseAction(), nullptr);
    dialog.MarkFinishStatus(vorm::ActionFinishStatus::Successful);
    EXPECT_EQ(rootEnds.size(), 1u);
}

TEST_F(ActionDialog, WithoutBaseActionDestroysTheChildAndIgnoresTheFinish) {
    // Covers a dialog that never had a base action and one whose base was set and then cleared;
    // both must behave alike.
    for (bool hadOne : {false, true}) {
        trel::TrelActionDialog dialog;
        if (hadOne) {
            dialog.SetBaseAction(base);
            dialog.SetBaseAction(nullptr);
        }
        RecordingAction::Log log;
        dialog.StartChildAction(vorm::OwnerPtr<RecordingAction>(new RecordingAction(&log)));
        // Ownership was handed over, so the dialog must dispose of the child even though it cannot
        // start it.
        EXPECT_TRUE(log.destroyed) << hadOne;
        EXPECT_FALSE(log.initialised) << hadOne;
        EXPECT_EQ(base->GetChildAction(), nullptr) << hadOne;

        dialog.MarkFinishStatus(vorm::ActionFinishStatus::Successful);
        // Sends the view an event, so that a finish wrongly left pending on the root would have a
        // chance to take effect.
        Move(0, 0);
        EXPECT_EQ(base->GetFinishStatus(), vorm::ActionFinishStatus::Unfinished) << hadOne;
        EXPECT_TRUE(rootEnds.empty()) << hadOne;
    }
}

}  // namespace
}  // namespace trel_test
