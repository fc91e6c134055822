#pragma once
// The host's main window on the sample model, in process, for tests that drive it with real
// widget events; the demo commands are handed over by the library where both are built.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "DocumentLoader.h"
#include "MainWindow.h"
#include "vorm/Command.h"
#include "vorm/Document.h"
#include "vorm/ModelViewWidget.h"
#include "DemoCommands.h"
#if __has_include("TrelBaseInteraction.h")
#include "TrelBaseInteraction.h"
#define TREL_HOST_FIXTURE_LIBRARY 1
#endif

namespace host_test {

class SampleWindow {
public:
    /// Builds and shows the window; call after the language the test wants is installed.
    void Build() {
        m_document = vorm::IDocument::Create(L"test");
        QString error, description;
        ASSERT_TRUE(trelhost::DocumentLoader::Open(QString(), m_document.get(), &error, &description)) << error.toStdString();
        m_uiDocument = vorm::IUiDocument::Create(m_document.get());
        m_window = std::make_unique<trelhost::MainWindow>(m_uiDocument.get());
        m_window->SetDocumentDescription(description);
#ifdef HOST_WINDOW_DEMO
        // The library hands its commands over once a process; the tests keep them for every window.
        if (!HasDemo()) test_demo::RegisterDemoCommands();
#endif
        m_window->RebuildCommands();
        m_window->resize(1200, 800);
        m_window->show();
        QApplication::processEvents();
        m_window->View()->ZoomExtents();
    }
    void Destroy() {
        m_window.reset();
        m_uiDocument.reset();
        m_document.reset();
    }

    static bool HasDemo() { return vorm::ICommandManager::Get()->FindCommand(L"Demo.InputNumber") != nullptr; }

    vorm::OwnerPtr<vorm::IDocument> m_document;
    vorm::OwnerPtr<vorm::IUiDocument> m_uiDocument;
    std::unique_ptr<trelhost::MainWindow> m_window;
};

}  // namespace host_test
