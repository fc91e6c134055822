// Demo.OffsetLine's action on the sample model: the line beside the picked axis follows every
// edit made in the panel's own editors, and Enter, Escape and closing the dock end it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QApplication>
#include <cmath>
#include <random>

#include "DemoOffsetLineAction.h"
#include "SampleFixture.h"
#include "SettingPanel/SettingPanel.h"
#include "trel/AxisAdapter.h"
#include "trel/Categories.h"
#include "trel/Entities.h"
#include "trel/RoadUi.h"
#include "vorm/Panels.h"

namespace {

// Starts the action before each test and drives it as a user would, with clicks in the view and
// keys in the panel's editors. Results are read from outside: the temporary graphics of the
// running action, the prompts, and the values recorded when it ends.
class OffsetLineTest : public picking_test::SampleFixture {
protected:
    void SetUp() override {
        SampleFixture::SetUp();
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel_demo::DemoOffsetLineAction));
        // The panel is there as soon as the action has started, before any axis is picked. This
        // pointer holds for the action started here, not for one a test starts later.
        m_panel = dynamic_cast<trel::SettingPanel*>(trel::ISettingPanel::GetSettingPalette(trel_demo::DemoOffsetLineAction::kDockName));
        ASSERT_NE(m_panel, nullptr);
    }
    void TearDown() override {
        // The action is ended and its pending events are run before the base fixture takes down
        // what the action works on.
        Manager()->CancelAll();
        Pump();
        SampleFixture::TearDown();
    }

    void PickFirstAxis() {
        const std::vector<vorm::ElementId> axes = OfCategory(trel::Axis_CATEGORY);
        ASSERT_FALSE(axes.empty());
        // The probe is given all axes along with the wanted one, to get a point that stands for
        // the first axis among them.
        ClickAt(ProbeAmong(axes.front(), axes, false));
        trel::AxisAdapterManager* manager = trel::AxisAdapterManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        // Goes from the picked element to its axis entity, whose GUID finds the adapter, so the
        // tests measure against the same axis that was clicked.
        const auto* element = dynamic_cast<const vorm::IGenericElement*>(Doc()->GetElement(axes.front()));
        const auto* entity = dynamic_cast<const trel::AxisEntity*>(element->GetExternalObject());
        m_axis = manager->Item(entity->DbObjectGUID());
        ASSERT_NE(m_axis, nullptr);
    }
    // Finds the row by its visible label on each call, so the tests do not depend on row order or
    // on an editor kept from earlier.
    QWidget* EditorOf(const char* name) { return m_panel->GetRowEditor(m_panel->FindRow(QString::fromUtf8(name))); }
    void TypeInto(const char* row, const QString& text) {
        QWidget* editor = EditorOf(row);
        ASSERT_NE(editor, nullptr);
        auto* line = editor->findChild<QLineEdit*>();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    // Null unless exactly one temporary graphic exists, so a redraw that adds a second line
    // instead of replacing the first fails the tests as well.
    const vorm::IGraphicsElementShape* Line() const {
        vorm::ActionBase* root = Manager()->GetRootAction();
        if (!root || root->GetTempGraphics().size() != 1) return nullptr;
        return root->GetTempGraphics().front().get();
    }
    /// Signed distance of the line's first point from the axis start, positive to the left.
    double StartOffset() const {
        const vorm::IGraphicsElementShape* shape = Line();
        // NAN compares as false with everything, so a missing line fails EXPECT_NEAR instead of
        // passing for some distance.
        if (!shape || shape->GetChildCount() < 1) return NAN;
        const auto* curve = dynamic_cast<const vorm::IGraphicsCurve3d*>(shape->GetChild(0));
        vorm::Vector3d p, dir;
        m_axis->GetPointAtStake(m_axis->StartStake(), p, dir, false);
        const vorm::Vector3d q = curve->GetGeometry()->GetStartPoint();
        const double n = std::hypot(dir.X(), dir.Y());
        // The cross product of the axis direction and the vector to the line's point, divided by
        // the direction's length, so the direction need not be a unit vector. With direction (1,
        // 0), p at (0, 0) and q at (0, 3.5) it gives (1 * 3.5 - 0 * 0) / 1 = 3.5; with q at (0,
        // -3.5) it gives -3.5.
        return (dir.X() * (q.Y() - p.Y()) - dir.Y() * (q.X() - p.X())) / n;
    }

    trel::SettingPanel* m_panel = nullptr;
    trel::AxisAdapter* m_axis = nullptr;
};

TEST_F(OffsetLineTest, EveryEditRedrawsTheLineAndEnterEndsWithTheSettings) {
    EXPECT_EQ(m_panel->GetRowCount(), 4);
    // Without an axis there is nothing to draw beside, though the panel already shows its rows.
    EXPECT_EQ(Line(), nullptr);
    PickFirstAxis();
    ASSERT_NE(Line(), nullptr);
    // The prompt line no longer asks for the axis just picked.
    EXPECT_EQ(Prompt(), L"编辑偏移线设置,回车或空格确认,Esc取消");
    EXPECT_NEAR(StartOffset(), 3.5, 1e-6);
    EXPECT_EQ(Line()->GetChildCount(), 1);
    EXPECT_EQ(Line()->GetLineWidth(), 2.0);

    TypeInto("偏移距离", QStringLiteral("6.25"));
    EXPECT_NEAR(StartOffset(), 6.25, 1e-6);
    auto* side = qobject_cast<QComboBox*>(EditorOf("方向"));
    ASSERT_NE(side, nullptr);
    // Down selects the next side. The distance stays 6.25 and only the sign turns, which shows
    // that side and distance are separate settings.
    QTest::keyClick(side, Qt::Key_Down);
    EXPECT_NEAR(StartOffset(), -6.25, 1e-6);
    auto* ticks = qobject_cast<QCheckBox*>(EditorOf("绘制桩号刻度"));
    ASSERT_NE(ticks, nullptr);
    QTest::keyClick(ticks, Qt::Key_Space);
    // One tick every 20 units, with one at the start: a length of 45 gives floor(2.25) + 1 = 3, at
    // 0, 20 and 40. The small addition keeps the last tick when a length of 100 is stored as
    // slightly less.
    const int expectedTicks = static_cast<int>(std::floor(m_axis->AxisLength() / 20.0 + 1e-9)) + 1;
    EXPECT_EQ(Line()->GetChildCount(), 1 + expectedTicks);
    TypeInto("线宽", QStringLiteral("5"));
    EXPECT_EQ(Line()->GetLineWidth(), 5.0);
    // Below the row's range (1 to 20): its editor keeps the last good value, the line stays.
    TypeInto("线宽", QStringLiteral("0"));
    EXPECT_EQ(Line()->GetLineWidth(), 5.0);
    Pump();
    // Locks the width row, whose label must then appear under "locked" in the values.
    QTest::mouseClick(m_panel->GetRowLockButton(m_panel->FindRow(QStringLiteral("线宽"))), Qt::LeftButton);

    Key(Qt::Key_Return);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
    // The whole map is compared, so an extra or missing key fails too. The offset stays positive
    // because the side is reported on its own, and the width is 5, not the refused 0.
    const std::map<std::wstring, std::wstring> expected = {
        {L"axis", m_axis->GetName()}, {L"offset", L"6.25"}, {L"side", L"right"}, {L"ticks", L"true"},
        {L"width", L"5"},             {L"locked", L"线宽"}, {L"cancelled", L"false"},
    };
    EXPECT_EQ(rootEnds[0].values, expected);
    // The status line no longer asks for Enter once nothing waits for it.
    EXPECT_EQ(trel::LastStatusInfo(), QString());
    Pump();
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(trel_demo::DemoOffsetLineAction::kDockName), nullptr);
}

TEST_F(OffsetLineTest, EnterBeforeAPickWaitsAndEscapeCancels) {
    // Enter has nothing to confirm without an axis. It must neither end the action nor disturb the
    // picking, which the pick after it proves.
    Key(Qt::Key_Return);
    EXPECT_TRUE(rootEnds.empty());
    PickFirstAxis();
    EXPECT_FALSE(trel::LastStatusInfo().isEmpty());
    // The command line's prompt no longer asks for a route once one is picked.
    EXPECT_EQ(QString::fromStdWString(Manager()->GetPromptMessage()), trel::LastStatusInfo());
    Key(Qt::Key_Escape);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
    // The values are reported for a cancelled action too, with this flag to tell it from a
    // confirmed one.
    EXPECT_EQ(rootEnds[0].values.at(L"cancelled"), L"true");
    EXPECT_EQ(trel::LastStatusInfo(), QString());
}

TEST_F(OffsetLineTest, ClosingTheDockCancelsWhilePickingOrAfter) {
    // The first round closes the dock of the action SetUp started, still waiting for a pick. That
    // ends it, so the second round starts its own and picks an axis first.
    for (bool picked : {false, true}) {
        rootEnds.clear();
        if (picked) {
            StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel_demo::DemoOffsetLineAction));
            Pump();
            PickFirstAxis();
        }
        // Found by name and not through m_panel, which belongs to the first round's action.
        vorm::IDock* dock = vorm::IUiManager::Get()->GetDockManager()->GetDock(trel_demo::DemoOffsetLineAction::kDockName);
        ASSERT_NE(dock, nullptr);
        auto* close = dock->GetDockWidget()->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        ASSERT_EQ(rootEnds.size(), 1u) << picked;
        EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
        // In the first round m_axis is still null; the condition keeps it from being used there.
        EXPECT_EQ(rootEnds[0].values.at(L"axis"), picked ? m_axis->GetName() : L"");
        Pump();
        Pump();
        EXPECT_EQ(vorm::IUiManager::Get()->GetDockManager()->GetDock(trel_demo::DemoOffsetLineAction::kDockName), nullptr);
    }
}

// Mixes starts, picks, edits, closes and keys in any order, so that an action may end or be
// replaced while its panel is in use. What counts is the state at the end: no dock, no panel
// widget, and many actions ended.
TEST_F(OffsetLineTest, RandomEditsClosesAndRestartsLeaveNoPanelBehind) {
    const std::vector<vorm::ElementId> axes = OfCategory(trel::Axis_CATEGORY);
    ASSERT_FALSE(axes.empty());
    const vorm::Vector3d onAxis = ProbeAmong(axes.front(), axes, false);
    // Looked up again at each step, because the step before may have closed the panel or put
    // another in its place.
    auto panel = [] {
        return dynamic_cast<trel::SettingPanel*>(trel::ISettingPanel::GetSettingPalette(trel_demo::DemoOffsetLineAction::kDockName));
    };
    // Fixed seeds give the same sequence on each run, so a failure can be repeated. Nothing is
    // reset between seeds: each run of 300 steps goes on from the state the last one left.
    for (unsigned seed : {20261224u, 7u, 99u, 4242u}) {
        std::mt19937 random(seed);
        for (int step = 0; step < 300; ++step) {
            trel::SettingPanel* p = panel();
            switch (random() % 10) {
            // May come while an earlier action is still running, so replacing a live action and
            // its panel is covered as well.
            case 0: StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel_demo::DemoOffsetLineAction)); break;
            case 1: ClickAt(onAxis); break;
            case 2:
                // Both checks are needed, since there may be no panel, or a panel without this
                // row. Here rows go by index: 0 takes a number, 1 the arrow keys, 2 the space bar,
                // and 3 has its lock clicked.
                if (p && p->GetRowEditor(0)) {
                    auto* line = p->GetRowEditor(0)->findChild<QLineEdit*>();
                    line->selectAll();
                    QTest::keyClicks(line, QString::number(random() % 50));
                    QTest::keyClick(line, Qt::Key_Return);
                }
                break;
            case 3:
                if (p && p->GetRowEditor(2)) QTest::keyClick(p->GetRowEditor(2), Qt::Key_Space);
                break;
            case 4:
                if (p && p->GetRowEditor(1)) QTest::keyClick(p->GetRowEditor(1), random() % 2 ? Qt::Key_Down : Qt::Key_Up);
                break;
            case 5:
                if (p && p->GetRowLockButton(3)) p->GetRowLockButton(3)->click();
                break;
            case 6:
                // Closes the widget directly and does not click its title bar button, so this
                // works whatever state the dock is in.
                if (vorm::IDock* dock = vorm::IUiManager::Get()->GetDockManager()->GetDock(trel_demo::DemoOffsetLineAction::kDockName))
                    if (dock->GetDockWidget()) dock->GetDockWidget()->close();
                break;
            case 7: Key(Qt::Key_Return); break;
            case 8: Key(Qt::Key_Escape); break;
            // The one step that does nothing but run pending events; other steps can therefore
            // meet deletions that are still waiting.
            default: Pump(); break;
            }
        }
    }
    // Ends whatever the last step left running, so that anything found below has outlived its
    // action.
    Manager()->CancelAll();
    Pump();
    Pump();
    EXPECT_EQ(vorm::IUiManager::Get()->GetDockManager()->GetDock(trel_demo::DemoOffsetLineAction::kDockName), nullptr);
    int panels = 0;
    // Goes through all widgets of the application, so a panel that has left the dock manager but
    // was never deleted is found too.
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<trel::SettingPanel*>(w)) ++panels;
    EXPECT_EQ(panels, 0);
    // Shows that the random steps really started and ended actions; without it the checks above
    // could pass on a run in which nothing happened.
    EXPECT_GT(rootEnds.size(), 40u);
}

}  // namespace
