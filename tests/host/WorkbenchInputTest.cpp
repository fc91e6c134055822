// The workbench's own input in-process, driven with real Qt events: the waiting input form
// under the cursor, typing and focus, Enter that repeats, the command line's completion,
// zoom window and previous, the idle view's menu, the Help menu and pick feedback.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QRegularExpression>
#include <QListWidget>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTreeWidget>
#include <QWindow>

#include "CategoryPanel.h"
#include "CommandCenter.h"
#include "HelpMenu.h"
#include "MainWindowFixture.h"
#include "PropertyPanel.h"
#include "ScriptRecorder.h"
#include "StatusLine.h"
#include "StatusSink.h"
#include "ViewContextMenu.h"
#include "ViewHistory.h"
#include "ZoomWindow.h"

namespace {

using namespace host_window;

class WorkbenchInput : public HostWindow {
protected:
    void SetUp() override {
        HostWindow::SetUp();
        QApplication::setDoubleClickInterval(0);
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
    /// Types `text` as a user does: each key to whatever has the focus at that moment, with
    /// the time between keys for the window system to catch up.
    static void TypeAtFocus(const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QApplication::processEvents();
        }
    }
    void MouseAt(QEvent::Type type, Qt::MouseButton button, const QPoint& at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        vorm::ModelViewWidget* view = m_window->View();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
        QApplication::sendEvent(view, &e);
    }
    /// The box between two world points lies whole in the view and fills it one way.
    void ExpectShown(const vorm::Vector3d& a, const vorm::Vector3d& b) const {
        const QPoint sa = Screen(a), sb = Screen(b);
        const QRect r = QRect(sa, sb).normalized(), view = m_window->View()->rect();
        EXPECT_TRUE(view.adjusted(-1, -1, 1, 1).contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_TRUE(std::abs(r.width() - view.width()) <= 2 || std::abs(r.height() - view.height()) <= 2)
            << r.width() << "x" << r.height() << " in " << view.width() << "x" << view.height();
    }
};

TEST_F(WorkbenchInput, LettersReachTheCommandLineFromAnyWidgetButAnEditor) {
    QLineEdit editor;
    m_window->statusBar()->addWidget(&editor);
    editor.show();
    // Where the keyboard may be when the designer starts typing a command.
    QWidget* const places[] = {m_window->Properties(), m_window->Categories(), m_window->History(), m_window->View()};
    for (QWidget* place : places) {
        SCOPED_TRACE(place->metaObject()->className());
        ended.clear();
        place->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), place);
        TypeAtFocus(QStringLiteral("hosttest.echop"));
        EXPECT_EQ(QApplication::focusWidget(), Line());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(ended.size(), 1u) << History().toStdString();
        EXPECT_EQ(ended[0].id, QStringLiteral("HostTest.EchoPlain"));
    }
    // A dock the designer pulled out of the window still sends its letters to the command line.
    auto* dock = qobject_cast<QDockWidget*>(m_window->Categories()->parentWidget());
    ASSERT_NE(dock, nullptr);
    dock->setFloating(true);
    dock->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dock));
    QApplication::setActiveWindow(dock);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dock));
    ended.clear();
    m_window->Categories()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), m_window->Categories());
    TypeAtFocus(QStringLiteral("hosttest.echop"));
    EXPECT_EQ(QApplication::focusWidget(), Line());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(ended.size(), 1u) << History().toStdString();
    dock->setFloating(false);
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    // A text field keeps what is typed into it.
    editor.setFocus();
    TypeAtFocus(QStringLiteral("abc"));
    EXPECT_EQ(editor.text(), QStringLiteral("abc"));
    EXPECT_TRUE(Line()->text().isEmpty());
}

TEST_F(WorkbenchInput, EnterOrSpaceInTheIdleViewRepeatsTheLastCommandAndTabKeepsTheFocusThere) {
    vorm::ModelViewWidget* view = m_window->View();
    // Nothing run yet: Enter is the view's (a click at the keyboard cursor), no command starts.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_TRUE(ended.empty());

    Enter(QStringLiteral("HostTest.EchoOptions n=7"));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Space);
    ASSERT_EQ(ended.size(), 3u) << History().toStdString();
    for (const Ended& e : ended) EXPECT_EQ(e.values, (Values{{L"n", L"7"}}));
    // A held key repeats once.
    QTest::keyPress(view, Qt::Key_Space);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(view, &held);
    QTest::keyRelease(view, Qt::Key_Space);
    EXPECT_EQ(ended.size(), 4u);

    // Tab in the idle view stays there, so the next command typed is not lost in a dock.
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view);
    TypeAtFocus(QStringLiteral("hosttest.echop"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(ended.size(), 5u);
    EXPECT_EQ(ended.back().id, QStringLiteral("HostTest.EchoPlain"));

    // While a command runs, Enter is the command's.
    Enter(QStringLiteral("HostTest.Wait"));
    ended.clear();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(m_window->RunningCommand(), QStringLiteral("HostTest.Wait"));
}

TEST_F(WorkbenchInput, CompletionShowsDisplayNamesAndRunsOnlyWhatItMarks) {
    vorm::ICommandManager::Get()->RegisterCommand(L"HostTest",
                                                  vorm::OwnerPtr<vorm::ICommand>(new EchoCommand(L"HostTest.EchoPlainly", {})));
    m_window->RebuildCommands();
    QAbstractItemView* popup = Line()->Completer()->popup();
    // The display name stands beside the id; what is filled in is the id.
    QStringList shown;
    for (int r = 0; r < Line()->Completer()->model()->rowCount(); ++r) shown << Line()->Completer()->model()->index(r, 0).data().toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("HostTest.EchoOptions    Echo options"))) << shown.join(QLatin1Char('|')).toStdString();

    struct Case {
        const char* typed;
        const char* takes;  // null: several fit, nothing runs
    };
    const Case cases[] = {
        {"hosttest.echo", nullptr},                      // EchoOptions, EchoPlain, EchoPlainly
        {"hosttest.echoo", "HostTest.EchoOptions"},      // one fits
        {"hosttest.echoplain", "HostTest.EchoPlain"},    // a whole id wins over the longer one
        {"echoplainl", "HostTest.EchoPlainly"},          // any part of an id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ended.clear();
        m_window->History()->clear();
        Line()->setFocus();
        QTest::keyClicks(Line(), QString::fromLatin1(c.typed));
        ASSERT_TRUE(popup->isVisible());
        EXPECT_EQ(Line()->EnterTakes(), c.takes ? QString::fromLatin1(c.takes) : QString());
        QTest::keyClick(popup, Qt::Key_Return);
        if (c.takes) {
            ASSERT_EQ(ended.size(), 1u) << History().toStdString();
            EXPECT_EQ(ended[0].id, QString::fromLatin1(c.takes));
        } else {
            EXPECT_TRUE(ended.empty()) << ended[0].id.toStdString();
            EXPECT_TRUE(History().contains(QStringLiteral("HostTest.EchoOptions, HostTest.EchoPlain, HostTest.EchoPlainly")))
                << History().toStdString();
        }
    }
    // Space on a text several ids fit only types the space.
    ended.clear();
    Line()->setFocus();
    QTest::keyClicks(Line(), QStringLiteral("hosttest.echo"));
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Space);
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(Line()->text(), QStringLiteral("hosttest.echo "));
    Line()->clear();
    // An entry chosen with the arrow keys is what Enter takes.
    ended.clear();
    QTest::keyClicks(Line(), QStringLiteral("hosttest.echo"));
    QTest::keyClick(popup, Qt::Key_Down);
    const QString chosen = Line()->EnterTakes();
    EXPECT_FALSE(chosen.isEmpty());
    QTest::keyClick(popup, Qt::Key_Return);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].id, chosen);
}

TEST_F(WorkbenchInput, ZoomWindowByShiftMiddleDragOrByTwoClicksWhileACommandWaitsAndPreviousWalksBack) {
    vorm::ModelViewWidget* view = m_window->View();
    m_window->Views()->Clear();
    const vorm::Vector3d start = view->GetCenter();
    const double startScale = view->GetScale();

    // Shift and the middle button drag a box; the view shows it, whole.
    const QPoint a(100, 80), b(300, 200);
    const vorm::Vector3d wa = view->ScreenToWorld(a.x(), a.y()), wb = view->ScreenToWorld(b.x(), b.y());
    MouseAt(QEvent::MouseButtonPress, Qt::MiddleButton, a, Qt::ShiftModifier);
    MouseAt(QEvent::MouseMove, Qt::MiddleButton, (a + b) / 2, Qt::ShiftModifier);
    MouseAt(QEvent::MouseButtonRelease, Qt::MiddleButton, b, Qt::ShiftModifier);
    ExpectShown(wa, wb);
    EXPECT_EQ(m_window->Views()->Depth(), 1u);

    // With a command waiting: View > Zoom Window, then two clicks. The command hears neither.
    Enter(QStringLiteral("HostTest.Wait"));
    const QPoint c(50, 60), d(90, 100);
    const vorm::Vector3d wc = view->ScreenToWorld(c.x(), c.y()), wd = view->ScreenToWorld(d.x(), d.y());
    m_window->findChild<QAction*>(QStringLiteral("ZoomWindow"))->trigger();
    EXPECT_TRUE(m_window->Zoom()->IsArmed());
    EXPECT_TRUE(m_window->Status()->Message().contains(QStringLiteral("Zoom window"))) << m_window->Status()->Message().toStdString();
    for (const QPoint& p : {c, d}) {
        MouseAt(QEvent::MouseMove, Qt::NoButton, p);
        MouseAt(QEvent::MouseButtonPress, Qt::LeftButton, p);
        MouseAt(QEvent::MouseButtonRelease, Qt::LeftButton, p);
    }
    ExpectShown(wc, wd);
    EXPECT_FALSE(m_window->Zoom()->IsArmed());
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(m_window->RunningCommand(), QStringLiteral("HostTest.Wait"));

    // Escape gives an armed zoom up and stays from the command.
    m_window->Zoom()->Arm();
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(m_window->Zoom()->IsArmed());
    EXPECT_EQ(m_window->RunningCommand(), QStringLiteral("HostTest.Wait"));

    // Zoom previous: the dragged box, then the view at the start, then nothing more.
    QAction* previous = m_window->findChild<QAction*>(QStringLiteral("ZoomPrevious"));
    ASSERT_TRUE(previous->isEnabled());
    previous->trigger();
    ExpectShown(wa, wb);
    previous->trigger();
    EXPECT_EQ(view->GetScale(), startScale);
    EXPECT_EQ(view->GetCenter().X(), start.X());
    EXPECT_EQ(view->GetCenter().Y(), start.Y());
    EXPECT_FALSE(previous->isEnabled());
}

TEST_F(WorkbenchInput, ARecordingLeavesTheZoomCornersOutAndKeepsWhereTheViewWent) {
    trelhost::ScriptRecorder recorder(m_window.get());
    QString error;
    const QString path = m_settings.filePath(QStringLiteral("zoom.script"));
    ASSERT_TRUE(recorder.Open(path, QStringLiteral("sample"), &error)) << error.toStdString();
    Enter(QStringLiteral("HostTest.Wait"));
    m_window->Zoom()->Arm();
    for (const QPoint& p : {QPoint(50, 60), QPoint(90, 100)}) {
        MouseAt(QEvent::MouseMove, Qt::NoButton, p);
        MouseAt(QEvent::MouseButtonPress, Qt::LeftButton, p);
        MouseAt(QEvent::MouseButtonRelease, Qt::LeftButton, p);
    }
    const vorm::Vector3d center = m_window->View()->GetCenter();
    // A click for the command after the zoom: it is recorded, in the new view.
    MouseAt(QEvent::MouseMove, Qt::NoButton, QPoint(200, 150));
    MouseAt(QEvent::MouseButtonPress, Qt::LeftButton, QPoint(200, 150));
    MouseAt(QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(200, 150));
    recorder.Finish();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^click "))).size(), 1) << lines.join(QLatin1Char('|')).toStdString();
    const QStringList views = lines.filter(QRegularExpression(QStringLiteral("^view ")));
    ASSERT_FALSE(views.isEmpty());
    const QStringList words = views.last().split(QLatin1Char(' '));
    ASSERT_EQ(words.size(), 4);
    EXPECT_NEAR(words[1].toDouble(), center.X(), 1e-6) << views.last().toStdString();
    EXPECT_NEAR(words[2].toDouble(), center.Y(), 1e-6) << views.last().toStdString();
}

TEST_F(WorkbenchInput, ZoomPreviousReachesTenViewsBackAndADragPanIsOneOfThem) {
    vorm::ModelViewWidget* view = m_window->View();
    m_window->Views()->Clear();
    std::vector<double> scales;
    for (int i = 1; i <= 12; ++i) {
        scales.push_back(view->GetScale());
        view->SetTransform(view->GetCenter(), 0.5 * i);
    }
    // A drag with the middle button moves the view many times: one step back.
    scales.push_back(view->GetScale());
    const vorm::Vector3d before = view->GetCenter();
    MouseAt(QEvent::MouseButtonPress, Qt::MiddleButton, QPoint(200, 200));
    for (int x = 210; x <= 260; x += 10) MouseAt(QEvent::MouseMove, Qt::MiddleButton, QPoint(x, 200));
    MouseAt(QEvent::MouseButtonRelease, Qt::MiddleButton, QPoint(260, 200));
    ASSERT_NE(view->GetCenter().X(), before.X());
    ASSERT_EQ(m_window->Views()->Depth(), trelhost::ViewHistory::kDepth);
    ASSERT_TRUE(m_window->Views()->Back());
    EXPECT_EQ(view->GetCenter().X(), before.X());
    for (int i = 1; i < 10; ++i) {
        ASSERT_TRUE(m_window->Views()->Back()) << i;
        EXPECT_DOUBLE_EQ(view->GetScale(), scales[scales.size() - 1 - i]) << i;
    }
    EXPECT_FALSE(m_window->Views()->Back());
}

TEST_F(WorkbenchInput, RightClickInTheIdleViewOpensRepeatRecentAndZoomAndStaysTheCommandsWhileOneRuns) {
    vorm::ModelViewWidget* view = m_window->View();
    Enter(QStringLiteral("HostTest.EchoPlain"));
    Enter(QStringLiteral("HostTest.EchoOptions n=3"));
    ended.clear();
    const QPoint at(120, 90);
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, at);
    QMenu* menu = m_window->ContextMenu()->Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QAction* repeat = menu->findChild<QAction*>(QStringLiteral("RepeatCommand"));
    ASSERT_NE(repeat, nullptr);
    EXPECT_TRUE(repeat->text().contains(QStringLiteral("Echo options  n=3"))) << repeat->text().toStdString();
    QMenu* recent = menu->findChild<QMenu*>(QStringLiteral("RecentCommands"));
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_EQ(recent->actions()[0]->objectName(), QStringLiteral("HostTest.EchoPlain"));
    ASSERT_NE(menu->findChild<QAction*>(QStringLiteral("ZoomExtents")), nullptr);
    ASSERT_NE(menu->findChild<QAction*>(QStringLiteral("ZoomPrevious")), nullptr);
    // Chosen with the keys, as a designer would: the first entry is the repeat.
    QTest::keyClick(menu, Qt::Key_Down);
    EXPECT_EQ(menu->activeAction(), repeat);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].id, QStringLiteral("HostTest.EchoOptions"));
    EXPECT_EQ(ended[0].values, (Values{{L"n", L"3"}}));
    EXPECT_EQ(m_window->ContextMenu()->Menu(), nullptr);

    // A running command keeps its right click: no menu, and the command hears it.
    Enter(QStringLiteral("HostTest.Wait"));
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, at);
    EXPECT_EQ(m_window->ContextMenu()->Menu(), nullptr);
}

TEST_F(WorkbenchInput, HelpShowsTheKeysAndTheVersionWithTheAddinsAndFileExitCloses) {
    m_window->SetLoadedAddins({QStringLiteral("/opt/trel/addins/libTrelDemoCommands.so")});
    QStringList menus;
    for (QAction* a : m_window->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus.last(), QStringLiteral("&Help"));
    m_window->findChild<QAction*>(QStringLiteral("HelpAbout"))->trigger();
    auto* about = m_window->findChild<QMessageBox*>(QStringLiteral("HelpAboutBox"));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->text().contains(QStringLiteral(TREL_PROJECT_VERSION))) << about->text().toStdString();
    EXPECT_TRUE(about->text().contains(QStringLiteral("libTrelDemoCommands.so"))) << about->text().toStdString();
    QAction* keys = m_window->findChild<QAction*>(QStringLiteral("HelpKeys"));
    keys->trigger();
    auto* box = m_window->findChild<QMessageBox*>(QStringLiteral("HelpKeysBox"));
    ASSERT_NE(box, nullptr);
    for (const char* key : {"Ctrl+Shift+P", "Tab", "Escape", "Ctrl+Q"})
        EXPECT_TRUE(box->text().contains(QLatin1String(key))) << key;
    // Not modal: the view still takes the keys.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    box->close();
    about->close();

    QAction* exit = m_window->findChild<QAction*>(QStringLiteral("FileExit"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    exit->trigger();
    EXPECT_FALSE(m_window->isVisible());
}

#ifdef HOST_WINDOW_DEMO
class WorkbenchDemo : public WorkbenchInput {
protected:
    void SetUp() override {
        WorkbenchInput::SetUp();
        RegisterDemoCommands();
        m_window->RebuildCommands();
    }
    static QWidget* VisibleForm() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("InteractiveForm")) return w;
        return nullptr;
    }
};

// The fast lane of Main Avenue West on the sample model.
const vorm::Vector3d kFastLane(-320.151, -112.745, 0);

TEST_F(WorkbenchDemo, TheWaitingFormPassesMovesAndClicksOverItToTheView) {
    vorm::ModelViewWidget* view = m_window->View();
    view->SetTransform(kFastLane, 20.0);
    // Started from the command line, with the cursor outside the view: the form waits in it,
    // over the road at the view's centre.
    Enter(QStringLiteral("Demo.SelectRoad"));
    QApplication::processEvents();
    QWidget* form = VisibleForm();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->windowHandle(), nullptr);
    const QPoint inForm(4, 4);
    const QPoint cursor = form->mapToGlobal(inForm);
    ASSERT_TRUE(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()).contains(cursor));

    // The cursor comes into the view over the form and moves there.
    QCursor::setPos(cursor);
    QTest::mouseMove(form->windowHandle(), inForm);
    const QPoint local = view->mapFromGlobal(cursor);
    const vorm::Vector3d under = view->ScreenToWorld(local.x(), local.y());
    EXPECT_EQ(m_window->Status()->Coordinates(), QStringLiteral("X %1  Y %2").arg(under.X(), 0, 'f', 3).arg(under.Y(), 0, 'f', 3));
    EXPECT_FALSE(QRect(form->pos(), form->size()).contains(cursor)) << "the form stayed under the cursor";

    // A click over the waiting form picks the road under it.
    QTest::keyClick(view, Qt::Key_Escape);
    ended.clear();
    QCursor::setPos(m_window->statusBar()->mapToGlobal(QPoint(2, 2)));
    Enter(QStringLiteral("Demo.SelectRoad"));
    QApplication::processEvents();
    form = VisibleForm();
    ASSERT_NE(form, nullptr);
    QCursor::setPos(form->mapToGlobal(inForm));
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, inForm);
    ASSERT_EQ(ended.size(), 1u) << History().toStdString();
    EXPECT_EQ(ended[0].values[L"road"], L"Main Avenue West");
}

TEST_F(WorkbenchDemo, HoverAndTabTextShareOneFieldThatClearsWhenThePickEnds) {
    vorm::ModelViewWidget* view = m_window->View();
    view->SetTransform(kFastLane, 20.0);
    trelhost::StatusLine* status = m_window->Status();
    // The pick of a road, then its stake: the command goes on after the pick.
    Enter(QStringLiteral("Demo.SelectStake"));
    ASSERT_EQ(m_window->RunningCommand(), QStringLiteral("Demo.SelectStake")) << History().toStdString();
    Mouse(QEvent::MouseMove, kFastLane);
    const QString hover = status->Message();
    EXPECT_FALSE(hover.isEmpty());
    // Tab's "1 of 1: ..." takes the hover's place, in either language.
    QTest::keyClick(view, Qt::Key_Tab);
    const QString tab = status->Message();
    EXPECT_FALSE(tab.isEmpty());
    EXPECT_NE(tab, hover) << "the Tab text went to another field";
    EXPECT_NE(trelhost::StatusSink::Text(), tab) << "two fields for one pick";
    Click(kFastLane);
    ASSERT_EQ(m_window->RunningCommand(), QStringLiteral("Demo.SelectStake"));
    for (const QString& said : {hover, tab}) {
        EXPECT_NE(status->Message(), said) << status->Message().toStdString();
        EXPECT_NE(trelhost::StatusSink::Text(), said);
    }
    QTest::keyClick(view, Qt::Key_Escape);

    // Enter in a road pick ends the pick for the route list: its hover text goes with it.
    Enter(QStringLiteral("Demo.SelectRoad"));
    Mouse(QEvent::MouseMove, kFastLane);
    const QString roadHover = status->Message();
    EXPECT_FALSE(roadHover.isEmpty());
    QString whileListed;
    QTimer::singleShot(0, [&whileListed, status] {
        whileListed = status->Message();
        if (QWidget* dialog = QApplication::activeModalWidget()) static_cast<QDialog*>(dialog)->reject();
    });
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_NE(whileListed.toStdString(), roadHover.toStdString()) << "the ended pick still names what a click would take";
    EXPECT_NE(status->Message().toStdString(), roadHover.toStdString());

    // A multiple pick ended with nothing picked reports no point.
    ended.clear();
    Enter(QStringLiteral("Demo.PickAnyElement multi=1"));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_EQ(ended.size(), 1u) << History().toStdString();
    EXPECT_EQ(ended[0].values[L"count"], L"0");
    EXPECT_EQ(ended[0].values.count(L"point"), 0u) << ended[0].values[L"point"];
}

TEST_F(WorkbenchDemo, TheRouteListOpensSizedToItsRoutes) {
    struct Seen {
        bool opened = false;
        int names = 0, details = 0, room = 0, rows = 0, shown = 0;
    } seen;
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QListWidget* list = dialog ? dialog->findChild<QListWidget*>() : nullptr;
        if (!list) return;
        seen.opened = true;
        for (int i = 0; i < list->count(); ++i) {
            const QFontMetrics fm = list->fontMetrics();
            seen.names = std::max(seen.names, fm.horizontalAdvance(list->item(i)->text()));
            // The roads and the stake range painted after the name, three characters apart.
            seen.details = std::max(seen.details, fm.horizontalAdvance(list->item(i)->text()) + 3 * fm.averageCharWidth() +
                                                      fm.horizontalAdvance(list->item(i)->toolTip()));
            seen.rows += list->visualItemRect(list->item(i)).height();
        }
        seen.room = list->viewport()->width();
        seen.shown = list->viewport()->height();
        dialog->reject();
    });
    Enter(QStringLiteral("Demo.SelectRoad"));
    QTest::keyClick(m_window->View(), Qt::Key_Return);
    ASSERT_TRUE(seen.opened);
    EXPECT_GE(seen.room, seen.names) << "a route name is cut";
    EXPECT_GE(seen.room, seen.details) << "a route's roads or stake range are cut";
    EXPECT_GE(seen.shown, seen.rows) << "the routes scroll in a list with room for them";
}
#endif

}  // namespace
