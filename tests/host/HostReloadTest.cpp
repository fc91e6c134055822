// Opening and reloading in the window: the open model stays until the new one is ready, a
// failed or cancelled read keeps it, and Reload keeps the view.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "DocumentLoader.h"
#include "FileController.h"
#include "LoadProgress.h"
#include "MainWindow.h"
#include "StatusLine.h"
#include "trel/RoadModel.h"
#include "vorm/Document.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/Ui.h"

namespace {

// Each test drives the window's file controller against a document that already holds the sample,
// and judges the outcome by element count, window title, view or history text. SetUp fills the
// document through DocumentLoader, then builds the UI document and the window on top of it. Reads
// run either directly, through Open and Reload, or through OpenInBackground, which a test ends by
// cancelling or by waiting. The UI document and the window are built from raw pointers to what
// lies below them, so TearDown releases them in reverse order. The road model is state outside the
// fixture, so it is reset last, before the next test.
class HostReload : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Must come before the first QSettings object, because setPath does not affect objects
        // that already exist. Where native settings are files, the clear below then acts on the
        // temporary directory.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings().clear();
        // The small road file names its LandXML as plain "sample.xml", so both files have to lie
        // in the same directory.
        ASSERT_TRUE(QFile::copy(":/trel/sample/sample.xml", m_dir.filePath("sample.xml")));
        m_small = Write("small.road.json",
                        R"({"format": "trel-road", "version": 1, "landxml": "sample.xml", "roads": [{"name": "R", "alignment": "Main Avenue", "segments": [{"from": 0, "to": 100, "right": [{"kind": "fast", "width": 3.5}]}]}]})");
        m_document = vorm::IDocument::Create(L"test");
        QString error, description;
        ASSERT_TRUE(trelhost::DocumentLoader::Open(QString(), m_document.get(), &error, &description)) << error.toStdString();
        // The baseline for the tests: an equal count later means the sample is still open, a
        // different one means it was replaced.
        m_sampleCount = m_document->GetElementCount();
        m_uiDocument = vorm::IUiDocument::Create(m_document.get());
        m_window = std::make_unique<trelhost::MainWindow>(m_uiDocument.get());
        m_window->SetDocumentDescription(description);
        m_window->resize(1000, 700);
        m_window->show();
        // Runs the pending show and resize events first, so that ZoomExtents fits to the view's
        // laid-out size.
        QApplication::processEvents();
        m_window->View()->ZoomExtents();
    }
    void TearDown() override {
        m_window.reset();
        m_uiDocument.reset();
        m_document.reset();
        trel::RoadModel::Reset();
    }
    // Returns the full path. WriteOnly truncates, so writing a name again replaces that file's
    // content, and the file is flushed and closed when f goes out of scope, before the caller uses
    // the path.
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile f(m_dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    trelhost::FileController* Files() const { return m_window->Files(); }

    QTemporaryDir m_dir;
    QString m_small;
    size_t m_sampleCount = 0;
    vorm::OwnerPtr<vorm::IDocument> m_document;
    vorm::OwnerPtr<vorm::IUiDocument> m_uiDocument;
    std::unique_ptr<trelhost::MainWindow> m_window;
};

TEST_F(HostReload, ReloadKeepsTheViewAndSaysSoAndAFailedReloadKeepsTheModel) {
    QString error;
    ASSERT_TRUE(Files()->Open(m_small, false, &error)) << error.toStdString();
    const size_t small = m_document->GetElementCount();
    ASSERT_NE(small, m_sampleCount);
    vorm::ModelViewWidget* view = m_window->View();
    // Set after Open, so only Reload could disturb it. All three numbers are exact in binary,
    // which lets the checks below compare doubles for equality.
    view->SetTransform({12.5, -40.25, 0}, 3.75);
    ASSERT_TRUE(Files()->Reload(false, &error)) << error.toStdString();
    EXPECT_EQ(view->GetCenter().X(), 12.5);
    EXPECT_EQ(view->GetCenter().Y(), -40.25);
    EXPECT_EQ(view->GetScale(), 3.75);
    EXPECT_EQ(m_window->Status()->Message(), QStringLiteral("Reloaded"));
    EXPECT_EQ(m_document->GetElementCount(), small);

    const QString title = m_window->windowTitle();
    // Same name as the open file, so Reload reads the path it already has and meets broken JSON
    // there.
    Write("small.road.json", "{ broken");
    EXPECT_FALSE(Files()->Reload(false, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("small.road.json"))) << error.toStdString();
    EXPECT_EQ(m_document->GetElementCount(), small);
    EXPECT_EQ(m_window->windowTitle(), title);
    EXPECT_EQ(view->GetScale(), 3.75);
}

// A read in the background leaves the open model in place, showing the file's name, until the
// new model is ready; one cancelled leaves it for good, whenever its thread ends.
TEST_F(HostReload, TheOpenModelStaysWhileAReadRunsAndCancelKeepsIt) {
    const QString title = m_window->windowTitle();
    Files()->OpenInBackground(m_small, false);
    EXPECT_TRUE(Files()->IsLoading());
    EXPECT_TRUE(Files()->Progress()->IsShown());
    EXPECT_TRUE(Files()->Progress()->FileName().contains(QStringLiteral("small.road.json")));
    EXPECT_EQ(m_document->GetElementCount(), m_sampleCount);
    // The click is delivered within this call, so the checks below need no event loop.
    QTest::mouseClick(Files()->Progress()->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(Files()->IsLoading());
    EXPECT_FALSE(Files()->Progress()->IsShown());
    QTest::qWait(300);  // the cancelled read's thread ends and its result is dropped
    EXPECT_EQ(m_document->GetElementCount(), m_sampleCount);
    EXPECT_EQ(m_window->windowTitle(), title);
    EXPECT_TRUE(m_window->History()->toPlainText().endsWith(QStringLiteral("Opening cancelled; the open model stays")));

    // The same file again: a cancelled read must not block the next one or cause its result to be
    // dropped.
    Files()->OpenInBackground(m_small, false);
    EXPECT_EQ(m_document->GetElementCount(), m_sampleCount);
    ASSERT_TRUE(Files()->WaitForLoad());
    EXPECT_FALSE(Files()->IsLoading());
    EXPECT_FALSE(Files()->Progress()->IsShown());
    EXPECT_NE(m_document->GetElementCount(), m_sampleCount);
    EXPECT_TRUE(m_window->windowTitle().startsWith(QStringLiteral("small.road.json")));
    QTest::qWait(50);  // a late notice of the finished read changes nothing
    EXPECT_TRUE(m_window->windowTitle().startsWith(QStringLiteral("small.road.json")));
}

// At start-up, with nothing open yet, a cancelled read says only that.
TEST_F(HostReload, CancelWithNothingOpenSaysNoModelStays) {
    // SetUp has opened the sample, so the document is emptied to stand for start-up.
    m_document->ReplaceAllElements({});
    Files()->OpenInBackground(m_small, false);
    QTest::mouseClick(Files()->Progress()->CancelButton(), Qt::LeftButton);
    // Compares the whole last line, so the longer message ending in "the open model stays" would
    // fail here.
    EXPECT_EQ(m_window->History()->toPlainText().split(QLatin1Char('\n')).last(), QStringLiteral("Opening cancelled"));
    EXPECT_EQ(m_document->GetElementCount(), 0u);
    QTest::qWait(300);
}

// A replay's model at start-up: the wait keeps the window painting, and its end says what
// happened without a message box (a box would stop the replay).
TEST_F(HostReload, AWaitForTheModelKeepsTheWindowLiveAndShowsNoBox) {
    const QString broken = Write("broken.road.json", "{ broken");
    QString heard;
    // The handler writes to a local by reference, so each read is waited for before the test body
    // ends.
    QObject::connect(Files(), &trelhost::FileController::opened, m_window.get(), [&heard](bool ok, const QString&, const QString& why) {
        heard = ok ? QStringLiteral("ok") : why;
    });
    Files()->OpenInBackground(broken, false, false);
    EXPECT_FALSE(Files()->WaitForLoadLive());
    EXPECT_TRUE(heard.contains(QStringLiteral("broken.road.json"))) << heard.toStdString();
    EXPECT_EQ(m_document->GetElementCount(), m_sampleCount);

    vorm::ModelViewWidget* view = m_window->View();
    const int paints = view->GetPaintCount();
    Files()->OpenInBackground(m_small, false, false);
    EXPECT_TRUE(Files()->Progress()->IsShown());
    EXPECT_EQ(m_document->GetElementCount(), m_sampleCount);
    // This only schedules a paint. The count can rise above the one taken earlier only if events
    // are handled during the wait.
    view->update();
    ASSERT_TRUE(Files()->WaitForLoadLive());
    // Until the second read reports, this still holds the first one's error, so "ok" proves that
    // the signal came again.
    EXPECT_EQ(heard, QStringLiteral("ok"));
    EXPECT_GT(view->GetPaintCount(), paints);  // the window was painted while it waited
    EXPECT_FALSE(Files()->Progress()->IsShown());
    EXPECT_NE(m_document->GetElementCount(), m_sampleCount);
    EXPECT_TRUE(m_window->windowTitle().startsWith(QStringLiteral("small.road.json")));
}

}  // namespace
