/*
 * Gives each test its own document, UI document and view, and takes them down again afterwards.
 * Highlights, the main window and the current view belong to process-wide managers that outlive a
 * test, so SetUp and TearDown both put them in a known state. Mouse and key calls pass through a
 * ViewDriver made for the call, so they need the view SetUp built. A modal dialog blocks the code
 * that opens it, so its answer has to be armed with OnNextDialog, or a method built on it, before
 * that code runs.
 */
#include "PlatformFixture.h"

#include <cstdlib>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace trel_test {

void PlatformFixture::SetUp() {
    vorm::IHighlights::Get()->Clear();
    vorm::IPreHighlights::Get()->Clear();
    vorm::DebugMessageMgr::GetDebugMessageMgr()->ClearRecords();
    vorm::IMainWindow::SetMainWindow(nullptr);
    m_document = vorm::IDocument::Create(L"test");
    m_uiDocument = vorm::IUiDocument::Create(m_document.get());
    m_view = std::make_unique<vorm::ModelViewWidget>(m_uiDocument.get());
    // At 800 by 600 and one pixel per unit, the view spans x from -400 to 400 and y from -300 to
    // 300; points outside that are off the view.
    m_view->resize(800, 600);
    // One pixel per world unit, world origin in the middle of the view.
    m_view->SetTransform(vorm::Vector3d(0, 0, 0), 1.0);
    m_view->show();
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(m_view.get());
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiDocument(m_uiDocument.get());
}

// The order matters: the dialog timers go first, so the Pump below cannot fire one, and running
// actions are cancelled while their view and documents still exist. Then the objects go in the
// reverse of the order they were built.
void PlatformFixture::TearDown() {
    // An answerer that already fired may have been deleted by its deleteLater; its QPointer is
    // then null and the delete does nothing.
    for (const QPointer<QTimer>& t : m_dialogAnswerers) delete t.data();
    m_dialogAnswerers.clear();
    if (m_view) m_view->GetActionManager()->CancelAll();
    Pump();
    m_view.reset();
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(nullptr);
    vorm::IUiDocumentViewManager::Get()->SetCurrentUiDocument(nullptr);
    vorm::IMainWindow::SetMainWindow(nullptr);
    m_mainWindow.reset();
    m_uiDocument.reset();
    m_document.reset();
    vorm::IHighlights::Get()->Clear();
    vorm::IPreHighlights::Get()->Clear();
    Pump();
}

// Removing only uninstalls the window. The object stays, so its refreshes and messages can still
// be read, and installing again carries on with the same counts.
void PlatformFixture::InstallMainWindow(bool on) {
    if (on) {
        if (!m_mainWindow) m_mainWindow = std::make_unique<TestMainWindow>();
        vorm::IMainWindow::SetMainWindow(m_mainWindow.get());
    } else {
        vorm::IMainWindow::SetMainWindow(nullptr);
    }
}

vorm::ElementId PlatformFixture::AddLine(const vorm::UniIdentity& category, const vorm::Vector3d& a, const vorm::Vector3d& b) {
    auto shape = vorm::IGraphicsElementShape::Create(0);
    shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create(a, b)));
    return m_document->AddElement(vorm::IPlainElement::Create(category, std::move(shape)));
}

vorm::ElementId PlatformFixture::AddRect(const vorm::UniIdentity& category, double x0, double y0, double x1, double y1) {
    auto shape = vorm::IGraphicsElementShape::Create(0);
    shape->AddChild(vorm::IGraphicsPolygon::Create({{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}));
    return m_document->AddElement(vorm::IPlainElement::Create(category, std::move(shape)));
}

int Differing(const QImage& a, const QImage& b, int slack) {
    // The count is of the first picture's pixels, whatever the size of the second.
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Adds 1 for a pixel however many of its channels differ, and a difference equal to
            // the slack still passes: with slack 2, red 100 against 102 is the same, against 103
            // it differs. Alpha is not compared.
            n += std::abs(qRed(p) - qRed(q)) > slack || std::abs(qGreen(p) - qGreen(q)) > slack ||
                 std::abs(qBlue(p) - qBlue(q)) > slack;
        }
    return n;
}

QImage PlatformFixture::ViewPicture() {
    Pump();
    m_view->CompletePicture();  // a zoom shows the last picture scaled until the tiles are drawn
    return m_view->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void PlatformFixture::Move(double x, double y, unsigned mods) { Driver().Move(x, y, mods); }
void PlatformFixture::Click(double x, double y, unsigned mods) { Driver().Click(x, y, mods); }
void PlatformFixture::Drag(double x1, double y1, double x2, double y2, unsigned mods) {
    Driver().Drag(x1, y1, x2, y2, mods);
}
void PlatformFixture::RightClick(double x, double y, unsigned mods) { Driver().RightClick(x, y, mods); }
void PlatformFixture::Key(int qtKey, unsigned mods) { Driver().Key(qtKey, mods); }
void PlatformFixture::Type(const QString& text) { Driver().Type(text); }
void PlatformFixture::Pump() { ViewDriver::Pump(); }

void PlatformFixture::OnNextDialog(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    m_dialogAnswerers.emplace_back(timer);
    timer->setInterval(5);
    // Polls from inside the event loop the dialog itself runs. Each armed answerer polls on its
    // own; they are not queued in the order they were armed.
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // Stopped before the answer runs, since the answer may run an event loop in which the
        // timer would fire again. The delete is deferred because this lambda belongs to the
        // timer's connection.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

void PlatformFixture::AnswerNextDialog(Answer answer) {
    OnNextDialog([answer](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w)) {
            if (answer == Answer::Accept) d->accept();
            else d->reject();
        }
    });
}

void PlatformFixture::AnswerNextDialogWithButton(const QString& textOrName) {
    OnNextDialog([textOrName](QWidget* w) {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            // Returns at once after the click, which may close the dialog and destroy the buttons
            // still in the list.
            if (b->text() == textOrName || b->objectName() == textOrName) { b->click(); return; }
        }
        ADD_FAILURE() << "no button " << textOrName.toStdString() << " in the dialog";
        // The test has failed by now, but the dialog must still close or the code that opened it
        // would never return.
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
}

size_t PlatformFixture::TempGraphicsCount() const {
    size_t n = 0;
    // Follows the chain from the root action to its innermost child: a root with 2 graphics and a
    // child with 1 give 3.
    for (vorm::ActionBase* a = Manager()->GetRootAction(); a; a = a->GetChildAction()) n += a->GetTempGraphics().size();
    return n;
}

void PlatformFixture::StartRoot(vorm::OwnerPtr<vorm::IAction> action) {
    // Cancelled actions can report here as late as TearDown, which is fine because rootEnds lives
    // as long as the fixture.
    Manager()->StartRootAction(std::move(action), [this](const std::wstring& id, const vorm::ActionOutput& out) {
        rootEnds.push_back({id, out.FinishStatus, out.Values});
    });
}

}  // namespace trel_test
