// The dock manager with and without a host window, as the setting panel uses it.
#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>

#include "SettingsFixture.h"
#include "trel/DockClosable.h"
#include "vorm/Panels.h"

namespace trel_test {
namespace {

// Gives the tests the application's one dock manager. Docks are handed to it by owner pointer, so
// afterwards they are reached by name, and widgets are watched from outside.
class DockManagerTest : public SettingsFixture {
protected:
    vorm::IDockManager* Docks() const { return vorm::IUiManager::Get()->GetDockManager(); }
};

TEST_F(DockManagerTest, AddedDocksSitInTheHostWindowAndRemovedOnesLeaveIt) {
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.show();
    vorm::IUiManager::Get()->SetHostWindow(&window);
    auto dock = trel::DockClosable::CreateDock(L"test.a", L"A", nullptr);
    // Taken before the dock is moved into the manager, because the local owner is empty
    // afterwards.
    QPointer<QDockWidget> widget = dock->GetDockWidget();
    ASSERT_TRUE(Docks()->AddDock(std::move(dock), 2, 1));
    EXPECT_EQ(widget->parentWidget(), &window);
    EXPECT_EQ(window.dockWidgetArea(widget), Qt::RightDockWidgetArea);
    vorm::IDock* a = Docks()->GetDock(L"test.a");
    ASSERT_NE(a, nullptr);

    // A taken name is refused, and the refused dock goes.
    auto twin = trel::DockClosable::CreateDock(L"test.a", L"A2", nullptr);
    QPointer<QDockWidget> twinWidget = twin->GetDockWidget();
    EXPECT_FALSE(Docks()->AddDock(std::move(twin), 2, 1));
    EXPECT_TRUE(twinWidget.isNull());
    // An empty owner is refused like a taken name, without a crash.
    EXPECT_FALSE(Docks()->AddDock(vorm::OwnerPtr<vorm::IDock>(), 2, 1));

    auto other = trel::DockClosable::CreateDock(L"test.b", L"B", nullptr);
    QPointer<QDockWidget> otherWidget = other->GetDockWidget();
    ASSERT_TRUE(Docks()->AddDock(std::move(other), 1, 2));
    EXPECT_EQ(window.dockWidgetArea(otherWidget), Qt::LeftDockWidgetArea);
    // Tabbing moves the second dock to the first one's area, so it changes from left to right.
    Docks()->TabifyDocks(a, Docks()->GetDock(L"test.b"));
    EXPECT_EQ(window.dockWidgetArea(otherWidget), Qt::RightDockWidgetArea);  // tabbed with the first

    a->SetDocked(false);
    EXPECT_TRUE(widget->isFloating());
    // Moved while floating, since the host window's layout decides the position of a docked
    // widget.
    a->Move(40, 50);
    EXPECT_EQ(widget->pos(), QPoint(40, 50));
    a->SetDocked(true);
    EXPECT_FALSE(widget->isFloating());

    // Removal hands ownership back: the dock leaves the window and its name is free, but the
    // widget lives until the returned owner is reset.
    vorm::OwnerPtr<vorm::IDock> removed = Docks()->RemoveDock(L"test.a");
    ASSERT_NE(removed.get(), nullptr);
    EXPECT_EQ(Docks()->GetDock(L"test.a"), nullptr);
    EXPECT_EQ(Docks()->RemoveDock(L"test.a").get(), nullptr);
    EXPECT_EQ(window.dockWidgetArea(widget), Qt::NoDockWidgetArea);
    removed.reset();
    EXPECT_TRUE(widget.isNull());
    // The window is a local variable, so the manager lets go of it before it is destroyed. The
    // second dock is still registered and is deleted by name.
    vorm::IUiManager::Get()->SetHostWindow(nullptr);
    Docks()->DeleteDock(L"test.b");
}

TEST_F(DockManagerTest, WithoutAHostWindowDocksAreParentlessAndBehaveTheSame) {
    auto dock = trel::DockClosable::CreateDock(L"test.c", L"C", nullptr);
    // A plain pointer is enough here, because the manager keeps the dock for the rest of the test.
    QDockWidget* widget = dock->GetDockWidget();
    ASSERT_TRUE(Docks()->AddDock(std::move(dock), 2, 1));
    vorm::IDock* c = Docks()->GetDock(L"test.c");
    EXPECT_EQ(widget->parentWidget(), nullptr);
    // Adding a dock does not show it; without a host it stays hidden until Show.
    EXPECT_TRUE(c->IsHidden());
    c->Show();
    c->Raise();
    EXPECT_FALSE(c->IsHidden());
    c->SetDocked(false);  // nothing to float out of
    c->Move(10, 20);
    EXPECT_EQ(widget->pos(), QPoint(10, 20));
    c->Hide();
    EXPECT_TRUE(c->IsHidden());
}

}  // namespace
}  // namespace trel_test
