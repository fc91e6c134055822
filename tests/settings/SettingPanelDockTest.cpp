// The setting panel's dock: one per name, the buttons it carries, closing it.
#include <QAbstractButton>
#include <QDockWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "SettingPanelFixture.h"
#include "trel/DockClosable.h"
#include "trel/PanelButtonOption.h"
#include "trel/ToolButtonOption.h"
#include "vorm/Panels.h"

namespace trel_test {
namespace {

/// A panel given a dock by hand, as DisplayPanel gives it one.
class DisplayablePanel : public trel::SettingPanel {
public:
    // The last argument leaves out the tool button, and no action beyond the given one is
    // involved. OnDisplay is made public below so that a test can hand over the dock itself.
    explicit DisplayablePanel(trel::IActionParametersInteraction* action) : trel::SettingPanel(action, nullptr, false) {}
    using trel::SettingPanel::OnDisplay;
};

TEST_F(SettingPanelTest, OneDockPerNameAndTheSecondDisplayOnlyRetargets) {
    vorm::IDockManager* docks = vorm::IUiManager::Get()->GetDockManager();
    // Docks are counted against this number, since others may already exist.
    const size_t before = docks->GetDocks().size();
    // The answer is also true when there is no dock of that name, so it does not tell a hidden
    // panel from a missing one. The look-up on the next line does.
    EXPECT_TRUE(trel::ISettingPanel::IsHiden(kDock));
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), nullptr);
    RecordingInteraction first, second;
    trel::ISettingPanel* a = trel::ISettingPanel::DisplayPanel(&first, kDock, false, true);
    // The same dock name brings back the panel of the first call, which now works for the second
    // action; the first action has lost it.
    trel::ISettingPanel* b = trel::ISettingPanel::DisplayPanel(&second, kDock, false, true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(docks->GetDocks().size(), before + 1);
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), a);
    EXPECT_FALSE(trel::ISettingPanel::IsHiden(kDock));
    auto* panel = dynamic_cast<trel::SettingPanel*>(a);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetAction(), &second);
    EXPECT_EQ(panel->objectName(), QStringLiteral("settingPropWidget"));
    EXPECT_EQ(docks->GetDock(kDock)->GetDockWidget()->objectName(), QStringLiteral("settingDock"));
    EXPECT_EQ(panel->sizeHint(), QSize(230, 900));
    // Through the panel interface (not const there) and as the widget that Qt lays out.
    EXPECT_EQ(static_cast<trel::ISettingPanel*>(panel)->sizeHint(), QSize(230, 900));
    EXPECT_EQ(static_cast<const QWidget*>(panel)->sizeHint(), QSize(230, 900));
    EXPECT_EQ(panel->qt_metacast("trel::SettingPanel"), static_cast<void*>(panel));
    // The interface part may lie at another address than the panel object, so the expected pointer
    // is first cast to the interface and then to void.
    EXPECT_EQ(panel->qt_metacast("ISettingPanel"), static_cast<void*>(static_cast<trel::ISettingPanel*>(panel)));
    EXPECT_TRUE(a->HidePanel());
    EXPECT_TRUE(trel::ISettingPanel::IsHiden(kDock));
    EXPECT_TRUE(WarningCount(L"pSettingPalette为空") == 0);
}

TEST_F(SettingPanelTest, WithoutADockManagerNothingIsShownAndEachCallSaysSo) {
    RecordingInteraction ia;
    // The switch acts on the shared UI manager. It is turned back on before the first ASSERT, so a
    // failing check cannot leave it off for later tests.
    vorm::IUiManager::SetDockManagerAvailable(false);
    EXPECT_EQ(trel::ISettingPanel::DisplayPanel(&ia, kDock, false, true), nullptr);
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), nullptr);
    EXPECT_TRUE(trel::ISettingPanel::IsHiden(kDock));
    vorm::IUiManager::SetDockManagerAvailable(true);
    // Three calls were made but two warnings are expected: IsHiden answers true without adding one
    // of its own.
    EXPECT_EQ(WarningCount(L"pDockManger为空"), 2);
    ASSERT_EQ(Warnings().size(), 2u);
    EXPECT_EQ(Warnings()[0].function, "trel::ISettingPanel::DisplayPanel");
    EXPECT_EQ(Warnings()[1].function, "trel::ISettingPanel::GetSettingPalette");
    EXPECT_EQ(vorm::IUiManager::Get()->GetDockManager()->GetDock(kDock), nullptr);
}

/// Asks for a styled, captioned tool button and two panel buttons.
class ButtonsInteraction : public RecordingInteraction {
public:
    QString GetToolButtonStyle() override { return QStringLiteral("color: red;"); }
    trel::ToolButtonOption* GetToolButtonOption() override { return &tool; }
    trel::PanelButtonOption* GetPanelButtonOption() override { return &panel; }
    // Both options are members, so the pointers handed out above stay valid as long as the
    // interaction lives. The panel must not delete them.
    trel::ToolButtonOption tool{QStringLiteral("拾取")};
    trel::PanelButtonOption panel;
};

TEST_F(SettingPanelTest, ToolAndPanelButtonsComeFromTheActionAndReportTheirNumbers) {
    ButtonsInteraction ia;
    ia.panel.AddButton(QStringLiteral("确定"), 5);
    ia.panel.AddButton(QStringLiteral("取消"), 6);
    auto* panel = dynamic_cast<trel::SettingPanel*>(trel::ISettingPanel::DisplayPanel(&ia, kDock, true, true));
    ASSERT_NE(panel, nullptr);
    Pump();
    QPushButton* tool = panel->GetToolButton();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->text(), QStringLiteral("拾取"));
    EXPECT_EQ(tool->styleSheet(), QStringLiteral("color: red;"));
    const std::vector<QPushButton*> buttons = panel->GetPanelButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1]->text(), QStringLiteral("取消"));
    QTest::mouseClick(tool, Qt::LeftButton);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    // The tool button reports 0 and a panel button the number it was added with. Number 1 is what
    // closing the panel reports, so a panel button should not use it.
    EXPECT_EQ(ia.toolButtons, (std::vector<int>{0, 6}));

    // Without the flag there is no tool button to style.
    RecordingInteraction plain;
    trel::SettingPanel bare(&plain, nullptr, false);
    EXPECT_EQ(bare.GetToolButton(), nullptr);
    EXPECT_TRUE(bare.GetPanelButtons().empty());
}

TEST_F(SettingPanelTest, ADockWithoutASettingPanelIsReported) {
    vorm::IDockManager* docks = vorm::IUiManager::Get()->GetDockManager();
    vorm::IDock* dock = docks->CreateDock(kDock, L"other");
    ASSERT_NE(dock, nullptr);
    // The dock has the right name but holds a plain widget. DisplayPanel then gives null with a
    // warning, and does not put a setting panel in the other widget's place.
    dock->SetWidget(new QWidget);
    RecordingInteraction ia;
    EXPECT_EQ(trel::ISettingPanel::DisplayPanel(&ia, kDock, false, true), nullptr);
    EXPECT_EQ(WarningCount(L"pSettingPalette为空"), 1);
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), nullptr);
}

TEST_F(SettingPanelTest, ClosePanelOnceRemovesTheDock) {
    trel::SettingPanel loose;
    // A panel that was not displayed has no dock, so there is nothing to close.
    EXPECT_FALSE(loose.ClosePanel());

    RecordingInteraction ia;
    trel::ISettingPanel* panel = trel::ISettingPanel::DisplayPanel(&ia, kDock, false, true);
    ASSERT_NE(panel, nullptr);
    // A QPointer turns null when its object is destroyed, which lets the checks below see when
    // each widget goes.
    QPointer<QDockWidget> dockWidget = vorm::IUiManager::Get()->GetDockManager()->GetDock(kDock)->GetDockWidget();
    QPointer<QWidget> widget = dynamic_cast<QWidget*>(panel);
    EXPECT_TRUE(panel->ClosePanel());
    // Calling again is possible because the panel outlives its dock for a moment: the dock widget
    // is gone at once, while the panel itself goes when events are pumped. After that the raw
    // pointer is dead.
    EXPECT_FALSE(panel->ClosePanel());
    EXPECT_EQ(vorm::IUiManager::Get()->GetDockManager()->GetDock(kDock), nullptr);
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), nullptr);
    EXPECT_TRUE(dockWidget.isNull());
    Pump();
    EXPECT_TRUE(widget.isNull());
}

// Without a dock manager to give the dock up, closing leaves the dock to the manager that
// still lists it (hidden, the panel in it), instead of destroying it under the manager.
TEST_F(SettingPanelTest, ClosePanelWithoutADockManagerLeavesTheListedDockAlone) {
    RecordingInteraction ia;
    Add(ia, IntParam(1, 0), L"一");
    trel::SettingPanel* panel = Show(&ia);
    ASSERT_NE(panel, nullptr);
    QPointer<QDockWidget> dockWidget = vorm::IUiManager::Get()->GetDockManager()->GetDock(kDock)->GetDockWidget();
    vorm::IUiManager::SetDockManagerAvailable(false);
    // Closing still succeeds: the action is detached and the dock hidden. The second call finds
    // nothing left to close and says so.
    EXPECT_TRUE(panel->ClosePanel());
    EXPECT_FALSE(panel->ClosePanel());
    vorm::IUiManager::SetDockManagerAvailable(true);
    Pump();
    ASSERT_FALSE(dockWidget.isNull());
    EXPECT_TRUE(trel::ISettingPanel::IsHiden(kDock));
    EXPECT_EQ(panel->GetAction(), nullptr);
    // The manager's dock still holds the panel, and the next display under its name takes it.
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), panel);
    RecordingInteraction next;
    // The kept panel is shown again with the new action. With the manager back, the close that
    // follows removes the dock as usual.
    EXPECT_EQ(trel::ISettingPanel::DisplayPanel(&next, kDock, false, true), panel);
    EXPECT_FALSE(trel::ISettingPanel::IsHiden(kDock));
    EXPECT_TRUE(panel->ClosePanel());
    EXPECT_EQ(vorm::IUiManager::Get()->GetDockManager()->GetDock(kDock), nullptr);
    EXPECT_TRUE(dockWidget.isNull());

    // A dock the manager never listed is the panel's own, manager or not.
    auto* loose = new DisplayablePanel(&ia);
    vorm::OwnerPtr<trel::DockClosable> own = trel::DockClosable::CreateDock(L"test.own", L"own", nullptr);
    QPointer<QDockWidget> ownWidget = own->GetDockWidget();
    own->SetWidget(loose);
    // Releasing the pointer passes the dock to the panel. No manager lists this dock, so the panel
    // has to destroy it when it closes, even while no manager is available.
    loose->OnDisplay(own.release());
    vorm::IUiManager::SetDockManagerAvailable(false);
    EXPECT_TRUE(loose->ClosePanel());
    vorm::IUiManager::SetDockManagerAvailable(true);
    EXPECT_TRUE(ownWidget.isNull());
}

TEST_F(SettingPanelTest, ClosingTheDockTellsTheActionOnceAndDetachesIt) {
    RecordingInteraction ia;
    Add(ia, IntParam(1, 0), L"一");
    trel::SettingPanel* panel = Show(&ia);
    ASSERT_NE(panel, nullptr);
    QDockWidget* dockWidget = vorm::IUiManager::Get()->GetDockManager()->GetDock(kDock)->GetDockWidget();
    auto* close = dockWidget->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    // One click gives one report. The action is detached afterwards, so hiding the dock does not
    // tell it a second time.
    EXPECT_EQ(ia.toolButtons, std::vector<int>{1});
    EXPECT_EQ(panel->GetAction(), nullptr);
    EXPECT_TRUE(trel::ISettingPanel::IsHiden(kDock));
    // The dock stays, and edits no longer reach the detached action.
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(kDock), panel);
    // The editor is still there and takes the text, but with no action attached the change goes
    // nowhere.
    TypeInto(panel->GetRowEditor(0), QStringLiteral("3"));
    EXPECT_TRUE(ia.calls.empty());
}

}  // namespace
}  // namespace trel_test
