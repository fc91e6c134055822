#pragma once
/// Views, UI documents, the current-object managers and the main window.
#include <string>

#include "vorm/Graphics.h"
#include "vorm/OwnerPtr.h"
#include "vorm/Values.h"

namespace vorm {

class IDocument;
class ActionManager;

/// A model view's data: its name and working plane.
class IModelView {
public:
    virtual ~IModelView() = default;
    virtual const std::wstring& GetName() const = 0;
    virtual const Coordinate3d& GetWorkPlane() const = 0;
};

/// The UI side of a document: the document and the views that show it.
class IUiDocument {
public:
    static OwnerPtr<IUiDocument> Create(IDocument* document);
    virtual ~IUiDocument() = default;
    virtual IDocument* GetDbDocument() const = 0;
    /// Redraws every view of this document; `immediately` repaints at once instead of queueing.
    virtual void UpdateView(bool immediately) = 0;
    virtual void AddView(class IUiView* view) = 0;
    virtual void RemoveView(class IUiView* view) = 0;
};

/// A view in which the user works; the model view widget implements it.
class IUiView {
public:
    virtual ~IUiView() = default;
    virtual IUiDocument* GetUiDocument() const = 0;
    virtual IModelView* GetModelView() const = 0;
    virtual ActionManager* GetActionManager() const = 0;
    /// World units per logical pixel at the current zoom.
    virtual double GetWorldPerPixel() const = 0;
    virtual Vector3d ScreenToWorld(double x, double y) const = 0;
    virtual void WorldToScreen(const Vector3d& p, double& x, double& y) const = 0;
    /// Asks the display to redraw; `immediately` repaints synchronously.
    virtual void RefreshDisplay(bool immediately) = 0;
};

/// Which document and view are current.
class IUiDocumentViewManager {
public:
    static IUiDocumentViewManager* Get();
    virtual ~IUiDocumentViewManager() = default;
    virtual IUiDocument* GetCurrentUiDocument() const = 0;
    virtual IUiView* GetCurrentUiView() const = 0;
    virtual void SetCurrentUiView(IUiView* view) = 0;
    virtual void SetCurrentUiDocument(IUiDocument* document) = 0;
};

/// Shortcuts to the current objects.
struct UiDocumentViewUtils {
    static IUiView* GetCurrentUiView();
    static IUiDocument* GetCurrentUiDocument();
    static IDocument* GetCurrentDocument();
};

/// The application's main window; there is none in tests that do not create one.
class IMainWindow {
public:
    static IMainWindow* GetMainWindow();
    /// The host registers (or, with null, removes) its main window.
    static void SetMainWindow(IMainWindow* window);
    virtual ~IMainWindow() = default;
    /// Refreshes menus and tool bars after an action changed what is enabled.
    virtual void UpdateControlsStatus() = 0;
    /// Shows a short, already translated message in the status line (pick feedback).
    virtual void ShowStatusMessage(const std::wstring& message) { (void)message; }
    /// Shows it on the current main window, when there is one.
    static void ShowStatus(const std::wstring& message);
    /// How many messages ShowStatus has shown: whoever spoke last can tell it still stands.
    static unsigned StatusShownCount();
};

}  // namespace vorm
