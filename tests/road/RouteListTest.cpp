// The route list as the designer meets it, opened with Enter from the road selection and answered
// with real clicks and keys: what each way of closing it gives, and its widgets.
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPushButton>
#include <QTest>
#include <QUuid>
#include <QToolButton>
#include <QVBoxLayout>

#include "ActionComponents/ActionPickRoadCombine.h"
#include "ActionComponents/RouteListEntries.h"
#include "RoadSelectionFixture.h"
#include "trel/AxisAdapter.h"
#include "trel/AxisDbObject.h"
#include "trel/Database.h"

namespace road_test {
namespace {

using vorm::ActionFinishStatus;
using Steps = std::function<void(QWidget*)>;

class RouteList : public RoadSelectionFixture {
protected:
    void TearDown() override {
        // The filter field's clear button fades in and out (160 ms); its animation frees itself at
        // the first tick after the dialog has gone, which a loaded machine may not reach before
        // the process ends. Give it that tick.
        QTest::qWait(250);
        RoadSelectionFixture::TearDown();
    }
    /// Opens the list from a road selection, answers it with `steps`, and says how the selection ended.
    ActionFinishStatus Choose(Steps steps) {
        record = trel::SPickRoadExchangeData();
        rootEnds.clear();
        StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel::ActionPickRoadCombine(&record)));
        AnswerList(std::move(steps));
        Key(Qt::Key_Return);
        return LastEnd();
    }
    trel::SPickRoadExchangeData record;
    trel::SPickRoadExchangeData other;
};

// The closure keeps the bare pointer and runs later, so pass string literals. A failed click is
// reported with the row's text but does not stop the test.
Steps Select(const char* text) {
    return [text](QWidget* d) { EXPECT_TRUE(trel_test::ClickListItem(d, text)) << text; };
}
Steps DoubleClick(const char* text) {
    return [text](QWidget* d) { EXPECT_TRUE(trel_test::ClickListItem(d, text, true)) << text; };
}
// Sends the key to the dialog itself, whereas the fixture's Key drives the selection outside it.
Steps Press(int key) {
    return [key](QWidget* d) { trel_test::KeyToDialog(d, key); };
}
// Takes a caption or an object name; the pick button has no text and can only be reached by its
// name.
Steps Button(const char* textOrName) {
    return [textOrName](QWidget* d) { EXPECT_TRUE(trel_test::ClickDialogButton(d, textOrName)) << textOrName; };
}
Steps Close() {
    return [](QWidget* d) { d->close(); };
}
// The steps are copied into a vector because the array behind an initializer_list is gone by the
// time the dialog opens.
Steps Then(std::initializer_list<Steps> steps) {
    std::vector<Steps> all(steps);
    return [all](QWidget* d) {
        // No step checks whether the dialog is still open, so a step that closes it belongs last.
        for (const Steps& s : all) s(d);
    };
}

TEST_F(RouteList, EachWayOfClosingTheListGivesItsOutcome) {
    struct Case {
        const char* name;
        Steps steps;
        ActionFinishStatus status;
        const char* axis;  // the route in the record when the selection finished
    };
    const Case cases[] = {
        {"ok at once takes the preselected first route", Button("确定"), ActionFinishStatus::Successful, "Main Avenue"},
        {"ok after a click takes the clicked route", Then({Select("Ring Road"), Button("确定")}),
         ActionFinishStatus::Successful, "Ring Road"},
        // OK takes the highlighted route, however the highlight moved after the last click.
        {"ok after a click and an arrow key", Then({Select("Ring Road"), Press(Qt::Key_Down), Button("确定")}),
         ActionFinishStatus::Successful, "Survey Line"},
        {"ok after arrow keys down and back up", Then({Press(Qt::Key_Down), Press(Qt::Key_Down), Press(Qt::Key_Up),
                                                       Button("确定")}),
         ActionFinishStatus::Successful, "Ring Road"},
        // A letter typed into the list (after a click gave it the keyboard) jumps to the route.
        {"ok after a letter typed into the list", Then({Select("Main Avenue"), Press(Qt::Key_S), Button("确定")}),
         ActionFinishStatus::Successful, "Survey Line"},
        {"a double click after arrow keys", Then({Press(Qt::Key_Down), DoubleClick("Main Avenue")}),
         ActionFinishStatus::Successful, "Main Avenue"},
        {"enter takes the current row", Then({Select("Ring Road"), Press(Qt::Key_Down), Press(Qt::Key_Return)}),
         ActionFinishStatus::Successful, "Survey Line"},
        {"enter on the keypad likewise", Then({Press(Qt::Key_Down), Press(Qt::Key_Enter)}), ActionFinishStatus::Successful,
         "Ring Road"},
        {"double click", DoubleClick("Survey Line"), ActionFinishStatus::Successful, "Survey Line"},
        {"cancel", Then({Select("Ring Road"), Button("取消")}), ActionFinishStatus::Cancelled, ""},
        {"escape", Press(Qt::Key_Escape), ActionFinishStatus::Cancelled, ""},
        {"closing the window", Close(), ActionFinishStatus::Cancelled, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Choose(c.steps), c.status);
        EXPECT_EQ(record.m_bCancel, c.status == ActionFinishStatus::Cancelled);
        EXPECT_EQ(AxisName(record.m_AxisId), c.axis);
        EXPECT_FALSE(Manager()->IsRunning());
    }
    EXPECT_EQ(dialogsOpened, static_cast<int>(std::size(cases)));
    EXPECT_TRUE(Warnings().empty());
}

QStringList ShownItems(QWidget* dialog) {
    QStringList shown;
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("listWidget"));
    for (int i = 0; list && i < list->count(); ++i)
        if (!list->item(i)->isHidden()) shown << list->item(i)->text();
    return shown;
}
Steps Filter(const char* text) {
    return [text](QWidget* d) {
        auto* filter = d->findChild<QLineEdit*>(QStringLiteral("lineEdit_filter"));
        ASSERT_TRUE(filter);
        QTest::keyClicks(filter, QString::fromUtf8(text));
    };
}

// The filter field narrows the list as the designer types, by any part of the name in any letter
// case; the highlight stays on a shown route or goes to the first one shown, and OK takes it.
TEST_F(RouteList, TheFilterNarrowsTheListByAPartOfTheName) {
    struct Case {
        const char* name;
        Steps steps;
        QStringList shown;  // after the steps
        ActionFinishStatus status;
        const char* axis;
    };
    QStringList shown;
    auto thenOk = [&](Steps steps) {
        return Then({std::move(steps), [&](QWidget* d) { shown = ShownItems(d); }, Button("确定")});
    };
    const Case cases[] = {
        {"lower case", thenOk(Filter("ring")), {"Ring Road"}, ActionFinishStatus::Successful, "Ring Road"},
        {"upper case", thenOk(Filter("AVENUE")), {"Main Avenue"}, ActionFinishStatus::Successful, "Main Avenue"},
        {"a part in two names", thenOk(Filter("e")), {"Main Avenue", "Survey Line"}, ActionFinishStatus::Successful,
         "Main Avenue"},
        {"the clicked route stays highlighted", thenOk(Then({Select("Survey Line"), Filter("e")})),
         {"Main Avenue", "Survey Line"}, ActionFinishStatus::Successful, "Survey Line"},
        {"a hidden highlight moves to the first shown", thenOk(Then({Select("Ring Road"), Filter("ey")})),
         {"Survey Line"}, ActionFinishStatus::Successful, "Survey Line"},
        {"arrow keys in the field move through the shown routes", thenOk(Then({Filter("u"), Press(Qt::Key_Down)})),
         {"Main Avenue", "Survey Line"}, ActionFinishStatus::Successful, "Survey Line"},
        {"deleting the text shows every route again",
         thenOk(Then({Filter("ring"), Press(Qt::Key_Backspace), Press(Qt::Key_Backspace), Press(Qt::Key_Backspace),
                      Press(Qt::Key_Backspace)})),
         {"Main Avenue", "Ring Road", "Survey Line"}, ActionFinishStatus::Successful, "Ring Road"},
        // Nothing shown: OK has no route to take and the list stays open for the Escape.
        {"nothing matches", Then({Filter("zz"), [&](QWidget* d) { shown = ShownItems(d); }, Button("确定"),
                                 Press(Qt::Key_Escape)}),
         {}, ActionFinishStatus::Cancelled, ""},
        {"enter in the field takes the highlighted route", Then({Filter("line"), Press(Qt::Key_Return)}), {},
         ActionFinishStatus::Successful, "Survey Line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        EXPECT_EQ(Choose(c.steps), c.status);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(AxisName(record.m_AxisId), c.axis);
        EXPECT_FALSE(Manager()->IsRunning());
    }
    EXPECT_EQ(dialogsOpened, static_cast<int>(std::size(cases)));
}

// Beside each route its roads and its stake range, so two routes of one name can be told apart;
// the item's text stays the name.
TEST_F(RouteList, EachRouteShowsItsRoadsAndStakeRange) {
    QStringList details, tips;
    Choose([&](QWidget* d) {
        auto* list = d->findChild<QListWidget*>(QStringLiteral("listWidget"));
        for (int i = 0; list && i < list->count(); ++i) {
            details << list->item(i)->data(trel::detail::kRouteDetailsRole).toString();
            tips << list->item(i)->toolTip();
        }
        d->close();
    });
    EXPECT_EQ(dialogItems, (QStringList{"Main Avenue", "Ring Road", "Survey Line"}));
    EXPECT_EQ(details, (QStringList{QStringLiteral("Main Avenue West, Main Avenue East · K0+000.000 – K0+880.000"),
                                    QStringLiteral("Ring Road · K1+000.000 – K1+680.000"),
                                    QStringLiteral("K0+000.000 – K0+270.000")}));
    EXPECT_EQ(tips, details);
}

TEST_F(RouteList, HasTheWidgetsAndTextsOfTheRouteList) {
    QString names, texts;
    QSize pickMin, pickMax, iconSize;
    QSizePolicy okPolicy;
    bool pickIconSet = true;
    bool guidOk = false;
    QStringList slotNames;
    QWidget* parent = nullptr;
    Choose([&](QWidget* d) {
        parent = d->parentWidget();
        for (int i = d->metaObject()->methodOffset(); i < d->metaObject()->methodCount(); ++i)
            slotNames << QString::fromLatin1(d->metaObject()->method(i).methodSignature());
        for (const char* n : {"verticalLayout_2", "lineEdit_filter", "horizontalLayout", "listWidget", "verticalLayout",
                              "toolButton_pick", "horizontalLayout_2", "pushButton_ok", "pushButton_cancle"})
            if (!d->findChild<QObject*>(QLatin1String(n))) names += QLatin1String(n) + QLatin1Char(' ');
        auto* pick = d->findChild<QToolButton*>(QStringLiteral("toolButton_pick"));
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("pushButton_ok"));
        auto* cancel = d->findChild<QPushButton*>(QStringLiteral("pushButton_cancle"));
        auto* list = d->findChild<QListWidget*>(QStringLiteral("listWidget"));
        if (pick && ok && cancel && list) {
            pickMin = pick->minimumSize();
            pickMax = pick->maximumSize();
            iconSize = pick->iconSize();
            pickIconSet = !pick->icon().pixmap(20, 20).isNull();
            okPolicy = ok->sizePolicy();
            texts = d->objectName() + "|" + pick->text() + "|" + ok->text() + "|" + cancel->text() + "|" +
                    list->currentItem()->text();
            guidOk = vorm::GuidUtils::FromQUuid(list->item(1)->data(Qt::UserRole).toUuid()) ==
                     AxisId(QStringLiteral("Ring Road"));
        }
        d->close();
    });
    EXPECT_EQ(names, QString());
    EXPECT_EQ(parent, View());
    EXPECT_EQ(pickMin, QSize(25, 25));
    EXPECT_EQ(pickMax, QSize(25, 25));
    EXPECT_EQ(iconSize, QSize(20, 20));
    EXPECT_EQ(okPolicy.horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(okPolicy.verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(dialogTitle, QStringLiteral("选择路线"));
    // The library does not carry the pointer icon; the application registers it.
    EXPECT_FALSE(pickIconSet);
    EXPECT_EQ(texts, QStringLiteral("SelectRoadDialog||确定|取消|Main Avenue"));
    EXPECT_TRUE(guidOk);
    EXPECT_EQ(slotNames, (QStringList{"OnOkButtonClicked()", "OnCancleButtonClicked()", "OnPickButtonClicked()",
                                  "OnListWidgetClicked(QListWidgetItem*)", "OnListWidgetDbClicked(QListWidgetItem*)"}));
}

TEST_F(RouteList, ANullAdapterEntryIsLeftOutAndTheFirstRealOneIsPreselected) {
    trel::AxisAdapterManager& manager = trel::AxisAdapterManager::Storage();
    std::vector<std::shared_ptr<trel::AxisDbObject>> axes;
    // The axes are collected before Clear, since the manager's entries are the way to their GUIDs;
    // index order keeps the rows in order.
    for (int i = 0; i < manager.Count(); ++i)
        axes.push_back(std::dynamic_pointer_cast<trel::AxisDbObject>(
            trel::IqSys::GetDatabase()->GetObject(manager.Item(i)->GetAxisGUID())));
    manager.Clear();
    // The empty entry goes in first, exactly where a preselection of index 0 would land.
    manager.AddEmpty();
    for (const auto& a : axes) manager.Add(a);
    EXPECT_EQ(Choose(Button("确定")), ActionFinishStatus::Successful);
    EXPECT_EQ(dialogItems, (QStringList{"Main Avenue", "Ring Road", "Survey Line"}));
    EXPECT_EQ(AxisName(record.m_AxisId), "Main Avenue");
}

TEST_F(RouteList, WithoutAnAdapterManagerTheListIsEmptyAndOnlyCancelling) {
    trel::AxisAdapterManager::SetInstanceAvailable(false);
    // Enter has no current route to take, so the list stays open for the Escape after it.
    EXPECT_EQ(Choose(Then({Press(Qt::Key_Return), Press(Qt::Key_Escape)})), ActionFinishStatus::Cancelled);
    EXPECT_TRUE(dialogItems.isEmpty());
    // OK differs from Enter here: with no route to take it closes the list at once, so no Escape
    // is needed.
    EXPECT_EQ(Choose(Button("确定")), ActionFinishStatus::Cancelled);
    EXPECT_EQ(dialogsOpened, 2);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(RouteList, OkOnARouteTheDatabaseNoLongerKnowsCancels) {
    // Only the database loses the axis. The list is filled from the adapter manager, so the row is
    // still there to click.
    ASSERT_TRUE(trel::IqSys::GetDatabase()->RemoveObject(AxisId(QStringLiteral("Survey Line"))));
    EXPECT_EQ(Choose(Then({Select("Survey Line"), Button("确定")})), ActionFinishStatus::Cancelled);
    EXPECT_TRUE(record.m_bCancel);
    // Enter takes the current route without asking the database.
    EXPECT_EQ(Choose(Then({Select("Survey Line"), Press(Qt::Key_Return)})), ActionFinishStatus::Successful);
    EXPECT_EQ(record.m_AxisId, AxisId(QStringLiteral("Survey Line")));
}

TEST_F(RouteList, ThePickButtonStartsARoadPickThatOffersNoAxis) {
    // Unfinished, because the list has closed but the selection goes on as a pick in the view.
    EXPECT_EQ(Choose(Button("toolButton_pick")), ActionFinishStatus::Unfinished);
    ASSERT_TRUE(Manager()->IsRunning());
    EXPECT_EQ(Prompt(), L"选择路线:");
    // The axis without a road is the one place where only an axis lies.
    ClickAt(PointOn(AxisElement(QStringLiteral("Survey Line"))));
    EXPECT_TRUE(Manager()->IsRunning());
    Key(Qt::Key_Escape);
    // Guards the back() below, which is undefined on an empty vector.
    ASSERT_FALSE(rootEnds.empty());
    EXPECT_EQ(rootEnds.back().status, ActionFinishStatus::Cancelled);
    EXPECT_TRUE(record.m_bCancel);
    EXPECT_EQ(dialogsOpened, 1);
}

// What else may happen while the list is open, as a monkey or a timer might do it: the selection
// ends once, a list whose selection is cancelled closes at once instead of waiting for an answer
// it would throw away, and nothing runs on in an action that is gone.
TEST_F(RouteList, EventsAndCommandsWhileTheListIsOpenEndTheSelectionCleanly) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        bool closesAtOnce;          // the list is gone before anyone answers it
        ActionFinishStatus status;  // how the road selection ended; Unfinished: it was never reported
        const char* axis;           // in the record afterwards
    };
    const Case cases[] = {
        // Enter reaches the selection itself, which gives up the list it is in.
        {"enter reaches the view", [&] { Manager()->KeyDown(vorm::VK_Enter); }, true, ActionFinishStatus::Cancelled, ""},
        // Nothing takes these while the list runs: the OK after them still counts.
        {"escape and a click reach the view",
         [&] {
             Manager()->KeyDown(vorm::VK_Escape);
             Manager()->LButtonDown(vorm::Vector3d(0, 0, 0));
         },
         false, ActionFinishStatus::Successful, "Main Avenue"},
        {"the chain is cancelled", [&] { Manager()->CancelAll(); }, true, ActionFinishStatus::Unfinished, ""},
        {"another command starts",
         [&] { StartRoot(vorm::OwnerPtr<vorm::IAction>(new trel::ActionPickRoadCombine(&other))); }, true,
         ActionFinishStatus::Cancelled, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager()->CancelAll();
        Pump();
        bool closedAtOnce = false;
        const ActionFinishStatus status = Choose([&](QWidget* d) {
            c.meanwhile();
            closedAtOnce = !d->isVisible();
            if (!closedAtOnce) trel_test::ClickDialogButton(d, QStringLiteral("确定"));
        });
        Pump();
        EXPECT_EQ(closedAtOnce, c.closesAtOnce);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(status, c.status);
        EXPECT_LE(rootEnds.size(), 1u) << "the selection is reported once";
        EXPECT_EQ(AxisName(record.m_AxisId), c.axis);
    }
    EXPECT_EQ(dialogsOpened, static_cast<int>(std::size(cases)));
}

}  // namespace
}  // namespace road_test
