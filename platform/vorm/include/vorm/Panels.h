#pragma once
/// The property panel and the docks.
#include <string>
#include <vector>

#include "vorm/OwnerPtr.h"
#include "vorm/Values.h"

class QDockWidget;
class QWidget;
class QMainWindow;

namespace vorm {

/// Receives what the user does in the property panel.
class IPropertyPanelEventHandler {
public:
    virtual ~IPropertyPanelEventHandler() = default;
    virtual void OnPropertyPanelEvent(const std::wstring& property, const std::wstring& value) = 0;
};

/// The host's property panel; there is none until the host (or a test) installs one.
class IPropertyWidget {
public:
    static IPropertyWidget* GetPropertyWidget();
    static void SetPropertyWidget(IPropertyWidget* widget);
    /// The dock name under which the host shows the panel.
    static std::wstring GetTypeName();

    virtual ~IPropertyWidget() = default;
    virtual void SetElementId(const ElementId& id) = 0;
    virtual ElementId GetElementId() const = 0;
    virtual void Refresh() = 0;
    virtual void SetPanelEnabled(bool enabled) = 0;
    virtual bool IsPanelEnabled() const = 0;
    virtual void SetPropertyPanelEventHandler(IPropertyPanelEventHandler* handler) = 0;
    virtual IPropertyPanelEventHandler* GetPropertyPanelEventHandler() const = 0;
    virtual int GetRefreshCount() const = 0;
};

/// A dock: a named panel beside the view.
class IDock {
public:
    virtual ~IDock() = default;
    virtual const std::wstring& GetName() const = 0;
    virtual void SetTitle(const std::wstring& title) = 0;
    virtual std::wstring GetTitle() const = 0;
    /// The dock takes ownership of the widget.
    virtual void SetWidget(QWidget* widget) = 0;
    virtual QWidget* GetWidget() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    /// Hidden: closed or hidden by the user or the program (not merely behind another tab).
    virtual bool IsHidden() const = 0;
    /// Brings the dock forward (its tab, when tabbed).
    virtual void Raise() = 0;
    /// Moves a floating dock to (x, y) in screen coordinates; a docked one keeps its place.
    virtual void Move(int x, int y) = 0;
    /// True docks it in the host window, false lets it float; nothing without a host window.
    virtual void SetDocked(bool docked) = 0;
    /// The Qt dock widget (null once the application destroyed it).
    virtual QDockWidget* GetDockWidget() const = 0;
};

class IDockManager {
public:
    virtual ~IDockManager() = default;
    /// Creates a dock with this name; null when one exists already.
    virtual IDock* CreateDock(const std::wstring& name, const std::wstring& title) = 0;
    virtual IDock* GetDock(const std::wstring& name) const = 0;
    virtual bool DeleteDock(const std::wstring& name) = 0;
    /// Takes ownership of a dock made elsewhere and places it in the host window: `area` is a
    /// Qt::DockWidgetArea (1 left, 2 right, 4 top, 8 bottom), `orientation` a Qt::Orientation
    /// (1 horizontal, 2 vertical). False, and the dock destroyed, when the name is taken or
    /// the dock is null.
    virtual bool AddDock(OwnerPtr<IDock> dock, int area, int orientation) = 0;
    /// Gives up the dock of this name to the caller; null when there is none.
    virtual OwnerPtr<IDock> RemoveDock(const std::wstring& name) = 0;
    /// Shows two docks as tabs of one area.
    virtual void TabifyDocks(IDock* first, IDock* second) = 0;
    virtual std::vector<IDock*> GetDocks() const = 0;
};

class IUiManager {
public:
    static IUiManager* Get();
    /// Tests switch the dock manager off to see callers cope without one (GetDockManager null).
    static void SetDockManagerAvailable(bool available);
    virtual ~IUiManager() = default;
    virtual IDockManager* GetDockManager() = 0;
    /// The host's main window; docks are created on it when set, and parentless otherwise.
    virtual void SetHostWindow(QMainWindow* window) = 0;
};

}  // namespace vorm
