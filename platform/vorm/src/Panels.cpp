/*
 * Keeps named Qt dock widgets behind the IDock interface and holds one process-wide UI manager and
 * one property widget pointer. Callers get the dock manager from the UI manager, which can be
 * switched to unavailable, then create, add, find or remove docks by name. The dock manager owns
 * the docks in a map and mirrors them in a list in insertion order, so both must change together.
 * Set the host window first: docks registered without one are not placed in any window.
 */
#include "vorm/Panels.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

namespace vorm {
namespace {

// A plain pointer without ownership: replacing it deletes nothing, and it is null until a widget
// is set.
IPropertyWidget*& PropertyWidgetSlot() { static IPropertyWidget* s_widget = nullptr; return s_widget; }

class Dock final : public IDock {
public:
    Dock(std::wstring name, const std::wstring& title, QMainWindow* host) : m_name(std::move(name)) {
        m_widget = new QDockWidget(QString::fromStdWString(title), host);
        // QMainWindow saves and restores its layout by object name, so this uses the stable name
        // and not the title.
        m_widget->setObjectName(QString::fromStdWString(m_name));
        if (host) host->addDockWidget(Qt::RightDockWidgetArea, m_widget);
    }
    // Widgets cannot outlive the application; at exit the docks are left to it.
    ~Dock() override { if (QCoreApplication::instance()) delete m_widget.data(); }
    const std::wstring& GetName() const override { return m_name; }
    void SetTitle(const std::wstring& t) override { if (m_widget) m_widget->setWindowTitle(QString::fromStdWString(t)); }
    std::wstring GetTitle() const override { return m_widget ? m_widget->windowTitle().toStdWString() : std::wstring(); }
    void SetWidget(QWidget* w) override {
        if (!m_widget) return;
        // The dock owns its content, so the replaced widget is deleted and pointers to it go
        // stale.
        if (QWidget* old = m_widget->widget()) { m_widget->setWidget(nullptr); delete old; }
        m_widget->setWidget(w);
    }
    QWidget* GetWidget() const override { return m_widget ? m_widget->widget() : nullptr; }
    void Show() override { if (m_widget) m_widget->show(); }
    void Hide() override { if (m_widget) m_widget->hide(); }
    // isHidden reports the dock's own state, so a dock inside a hidden window can still count as
    // visible here.
    bool IsVisible() const override { return m_widget && !m_widget->isHidden(); }
    bool IsHidden() const override { return !m_widget || m_widget->isHidden(); }
    void Raise() override { if (m_widget) m_widget->raise(); }
    // The main window's layout positions a docked widget, so only a floating or parentless one is
    // moved.
    void Move(int x, int y) override { if (m_widget && (m_widget->isFloating() || !m_widget->parentWidget())) m_widget->move(x, y); }
    void SetDocked(bool docked) override {
        if (m_widget && qobject_cast<QMainWindow*>(m_widget->parentWidget())) m_widget->setFloating(!docked);
    }
    QDockWidget* GetDockWidget() const override { return m_widget; }
private:
    std::wstring m_name;
    // Becomes null when the host window deletes its child docks, which is why each use checks it
    // first.
    QPointer<QDockWidget> m_widget;
};

class DockManager final : public IDockManager {
public:
    IDock* CreateDock(const std::wstring& name, const std::wstring& title) override {
        // Checked before construction, so a duplicate name leaves no stray widget in the host.
        if (m_docks.count(name)) return nullptr;
        OwnerPtr<IDock> dock(new Dock(name, title, m_host));
        IDock* p = dock.get();
        m_docks.emplace(name, std::move(dock));
        m_order.push_back(p);
        return p;
    }
    bool AddDock(OwnerPtr<IDock> dock, int area, int orientation) override {
        // Ownership arrives by value, so a rejected dock is not handed back to the caller.
        if (!dock || m_docks.count(dock->GetName())) return false;
        if (QDockWidget* w = dock->GetDockWidget(); w && m_host) {
            const int areas[] = {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea, Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea};
            // Only a single area is accepted: 4 is the top area, but 3 combines left and right,
            // matches no entry and falls back to the right.
            const bool known = std::find(std::begin(areas), std::end(areas), area) != std::end(areas);
            m_host->addDockWidget(known ? Qt::DockWidgetArea(area) : Qt::RightDockWidgetArea, w,
                                  orientation == Qt::Vertical ? Qt::Vertical : Qt::Horizontal);
        }
        IDock* p = dock.get();
        // The key is read through p because dock is moved from in the same call.
        m_docks.emplace(p->GetName(), std::move(dock));
        m_order.push_back(p);
        return true;
    }
    OwnerPtr<IDock> RemoveDock(const std::wstring& name) override {
        auto it = m_docks.find(name);
        if (it == m_docks.end()) return nullptr;
        OwnerPtr<IDock> dock = std::move(it->second);
        // The search uses the moved-out pointer, since the map entry no longer holds the dock; the
        // two containers match, so it is always found.
        m_order.erase(std::find(m_order.begin(), m_order.end(), dock.get()));
        m_docks.erase(it);
        // Out of the window's layout: the caller decides what becomes of it.
        if (QDockWidget* w = dock->GetDockWidget(); w && m_host && w->parentWidget() == m_host) m_host->removeDockWidget(w);
        return dock;
    }
    IDock* GetDock(const std::wstring& name) const override {
        auto it = m_docks.find(name);
        return it == m_docks.end() ? nullptr : it->second.get();
    }
    bool DeleteDock(const std::wstring& name) override {
        auto it = m_docks.find(name);
        if (it == m_docks.end()) return false;
        // Must come before the map erase, which destroys the dock and invalidates the iterator.
        m_order.erase(std::find(m_order.begin(), m_order.end(), it->second.get()));
        m_docks.erase(it);
        return true;
    }
    void TabifyDocks(IDock* first, IDock* second) override {
        QDockWidget* a = first ? first->GetDockWidget() : nullptr;
        QDockWidget* b = second ? second->GetDockWidget() : nullptr;
        if (m_host && a && b && a != b && a->parentWidget() == m_host && b->parentWidget() == m_host) m_host->tabifyDockWidget(a, b);
    }
    std::vector<IDock*> GetDocks() const override { return m_order; }
    // Affects later calls only; docks already registered are not moved to the new window.
    void SetHost(QMainWindow* w) { m_host = w; }
private:
    std::map<std::wstring, OwnerPtr<IDock>> m_docks;
    std::vector<IDock*> m_order;
    QMainWindow* m_host = nullptr;
};

class UiManager final : public IUiManager {
public:
    // Switching availability off only hides the manager; its docks stay registered and reappear
    // when it is switched on again.
    IDockManager* GetDockManager() override { return m_available ? &m_docks : nullptr; }
    void SetAvailable(bool on) { m_available = on; }
    void SetHostWindow(QMainWindow* w) override { m_docks.SetHost(w); }
private:
    DockManager m_docks;
    bool m_available = true;
};

UiManager& UiManagerInstance() {
    static UiManager s_instance;
    return s_instance;
}

}  // namespace

IPropertyWidget* IPropertyWidget::GetPropertyWidget() { return PropertyWidgetSlot(); }
void IPropertyWidget::SetPropertyWidget(IPropertyWidget* widget) { PropertyWidgetSlot() = widget; }
std::wstring IPropertyWidget::GetTypeName() { return L"PropertyWidget"; }

IUiManager* IUiManager::Get() { return &UiManagerInstance(); }
void IUiManager::SetDockManagerAvailable(bool available) { UiManagerInstance().SetAvailable(available); }

}  // namespace vorm
