// The action base: its input form, the current objects and the property panel.
#include <QPointer>

#include "FrameTestSupport.h"
#include "GetterChecks.h"
#include "vorm/Document.h"

namespace trel_test {
namespace {

using ActionBase = FrameFixture;

// The form takes its parent from whichever view is current when the action is constructed. The
// second action, built after the current view is set to null, shows that a form without a parent
// is allowed and also starts hidden.
TEST_F(ActionBase, FormIsAHiddenFramelessWindowOwnedByTheCurrentView) {
    RecordingAction::Log log;
    RecordingAction inView(&log);
    EXPECT_EQ(inView.Form()->parentWidget(), View());
    EXPECT_TRUE(inView.Form()->isWindow());
    EXPECT_TRUE(inView.Form()->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(inView.Form()->isHidden());

    vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(nullptr);
    RecordingAction noView(&log);
    EXPECT_EQ(noView.Form()->parentWidget(), nullptr);
    EXPECT_TRUE(noView.Form()->isHidden());
}

// The form is shared, so the action must detach it from the view on destruction; otherwise the
// view, as Qt parent, would later delete an object that the remaining shared_ptr still holds.
TEST_F(ActionBase, DestroyedActionLeavesASharedFormAliveAndParentless) {
    RecordingAction::Log log;
    auto action = std::make_unique<RecordingAction>(&log);
    std::shared_ptr<InteractiveForm> kept = action->SharedForm();
    // QPointer turns null when the form is deleted, which lets the test observe its lifetime
    // without extending it.
    QPointer<InteractiveForm> form = kept.get();

    action.reset();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_FALSE(View()->findChildren<InteractiveForm*>().contains(form.data()));

    kept.reset();
    EXPECT_FALSE(form) << "the last holder deletes the form";
}

// The opposite order of destruction: the view goes first and, as Qt parent, deletes the form while
// the action still holds it.
TEST_F(ActionBase, FormGoneWithItsViewIsNotDeletedAgain) {
    auto view = std::make_unique<vorm::ModelViewWidget>(UiDoc());
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(view.get());
    RecordingAction::Log log;
    auto action = std::make_unique<RecordingAction>(&log);
    QPointer<InteractiveForm> form = action->Form();

    view.reset();
    // Makes the fixture's own view current again in place of the destroyed one.
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(View());
    EXPECT_FALSE(form);
    action.reset();  // must not touch the deleted form (the sanitizer build would catch it)
    EXPECT_TRUE(log.destroyed);
}

TEST_F(ActionBase, WithoutMainWindowGettersAreNullAndEachCallWarnsOnce) {
    RecordingAction::Log log;
    RecordingAction action(&log);
    ExpectGettersWarnOncePerCall(action, "trel::TrelActionBase", "Action/TrelActionBase.cpp");
}

TEST_F(ActionBase, WithMainWindowGettersReachTheCurrentObjects) {
    InstallMainWindow(true);
    RecordingAction::Log log;
    RecordingAction action(&log);
    EXPECT_EQ(action.GetCurrentUIDoc(), UiDoc());
    // The cast selects the IUiView base of the widget, so both sides are compared as the same
    // pointer type.
    EXPECT_EQ(action.GetCurrentUIView(), static_cast<vorm::IUiView*>(View()));
    EXPECT_EQ(action.GetCurrentModelView(), View()->GetModelView());
    EXPECT_EQ(action.GetCurrentDocument(), Doc());
    EXPECT_TRUE(Warnings().empty());
}

// Each test starts with a main window, a panel that carries oldHandler and a preset element that
// is not yet shown. The two handlers are told apart by address only.
class PropertyPanel : public FrameFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, as the steps after it use what the fixture provides.
        FrameFixture::SetUp();
        InstallMainWindow(true);
        shown = AddRect(vorm::UniIdentity(vorm::GuidUtils::Create(), L"preset"), 0, 0, 10, 10);
        panel.panel.SetPropertyPanelEventHandler(&oldHandler);
    }
    ScopedPropertyWidget panel;
    NullPanelHandler oldHandler, newHandler;
    vorm::ElementId shown;
    RecordingAction::Log log;
};

TEST_F(PropertyPanel, UpdateShowsTheElementEnablesAndRefreshesTheMainWindow) {
    auto* window = static_cast<TestMainWindow*>(vorm::IMainWindow::GetMainWindow());
    RecordingAction action(&log);
    action.UpdatePropertyPanel(shown);
    EXPECT_EQ(panel.panel.GetElementId(), shown);
    EXPECT_EQ(panel.panel.GetRefreshCount(), 1);
    EXPECT_TRUE(panel.panel.IsPanelEnabled());
    EXPECT_EQ(window->refreshes, 1);

    // The refresh count carries over from the first update, hence 2 below. InvalidID is accepted
    // like any other id and raises no warning.
    InstallMainWindow(false);
    action.UpdatePropertyPanel(vorm::ElementId::InvalidID);
    EXPECT_EQ(panel.panel.GetElementId(), vorm::ElementId::InvalidID);
    EXPECT_EQ(panel.panel.GetRefreshCount(), 2);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(PropertyPanel, ClearWithNothingShownInstallsTheHandlerAndDeletesNothing) {
    RecordingAction action(&log);
    // The total is compared before and after, so the deletion of any element would show, not just
    // the preset one.
    const size_t elements = Doc()->GetElementCount();
    action.ClearPropertyPanel(&newHandler);
    EXPECT_EQ(panel.panel.GetPropertyPanelEventHandler(), &newHandler);
    EXPECT_EQ(panel.panel.GetElementId(), vorm::ElementId::InvalidID);
    EXPECT_EQ(panel.panel.GetRefreshCount(), 1);
    EXPECT_TRUE(panel.panel.IsPanelEnabled());
    EXPECT_EQ(Doc()->GetElementCount(), elements);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(PropertyPanel, ClearDeletesTheShownPresetElement) {
    panel.panel.SetElementId(shown);
    RecordingAction action(&log);
    // A null handler is a valid argument: it replaces the old one instead of leaving it in place.
    action.ClearPropertyPanel(nullptr);
    EXPECT_EQ(Doc()->GetElement(shown), nullptr);
    EXPECT_EQ(panel.panel.GetPropertyPanelEventHandler(), nullptr);
    EXPECT_EQ(panel.panel.GetElementId(), vorm::ElementId::InvalidID);
    EXPECT_TRUE(panel.panel.IsPanelEnabled());
    EXPECT_TRUE(Warnings().empty());
}

// Pins the order of work in ClearPropertyPanel: the panel is emptied, then the element is deleted,
// and only after that come the new handler, the refresh and the enabling. A failed deletion stops
// it midway, so the last three do not happen.
TEST_F(PropertyPanel, ClearWhoseDeletionFailsKeepsTheOldHandlerAndWarnsOnce) {
    Doc()->GetElement(shown)->SetDeletionProtected(true);
    panel.panel.SetElementId(shown);
    RecordingAction action(&log);
    action.ClearPropertyPanel(&newHandler);
    EXPECT_EQ(WarningCount(L"预设参数对象删除失败"), 1);
    // An assertion that stops the test, because the next line indexes the first warning.
    ASSERT_EQ(Warnings().size(), 1u);
    ExpectReportedFrom(Warnings()[0], "Action/TrelActionBase.cpp", "trel::TrelActionBase::ClearPropertyPanel");
    EXPECT_EQ(panel.panel.GetPropertyPanelEventHandler(), &oldHandler);
    EXPECT_EQ(panel.panel.GetElementId(), vorm::ElementId::InvalidID) << "the panel is emptied before the deletion";
    EXPECT_EQ(panel.panel.GetRefreshCount(), 0);
    EXPECT_FALSE(panel.panel.IsPanelEnabled());
    EXPECT_NE(Doc()->GetElement(shown), nullptr);
}

TEST_F(PropertyPanel, WithoutAPanelNothingHappens) {
    // Only the registration is removed. The panel object itself lives on, so its refresh count can
    // still be read at the end.
    vorm::IPropertyWidget::SetPropertyWidget(nullptr);
    RecordingAction action(&log);
    action.UpdatePropertyPanel(shown);
    action.ClearPropertyPanel(&newHandler);
    EXPECT_NE(Doc()->GetElement(shown), nullptr);
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(panel.panel.GetRefreshCount(), 0);
}

}  // namespace
}  // namespace trel_test
