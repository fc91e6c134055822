/*
 * Ties documents to the views that show them and remembers the current view, document and main
 * window. A UiDocument passes a refresh on to its registered views, and one process-wide manager
 * answers the lookups of UiDocumentViewUtils. Views and documents are held as plain pointers that
 * nothing here deletes, so they must outlive their registration.
 */
#include "vorm/Ui.h"

#include <algorithm>
#include <vector>

#include "vorm/Document.h"

namespace vorm {
namespace {

class UiDocument final : public IUiDocument {
public:
    explicit UiDocument(IDocument* d) : m_doc(d) {}
    IDocument* GetDbDocument() const override { return m_doc; }
    void UpdateView(bool immediately) override {
        // A view must not be added or removed during its refresh, as that would change the vector
        // being walked.
        for (IUiView* v : m_views) v->RefreshDisplay(immediately);
    }
    void AddView(IUiView* v) override { if (v) m_views.push_back(v); }
    void RemoveView(IUiView* v) override { m_views.erase(std::remove(m_views.begin(), m_views.end(), v), m_views.end()); }
private:
    IDocument* m_doc;
    std::vector<IUiView*> m_views;
};

class ViewManager final : public IUiDocumentViewManager {
public:
    IUiDocument* GetCurrentUiDocument() const override { return m_doc; }
    IUiView* GetCurrentUiView() const override { return m_view; }
    void SetCurrentUiView(IUiView* v) override {
        m_view = v;
        // A null view, or one without a document, leaves the current document as it was.
        if (v && v->GetUiDocument()) m_doc = v->GetUiDocument();
    }
    void SetCurrentUiDocument(IUiDocument* d) override { m_doc = d; }
private:
    IUiDocument* m_doc = nullptr;
    IUiView* m_view = nullptr;
};

IMainWindow*& MainWindowSlot() { static IMainWindow* s_window = nullptr; return s_window; }

}  // namespace

OwnerPtr<IUiDocument> IUiDocument::Create(IDocument* document) { return OwnerPtr<IUiDocument>(new UiDocument(document)); }

IUiDocumentViewManager* IUiDocumentViewManager::Get() {
    static ViewManager s_instance;
    return &s_instance;
}

IUiView* UiDocumentViewUtils::GetCurrentUiView() { return IUiDocumentViewManager::Get()->GetCurrentUiView(); }
IUiDocument* UiDocumentViewUtils::GetCurrentUiDocument() { return IUiDocumentViewManager::Get()->GetCurrentUiDocument(); }
IDocument* UiDocumentViewUtils::GetCurrentDocument() {
    IUiDocument* d = GetCurrentUiDocument();
    return d ? d->GetDbDocument() : nullptr;
}

IMainWindow* IMainWindow::GetMainWindow() { return MainWindowSlot(); }
void IMainWindow::SetMainWindow(IMainWindow* window) { MainWindowSlot() = window; }

namespace {
unsigned g_statusShown = 0;
}  // namespace

void IMainWindow::ShowStatus(const std::wstring& message) {
    // Counted before the window is looked up, so messages sent while there is no main window count
    // too.
    ++g_statusShown;
    if (IMainWindow* w = GetMainWindow()) w->ShowStatusMessage(message);
}

unsigned IMainWindow::StatusShownCount() { return g_statusShown; }

}  // namespace vorm
