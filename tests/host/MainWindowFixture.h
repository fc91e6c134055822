/*
 * Registers three test commands, loads a document and shows a real main window on it before each
 * test, then takes it all down afterwards. Tests drive the window by entering command lines or by
 * sending mouse events at model points, which the view first converts to pixels. When a command
 * ends, the window's signal adds its id and output values to a list that the test can read. The
 * window is built on the UI document and that on the document, so they are created in this order
 * and released in reverse.
 */
#pragma once
// The workbench window in-process for the window tests: a sample model, a shown main window,
// test commands (echo, wait) and world-point mouse helpers sending real Qt events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "CommandLine.h"
#include "DocumentLoader.h"
#include "MainWindow.h"
#include "kest/KestCommandBase.h"
#include "trel/AxisAdapter.h"
#include "vorm/ActionManager.h"
#include "vorm/Document.h"
#include "vorm/ModelViewWidget.h"

#include "DemoCommands.h"

namespace host_window {

#ifdef HOST_WINDOW_DEMO
using test_demo::RegisterDemoCommands;
#endif

using Values = std::map<std::wstring, std::wstring>;

/// Ends at once with the options it was given.
class EchoAction : public vorm::ActionBase {
public:
    explicit EchoAction(Values values) : m_values(std::move(values)) {}
    void InitAction(vorm::IUiView* view) override {
        vorm::ActionBase::InitAction(view);
        // Marking the finish during initialisation ends the action before any input reaches it, so
        // an echo needs no click or key.
        MarkFinishStatus(vorm::ActionFinishStatus::Successful);
    }
    void GetActionOutput(vorm::ActionOutput& output) const override {
        vorm::ActionBase::GetActionOutput(output);
        output.Values = m_values;
    }
private:
    Values m_values;
};

/// Runs until replaced; takes no typed input.
class WaitAction : public vorm::ActionBase {};

class WaitCommand : public kest::KestCommandBase {
public:
    WaitCommand() : kest::KestCommandBase(L"HostTest.Wait", false) {}
    vorm::OwnerPtr<vorm::IAction> ExecuteCommand(const vorm::CommandParameters&) override {
        return vorm::OwnerPtr<vorm::IAction>(new WaitAction());
    }
};

class EchoCommand : public kest::KestCommandBase {
public:
    EchoCommand(const wchar_t* id, std::vector<vorm::CommandOption> options) : kest::KestCommandBase(id, false), m_options(std::move(options)) {}
    vorm::OwnerPtr<vorm::IAction> ExecuteCommand(const vorm::CommandParameters& params) override {
        Values v;
        // Values are flattened to text, so an integer option comes back as a string under its own
        // key.
        for (const auto& kv : params) v[kv.first] = kv.second.AsWString();
        return vorm::OwnerPtr<vorm::IAction>(new EchoAction(v));
    }
    // Only HostTest.EchoOptions has a name and a tip; HostTest.EchoPlain gives empty strings, so
    // tests have a command of each sort.
    std::wstring GetDisplayName() const override { return GetCommandId() == L"HostTest.EchoOptions" ? L"Echo options" : L""; }
    std::wstring GetToolTip() const override { return GetCommandId() == L"HostTest.EchoOptions" ? L"Echoes the options it is given" : L""; }
    std::vector<vorm::CommandOption> GetOptions() const override { return m_options; }
private:
    std::vector<vorm::CommandOption> m_options;
};

struct Ended {
    QString id;
    Values values;
};

class HostWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_settings.isValid());
        // setPath affects only QSettings objects created later, so it comes before the clear and
        // before the window is built.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        QSettings().clear();
        using K = vorm::CommandOption::Kind;
        vorm::ICommandManager::Get()->RegisterCommand(
            L"HostTest", vorm::OwnerPtr<vorm::ICommand>(new EchoCommand(L"HostTest.EchoOptions", {{L"multi", K::Flag}, {L"n", K::Integer}})));
        vorm::ICommandManager::Get()->RegisterCommand(L"HostTest",
                                                      vorm::OwnerPtr<vorm::ICommand>(new EchoCommand(L"HostTest.EchoPlain", {})));
        vorm::ICommandManager::Get()->RegisterCommand(L"HostTest", vorm::OwnerPtr<vorm::ICommand>(new WaitCommand()));
        m_document = vorm::IDocument::Create(L"test");
        QString error, description;
        // A failed ASSERT leaves SetUp here with no window. The test body is then skipped, but
        // TearDown still runs, so it must cope with null members.
        ASSERT_TRUE(trelhost::DocumentLoader::Open(QString(), m_document.get(), &error, &description)) << error.toStdString();
        m_uiDocument = vorm::IUiDocument::Create(m_document.get());
        m_window = std::make_unique<trelhost::MainWindow>(m_uiDocument.get());
        m_window->SetDocumentDescription(description);
        m_window->resize(1200, 800);
        m_window->show();
        QCursor::setPos(m_window->statusBar()->mapToGlobal(QPoint(2, 2)));
        QApplication::processEvents();
        m_window->View()->ZoomExtents();
        // Connected last, so only commands that end after the set-up are listed.
        QObject::connect(m_window.get(), &trelhost::MainWindow::commandEnded, [this](const QString& id, const vorm::ActionOutput& o) {
            ended.push_back({id, o.Values});
        });
    }
    void TearDown() override {
        // The window and the UI document were given plain pointers, so each goes before the object
        // it was built on.
        m_window.reset();
        vorm::ICommandManager::Get()->Clear();
        m_uiDocument.reset();
        m_document.reset();
        // The interval belongs to the whole application, so a test's change would otherwise carry
        // over into the next one.
        QApplication::setDoubleClickInterval(400);
    }

    trelhost::CommandLine* Line() const { return m_window->CommandInput(); }
    QString History() const { return m_window->History()->toPlainText(); }
    /// Types a whole line on the command line and presses Enter, with no completion open.
    void Enter(const QString& text) {
        Line()->setFocus();
        Line()->setText(text);
        QTest::keyClick(Line(), Qt::Key_Return);
    }
    QPoint Screen(const vorm::Vector3d& p) const {
        double x, y;
        m_window->View()->WorldToScreen(p, x, y);
        // Rounds to the nearest pixel: 10.6 becomes 11, where a bare cast would give 10.
        return QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    void Mouse(QEvent::Type type, const vorm::Vector3d& p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const QPoint at = Screen(p);
        // A move names no button. A press names the left button both as its cause and as held
        // down; a release names it as the cause only, with none held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, m_window->View()->mapToGlobal(at), button,
                      type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::MouseButtons(), mods);
        // sendEvent returns after the view has handled the event, so its effect can be checked at
        // once, and the event can live on the stack.
        QApplication::sendEvent(m_window->View(), &e);
    }
    void Click(const vorm::Vector3d& p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Mouse(QEvent::MouseMove, p, mods);
        Mouse(QEvent::MouseButtonPress, p, mods);
        Mouse(QEvent::MouseButtonRelease, p, mods);
    }
    /// A point on the first axis, and the direction there.
    vorm::Vector3d OnAxis(double stake, vorm::Vector3d* dir = nullptr) const {
        vorm::Vector3d p, d;
        // ASSERT cannot be used in a function that returns a value, so a refused stake marks the
        // test failed and the point is still returned.
        EXPECT_TRUE(trel::AxisAdapterManager::GetInstance()->Item(0)->GetPointAtStake(stake, p, d, false));
        if (dir) *dir = d;
        return p;
    }

    QTemporaryDir m_settings;
    vorm::OwnerPtr<vorm::IDocument> m_document;
    vorm::OwnerPtr<vorm::IUiDocument> m_uiDocument;
    std::unique_ptr<trelhost::MainWindow> m_window;
    std::vector<Ended> ended;
};

}  // namespace host_window
