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
#include <algorithm>
#include <cmath>
#include <random>

#include "DemoOffsetLineAction.h"
#include "SampleFixture.h"
#include "SettingPanel/SettingPanel.h"
#include "trel/AxisAdapter.h"
#include "trel/Categories.h"
#include "trel/Entities.h"
#include "trel/ModelLine.h"
#include "trel/RoadUi.h"
#include "vorm/Panels.h"

namespace {

// Drives the demo action with simulated clicks and keystrokes, then checks the result in its
// temporary graphics, the panel's rows, the values recorded when a root action ends, and the
// document with its undo step. SetUp starts the action and finds its panel by dock name.
// PickFirstAxis has to run before any measuring, because StartOffset and ExpectAcceptedLine both
// work from m_axis. A panel pointer holds for one run of the action, so a test that starts another
// run looks the panel up again before using it. The last test drives seeded random steps instead
// and checks that no dock or panel widget remains.
class OffsetLineTest : public picking_test::SampleFixture {
protected:
    void SetUp() override {
        SampleFixture::SetUp();
        // Each test starts as the first run in a fresh host.
        trel_demo::DemoOffsetLineAction::ForgetSettings();
        // The settings have to be forgotten before this start: a run begins with what the last one
        // ended with, so a test would otherwise inherit, say, an offset of 7.5 where it expects
        // 3.5.
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel_demo::DemoOffsetLineAction));
        // The cast goes to the concrete panel because the tests need its rows, editors and lock
        // buttons. If the panel is missing, the fatal failure in SetUp makes GoogleTest skip the
        // test body, while TearDown still runs.
        m_panel = dynamic_cast<trel::SettingPanel*>(trel::ISettingPanel::GetSettingPalette(trel_demo::DemoOffsetLineAction::kDockName));
        ASSERT_NE(m_panel, nullptr);
    }
    void TearDown() override {
        // A test may finish with its action still running. It is cancelled and the events are
        // pumped before the base fixture is torn down, so that the closing work is not left for
        // later.
        Manager()->CancelAll();
        Pump();
        SampleFixture::TearDown();
    }

    // An ASSERT returns from the function it stands in, which is why this helper returns void. A
    // failure here ends the helper but not the test that called it.
    void PickFirstAxis() {
        const std::vector<vorm::ElementId> axes = OfCategory(trel::Axis_CATEGORY);
        ASSERT_FALSE(axes.empty());
        ClickAt(ProbeAmong(axes.front(), axes, false));
        trel::AxisAdapterManager* manager = trel::AxisAdapterManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        // The way from element id to adapter has two steps: the element's external object is the
        // axis entity, and that entity's GUID is the key under which the adapter manager finds the
        // adapter.
        const auto* element = dynamic_cast<const vorm::IGenericElement*>(Doc()->GetElement(axes.front()));
        const auto* entity = dynamic_cast<const trel::AxisEntity*>(element->GetExternalObject());
        m_axis = manager->Item(entity->DbObjectGUID());
        ASSERT_NE(m_axis, nullptr);
    }
    QWidget* EditorOf(const char* name) { return m_panel->GetRowEditor(m_panel->FindRow(QString::fromUtf8(name))); }
    // Selecting the old text first makes the typed text replace it, so typing 6.25 over 3.5 does
    // not give a mixture of both. The Return at the end commits the value to the row.
    void TypeInto(const char* row, const QString& text) {
        QWidget* editor = EditorOf(row);
        ASSERT_NE(editor, nullptr);
        // The row's editor is a compound widget; the keys have to go to the line edit inside it.
        auto* line = editor->findChild<QLineEdit*>();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    // Null stands for no root action, no temporary graphics, or more than one. A non-null result
    // therefore also shows that a redraw replaced the old shape instead of adding another beside
    // it.
    const vorm::IGraphicsElementShape* Line() const {
        vorm::ActionBase* root = Manager()->GetRootAction();
        if (!root || root->GetTempGraphics().size() != 1) return nullptr;
        return root->GetTempGraphics().front().get();
    }
    /// Signed distance of the line's first point from the axis start, positive to the left.
    double StartOffset() const {
        const vorm::IGraphicsElementShape* shape = Line();
        // NaN fails any EXPECT_NEAR, since every comparison with it is false, so a missing line
        // cannot pass for an offset of zero.
        if (!shape || shape->GetChildCount() < 1) return NAN;
        const auto* curve = dynamic_cast<const vorm::IGraphicsCurve3d*>(shape->GetChild(0));
        vorm::Vector3d p, dir;
        m_axis->GetPointAtStake(m_axis->StartStake(), p, dir, false);
        const vorm::Vector3d q = curve->GetGeometry()->GetStartPoint();
        const double n = std::hypot(dir.X(), dir.Y());
        // This is the z part of the cross product of the axis direction and the vector from p to
        // q, divided by the direction's length because dir need not be a unit vector. With dir (2,
        // 0), p (0, 0) and q (0, 3.5) it gives (2 * 3.5 - 0) / 2 = 3.5, to the left; q (0, -3.5)
        // gives -3.5.
        return (dir.X() * (q.Y() - p.Y()) - dir.Y() * (q.X() - p.X())) / n;
    }

    /// Elements added since `before`, in one undo step: the line beside the axis at `offset`
    /// (positive to the left) from its start to its end, and `ticks` ticks; Undo takes them all
    /// away and Redo brings them back.
    void ExpectAcceptedLine(const std::vector<vorm::ElementId>& before, int undoBefore, double offset, int ticks) {
        std::vector<vorm::ElementId> added;
        for (const vorm::ElementId& id : Doc()->GetElementIds())
            if (std::find(before.begin(), before.end(), id) == before.end()) added.push_back(id);
        // One element for the line and one for each tick. This is fatal because the loop below
        // sorts exactly these elements into the two counters.
        ASSERT_EQ(added.size(), static_cast<size_t>(1 + ticks));
        EXPECT_EQ(Doc()->GetUndoCount(), undoBefore + 1);
        int lines = 0, straight = 0;
        for (const vorm::ElementId& id : added) {
            const auto* element = dynamic_cast<const vorm::IGenericElement*>(Doc()->GetElement(id));
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(element->GetBasicInformation()->GetCategoryUid(), vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE);
            // The line and the ticks are told apart by the type of their external object. An
            // element of neither type raises no counter, so the two totals after the loop would
            // then fall short.
            if (const auto* line = dynamic_cast<const trel::IMultiSegments*>(element->GetExternalObject())) {
                ++lines;
                vorm::Vector3d p, dir;
                // The same signed distance as in StartOffset, but at any stake. Each call
                // overwrites the shared p and dir, so the direction is the axis direction at the
                // stake being checked, which matters where the axis bends.
                const auto signedOffset = [&](double stake, const vorm::Vector3d& q) {
                    m_axis->GetPointAtStake(stake, p, dir, false);
                    return (dir.X() * (q.Y() - p.Y()) - dir.Y() * (q.X() - p.X())) / std::hypot(dir.X(), dir.Y());
                };
                const vorm::IPolyline3d* geometry = line->GetGeometry();
                EXPECT_NEAR(signedOffset(m_axis->StartStake(), geometry->GetStartPoint()), offset, 1e-6);
                // The end stake is the start stake plus the length, because the stakes of an axis
                // need not begin at zero.
                EXPECT_NEAR(signedOffset(m_axis->StartStake() + m_axis->AxisLength(), geometry->GetEndPoint()), offset, 1e-6);
            } else if (dynamic_cast<const trel::IModelLine*>(element->GetExternalObject())) {
                ++straight;
            }
        }
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(straight, ticks);
        ASSERT_TRUE(Doc()->Undo());
        // One Undo has to bring back the same ids in the same order. After the Redo the number of
        // elements is compared, and the document stays in the redone state.
        EXPECT_EQ(Doc()->GetElementIds(), before);
        ASSERT_TRUE(Doc()->Redo());
        EXPECT_EQ(Doc()->GetElementIds().size(), before.size() + added.size());
    }

    // Set in SetUp and not owned. It is stale once the action has ended and its dock is gone.
    trel::SettingPanel* m_panel = nullptr;
    // Null until PickFirstAxis has succeeded; the measuring helpers use it without a check.
    trel::AxisAdapter* m_axis = nullptr;
};

TEST_F(OffsetLineTest, EveryEditRedrawsTheLineAndEnterEndsWithTheSettings) {
    EXPECT_EQ(m_panel->GetRowCount(), 4);
    EXPECT_EQ(Line(), nullptr);
    PickFirstAxis();
    ASSERT_NE(Line(), nullptr);
    // The prompt line no longer asks for the axis just picked.
    EXPECT_EQ(Prompt(), L"编辑偏移线设置,回车或空格确认,Esc取消");
    // These are the defaults after ForgetSettings: 3.5 to the left, no ticks, so the line is the
    // shape's one child, and width 2.
    EXPECT_NEAR(StartOffset(), 3.5, 1e-6);
    EXPECT_EQ(Line()->GetChildCount(), 1);
    EXPECT_EQ(Line()->GetLineWidth(), 2.0);

    TypeInto("偏移距离", QStringLiteral("6.25"));
    EXPECT_NEAR(StartOffset(), 6.25, 1e-6);
    auto* side = qobject_cast<QComboBox*>(EditorOf("方向"));
    ASSERT_NE(side, nullptr);
    // Down moves the list from left to right. The distance itself stays 6.25; just the side
    // changes, which turns the measured sign.
    QTest::keyClick(side, Qt::Key_Down);
    EXPECT_NEAR(StartOffset(), -6.25, 1e-6);
    auto* ticks = qobject_cast<QCheckBox*>(EditorOf("绘制桩号刻度"));
    ASSERT_NE(ticks, nullptr);
    QTest::keyClick(ticks, Qt::Key_Space);
    // One tick at the start and one after each full 20. A length of 95 gives floor(4.75) + 1 = 5,
    // at 0, 20, 40, 60 and 80. The 1e-9 saves the last tick when a length that is a multiple of 20
    // comes out a hair too small: 4.9999999999 still counts as 5, giving 6 ticks.
    const int expectedTicks = static_cast<int>(std::floor(m_axis->AxisLength() / 20.0 + 1e-9)) + 1;
    EXPECT_EQ(Line()->GetChildCount(), 1 + expectedTicks);
    TypeInto("线宽", QStringLiteral("5"));
    EXPECT_EQ(Line()->GetLineWidth(), 5.0);
    // Below the row's range (1 to 20): its editor keeps the last good value, the line stays.
    TypeInto("线宽", QStringLiteral("0"));
    EXPECT_EQ(Line()->GetLineWidth(), 5.0);
    Pump();
    QTest::mouseClick(m_panel->GetRowLockButton(m_panel->FindRow(QStringLiteral("线宽"))), Qt::LeftButton);

    // Taken right before Enter, so that the comparison afterwards sees just what accepting the
    // line added.
    const std::vector<vorm::ElementId> before = Doc()->GetElementIds();
    const int undoBefore = Doc()->GetUndoCount();
    Key(Qt::Key_Return);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Successful);
    // The whole map is compared, so a missing or an extra key fails as well. The offset is
    // reported without a sign, with the side as a separate word, and "created" counts the line
    // plus its ticks.
    const std::map<std::wstring, std::wstring> expected = {
        {L"axis", m_axis->GetName()}, {L"offset", L"6.25"}, {L"side", L"right"}, {L"ticks", L"true"},
        {L"width", L"5"},             {L"locked", L"线宽"}, {L"cancelled", L"false"},
        {L"created", std::to_wstring(1 + expectedTicks)},
    };
    EXPECT_EQ(rootEnds[0].values, expected);
    EXPECT_EQ(TempGraphicsCount(), 0u);
    ExpectAcceptedLine(before, undoBefore, -6.25, expectedTicks);
    // The status line no longer asks for Enter once nothing waits for it.
    EXPECT_EQ(trel::LastStatusInfo(), QString());
    // The dock is looked for after pumping, because its removal may wait for the event loop.
    Pump();
    EXPECT_EQ(trel::ISettingPanel::GetSettingPalette(trel_demo::DemoOffsetLineAction::kDockName), nullptr);
}

// The next run starts with what the last one ended with, accepted or not, locks included; a
// cancelled run adds nothing to the document.
TEST_F(OffsetLineTest, TheNextRunStartsWithTheLastSettingsAndLocks) {
    PickFirstAxis();
    TypeInto("偏移距离", QStringLiteral("7.5"));
    QTest::keyClick(qobject_cast<QComboBox*>(EditorOf("方向")), Qt::Key_Down);
    QTest::keyClick(qobject_cast<QCheckBox*>(EditorOf("绘制桩号刻度")), Qt::Key_Space);
    TypeInto("线宽", QStringLiteral("4"));
    Pump();
    QTest::mouseClick(m_panel->GetRowLockButton(m_panel->FindRow(QStringLiteral("线宽"))), Qt::LeftButton);
    const size_t elements = Doc()->GetElementIds().size();
    // Escape ends the run without creating anything, yet the edits made above are what the next
    // run has to start with.
    Key(Qt::Key_Escape);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].values.at(L"created"), L"0");
    EXPECT_EQ(Doc()->GetElementIds().size(), elements);
    Pump();

    // Run 0 is started and left alone, and run 1 replaces it. That gives three ends in order: the
    // Escape above, run 0 cancelled by its successor, and run 1 accepted.
    for (int run = 0; run < 2; ++run) {
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel_demo::DemoOffsetLineAction));
        Pump();
        m_panel = dynamic_cast<trel::SettingPanel*>(trel::ISettingPanel::GetSettingPalette(trel_demo::DemoOffsetLineAction::kDockName));
        ASSERT_NE(m_panel, nullptr);
        std::map<QString, trel::PropertyRowInfo> rows;
        // Keyed by name so the checks do not depend on row order. A row that is missing reads as a
        // default entry and fails the comparison.
        for (const auto& r : m_panel->GetRows()) rows[r.name] = r;
        EXPECT_EQ(rows[QStringLiteral("偏移距离")].displayText, QStringLiteral("7.5")) << run;
        EXPECT_EQ(rows[QStringLiteral("方向")].displayText, QStringLiteral("右侧")) << run;
        EXPECT_EQ(rows[QStringLiteral("绘制桩号刻度")].displayText, QStringLiteral("true")) << run;
        EXPECT_EQ(rows[QStringLiteral("线宽")].displayText, QStringLiteral("4")) << run;
        EXPECT_TRUE(rows[QStringLiteral("线宽")].locked) << run;
        EXPECT_TRUE(m_panel->GetRowLockButton(m_panel->FindRow(QStringLiteral("线宽")))->isChecked()) << run;
        // Replaced by the next command: what it started with carries on.
        if (run == 0) continue;
        PickFirstAxis();
        // Space confirms just as Enter does in the first test.
        Key(Qt::Key_Space);
        ASSERT_EQ(rootEnds.size(), 3u);
        EXPECT_EQ(rootEnds[1].status, vorm::ActionFinishStatus::Cancelled);
        EXPECT_EQ(rootEnds[2].values.at(L"offset"), L"7.5");
        EXPECT_EQ(rootEnds[2].values.at(L"locked"), L"线宽");
        EXPECT_NE(rootEnds[2].values.at(L"created"), L"0");
    }
}

TEST_F(OffsetLineTest, EnterBeforeAPickWaitsAndEscapeCancels) {
    // With no axis picked, Enter does not end the action. The pick that follows works because the
    // same run is still waiting for it.
    Key(Qt::Key_Return);
    EXPECT_TRUE(rootEnds.empty());
    PickFirstAxis();
    EXPECT_FALSE(trel::LastStatusInfo().isEmpty());
    // The command line's prompt no longer asks for a route once one is picked.
    EXPECT_EQ(QString::fromStdWString(Manager()->GetPromptMessage()), trel::LastStatusInfo());
    Key(Qt::Key_Escape);
    ASSERT_EQ(rootEnds.size(), 1u);
    EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
    EXPECT_EQ(rootEnds[0].values.at(L"cancelled"), L"true");
    EXPECT_EQ(trel::LastStatusInfo(), QString());
}

TEST_F(OffsetLineTest, ClosingTheDockCancelsWhilePickingOrAfter) {
    for (bool picked : {false, true}) {
        rootEnds.clear();
        // The first pass closes the run that SetUp started, with nothing picked. That closing ends
        // the action, so the second pass has to start a new one.
        if (picked) {
            StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel_demo::DemoOffsetLineAction));
            Pump();
            PickFirstAxis();
        }
        vorm::IDock* dock = vorm::IUiManager::Get()->GetDockManager()->GetDock(trel_demo::DemoOffsetLineAction::kDockName);
        ASSERT_NE(dock, nullptr);
        // This is the object name Qt itself gives to a dock widget's close button, so the click
        // takes the path a user's click would.
        auto* close = dock->GetDockWidget()->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        ASSERT_EQ(rootEnds.size(), 1u) << picked;
        EXPECT_EQ(rootEnds[0].status, vorm::ActionFinishStatus::Cancelled);
        EXPECT_EQ(rootEnds[0].values.at(L"axis"), picked ? m_axis->GetName() : L"");
        Pump();
        Pump();
        EXPECT_EQ(vorm::IUiManager::Get()->GetDockManager()->GetDock(trel_demo::DemoOffsetLineAction::kDockName), nullptr);
    }
}

TEST_F(OffsetLineTest, RandomEditsClosesAndRestartsLeaveNoPanelBehind) {
    const std::vector<vorm::ElementId> axes = OfCategory(trel::Axis_CATEGORY);
    ASSERT_FALSE(axes.empty());
    const vorm::Vector3d onAxis = ProbeAmong(axes.front(), axes, false);
    // Looked up afresh at every step, because any step may close or replace the panel and a
    // pointer kept from an earlier step could dangle.
    auto panel = [] {
        return dynamic_cast<trel::SettingPanel*>(trel::ISettingPanel::GetSettingPalette(trel_demo::DemoOffsetLineAction::kDockName));
    };
    // The seeds are fixed and the standard lays down the output of mt19937, so a failing sequence
    // can be repeated. Each seed carries on from the state the one before it left behind.
    for (unsigned seed : {20261224u, 7u, 99u, 4242u}) {
        std::mt19937 random(seed);
        for (int step = 0; step < 300; ++step) {
            trel::SettingPanel* p = panel();
            switch (random() % 10) {
            case 0: StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel_demo::DemoOffsetLineAction)); break;
            case 1: ClickAt(onAxis); break;
            case 2:
                // Rows are addressed by index here: 0 is the distance, 1 the side, 2 the ticks and
                // 3 the width. The null checks are needed because a step may find no panel.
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
                if (vorm::IDock* dock = vorm::IUiManager::Get()->GetDockManager()->GetDock(trel_demo::DemoOffsetLineAction::kDockName))
                    if (dock->GetDockWidget()) dock->GetDockWidget()->close();
                break;
            case 7: Key(Qt::Key_Return); break;
            case 8: Key(Qt::Key_Escape); break;
            default: Pump(); break;
            }
        }
    }
    Manager()->CancelAll();
    Pump();
    Pump();
    EXPECT_EQ(vorm::IUiManager::Get()->GetDockManager()->GetDock(trel_demo::DemoOffsetLineAction::kDockName), nullptr);
    int panels = 0;
    // allWidgets also lists hidden and parentless widgets, so a panel that outlived its dock is
    // counted too.
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<trel::SettingPanel*>(w)) ++panels;
    EXPECT_EQ(panels, 0);
    // Guards against a run that proves nothing: of 1200 steps about one in ten starts the action,
    // so far more than 40 ends are expected if the steps take effect.
    EXPECT_GT(rootEnds.size(), 40u);
}

}  // namespace
