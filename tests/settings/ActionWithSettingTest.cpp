// An action with a setting panel: its panel's life with the action's, and its prompts.
#include <QAbstractButton>
#include <QDockWidget>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTest>

#include "SettingPanel/ActionWithSetting.h"
#include "SettingPanel/SettingPanel.h"
#include "SettingsFixture.h"
#include "trel/RoadUi.h"
#include "vorm/Panels.h"

namespace trel_test {
namespace {

// Every panel in these tests goes to this one dock, so a second action that shows its panel takes
// the dock over from the first. Looking the name up afterwards tells whether the panel was closed.
const wchar_t* const kDock = L"test.action.settings";

/// Shows one integer setting when asked; closing the dock cancels it, an edit may rebuild or
/// close the panel from inside the edit's own report.
class PanelAction : public trel::ActionWithSetting {
public:
    // What the edit handler does once it has stored the value: nothing more, rebuild the rows, or
    // end the action.
    enum class OnEdit { Nothing, Rebuild, Close };
    explicit PanelAction(vorm::IParameter* p, bool show, OnEdit onEdit = OnEdit::Nothing) : m_show(show), m_onEdit(onEdit) {
        AddParameter(p, L"", 0);
    }
    // The panel is kept in m_pSettingPanel, and that is what makes the action close it at its end.
    // A panel displayed without being stored there outlives the action, as a later test shows.
    void InitAction(vorm::IUiView* view) override {
        trel::ActionWithSetting::InitAction(view);
        if (!m_show) return;
        m_pSettingPanel = trel::ISettingPanel::DisplayPanel(this, kDock, false, true);
        if (m_pSettingPanel) m_pSettingPanel->Update(true);
    }
    // Each button is recorded, but button 1 alone ends the action, as cancelled.
    void OnToolButtonClicked(int button) override {
        toolButtons.push_back(button);
        if (button == 1) TrelMarkFinishStatus(vorm::ActionFinishStatus::Cancelled);
    }
    std::vector<int> toolButtons;
    int edits = 0;

protected:
    // The value is stored before anything else happens, so a rebuild from here fills the row with
    // the new number and not the old one.
    void OnEditboxValueChanged(trel::ActionParameter* p, const QVariant& v, const vorm::IParameterDisplayEditbox*) override {
        ++edits;
        p->getParameter()->SetValueAsInt(v.toInt());
        if (m_onEdit == OnEdit::Rebuild) m_pSettingPanel->Update(true);
        if (m_onEdit == OnEdit::Close) TrelMarkFinishStatus(vorm::ActionFinishStatus::Successful);
    }

private:
    bool m_show;
    OnEdit m_onEdit;
};

class ActionWithSettingTest : public SettingsFixture {
protected:
    vorm::IDockManager* Docks() const { return vorm::IUiManager::Get()->GetDockManager(); }
    // Null when no panel is registered under the dock's name or it is of another class; looked up
    // afresh on each call.
    trel::SettingPanel* Panel() const { return dynamic_cast<trel::SettingPanel*>(trel::ISettingPanel::GetSettingPalette(kDock)); }
    // Works on the line edit inside a spin box. The old text is selected first so that typing
    // replaces it, and Return commits the value.
    static void TypeInto(QWidget* editor, const QString& text) {
        auto* line = editor->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
};

// Covers both ways such an action can go: destroyed without ever being started, and started and
// then cancelled.
TEST_F(ActionWithSettingTest, ActionWithoutAPanelTouchesNoDock) {
    // Compared with the count beforehand, so docks that already exist do not disturb the test.
    const size_t before = Docks()->GetDocks().size();
    { PanelAction action(IntParam(1, 0), false); }
    EXPECT_EQ(Docks()->GetDocks().size(), before);
    StartRoot(vorm::OwnerPtr<vorm::IAction>(new PanelAction(IntParam(2, 0), false)));
    Manager()->CancelAll();
    EXPECT_EQ(Docks()->GetDocks().size(), before);
}

TEST_F(ActionWithSettingTest, EndingTheActionClosesItsPanel) {
    StartRoot(vorm::OwnerPtr<vorm::IAction>(new PanelAction(IntParam(1, 4), true)));
    // A QPointer turns null when the widget is deleted, so the panel's end can be checked without
    // touching freed memory.
    QPointer<trel::SettingPanel> panel = Panel();
    ASSERT_FALSE(panel.isNull());
    EXPECT_EQ(panel->GetRowCount(), 1);
    Manager()->CancelAll();
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), nullptr);
    EXPECT_EQ(Docks()->GetDock(kDock), nullptr);
    // The name is free as soon as the action has ended, but the widget itself is expected to be
    // gone only after events have run.
    Pump();
    EXPECT_TRUE(panel.isNull());
}

TEST_F(ActionWithSettingTest, ClosingTheDockCancelsAndTheActionStillClosesThePanel) {
    StartRoot(vorm::OwnerPtr<vorm::IAction>(new PanelAction(IntParam(1, 4), true)));
    QPointer<trel::SettingPanel> panel = Panel();
    ASSERT_FALSE(panel.isNull());
    QPointer<QDockWidget> dock = Docks()->GetDock(kDock)->GetDockWidget();
    // This is the object name Qt gives the close button in a dock's title bar; clicking it takes
    // the same path as a user's click.
    auto* close = dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_NE(close, nullptr);
    // The action ends from the dock's own close event; its panel and dock go with it.
    QTest::mouseClick(close, Qt::LeftButton);
    // Exactly one end: closing the dock cancels the action, and the action then closing its panel
    // must not end it a second time.
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
    Pump();
    EXPECT_EQ(Docks()->GetDock(kDock), nullptr);
    Pump();
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(dock.isNull());
}

TEST_F(ActionWithSettingTest, AnEditMayRebuildOrCloseThePanelFromInsideItsReport) {
    for (PanelAction::OnEdit onEdit : {PanelAction::OnEdit::Rebuild, PanelAction::OnEdit::Close}) {
        // The Rebuild round ends through CancelAll and leaves an entry here, while the Close round
        // expects exactly one of its own.
        rootEnds.clear();
        // The manager owns the action. The raw pointer is read again only in the Rebuild branch,
        // where the action is still running.
        auto* action = new PanelAction(IntParam(1, 4), true, onEdit);
        StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
        QPointer<trel::SettingPanel> panel = Panel();
        ASSERT_FALSE(panel.isNull());
        TypeInto(panel->GetRowEditor(0), QStringLiteral("6"));
        Pump();
        if (onEdit == PanelAction::OnEdit::Rebuild) {
            // Refilling the rows with the stored value must not be reported as another edit, which
            // would rebuild again.
            EXPECT_EQ(action->edits, 1);
            ASSERT_FALSE(panel.isNull());
            ASSERT_EQ(panel->GetRowCount(), 1);
            EXPECT_EQ(panel->GetRows()[0].value, QVariant(6));
            // The editor is fetched again because a rebuild may replace it; the panel object
            // itself stays the same.
            auto* spin = qobject_cast<QSpinBox*>(panel->GetRowEditor(0));
            ASSERT_NE(spin, nullptr);
            EXPECT_EQ(spin->value(), 6);
            Manager()->CancelAll();
        } else {
            ASSERT_EQ(rootEnds.size(), 1u);
            EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
        }
        Pump();
        EXPECT_TRUE(panel.isNull());
    }
}

TEST_F(ActionWithSettingTest, AnActionThatLostItsPanelToAnotherLeavesItOpen) {
    auto* first = new PanelAction(IntParam(1, 0), true);
    // Held here and not by the manager, so the test can choose the moment at which the first
    // action is destroyed.
    std::unique_ptr<PanelAction> owner(first);
    first->InitAction(View());
    PanelAction second(IntParam(2, 0), true);
    second.InitAction(View());
    // Both actions use the same dock, so the panel now answers to the second. The first still has
    // its own pointer from InitAction, and its destruction must not close what is no longer its
    // panel.
    ASSERT_EQ(Panel()->GetAction(), &second);
    owner.reset();
    EXPECT_NE(Panel(), nullptr);
}

TEST_F(ActionWithSettingTest, APanelShownWithoutBeingKeptForgetsTheActionThatGoes) {
    // Created with show off, so its m_pSettingPanel is never set by InitAction; the test displays
    // the panel itself.
    auto* action = new PanelAction(IntParam(1, 0), false);
    StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
    trel::ISettingPanel* panel = trel::ISettingPanel::DisplayPanel(action, kDock, false, true);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->Update(true));
    Manager()->CancelAll();
    Pump();
    auto* concrete = dynamic_cast<trel::SettingPanel*>(panel);
    EXPECT_EQ(concrete->GetAction(), nullptr);
    TypeInto(concrete->GetRowEditor(0), QStringLiteral("3"));  // reaches no action
    // The row still takes the typed 3 with no action behind it.
    EXPECT_EQ(concrete->GetRows()[0].value, QVariant(3));
}

TEST_F(ActionWithSettingTest, FinishStatusIsKeptAndPromptsGoToTheStatusLine) {
    auto* action = new PanelAction(IntParam(1, 0), false);
    StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
    // Setting the status records it without ending the action, unlike TrelMarkFinishStatus in the
    // handlers above. Events are pumped so that a delayed end would show up too.
    action->SetFinishStatus(vorm::ActionFinishStatus::Successful);
    Pump();
    EXPECT_TRUE(rootEnds.empty());
    EXPECT_EQ(Manager()->GetRootAction(), action);
    action->SetPromptMessage(L"状态栏里的提示");
    EXPECT_EQ(trel::LastStatusInfo(), QStringLiteral("状态栏里的提示"));
    // The manager's own prompt is a separate text and must not pick up the message.
    EXPECT_NE(Prompt(), L"状态栏里的提示");
}

}  // namespace
}  // namespace trel_test
