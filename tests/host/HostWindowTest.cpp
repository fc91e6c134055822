// The workbench window in-process: command line, menus, input form, status line, selection,
// files and the English texts, driven with real Qt events.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QHeaderView>
#include <QTreeWidget>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <memory>

#include "CategoryPanel.h"
#include "CommandCenter.h"
#include "CommandLine.h"
#include "DocumentLoader.h"
#include "ElementHitTest.h"
#include "FileController.h"
#include "IdleSelection.h"
#include "MainWindow.h"
#include "PropertyPanel.h"
#include "StatusLine.h"
#include "StatusSink.h"
#include "kest/KestCommandBase.h"
#include "vorm/ActionManager.h"
#include "vorm/CategoryNames.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/Pick.h"
#include "vorm/Services.h"
#include "trel/AxisAdapter.h"
#if __has_include("Action/InteractiveForm.h")
#include "Action/InteractiveForm.h"
#include "TrelBaseInteraction.h"
// Set only when the form's header can be found, so the input form test below is compiled where
// that library is present and the rest of the file builds without it.
#define HAVE_FORM 1
#endif

#include "MainWindowFixture.h"

namespace {

using namespace host_window;

TEST_F(HostWindow, CommandLineTakesIdsInAnyCaseOrByUniquePrefixWithCheckedOptions) {
    // One typed line and its outcome. When `ran` is set, `values` is compared whole, so an option
    // that was not typed must not turn up with a default. When `ran` is null, `values` is not
    // looked at and `said` has to appear in the history.
    struct Case {
        const char* line;
        const char* ran;  // null: nothing runs
        Values values;
        const char* said;  // in the history when nothing ran
    };
    // The rows go from ids that resolve to ones that are refused. "HostTest.EchoO" fits one id and
    // runs; "HostTest.Echo" fits two, so nothing runs and both candidates are listed. The option
    // rows show that the value is checked as well as the name: n=-3 is taken, while n=1.5 and
    // multi=yes are refused.
    const std::vector<Case> cases = {
        {"HostTest.EchoOptions multi=1", "HostTest.EchoOptions", {{L"multi", L"1"}}, nullptr},
        {"hosttest.echooptions n=12 multi=0", "HostTest.EchoOptions", {{L"n", L"12"}, {L"multi", L"0"}}, nullptr},
        {"HostTest.EchoO n=-3", "HostTest.EchoOptions", {{L"n", L"-3"}}, nullptr},
        {"hosttest.echop", "HostTest.EchoPlain", {}, nullptr},
        {"HostTest.Echo", nullptr, {}, "HostTest.EchoOptions, HostTest.EchoPlain"},
        {"HostTest.EchoOptions nope=1", nullptr, {}, "nope"},
        {"HostTest.EchoOptions multi=yes", nullptr, {}, "multi"},
        {"HostTest.EchoOptions n=1.5", nullptr, {}, "n of HostTest.EchoOptions"},
        {"HostTest.EchoPlain a=1", nullptr, {}, "unknown option a"},
        {"HostTest.EchoOptions multi", nullptr, {}, "key=value"},
        {"NoSuch.Command", nullptr, {}, "NoSuch.Command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Both records start empty for each row. Otherwise a command ended by an earlier row would
        // break the count of one, and an old "> " in the history would look like a start in a row
        // that must refuse.
        ended.clear();
        m_window->History()->clear();
        // The command line measures an Enter against the double click interval, as the next test
        // shows with a long one. At zero, rows that follow each other within milliseconds are not
        // taken for one key pressed twice.
        QApplication::setDoubleClickInterval(0);
        Enter(QString::fromUtf8(c.line));
        if (c.ran) {
            // This has to be an ASSERT, because the next two checks read ended[0], which does not
            // exist when the line was refused.
            ASSERT_EQ(ended.size(), 1u) << History().toStdString();
            EXPECT_EQ(ended[0].id, QString::fromUtf8(c.ran));
            EXPECT_EQ(ended[0].values, c.values);
        } else {
            EXPECT_TRUE(ended.empty());
            EXPECT_TRUE(History().contains(QString::fromUtf8(c.said))) << History().toStdString();
            // A started command leaves "> " in the history. Checking for it catches a command that
            // began but did not end, which an empty `ended` alone would miss.
            EXPECT_FALSE(History().contains(QStringLiteral("> "))) << "something started: " << History().toStdString();
        }
    }
}

TEST_F(HostWindow, EnterOrSpaceOnAPartialIdTakesTheTopSuggestionAndEmptyEnterRepeatsOnce) {
    Line()->setFocus();
    // "echoo" is not the start of any id: it stands after the dot in HostTest.EchoOptions. The
    // list therefore has to match inside ids and without regard to case.
    QTest::keyClicks(Line(), QStringLiteral("echoo"));
    QAbstractItemView* popup = Line()->Completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    // With the list open the keys go to it, as on a desktop.
    QTest::keyClick(popup, Qt::Key_Return);
    ASSERT_EQ(ended.size(), 1u) << History().toStdString();
    EXPECT_EQ(ended[0].id, QStringLiteral("HostTest.EchoOptions"));
    EXPECT_FALSE(popup->isVisible());

    // The same Enter pressed twice is not a repeat...
    QApplication::setDoubleClickInterval(60000);
    // With the interval at a minute, this Enter falls within it after the one that took the
    // suggestion, so the count has to stay at one although the line is empty.
    QTest::keyClick(Line(), Qt::Key_Return);
    EXPECT_EQ(ended.size(), 1u);
    // ...but a later empty Enter repeats the last command with its options.
    QApplication::setDoubleClickInterval(0);
    // The count goes from 1 to 3: this line runs once with n=7, then the empty Enter runs it
    // again. The values of ended[2] show that the options are repeated along with the id.
    Enter(QStringLiteral("HostTest.EchoOptions n=7"));
    Enter(QString());
    ASSERT_EQ(ended.size(), 3u);
    EXPECT_EQ(ended[2].id, QStringLiteral("HostTest.EchoOptions"));
    EXPECT_EQ(ended[2].values, (Values{{L"n", L"7"}}));

    // Space completes a partial id and runs it; after a whole id it starts the options.
    Line()->setFocus();
    QTest::keyClicks(Line(), QStringLiteral("echop"));
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Space);
    ASSERT_EQ(ended.size(), 4u);
    EXPECT_EQ(ended[3].id, QStringLiteral("HostTest.EchoPlain"));
    QTest::keyClicks(Line(), QStringLiteral("HostTest.EchoOptions"));
    // The list may or may not still be open once the whole id is typed, and the key has to go to
    // whichever widget would receive it on a desktop. Both ways must end alike: nothing runs, so
    // the count stays at 4, and the id stays in the line ready for its options.
    if (popup->isVisible()) QTest::keyClick(popup, Qt::Key_Space);
    else QTest::keyClick(Line(), Qt::Key_Space);
    EXPECT_EQ(ended.size(), 4u);
    EXPECT_TRUE(Line()->text().startsWith(QStringLiteral("HostTest.EchoOptions")));
}

TEST_F(HostWindow, AWholeCommandIdTheRunningCommandRefusesStartsThatCommand) {
    QApplication::setDoubleClickInterval(0);
    Enter(QStringLiteral("HostTest.Wait"));
    // The rest of the test needs a command that is still running after Enter returns. If Wait had
    // ended at once, the next line would go through the idle path and prove nothing about refusal.
    ASSERT_EQ(m_window->Commands()->Running(), QStringLiteral("HostTest.Wait"));
    // Text that is no command stays with the running one, which refuses it.
    Enter(QStringLiteral("hosttest.ech"));
    // "hosttest.ech" is the start of two ids but is itself no whole id, so it counts as input for
    // the running command. Wait has to survive the refusal, which is why both `ended` and
    // Running() are checked.
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(History().contains(QStringLiteral("Input not taken: hosttest.ech"))) << History().toStdString();
    EXPECT_EQ(m_window->Commands()->Running(), QStringLiteral("HostTest.Wait"));
    // A whole id replaces it, with its options.
    Enter(QStringLiteral("hosttest.echooptions n=4"));
    // Two entries are expected because the replaced command ends too. Their order is part of the
    // check: Wait is recorded as ended before EchoOptions.
    ASSERT_EQ(ended.size(), 2u) << History().toStdString();
    EXPECT_EQ(ended[0].id, QStringLiteral("HostTest.Wait"));
    EXPECT_EQ(ended[1].id, QStringLiteral("HostTest.EchoOptions"));
    EXPECT_EQ(ended[1].values, (Values{{L"n", L"4"}}));
}

TEST_F(HostWindow, MenuAndToolBarShowDisplayNamesAndOneButtonPerFamily) {
    QAction* action = nullptr;
    for (QAction* a : m_window->findChildren<QAction*>())
        if (a->objectName() == QLatin1String("HostTest.EchoOptions")) action = a;
    // Actions are found by object name, which holds the command id, while the visible text holds
    // the display name. The tool tip carries both the description and the id, so the id to type
    // can be learned from the menu.
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QStringLiteral("Echo options"));
    EXPECT_TRUE(action->toolTip().contains(QStringLiteral("Echoes the options it is given")));
    EXPECT_TRUE(action->toolTip().contains(QStringLiteral("HostTest.EchoOptions")));
    // The button's object name is built from the part the ids share, "HostTest.Echo". EchoOptions
    // and EchoPlain therefore sit together in the menu of one button, which the two size checks
    // confirm.
    const auto buttons = m_window->findChild<QToolBar*>(QStringLiteral("CommandToolBar"))->findChildren<QToolButton*>(
        QStringLiteral("Family:HostTest.Echo"));
    ASSERT_EQ(buttons.size(), 1);
    ASSERT_NE(buttons[0]->menu(), nullptr);
    EXPECT_EQ(buttons[0]->menu()->actions().size(), 2);
    // The button runs the family's last used command.
    buttons[0]->menu()->actions().at(1)->trigger();
    // Triggering the second menu entry has two effects: EchoPlain runs, and the button's default
    // action moves to that entry, so a plain press of the button would then run it.
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].id, QStringLiteral("HostTest.EchoPlain"));
    EXPECT_EQ(buttons[0]->defaultAction(), buttons[0]->menu()->actions().at(1));
}

#ifdef HAVE_FORM
TEST_F(HostWindow, TheInputFormReadsDarkOnLightAndWaitsInTheViewWhenTheCursorIsElsewhere) {
    vorm::ModelViewWidget* view = m_window->View();
    InteractiveForm form(view);
    form.SetMode(InteractiveForm::TipOnly);
    form.SetTipMsg(QStringLiteral("选择路线:"));
    // The cursor is on the status line (a command from the command line): the form goes to the view.
    form.show();
    QApplication::processEvents();
    // The view's rectangle is turned into screen coordinates, because form.pos() is compared with
    // it directly and the cursor positions below are set on the screen as well.
    const QRect inView(view->mapToGlobal(QPoint(0, 0)), view->size());
    EXPECT_TRUE(inView.contains(QRect(form.pos(), form.size()))) << form.pos().x() << "," << form.pos().y();
    // The distance between the two centres, horizontal plus vertical, has to be less than one form
    // width. That asks for a place around the middle of the view without fixing the exact pixel.
    EXPECT_LT((QRect(form.pos(), form.size()).center() - inView.center()).manhattanLength(), form.width());

    const QImage face = form.grab().toImage();
    // A pixel slightly inside the corner stands for the form's background. It has to be opaque and
    // light even though the translucent attribute is still set, so the form must paint its own
    // ground.
    const QRgb corner = face.pixel(2, 2);
    EXPECT_EQ(qAlpha(corner), 255) << "see-through: black without a compositor";
    EXPECT_GT(qGray(corner), 200);
    // The disabled tip still reads as text: some of it is near black.
    int darkest = 255;
    // The tip's pixels are not at a known place, so the whole image is searched for its darkest
    // grey. A value below 80 against a ground above 200 means there is readable text on it.
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) darkest = std::min(darkest, qGray(face.pixel(x, y)));
    EXPECT_LT(darkest, 80);
    // The form keeps what it was built with.
    EXPECT_TRUE(form.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(form.findChild<QLineEdit*>(QStringLiteral("lineEdit_tip"))->isEnabled());
    form.close();

    // With the cursor in the view, beside it.
    const QPoint cursor = inView.topLeft() + QPoint(100, 80);
    QCursor::setPos(cursor);
    form.show();
    QApplication::processEvents();
    // The form opens 10 pixels right of and below the cursor. With the cursor at (100, 80) from
    // the view's top left, it has to be at (110, 90).
    EXPECT_EQ(form.pos(), cursor + QPoint(10, 10));
    // Moved past the view's edge, it stays inside.
    form.move(inView.bottomRight());
    // The move puts the form's top left on the view's last pixel, so almost all of it would hang
    // outside. The place is read after the events have run, since the form has to correct itself
    // in response to the move.
    QApplication::processEvents();
    EXPECT_TRUE(inView.contains(QRect(form.pos(), form.size())));
    form.close();

    // Near a corner of the view, kept inside it still leaves the cursor free: a click there
    // is meant for the view, not for the form.
    for (const QPoint& corner : {inView.bottomRight() - QPoint(5, 5), inView.bottomLeft() + QPoint(5, -5),
                                 inView.topRight() + QPoint(-5, 5)}) {
        // The bottom right corner is the hard case. The usual offset of 10 pixels would start the
        // form 5 pixels outside the view, and pushing it back just far enough to fit would lay it
        // over the cursor. It must be placed on another side of the cursor instead.
        QCursor::setPos(corner);
        form.show();
        QApplication::processEvents();
        // The first pass checks the place chosen on showing, the second the place after the move
        // at the end of the first. Both ways of positioning have to keep the same two rules.
        for (int move = 0; move < 2; ++move) {
            const QRect at(form.pos(), form.size());
            EXPECT_TRUE(inView.contains(at)) << corner.x() << "," << corner.y();
            EXPECT_FALSE(at.contains(corner)) << corner.x() << "," << corner.y();
            // As the road tools move it along with the cursor.
            form.move(corner + QPoint(10, 10));
            QApplication::processEvents();
        }
        form.close();
    }
}
#endif

TEST_F(HostWindow, StatusLineFollowsZoomAndPanAndReadsStakesOnlyNearTheAxis) {
    trelhost::StatusLine* status = m_window->Status();
    vorm::ModelViewWidget* view = m_window->View();
    // At start the cursor is outside the view: no made-up coordinates.
    EXPECT_TRUE(status->Coordinates().isEmpty()) << status->Coordinates().toStdString();

    // The cursor is kept off the view's centre and away from pixel (10, 10), about which the zoom
    // below is made. A cursor on that fixed point would go on showing the same coordinates after
    // zooming.
    QCursor::setPos(view->mapToGlobal(QPoint(view->width() / 2 + 40, view->height() / 2 + 30)));
    vorm::Vector3d dir;
    const vorm::Vector3d p = OnAxis(200.0, &dir);
    view->SetTransform(p, 2.0);
    const QString coordinates = status->Coordinates(), scale = status->Scale();
    EXPECT_FALSE(coordinates.isEmpty());
    EXPECT_TRUE(scale.startsWith(QStringLiteral("2 "))) << scale.toStdString();
    // Zooming by 2 from a scale of 2 gives 4. The cursor stays where it is from here to the pan,
    // so the status line has to follow changes of the view itself and not just mouse movement.
    view->ZoomAt(10, 10, 2.0);
    EXPECT_NE(status->Coordinates(), coordinates);
    EXPECT_TRUE(status->Scale().startsWith(QStringLiteral("4 "))) << status->Scale().toStdString();
    const QString zoomed = status->Coordinates();
    view->Pan(25, 0);
    EXPECT_NE(status->Coordinates(), zoomed);

    // 50 px from the axis: its name, stake and offset; 300 px: nothing.
    const QString axis = QString::fromStdWString(trel::AxisAdapterManager::GetInstance()->Item(0)->GetName());
    QCursor::setPos(view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2)));
    // (-dir.Y(), dir.X()) is the axis direction turned by a quarter, so the view's centre moves
    // straight sideways from stake 200. At 10 pixels per unit, 5 units are 50 pixels; the 30 units
    // used below are 300, too far for a readout.
    view->SetTransform(p + vorm::Vector3d(-dir.Y(), dir.X(), 0) * 5.0, 10.0);
    // The cursor sits on a whole pixel, the view's centre may fall between two: half a pixel off.
    const QString readout = status->StakeOffset();
    EXPECT_TRUE(readout.startsWith(axis + QStringLiteral("  K0+"))) << readout.toStdString();
    // The 5 skipped characters after the axis name are two spaces and "K0+", and the text up to
    // the next space is the stake in metres. Half a pixel at 10 pixels per unit allows an error of
    // 0.05.
    EXPECT_NEAR(readout.mid(axis.size() + 5).section(QLatin1Char(' '), 0, 0).toDouble(), 200.0, 0.5 / 10.0 + 1e-9)
        << readout.toStdString();
    view->SetTransform(p + vorm::Vector3d(-dir.Y(), dir.X(), 0) * 30.0, 10.0);
    EXPECT_TRUE(status->StakeOffset().isEmpty()) << status->StakeOffset().toStdString();
}

TEST_F(HostWindow, IdleHoverPreHighlightsAndCtrlAddsShiftRemovesAMissWithAModifierKeeps) {
    // Two elements with a point on each that picks it.
    vorm::ModelViewWidget* view = m_window->View();
    // The tolerance is given in pixels while hit testing works in model units, so it is scaled by
    // the size of a pixel at the current zoom. It is only right as long as the zoom does not
    // change afterwards.
    const double tol = vorm::PickNodeReferenceOption::DefaultPixelTolerance() * view->GetWorldPerPixel();
    std::vector<std::pair<vorm::ElementId, vorm::Vector3d>> targets;
    for (const vorm::ElementId& id : m_document->GetElementIds()) {
        const vorm::IElement* e = m_document->GetElement(id);
        const vorm::IGraphicsElementShape* shape = e->GetElementShape();
        if (!shape || !shape->IsSelectable()) continue;
        const vorm::Box2d b = shape->GetBounds();
        const vorm::Vector3d c((b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, 0);
        const QPoint s = Screen(c);
        if (!view->rect().adjusted(5, 5, -5, -5).contains(s)) continue;
        // The centre of the bounds need not lie on the element, as with a curved one, and another
        // element may be nearer. An element is used only if a hit test at that point returns the
        // element itself.
        if (trelhost::ElementHitTest::Nearest(*m_document, view->ScreenToWorld(s.x(), s.y()), tol) != id) continue;
        // The second target has to be at least 40 pixels from the first, horizontal plus vertical,
        // so that a click meant for one cannot land on the other.
        if (!targets.empty() && (Screen(targets[0].second) - s).manhattanLength() < 40) continue;
        // The point is stored after going through the whole pixel and back, not as the exact
        // centre. The mouse events sent later then hit the very spot that was tested here.
        targets.emplace_back(id, view->ScreenToWorld(s.x(), s.y()));
        if (targets.size() == 2) break;
    }
    ASSERT_EQ(targets.size(), 2u);
    const vorm::Vector3d empty = view->ScreenToWorld(2, 2);
    ASSERT_FALSE(trelhost::ElementHitTest::Nearest(*m_document, empty, tol).IsValid());
    // Held by reference, so each later check reads the selection as it is at that moment. A copy
    // would stay empty throughout.
    const auto& selected = m_window->Selection()->Selected();

    Mouse(QEvent::MouseMove, targets[0].second);
    ASSERT_EQ(vorm::IPreHighlights::Get()->GetGraphicsNodeReferences().size(), 1u);
    EXPECT_EQ(vorm::IPreHighlights::Get()->GetGraphicsNodeReferences()[0]->GetElementId(), targets[0].first);
    // The status line names what is under the cursor, by the category's designer name.
    const QString category = QString::fromStdWString(vorm::CategoryNames::OfElement(m_document->GetElement(targets[0].first)));
    EXPECT_TRUE(m_window->Status()->Message().startsWith(category)) << m_window->Status()->Message().toStdString();
    // Moving to an empty place has to clear both the pre-highlight and the message, so nothing is
    // named that is no longer under the cursor.
    Mouse(QEvent::MouseMove, empty);
    EXPECT_TRUE(vorm::IPreHighlights::Get()->GetGraphicsNodeReferences().empty());
    EXPECT_TRUE(m_window->Status()->Message().isEmpty());

    Click(targets[0].second);
    // The selection goes {0}, then {0, 1} with Ctrl, stays so on a Ctrl miss, becomes {1} with
    // Shift and is emptied by a plain miss. The comparisons are of ordered lists, so elements have
    // to stay in the order they were picked.
    EXPECT_EQ(selected, (std::vector<vorm::ElementId>{targets[0].first}));
    Click(targets[1].second, Qt::ControlModifier);
    EXPECT_EQ(selected, (std::vector<vorm::ElementId>{targets[0].first, targets[1].first}));
    EXPECT_EQ(vorm::IHighlights::Get()->GetGraphicsNodeReferences().size(), 2u);
    EXPECT_EQ(m_window->Properties()->ValueOf(QStringLiteral("Selection")), QStringLiteral("2 elements"));
    Click(empty, Qt::ControlModifier);
    EXPECT_EQ(selected.size(), 2u);
    Click(targets[0].second, Qt::ShiftModifier);
    EXPECT_EQ(selected, (std::vector<vorm::ElementId>{targets[1].first}));
    Click(empty);
    EXPECT_TRUE(selected.empty());
}

TEST_F(HostWindow, CategoryCheckBoxHidesItsElementsFromTheIdleSelection) {
    trelhost::CategoryPanel* categories = m_window->Categories();
    ASSERT_GT(categories->topLevelItemCount(), 1);
    QTreeWidgetItem* item = categories->topLevelItem(0);
    EXPECT_EQ(item->checkState(0), Qt::Checked);
    EXPECT_TRUE(item->toolTip(0).contains(item->text(0)));
    // Both columns in the dock, the count's header whole; a name cut short says itself in its tool tip.
    QApplication::processEvents();
    EXPECT_LE(categories->columnWidth(0) + categories->columnWidth(1), categories->viewport()->width());
    EXPECT_GE(categories->columnWidth(1), categories->header()->fontMetrics().horizontalAdvance(categories->headerItem()->text(1)));
    for (int i = 0; i < categories->topLevelItemCount(); ++i)
        EXPECT_TRUE(categories->topLevelItem(i)->toolTip(0).contains(categories->topLevelItem(i)->text(0)));

    // Find an element of that category and a point that selects it.
    vorm::ModelViewWidget* view = m_window->View();
    const double tol = vorm::PickNodeReferenceOption::DefaultPixelTolerance() * view->GetWorldPerPixel();
    vorm::ElementId target;
    vorm::Vector3d at;
    for (const vorm::ElementId& id : m_document->GetElementIds()) {
        const vorm::IElement* e = m_document->GetElement(id);
        // The tree item is matched by its displayed name, so the element's category is turned into
        // the same name before comparing.
        if (QString::fromStdWString(vorm::CategoryNames::Of(e->GetBasicInformation()->GetCategoryUid())) != item->text(0)) continue;
        const vorm::Box2d b = e->GetElementShape()->GetBounds();
        const QPoint s = Screen({(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, 0});
        const vorm::Vector3d p = view->ScreenToWorld(s.x(), s.y());
        if (view->rect().contains(s) && trelhost::ElementHitTest::Nearest(*m_document, p, tol) == id) {
            target = id;
            at = p;
            break;
        }
    }
    // Elements of the first category may all be covered by others or out of view, depending on the
    // sample. The hiding part is skipped then, because without a valid target its checks would
    // mean nothing.
    if (!target.IsValid()) GTEST_SKIP() << "no element of the top category is clear of the others";
    item->setCheckState(0, Qt::Unchecked);
    // Only the target is ruled out here. Once it is hidden, an element of another category close
    // by may rightly become the nearest, so a result of nothing is not demanded.
    EXPECT_NE(trelhost::ElementHitTest::Nearest(*m_document, at, tol), target);
    Click(at);
    EXPECT_TRUE(std::find(m_window->Selection()->Selected().begin(), m_window->Selection()->Selected().end(), target) ==
                m_window->Selection()->Selected().end());
    item->setCheckState(0, Qt::Checked);
    EXPECT_EQ(trelhost::ElementHitTest::Nearest(*m_document, at, tol), target);
}

// Qt caches an icon's pixmaps under the icon: new icons on every rebuild (every change to the
// document) would fill the pixmap cache with dead swatches over a session.
TEST_F(HostWindow, CategoryPanelRebuildsKeepTheirSwatchIcons) {
    trelhost::CategoryPanel* categories = m_window->Categories();
    ASSERT_GT(categories->topLevelItemCount(), 1);
    // The items are looked up afresh at every call, since a rebuild may replace them. An icon's
    // cache key stays the same for the same icon, so equal maps mean that the icons were reused.
    auto keys = [categories] {
        std::map<std::string, qint64> byName;
        for (int i = 0; i < categories->topLevelItemCount(); ++i)
            byName[categories->topLevelItem(i)->text(0).toStdString()] = categories->topLevelItem(i)->icon(0).cacheKey();
        return byName;
    };
    const std::map<std::string, qint64> before = keys();
    categories->Rebuild();
    categories->Rebuild();
    EXPECT_EQ(keys(), before);
    // A null icon has the key 0, so a panel without any swatches would pass the comparison above.
    // This rules that out.
    for (int i = 0; i < categories->topLevelItemCount(); ++i) EXPECT_FALSE(categories->topLevelItem(i)->icon(0).isNull());
}

TEST_F(HostWindow, PropertiesNameTheRoadBandSideAndStakesNotClasses) {
    vorm::ElementId band;
    for (const vorm::ElementId& id : m_document->GetElementIds())
        if (m_document->GetElement(id)->GetBasicInformation()->GetCategoryUid().GetName() == L"Band_SideWalk") {
            band = id;
            break;
        }
    ASSERT_TRUE(band.IsValid());
    m_window->Select(band);
    trelhost::PropertyPanel* panel = m_window->Properties();
    EXPECT_EQ(panel->ValueOf(QStringLiteral("Category")), QStringLiteral("人行道"));
    EXPECT_FALSE(panel->ValueOf(QStringLiteral("Road")).isEmpty());
    EXPECT_TRUE(panel->ValueOf(QStringLiteral("Band")).startsWith(QStringLiteral("side walk, "))) << panel->ValueOf(QStringLiteral("Band")).toStdString();
    // Both ends must be written as kilometre, plus, three digits of metres and three decimals, for
    // example "K0+020.000 .. K1+150.500". The anchors rule out any further text.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^K\\d+\\+\\d{3}\\.\\d{3} \\.\\. K\\d+\\+\\d{3}\\.\\d{3}$"))
                    .match(panel->ValueOf(QStringLiteral("Stakes"))).hasMatch())
        << panel->ValueOf(QStringLiteral("Stakes")).toStdString();
    EXPECT_EQ(panel->ValueOf(QStringLiteral("Axis")), QString::fromStdWString(trel::AxisAdapterManager::GetInstance()->Item(0)->GetName()));
    for (const char* classy : {"Kind", "Object"}) EXPECT_TRUE(panel->ValueOf(QLatin1String(classy)).isEmpty()) << classy;
}

TEST_F(HostWindow, WhatRoadToolsSaidGoesWhenTheCommandEnds) {
    // The text is put there before the command runs, as a leftover prompt would be. EchoPlain ends
    // within Enter, and its end has to clear the sink.
    trelhost::StatusSink::Show(QStringLiteral("Enter or Space to accept"));
    Enter(QStringLiteral("HostTest.EchoPlain"));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_TRUE(trelhost::StatusSink::Text().isEmpty()) << trelhost::StatusSink::Text().toStdString();
}

TEST_F(HostWindow, HistoryGrowsWithTheWindow) {
    const int before = m_window->History()->height();
    m_window->resize(1200, 1000);
    // The new height is handed out to the panes by the layout, so the events have to run before
    // the history is measured.
    QApplication::processEvents();
    EXPECT_GT(m_window->History()->height(), before);
}

TEST_F(HostWindow, OpenKeepsTheModelOnFailureAndRemembersRecentFiles) {
    trelhost::FileController* files = m_window->Files();
    const size_t count = m_document->GetElementCount();
    const QString title = m_window->windowTitle();
    QFile bad(m_settings.filePath(QStringLiteral("bad.road.json")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{ not json");
    bad.close();
    QString error;
    EXPECT_FALSE(files->Open(bad.fileName(), false, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("bad.road.json"))) << error.toStdString();
    // An unchanged element count and title show that the broken file was rejected before anything
    // in the document was replaced.
    EXPECT_EQ(m_document->GetElementCount(), count);
    EXPECT_EQ(m_window->windowTitle(), title);

    // A copy of the sample on disk, opened twice under two names: the newest first.
    const QString sampleDir = QStringLiteral(TREL_SOURCE_DIR "/data/sample");
    for (const char* name : {"sample.road.json", "sample.xml"})
        ASSERT_TRUE(QFile::copy(QDir(sampleDir).filePath(QLatin1String(name)), m_settings.filePath(QLatin1String(name))));
    ASSERT_TRUE(QFile::copy(m_settings.filePath(QStringLiteral("sample.road.json")), m_settings.filePath(QStringLiteral("other.road.json"))));
    ASSERT_TRUE(files->Open(m_settings.filePath(QStringLiteral("sample.road.json")), false, &error)) << error.toStdString();
    EXPECT_EQ(m_document->GetElementCount(), count);  // replaced, not added to
    ASSERT_TRUE(files->Open(m_settings.filePath(QStringLiteral("other.road.json")), false, &error)) << error.toStdString();
    EXPECT_TRUE(m_window->windowTitle().startsWith(QStringLiteral("other.road.json"))) << m_window->windowTitle().toStdString();
    // The list holds the two files that opened, the newest first. The broken file tried earlier
    // must not be in it.
    EXPECT_EQ(files->RecentFiles(), (QStringList{m_settings.filePath(QStringLiteral("other.road.json")),
                                                 m_settings.filePath(QStringLiteral("sample.road.json"))}));
    // An undoable change to the model, then a reload: undo has nothing of the old content to bring back.
    {
        // The braces end the transaction object's life before the reload, so the document is not
        // replaced while a transaction on it is still in scope.
        auto t = vorm::IUserTransaction::Create(m_document.get(), L"delete", true);
        ASSERT_TRUE(m_document->DeleteElement(m_document->GetElementIds().front(), 0));
        t->Commit();
    }
    EXPECT_EQ(m_document->GetUndoCount(), 1);
    EXPECT_TRUE(files->Reload(false, &error)) << error.toStdString();
    EXPECT_EQ(m_document->GetElementCount(), count);
    // Reloading has to empty the undo list as well as restore the content. An entry left over
    // would refer to an element of the replaced model, so Undo() must return false and leave the
    // count alone.
    EXPECT_EQ(m_document->GetUndoCount(), 0);
    EXPECT_FALSE(m_document->Undo());
    EXPECT_EQ(m_document->GetElementCount(), count);
    EXPECT_EQ(files->RecentFiles().size(), 2);
}

// What File > Open's load mended or left out is shown in one box after opening and kept
// in the history; a load with nothing to say shows none.
TEST_F(HostWindow, OpenShowsLoadWarningsInAMessageBox) {
    auto write = [this](const QString& name, const QByteArray& bytes) {
        QFile f(m_settings.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    write(QStringLiteral("gap.xml"), "<LandXML><Alignments><Alignment name=\"G\"><CoordGeom>\n"
                                     "<Line><Start>0 0</Start><End>0 100</End></Line>\n"
                                     "<Line><Start>0 800</Start><End>0 900</End></Line>\n"
                                     "</CoordGeom></Alignment></Alignments></LandXML>\n");
    const QString gap = write(QStringLiteral("gap.road.json"), R"({"format": "trel-road", "version": 1, "landxml": "gap.xml"})");
    const QString sampleDir = QStringLiteral(TREL_SOURCE_DIR "/data/sample");
    for (const char* name : {"sample.road.json", "sample.xml"})
        ASSERT_TRUE(QFile::copy(QDir(sampleDir).filePath(QLatin1String(name)), m_settings.filePath(QLatin1String(name))));

    QStringList boxes;
    // Has to be called before Open, because a modal box holds Open until it is closed. The timer
    // then fires inside the box's own event loop, notes title and text, and accepts it; without
    // that the test would hang.
    auto closeNextBox = [&boxes] {
        QTimer::singleShot(0, [&boxes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->windowTitle() + QLatin1Char('|') + box->text();
                box->accept();
            }
        });
    };
    closeNextBox();
    QString error;
    ASSERT_TRUE(m_window->Files()->Open(gap, true, &error)) << error.toStdString();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("The road model opened with warnings|"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("gap.xml:3: alignment \"G\"")) && boxes[0].contains(QStringLiteral("700.000 m")))
        << boxes[0].toStdString();
    EXPECT_TRUE(History().contains(QStringLiteral("700.000 m")));
    EXPECT_EQ(m_window->Files()->LastWarnings().size(), 1u);

    closeNextBox();
    ASSERT_TRUE(m_window->Files()->Open(m_settings.filePath(QStringLiteral("sample.road.json")), true, &error)) << error.toStdString();
    // The timer set before this clean load may still be waiting. Running the events lets it fire,
    // find no box and add nothing, so the count of 1 really covers the second load.
    QApplication::processEvents();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(m_window->Files()->LastWarnings().empty());
}

TEST(RoadFileFor, ARoadFileOrALandXmlFileWithTheRoadFileThatNamesIt) {
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    const auto write = [&](const char* name, const QByteArray& text) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // a.xml is named by one road file and b.xml by two, which gives a clear and an ambiguous case.
    // notes.json cannot be parsed and lies in the same folder, so the search has to get past it.
    write("a.xml", "<LandXML/>");
    write("b.xml", "<LandXML/>");
    write("a.road.json", R"({"landxml": "a.xml"})");
    write("c.road.json", R"({"landxml": "b.xml"})");
    write("d.road.json", R"({"landxml": "b.xml"})");
    write("notes.json", "not json");
    struct Case {
        QStringList chosen;
        QString expected;  // empty: refused
    };
    // In the second row c.road.json is returned although it names b.xml and not the a.xml chosen
    // with it: a single road file in the choice settles it without a look at its content.
    const std::vector<Case> cases = {
        {{path("a.road.json")}, path("a.road.json")},
        {{path("a.xml"), path("c.road.json")}, path("c.road.json")},  // the road file chosen wins
        {{path("a.xml")}, path("a.road.json")},                       // the one that names it
        {{path("b.xml")}, QString()},                                 // two name it
        {{path("a.road.json"), path("c.road.json")}, QString()},
        {{path("a.xml"), path("b.xml")}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.join(QLatin1Char(' ')).toStdString());
        QString error;
        EXPECT_EQ(trelhost::FileController::RoadFileFor(c.chosen, &error), c.expected);
        // Exactly one of the two must be filled: a path with no error, or no path and a reason.
        // For b.xml alone the path is empty, so the error must not be.
        EXPECT_EQ(error.isEmpty(), !c.expected.isEmpty()) << error.toStdString();
    }
}

TEST_F(HostWindow, WithTheEnglishTranslationTheStatusLineAndPickFeedbackAreEnglish) {
    QTranslator english;
    const QString qm = QStringLiteral(TREL_QM_FILE);
    if (!english.load(qm)) GTEST_SKIP() << "no translation built";
    // Installed after the window was built, so the checks below cover texts that are put together
    // at the time they are shown.
    QCoreApplication::installTranslator(&english);
    vorm::ModelViewWidget* view = m_window->View();
    vorm::Vector3d dir;
    const vorm::Vector3d p = OnAxis(200.0, &dir);
    QCursor::setPos(view->mapToGlobal(QPoint(view->width() / 2, view->height() / 2)));
    // At a scale of 1, 20 units from the axis are 20 pixels, near enough for the stake readout to
    // appear and show its word for the offset.
    view->SetTransform(p + vorm::Vector3d(-dir.Y(), dir.X(), 0) * 20.0, 1.0);
    const QString stake = m_window->Status()->StakeOffset();
    EXPECT_TRUE(stake.contains(QStringLiteral("offset"))) << stake.toStdString();
    // The Chinese source text is looked up under its context through the program's own translator,
    // the way a road tool's message would be. This shows that the lookup reaches the Qt
    // translation installed above.
    m_window->ShowStatusMessage(vorm::TranslatorManager::Get()->Translate(std::wstring(L"TrelBaseInteraction"),
                                                                          std::wstring(L"此处没有可拾取的元素")));
    EXPECT_EQ(m_window->Status()->Message(), QStringLiteral("Nothing to pick here"));
    QCoreApplication::removeTranslator(&english);
}

}  // namespace
