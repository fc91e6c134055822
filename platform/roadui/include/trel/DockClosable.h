#pragma once
/// Docks that tell their panel when the user closes them.
#include <QDockWidget>
#include <QPointer>
#include <string>

#include "vorm/OwnerPtr.h"
#include "vorm/Panels.h"
#include "vorm/Widget.h"

class QCloseEvent;

namespace trel {

/// A panel that wants to hear when its dock is closed.
class IWidgetClosable : public vorm::IWidget {
public:
    /// Refreshes what the panel shows enabled.
    virtual void UpdateStatus() = 0;
    /// The user closed the dock that holds the panel.
    virtual void CloseDock(QCloseEvent* event) = 0;
};

/// A dock whose close reaches the IWidgetClosable it holds.
class DockClosable : public vorm::IDock {
public:
    /// A dock not yet shown anywhere; `parent` (may be null) becomes the Qt parent of its widget.
    static vorm::OwnerPtr<DockClosable> CreateDock(const std::wstring& name, const std::wstring& title, QWidget* parent);
    ~DockClosable() override;

    const std::wstring& GetName() const override { return m_name; }
    void SetTitle(const std::wstring& title) override;
    std::wstring GetTitle() const override;
    void SetWidget(QWidget* widget) override;
    QWidget* GetWidget() const override;
    void Show() override;
    void Hide() override;
    bool IsVisible() const override;
    bool IsHidden() const override;
    void Raise() override;
    void Move(int x, int y) override;
    void SetDocked(bool docked) override;
    /// The Qt dock widget, for placing it in a main window.
    QDockWidget* GetDockWidget() const override { return m_dock; }

private:
    DockClosable(std::wstring name, const std::wstring& title, QWidget* parent);
    std::wstring m_name;
    QPointer<QDockWidget> m_dock;
};

}  // namespace trel
