/*
 * Checks the user interface helpers of the road module: status messages, stake and offset text,
 * element kind tests, editor command bookkeeping and closable docks. The tests share a fixture
 * that supplies the document, and those needing axes load the sample road model first. Some
 * helpers keep state outside any one test, such as the status sink, the command counts and the
 * main widget, so tests reset or release what they set.
 */
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QPointer>
#include <functional>

#include "RoadFixture.h"
#include "trel/AxisAdapter.h"
#include "trel/DockClosable.h"
#include "trel/Entities.h"
#include "trel/ModelLine.h"
#include "trel/RoadModelFile.h"
#include "trel/RoadUi.h"
#include "trel/StakeInput.h"

using namespace trel;

class RoadUiTest : public RoadFixture {};

TEST_F(RoadUiTest, StatusInfoReachesTheSinkAndStakeInfoNamesStakeAndOffset) {
    QString shown;
    // The sink holds a reference to a local string, so it has to be removed before this test
    // returns.
    SetStatusInfoSink([&](const QString& t) { shown = t; });
    ShowStatusInfo(std::wstring(L"选择桩号"), this);
    EXPECT_EQ(shown, QStringLiteral("选择桩号"));
    EXPECT_EQ(LastStatusInfo(), shown);
    SetStatusInfoSink(nullptr);
    ShowStatusInfo(QStringLiteral("x"));
    // With the sink removed the later message no longer arrives, and the earlier text stays.
    EXPECT_EQ(shown, QStringLiteral("选择桩号"));

    EXPECT_TRUE(StakeOffsetInfo({0, 0, 0}).isEmpty());  // no axes yet
    QString error;
    ASSERT_TRUE(RoadModelFile::Load(RoadModelFile::DefaultSamplePath(), Doc(), &error)) << error.toStdString();
    const AxisAdapter* main = AxisAdapterManager::GetInstance()->Item(0);
    vorm::Vector3d p, d;
    ASSERT_TRUE(main->GetPointAtStake(100.0, p, d, false));
    // Turning the direction (dx, dy) to (-dy, dx) points left, so this is 3.5 m left of the axis
    // and reads as a negative offset.
    const vorm::Vector3d left(p.X() - d.Y() * 3.5, p.Y() + d.X() * 3.5, 0);
    const QString mainName = QString::fromStdWString(main->GetName());
    ASSERT_FALSE(mainName.isEmpty());
    EXPECT_EQ(StakeOffsetInfo(left), mainName + QStringLiteral("  K0+100.000  偏距 -3.500"));
    // Named axis, and only near it: 3.5 m off the axis is within 4 m, not within 3 m.
    EXPECT_EQ(StakeOffsetInfo(left, 4.0), StakeOffsetInfo(left));
    EXPECT_TRUE(StakeOffsetInfo(left, 3.0).isEmpty());
    ASSERT_TRUE(main->GetPointAtStake(600.0, p, d, false));
    // (dy, -dx) points right, which gives a positive offset. The stake passed in is internal: 600
    // is displayed as 620, since this axis gains 20 at its equation.
    const vorm::Vector3d right(p.X() + d.Y() * 2.25, p.Y() - d.X() * 2.25, 0);
    EXPECT_EQ(StakeOffsetInfo(right), mainName + QStringLiteral("  K0+620.000  偏距 2.250"));  // after the equation
    // The ring road starts at 1000 and jumps by 10 at 1450.
    const AxisAdapter* ring = AxisAdapterManager::GetInstance()->Item(1);
    ASSERT_TRUE(ring->GetPointAtStake(1500.0, p, d, false));
    const vorm::Vector3d ringLeft(p.X() - d.Y() * 1.5, p.Y() + d.X() * 1.5, 0);
    EXPECT_EQ(StakeOffsetInfo(ringLeft),
              QString::fromStdWString(ring->GetName()) + QStringLiteral("  K1+510.000  偏距 -1.500"));
}

TEST_F(RoadUiTest, KindTestsLookAtTheElementAndItsExternalObject) {
    IModelLine* line = ModelLine::Create(Doc(), {0, 0, 0}, {5, 0, 0}, 0);
    ASSERT_NE(line, nullptr);
    const vorm::ElementId id = line->GetOwnerElement()->GetElementId();
    EXPECT_TRUE(UiUtils::ElementIsKindOf(Doc(), id, vorm::IGenericElement::ClassType()));
    EXPECT_FALSE(UiUtils::ElementIsKindOf(Doc(), id, vorm::IImportCADElement::ClassType()));
    EXPECT_TRUE(UiUtils::ExternalObjectIsKindOf(Doc(), id, IModelLine::ClassType()));
    EXPECT_FALSE(UiUtils::ExternalObjectIsKindOf(Doc(), id, IMultiSegments::ClassType()));
    // A bare line of the same category carries no model line object, so the kind of its external
    // object must not match.
    const vorm::ElementId plain = AddLine(vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE, {0, 0, 0}, {1, 1, 0});
    EXPECT_FALSE(UiUtils::ExternalObjectIsKindOf(Doc(), plain, IModelLine::ClassType()));
    // An id that is not in the document and a null document both answer false.
    EXPECT_FALSE(UiUtils::ElementIsKindOf(Doc(), vorm::ElementId(987654), vorm::IElement::ClassType()));
    EXPECT_FALSE(UiUtils::ElementIsKindOf(nullptr, id, vorm::IElement::ClassType()));
}

TEST_F(RoadUiTest, EditorCommandHidesTheDialogAndShowsItAgain) {
    // The counts outlast a single test, so they are cleared before being compared.
    ResetEditorCommandCounts();
    QDialog dialog;
    dialog.show();
    BeginEditorCommand(&dialog, nullptr);
    EXPECT_TRUE(dialog.isHidden());
    CompleteEditorCommand(&dialog, nullptr);
    EXPECT_FALSE(dialog.isHidden());
    // A null dialog still counts as a begun command, which makes two begun against one completed.
    BeginEditorCommand(nullptr, nullptr);
    EXPECT_EQ(GetEditorCommandCounts().begun, 2);
    EXPECT_EQ(GetEditorCommandCounts().completed, 1);

    EXPECT_EQ(GetMainWidget(), nullptr);
    {
        QWidget w;
        SetMainWidget(&w);
        EXPECT_EQ(GetMainWidget(), &w);
    }
    EXPECT_EQ(GetMainWidget(), nullptr);  // a destroyed main widget is no longer handed out
}

namespace {
// Panel that counts how often its dock reports a close and can run a hook from within that call.
class ClosablePanel : public QWidget, public IWidgetClosable {
public:
    void SetEnabled(bool on) override { setEnabled(on); }
    void UpdateStatus() override {}
    void CloseDock(QCloseEvent*) override {
        // Counted before the hook runs, because the hook may destroy the dock that is making this
        // call.
        ++closed;
        if (onClose) onClose();
    }
    int closed = 0;
    std::function<void()> onClose;
};
}  // namespace

TEST_F(RoadUiTest, ClosingTheDockTellsItsPanel) {
    auto dock = DockClosable::CreateDock(L"settings", L"设置", nullptr);
    auto* panel = new ClosablePanel;
    dock->SetWidget(panel);
    EXPECT_EQ(dock->GetWidget(), panel);
    EXPECT_EQ(dock->GetName(), L"settings");
    EXPECT_EQ(dock->GetTitle(), L"设置");
    dock->Show();
    EXPECT_TRUE(dock->IsVisible());
    // Closes the Qt widget directly, as its title bar button would, so the panel has to hear of it
    // through the close event. It must be told exactly once.
    dock->GetDockWidget()->close();
    EXPECT_EQ(panel->closed, 1);
    EXPECT_FALSE(dock->IsVisible());
    EXPECT_TRUE(dock->IsHidden());
}

TEST_F(RoadUiTest, ADockDestroyedFromItsOwnCloseGoesWhenTheCloseIsOver) {
    auto dock = DockClosable::CreateDock(L"settings", L"设置", nullptr);
    auto* panel = new ClosablePanel;
    dock->SetWidget(panel);
    dock->Show();
    // QPointer turns null once the widget is deleted, which lets the test watch its lifetime after
    // the dock object is gone.
    QPointer<QDockWidget> widget = dock->GetDockWidget();
    // Destroys the dock object while its widget is still handling the close event. Deleting the
    // widget right there would leave that handler running on freed memory.
    panel->onClose = [&dock] { dock.reset(); };
    widget->close();
    EXPECT_EQ(dock.get(), nullptr);
    // The widget has to survive its own close call, already hidden.
    ASSERT_FALSE(widget.isNull());
    EXPECT_TRUE(widget->isHidden());
    // No event loop runs here, so the deferred deletion is delivered by hand; only then does the
    // widget go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());
}
