#pragma once
/// The shared test fixture: a document, a view with a fixed transform and its action
/// manager, and a driver that works in world coordinates.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vorm/ActionManager.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/Services.h"
#include "vorm/Ui.h"
#include "ViewDriver.h"

class QWidget;

namespace trel_test {

/// How many pixels of two pictures differ by more than `slack` levels in any colour; every
/// pixel when their sizes differ.
int Differing(const QImage& a, const QImage& b, int slack = 0);


/// A main window for tests that need one; counts its refreshes and keeps its status messages.
class TestMainWindow : public vorm::IMainWindow {
public:
    void UpdateControlsStatus() override { ++refreshes; }
    void ShowStatusMessage(const std::wstring& message) override { statusMessages.push_back(message); }
    int refreshes = 0;
    std::vector<std::wstring> statusMessages;
};

class PlatformFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    vorm::IDocument* Doc() const { return m_document.get(); }
    vorm::IUiDocument* UiDoc() const { return m_uiDocument.get(); }
    vorm::ModelViewWidget* View() const { return m_view.get(); }
    vorm::ActionManager* Manager() const { return m_view->GetActionManager(); }

    /// Installs (or removes) a main window.
    void InstallMainWindow(bool on);
    /// The main window InstallMainWindow made; null before.
    TestMainWindow* TestWindow() const { return m_mainWindow.get(); }

    // Elements for tests that do not need a road model.
    vorm::ElementId AddLine(const vorm::UniIdentity& category, const vorm::Vector3d& a, const vorm::Vector3d& b);
    vorm::ElementId AddRect(const vorm::UniIdentity& category, double x0, double y0, double x1, double y1);

    /// The view as it shows now, once the events are handled and its tiles drawn.
    QImage ViewPicture();

    // The driver: world coordinates, held modifiers, real Qt events on the view.
    void Move(double x, double y, unsigned mods = None);
    void Click(double x, double y, unsigned mods = None);
    void Drag(double x1, double y1, double x2, double y2, unsigned mods = None);
    void RightClick(double x, double y, unsigned mods = None);
    /// A key on the view, as a Qt key (Qt::Key_Escape, Qt::Key_Space, ...).
    void Key(int qtKey, unsigned mods = None);
    /// Types text into the widget that has the focus (the view when none).
    void Type(const QString& text);
    /// Runs the pending events (deferred deletes, zero-delay timers).
    void Pump();

    enum class Answer { Accept, Reject };
    /// Answers the next modal dialog that opens, when it opens.
    void AnswerNextDialog(Answer answer);
    /// Clicks the button with this text (or object name) in the next modal dialog.
    void AnswerNextDialogWithButton(const QString& textOrName);
    /// Runs `act` on the next modal dialog.
    void OnNextDialog(std::function<void(QWidget*)> act);

    // Readers.
    std::wstring Prompt() const { return Manager()->GetPromptMessage(); }
    size_t TempGraphicsCount() const;
    const std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>& Highlights() const {
        return vorm::IHighlights::Get()->GetGraphicsNodeReferences();
    }
    const std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>& PreHighlights() const {
        return vorm::IPreHighlights::Get()->GetGraphicsNodeReferences();
    }
    const std::vector<vorm::DebugMessageRecord>& Warnings() const {
        return vorm::DebugMessageMgr::GetDebugMessageMgr()->GetRecords();
    }
    int WarningCount(const std::wstring& message) const {
        return vorm::DebugMessageMgr::GetDebugMessageMgr()->CountMessage(message);
    }

    /// Ends of root actions started with StartRoot, in order.
    struct RootEnd {
        std::wstring commandId;
        vorm::ActionFinishStatus status;
        std::map<std::wstring, std::wstring> values;
    };
    std::vector<RootEnd> rootEnds;
    void StartRoot(vorm::OwnerPtr<vorm::IAction> action);

private:
    ViewDriver Driver() const { return ViewDriver(m_view.get()); }
    // Answerers still waiting for a dialog; dropped at TearDown so none fires into a later test.
    std::vector<QPointer<QTimer>> m_dialogAnswerers;
    vorm::OwnerPtr<vorm::IDocument> m_document;
    vorm::OwnerPtr<vorm::IUiDocument> m_uiDocument;
    std::unique_ptr<vorm::ModelViewWidget> m_view;
    std::unique_ptr<TestMainWindow> m_mainWindow;
};

}  // namespace trel_test
