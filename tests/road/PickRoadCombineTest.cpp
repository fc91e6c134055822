// Choosing a road by click or from the list, on the sample through the real pick and the real
// route list: what each click resolves to, the list step, keys, and the Qt form's heard.
#include <QApplication>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>

#include "ActionComponents/ActionPickRoadCombine.h"
#include "ActionComponents/ActionPickRoadReturnStake.h"
#include "ActionComponents/QActionPickRoadCombine.h"
#include "RoadSelectionFixture.h"
#include "trel/AxisDbObject.h"
#include "trel/Database.h"
#include "trel/RoadModel.h"

namespace road_test {
namespace {

using vorm::ActionFinishStatus;

// Each started action writes its result into one record owned by the fixture. Tests fill that
// record beforehand to tell a value the action wrote from one it left alone.
class PickRoadCombine : public RoadSelectionFixture {
protected:
    // Ownership goes to StartRoot, so the returned pointer is only borrowed. Use it while the pick
    // is still running, not after the action has ended.
    trel::ActionPickRoadCombine* Start() {
        auto* action = new trel::ActionPickRoadCombine(&record);
        StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
        return action;
    }
    // Shared by all actions started within one test and not cleared between them. A test that runs
    // several picks must reset it itself or count on what the previous pick left.
    trel::SPickRoadExchangeData record;
};

TEST_F(PickRoadCombine, ClickingAnyPartOfARoadOrAnAxisGivesItsRoadAndAxis) {
    struct Case {
        vorm::ElementId element;
        const char* road;
        const char* axis;
    };
    // Shortens the table below: a band is named by road, segment number, side and kind, and then
    // resolved to the element that the click needs.
    auto band = [this](const char* road, int segment, const char* side, const char* kind) {
        return Element(Band(road, segment, side, kind));
    };
    const Case cases[] = {
        {band("Main Avenue West", 1, "left", "separator"), "Main Avenue West", "Main Avenue"},
        {band("Main Avenue West", 1, "right", "fast lane"), "Main Avenue West", "Main Avenue"},
        {band("Main Avenue West", 2, "right", "green band"), "Main Avenue West", "Main Avenue"},
        {band("Ring Road", 2, "left", "slow lane"), "Ring Road", "Ring Road"},
        {band("Main Avenue West", 1, "left", "cycle path"), "Main Avenue West", "Main Avenue"},
        {band("Main Avenue West", 2, "left", "side walk"), "Main Avenue West", "Main Avenue"},
        {band("Main Avenue East", 1, "right", "soil shoulder"), "Main Avenue East", "Main Avenue"},
        {band("Main Avenue West", 1, "right", "vertical curb"), "Main Avenue West", "Main Avenue"},
        {band("Ring Road", 2, "right", "flush curb"), "Ring Road", "Ring Road"},
        {Element(QStringLiteral("Main Avenue East segment 1")), "Main Avenue East", "Main Avenue"},
        {RoadElement(QStringLiteral("Ring Road")), "Ring Road", "Ring Road"},
        {RoadElement(QStringLiteral("Main Avenue East")), "Main Avenue East", "Main Avenue"},
        // An axis with two roads gives the one at the clicked stake (here West's), one with none no road.
        {AxisElement(QStringLiteral("Main Avenue")), "Main Avenue West", "Main Avenue"},
        {AxisElement(QStringLiteral("Survey Line")), "", "Survey Line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromStdWString(Info(c.element).name).toStdString() + " (" +
                     QString::fromStdWString(Info(c.element).category.GetName()).toStdString() + ")");
        // The record starts with the opposite of what is expected: m_bCancel is true, so the false
        // checked later must have been written by the pick. The stakes 12 and 34 are marker values
        // that would show any stray write.
        record = trel::SPickRoadExchangeData();
        record.m_bCancel = true;
        record.m_dStartStake = 12.0;
        record.m_dEndStake = 34.0;
        // Ends recorded for the previous row are dropped, so that a pick which never ends cannot
        // pass on the result of the row before.
        rootEnds.clear();
        Start();
        EXPECT_EQ(Prompt(), L"选择道路或路线<回车从列表中选择>:");
        ClickElement(c.element);
        EXPECT_EQ(LastEnd(), ActionFinishStatus::Successful);
        EXPECT_FALSE(record.m_bCancel);
        EXPECT_EQ(RoadName(record.m_RoadId), c.road);
        EXPECT_EQ(AxisName(record.m_AxisId), c.axis);
        EXPECT_EQ(record.m_RoadId, RoadId(QString::fromLatin1(c.road)));
        // The road selection never touches the stakes.
        EXPECT_EQ(record.m_dStartStake, 12.0);
        EXPECT_EQ(record.m_dEndStake, 34.0);
    }
    EXPECT_TRUE(Warnings().empty());
}

// The form has to be looked up while the pick runs, since after the click VisibleForm gives null.
TEST_F(PickRoadCombine, TheFloatingFormShowsThePromptDuringThePickAndClosesAfterIt) {
    trel::ActionPickRoadCombine* action = Start();
    InteractiveForm* form = VisibleForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->GetMode(), InteractiveForm::TipOnly);
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("lineEdit_tip"))->text(),
              QStringLiteral("选择道路或路线<回车从列表中选择>:"));
    // Two actions are alive at this point: the selection is the root with a cross-hair cursor, and
    // a nested pick is the innermost with the pick cursor. The next two lines depend on that
    // nesting.
    EXPECT_EQ(Manager()->GetRootAction(), action);
    EXPECT_EQ(action->GetCursorType(), vorm::CT_CrossHair);
    EXPECT_EQ(Manager()->GetInnermostAction()->GetCursorType(), vorm::CT_Pick);
    ClickElement(RoadElement(QStringLiteral("Ring Road")));
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Successful);
    EXPECT_FALSE(Manager()->IsRunning());
    EXPECT_EQ(VisibleForm(), nullptr);
}

// The form only shows the prompt: keys the pick takes (Tab through candidates) stay with the
// view while the form follows the cursor, in the selection, its list's pick and the stake pick.
TEST_F(PickRoadCombine, TheFormFollowsTheCursorWithoutTakingTheKeyboard) {
    // Starts the given action, moves the mouse over a road and returns the window that is active
    // afterwards. With throughListPick it first goes through the list, so that the second, nested
    // pick is the one tested.
    auto activeAfterAMove = [this](vorm::OwnerPtr<vorm::IAction> action, bool throughListPick) {
        if (throughListPick) {
            // The answer has to be in place before Enter is sent, because the dialog opens and is
            // answered while Key is still running.
            AnswerList([](QWidget* d) { trel_test::ClickDialogButton(d, QStringLiteral("toolButton_pick")); });
            StartRoot(std::move(action));
            Key(Qt::Key_Return);
        } else {
            StartRoot(std::move(action));
        }
        InteractiveForm* form = VisibleForm();
        // An ASSERT would not compile here, as it returns nothing and this lambda returns a
        // widget. The check goes on after a failure, which is why the next one tests the pointer
        // again before using it.
        EXPECT_TRUE(form);
        // Whether showing a window activates it is the window system's (this test platform
        // activates every window it shows): the form asks it not to.
        EXPECT_TRUE(form && form->testAttribute(Qt::WA_ShowWithoutActivating));
        // Showing the form may have activated it on this platform, so the view is made active
        // again first. A change seen after the move is then caused by the form following the
        // cursor.
        View()->activateWindow();
        Pump();
        EXPECT_EQ(QApplication::activeWindow(), View()->window());
        MoveAt(PointOn(Element(Band("Ring Road", 1, "left", "fast lane"))));
        Pump();
        // Read before CancelAll, because ending the action closes the form and could itself change
        // which window is active.
        QWidget* active = QApplication::activeWindow();
        Manager()->CancelAll();
        return active;
    };
    // Declared outside the lambda because the stake pick gets its address and must find it alive
    // until CancelAll has run.
    trel::SPickRoadStakeExchangeData stake{false, GUID{}, GUID{}, 0.0};
    EXPECT_EQ(activeAfterAMove(vorm::OwnerPtr<vorm::IAction>(new trel::ActionPickRoadCombine(&record)), false),
              View()->window());
    EXPECT_EQ(activeAfterAMove(vorm::OwnerPtr<vorm::IAction>(new trel::ActionPickRoadCombine(&record)), true),
              View()->window());
    EXPECT_EQ(activeAfterAMove(vorm::OwnerPtr<vorm::IAction>(new trel::ActionPickRoadReturnStake(&stake)), false),
              View()->window());
}

// A cancelled pick sets only the cancel flag: the Ring Road id put in beforehand stays, and the
// axis that was never set stays null.
TEST_F(PickRoadCombine, CancellingThePickCancelsAndKeepsTheRecord) {
    record.m_RoadId = RoadId(QStringLiteral("Ring Road"));
    Start();
    Key(Qt::Key_Escape);
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Cancelled);
    EXPECT_TRUE(record.m_bCancel);
    EXPECT_EQ(RoadName(record.m_RoadId), "Ring Road");
    EXPECT_TRUE(vorm::GuidUtils::IsNull(record.m_AxisId));
}

TEST_F(PickRoadCombine, KeysOtherThanEnterReachThePickUnconsumed) {
    Start();
    // The pick ignores Space and digits, so an unconsumed key comes back false from the dispatch.
    EXPECT_FALSE(Manager()->KeyDown(vorm::VK_Space));
    EXPECT_FALSE(Manager()->KeyDown('5'));
    EXPECT_TRUE(Manager()->IsRunning());
    EXPECT_EQ(dialogsOpened, 0);
}

// The list is confirmed without choosing an entry, so OK takes Main Avenue, the first route
// listed. That axis carries two roads, and with no clicked stake to decide between them the first
// one, Main Avenue West, is given.
TEST_F(PickRoadCombine, EnterDuringThePickOpensTheListAndOkGivesTheRouteAndItsFirstRoad) {
    trel::ActionPickRoadCombine* action = Start();
    // A QPointer turns null if the form is destroyed, so the callback can test it even if the form
    // is gone by the time the dialog opens.
    QPointer<InteractiveForm> form = VisibleForm();
    ASSERT_TRUE(form);
    // Starts as true so that the check after the dialog fails if the callback never runs.
    bool formVisibleInDialog = true;
    std::wstring promptInDialog;
    AnswerList([&](QWidget* dialog) {
        formVisibleInDialog = form && form->isVisible();
        promptInDialog = Prompt();
        // This ASSERT leaves only the callback, not the test. The checks after Key still run when
        // the button is not found.
        ASSERT_TRUE(trel_test::ClickDialogButton(dialog, QStringLiteral("确定")));
    });
    Key(Qt::Key_Return);
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(dialogTitle, QStringLiteral("选择路线"));
    EXPECT_EQ(dialogItems, (QStringList{"Main Avenue", "Ring Road", "Survey Line"}));
    EXPECT_FALSE(formVisibleInDialog);
    EXPECT_EQ(promptInDialog, L"从列表中选择路线:");
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Successful);
    EXPECT_FALSE(record.m_bCancel);
    EXPECT_EQ(AxisName(record.m_AxisId), "Main Avenue");
    EXPECT_EQ(RoadName(record.m_RoadId), "Main Avenue West");
    (void)action;
}

TEST_F(PickRoadCombine, ARouteWithoutRoadGivesTheNullRoad) {
    // Ring Road is put in first to show that a successful choice of a route without a road
    // overwrites the old id with null, unlike a cancelled pick, which keeps it.
    record.m_RoadId = RoadId(QStringLiteral("Ring Road"));
    Start();
    // No OK button is pressed afterwards: this item click alone is enough to confirm the list.
    AnswerList([](QWidget* dialog) { ASSERT_TRUE(trel_test::ClickListItem(dialog, "Survey Line", true)); });
    Key(Qt::Key_Return);
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Successful);
    EXPECT_EQ(AxisName(record.m_AxisId), "Survey Line");
    EXPECT_TRUE(vorm::GuidUtils::IsNull(record.m_RoadId));
}

// Escape in the list ends the whole selection. It does not lead back to the road pick from which
// the list was opened.
TEST_F(PickRoadCombine, EscapeInTheListCancels) {
    Start();
    AnswerList([](QWidget* dialog) { trel_test::KeyToDialog(dialog, Qt::Key_Escape); });
    Key(Qt::Key_Return);
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Cancelled);
    EXPECT_TRUE(record.m_bCancel);
    EXPECT_FALSE(Manager()->IsRunning());
}

// The list's pick button hands over to a road pick; a pick on the second road of an axis ends,
// in the base action, with the first road on that axis, as the road is found again from the axis.
TEST_F(PickRoadCombine, ThePickButtonLeadsToARoadPickAndTheBaseRecomputesTheRoadFromTheAxis) {
    Start();
    AnswerList([](QWidget* dialog) { ASSERT_TRUE(trel_test::ClickDialogButton(dialog, QStringLiteral("toolButton_pick"))); });
    Key(Qt::Key_Return);
    // An ASSERT, because the innermost action is dereferenced below and there would be none if the
    // selection had already ended.
    ASSERT_TRUE(Manager()->IsRunning());
    EXPECT_EQ(Prompt(), L"选择路线:");
    EXPECT_EQ(Manager()->GetInnermostAction()->GetCursorType(), vorm::CT_Pick);
    ClickElement(Element(Band("Main Avenue East", 1, "left", "fast lane")));
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Successful);
    EXPECT_FALSE(record.m_bCancel);
    EXPECT_EQ(AxisName(record.m_AxisId), "Main Avenue");
    // The click was on Main Avenue East, but only its axis survives this route: East gives Main
    // Avenue, and the first road on Main Avenue is West. The same kind of click in the first pick
    // keeps East.
    EXPECT_EQ(RoadName(record.m_RoadId), "Main Avenue West");
}

TEST_F(PickRoadCombine, EnterDuringTheListsRoadPickCancelsTheSelection) {
    Start();
    AnswerList([](QWidget* dialog) { trel_test::ClickDialogButton(dialog, QStringLiteral("toolButton_pick")); });
    Key(Qt::Key_Return);
    ASSERT_TRUE(Manager()->IsRunning());
    // The first Enter opened the list; this one arrives in the road pick behind it. It does not
    // open the list again, so the dialog count stays at one.
    Key(Qt::Key_Return);
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Cancelled);
    EXPECT_TRUE(record.m_bCancel);
}

TEST_F(PickRoadCombine, WithoutARecordItEndsCancelledAndIgnoresKeys) {
    // With no record to write to, the selection ends inside StartRoot, so the end can be checked
    // without any click or key.
    auto* action = new trel::ActionPickRoadCombine(nullptr);
    StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Cancelled);
    EXPECT_EQ(dialogsOpened, 0);
}

// Without the road database the pick still finds the road through its entity, but no axis; the
// list's OK cannot check its route and cancels, Enter takes the route without a road.
TEST_F(PickRoadCombine, WithoutTheRoadDatabaseTheSelectionEndsWithWhatCanBeKnown) {
    // Both ids are taken while the database is still registered, so the expected values do not
    // depend on the service that is removed next.
    const GUID ring = RoadId(QStringLiteral("Ring Road"));
    const GUID ringAxis = AxisId(QStringLiteral("Ring Road"));
    const QString service = QString::fromLatin1(trel::IqSys::DatabaseServiceId());
    // This changes a registration that outlives the test. The last lines put the database back,
    // and anything added in between must not leave the test early, or later tests would run
    // without it.
    trel::IqSys::getSys()->registerService(service, nullptr);
    Start();
    ClickElement(Element(Band("Ring Road", 1, "left", "fast lane")));
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Successful);
    EXPECT_EQ(record.m_RoadId, ring);
    EXPECT_TRUE(vorm::GuidUtils::IsNull(record.m_AxisId));

    // Second round, confirmed with the OK button: the route cannot be checked without the
    // database, so the selection is cancelled.
    Start();
    AnswerList([](QWidget* d) { trel_test::ClickDialogButton(d, QStringLiteral("确定")); });
    Key(Qt::Key_Return);
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Cancelled);

    // Third round, confirmed with Enter. The record was not cleared since the first round, which
    // left Ring Road in m_RoadId, so the null road expected below is really written and not just a
    // default.
    Start();
    AnswerList([](QWidget* d) {
        trel_test::ClickListItem(d, "Ring Road");
        trel_test::KeyToDialog(d, Qt::Key_Return);
    });
    Key(Qt::Key_Return);
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Successful);
    EXPECT_EQ(record.m_AxisId, ringAxis);
    EXPECT_TRUE(vorm::GuidUtils::IsNull(record.m_RoadId));
    trel::IqSys::getSys()->registerService(service, trel::IqSys::GetDatabase());
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(PickRoadCombine, InAnEmptyModelNothingCanBePickedAndTheListIsEmpty) {
    trel::RoadModel::Reset();
    for (const vorm::ElementId& id : Doc()->GetElementIds()) Doc()->DeleteElement(id, 0);
    Start();
    // With no elements left the click hits nothing, and a click that hits nothing does not end the
    // pick.
    Click(0, 0);
    EXPECT_TRUE(Manager()->IsRunning());
    AnswerList([](QWidget* d) {
        trel_test::KeyToDialog(d, Qt::Key_Return);  // no current route: the list stays open
        // Needed to leave the dialog, since the Enter before it has no entry to confirm.
        trel_test::KeyToDialog(d, Qt::Key_Escape);
    });
    Key(Qt::Key_Return);
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_TRUE(dialogItems.isEmpty());
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Cancelled);
    EXPECT_TRUE(record.m_bCancel);
    EXPECT_TRUE(Warnings().empty());
}

/// Resolves its pick in a view without a document.
template <class Base, class Record>
class ResolvingWithoutDocument : public Base {
public:
    explicit ResolvingWithoutDocument(Record* record) : Base(record) {}

protected:
    // Ignores the view that the pick passes in and runs the base code with m_view instead. The
    // click and the pick itself thus work normally, and only the step that resolves the result
    // lacks a document.
    void OnRoadPicked(vorm::IUiView*) override { Base::OnRoadPicked(&m_view); }

private:
    // A view that has lost its document, as a view being closed may have.
    vorm::OwnerPtr<vorm::IUiDocument> m_withoutDocument = vorm::IUiDocument::Create(nullptr);
    // Must stay declared after m_withoutDocument: members are built in order of declaration, and
    // this one takes the pointer held by the other. They are destroyed in reverse, so the view
    // goes first.
    picking_test::BareView m_view{m_withoutDocument.get()};
};

/// Has lost its input form before it starts.
template <class Base, class Record>
class WithoutForm : public Base {
public:
    // The form is dropped in the constructor, before StartRoot can run the action. The explicit
    // this is required because the member belongs to a base that depends on a template parameter.
    explicit WithoutForm(Record* record) : Base(record) { this->m_pInteractiveForm.reset(); }
};

// A pick resolved without a document says so once, writes nothing and still ends finished;
// without an input form the selection ends cancelled before it picks.
TEST_F(PickRoadCombine, WithoutADocumentOrAFormTheSelectionsEndAsTheyShould) {
    const GUID ring = RoadId(QStringLiteral("Ring Road")), survey = AxisId(QStringLiteral("Survey Line"));
    // Ring Road paired with Survey Line is a combination that no pick gives, as that axis carries
    // no road. Any write by the action would therefore show, and so would one to the stake of -5.
    trel::SPickRoadStakeExchangeData stake{true, ring, survey, -5.0};
    using Combine = trel::ActionPickRoadCombine;
    using Stake = trel::ActionPickRoadReturnStake;
    using Data = trel::SPickRoadExchangeData;
    using StakeData = trel::SPickRoadStakeExchangeData;
    // The action is made by a function rather than stored, so each one is created only after the
    // records have been reset, and StartRoot can take ownership of it. Cases without a form need
    // no click, as they end on starting.
    struct Case {
        const char* name;
        std::function<vorm::IAction*()> make;
        bool click;
        ActionFinishStatus status;
        const char* function;  // of the one warning, or none
    };
    const Case cases[] = {
        {"road selection without a document", [&] { return new ResolvingWithoutDocument<Combine, Data>(&record); }, true,
         ActionFinishStatus::Successful, "trel::ActionPickRoadCombine::OnRoadPicked"},
        {"stake pick without a document", [&] { return new ResolvingWithoutDocument<Stake, StakeData>(&stake); }, true,
         ActionFinishStatus::Successful, "trel::ActionPickRoadReturnStake::OnRoadPicked"},
        {"road selection without a form", [&] { return new WithoutForm<Combine, Data>(&record); }, false,
         ActionFinishStatus::Cancelled, nullptr},
        {"stake pick without a form", [&] { return new WithoutForm<Stake, StakeData>(&stake); }, false,
         ActionFinishStatus::Cancelled, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier messages are removed so that the count below covers this case alone.
        vorm::DebugMessageMgr::GetDebugMessageMgr()->ClearRecords();
        record = Data();
        record.m_RoadId = ring;
        record.m_AxisId = survey;
        stake.m_RoadId = ring;
        stake.m_AxisId = survey;
        stake.m_dStake = -5.0;
        rootEnds.clear();
        StartRoot(vorm::OwnerPtr<vorm::IAction>(c.make()));
        if (c.click) ClickElement(Element(Band("Main Avenue East", 1, "left", "fast lane")));
        EXPECT_EQ(LastEnd(), c.status);
        EXPECT_FALSE(Manager()->IsRunning());
        EXPECT_EQ(dialogsOpened, 0);
        // Both records are checked in every case, although the action uses only one of them.
        for (const GUID& id : {record.m_RoadId, stake.m_RoadId}) EXPECT_EQ(id, ring);
        for (const GUID& id : {record.m_AxisId, stake.m_AxisId}) EXPECT_EQ(id, survey);
        EXPECT_EQ(stake.m_dStake, -5.0);
        const auto warnings = Warnings();
        // An ASSERT, because the first warning is indexed below. A case without a function name
        // expects no warning at all.
        ASSERT_EQ(warnings.size(), c.function ? 1u : 0u);
        if (c.function) {
            EXPECT_EQ(warnings[0].function, c.function);
            EXPECT_EQ(warnings[0].message, L"pDocument 为空");
        }
    }
}

// The Qt form: one signal per outcome, with the axis of the choice; its own record keeps the
// road that was picked, also after the list's pick button.
class QPickRoadCombine : public PickRoadCombine {
protected:
    // No record is passed in, as this form uses its own. The signals are connected before
    // StartRoot so that an outcome reported during the start would be heard too.
    trel::QActionPickRoadCombine* StartQ() {
        auto* action = new trel::QActionPickRoadCombine;
        QObject::connect(action, &trel::QActionPickRoadCombine::signalOnSelectRoad,
                         [this](vorm::IUiView* view, trel::AxisDbObject* axis, bool& isContinue, bool& isMark) {
                             // The two flags are references that a receiver may change. Here they
                             // are only checked to arrive as false and are left as they are.
                             EXPECT_FALSE(isContinue);
                             EXPECT_FALSE(isMark);
                             EXPECT_EQ(view, View());
                             heard << QStringLiteral("selectRoad:") + (axis ? axis->Name() : QStringLiteral("null"));
                         });
        QObject::connect(action, &trel::QActionPickRoadCombine::signalOnSelectCancel,
                         [this] { heard << QStringLiteral("selectCancel"); });
        StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
        return action;
    }
    // Signals in the order they arrive, as text. Comparing the whole list also catches a signal
    // sent twice, or a cancel sent along with a selection.
    QStringList heard;
};

TEST_F(QPickRoadCombine, SignalsOnceForEachOutcomeWithTheChosenAxis) {
    struct Case {
        const char* name;
        std::function<void()> act;
        QStringList expected;
    };
    const Case cases[] = {
        {"click a side walk", [&] { ClickElement(Element(Band("Main Avenue West", 2, "right", "side walk"))); },
         {"selectRoad:Main Avenue"}},
        {"click an axis", [&] { ClickElement(AxisElement(QStringLiteral("Ring Road"))); }, {"selectRoad:Ring Road"}},
        {"escape", [&] { Key(Qt::Key_Escape); }, {"selectCancel"}},
        {"list and ok",
         [&] {
             AnswerList([](QWidget* d) {
                 trel_test::ClickListItem(d, "Ring Road");
                 trel_test::ClickDialogButton(d, QStringLiteral("确定"));
             });
             Key(Qt::Key_Return);
         },
         {"selectRoad:Ring Road"}},
        {"list and escape",
         [&] {
             AnswerList([](QWidget* d) { trel_test::KeyToDialog(d, Qt::Key_Escape); });
             Key(Qt::Key_Return);
         },
         {"selectCancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, otherwise the signals of earlier cases would add up and no longer
        // match.
        heard.clear();
        StartQ();
        c.act();
        EXPECT_FALSE(Manager()->IsRunning());
        EXPECT_EQ(heard, c.expected);
    }
}

// Receivers find the form by its meta-object: class name, signals in order, and the action part.
TEST_F(QPickRoadCombine, TheMetaObjectNamesTheClassItsSignalsAndTheActionPart) {
    trel::QActionPickRoadCombine form;
    const QMetaObject* meta = form.metaObject();
    EXPECT_STREQ(meta->className(), "trel::QActionPickRoadCombine");
    QStringList own;
    // Starting at methodOffset skips the methods inherited from base classes, so only those
    // declared by this class are compared.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        own << QString::fromLatin1(meta->method(i).methodSignature());
    // The signature holds the type name as it was written in the declaration, so AxisDbObject
    // appears without its namespace. Connections made by signature text depend on this exact
    // spelling.
    EXPECT_EQ(own, (QStringList{"signalOnSelectRoad(vorm::IUiView*,AxisDbObject*,bool&,bool&)", "signalOnSelectCancel()"}));
    // The inner cast moves the pointer to the action part before the type is lost. With several
    // bases that part may lie at another address than the object itself, and a direct cast to void
    // would then not match.
    EXPECT_EQ(form.qt_metacast("ActionPickRoadCombine"), static_cast<void*>(static_cast<trel::ActionPickRoadCombine*>(&form)));
    EXPECT_EQ(form.qt_metacast("trel::QActionPickRoadCombine"), static_cast<void*>(&form));
}

// Keeps what the form's own record held when the form went.
class RecordingQPickRoadCombine : public trel::QActionPickRoadCombine {
public:
    explicit RecordingQPickRoadCombine(trel::SPickRoadExchangeData& sink) : m_sink(sink) {}
    // The copy works here because m_data belongs to the base and is destroyed only after this body
    // has run. The sink must outlive the action.
    ~RecordingQPickRoadCombine() override { m_sink = m_data; }

private:
    trel::SPickRoadExchangeData& m_sink;
};

TEST_F(QPickRoadCombine, AfterThePickButtonTheQtFormKeepsThePickedRoadAndSignalsItsAxis) {
    // Filled only when the action is destroyed, so the checks at the end rely on the manager
    // having released the action by then. It is declared in the test so that it is still there at
    // that moment.
    trel::SPickRoadExchangeData own;
    auto* action = new RecordingQPickRoadCombine(own);
    QObject::connect(action, &trel::QActionPickRoadCombine::signalOnSelectRoad,
                     [this](vorm::IUiView*, trel::AxisDbObject* axis, bool&, bool&) {
                         heard << QStringLiteral("selectRoad:") + (axis ? axis->Name() : QStringLiteral("null"));
                     });
    StartRoot(vorm::OwnerPtr<vorm::IAction>(action));
    AnswerList([](QWidget* d) { trel_test::ClickDialogButton(d, QStringLiteral("toolButton_pick")); });
    Key(Qt::Key_Return);
    ClickElement(Element(Band("Main Avenue East", 1, "left", "fast lane")));
    EXPECT_EQ(LastEnd(), ActionFinishStatus::Successful);
    EXPECT_EQ(heard, QStringList{"selectRoad:Main Avenue"});
    EXPECT_FALSE(own.m_bCancel);
    // The same clicks through the plain selection end with Main Avenue West in the caller's
    // record. The form's own record keeps East, the road that was really clicked.
    EXPECT_EQ(RoadName(own.m_RoadId), "Main Avenue East");
    EXPECT_EQ(AxisName(own.m_AxisId), "Main Avenue");
}

}  // namespace
}  // namespace road_test
