#include "vorm/Panels.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>

namespace vorm {
namespace {

IPropertyWidget*& PropertyWidgetSlot() { static IPropertyWidget* s_widget = nullptr; return s_widget; }

class Dock final : public IDock {
public:
    Dock(std::wstring name, const std::wstring& title, QMainWindow* host) : m_name(std::move(name)) {
        m_widget = new QDockWidget(QString::fromStdWString(title), host);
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
        if (QWidget* old = m_widget->widget()) { m_widget->setWidget(nullptr); delete old; }
        m_widget->setWidget(w);
    }
    QWidget* GetWidget() const override { return m_widget ? m_widget->widget() : nullptr; }
    void Show() override { if (m_widget) m_widget->show(); }
    void Hide() override { if (m_widget) m_widget->hide(); }
    bool IsVisible() const override { return m_widget && !m_widget->isHidden(); }
    QDockWidget* Widget() const { return m_widget; }
private:
    std::wstring m_name;
    QPointer<QDockWidget> m_widget;
};

class DockManager final : public IDockManager {
public:
    IDock* CreateDock(const std::wstring& name, const std::wstring& title) override {
        if (m_docks.count(name)) return nullptr;
        auto dock = std::make_unique<Dock>(name, title, m_host);
        IDock* p = dock.get();
        m_docks.emplace(name, std::move(dock));
        m_order.push_back(p);
        return p;
    }
    IDock* GetDock(const std::wstring& name) const override {
        auto it = m_docks.find(name);
        return it == m_docks.end() ? nullptr : it->second.get();
    }
    bool DeleteDock(const std::wstring& name) override {
        auto it = m_docks.find(name);
        if (it == m_docks.end()) return false;
        m_order.erase(std::find(m_order.begin(), m_order.end(), it->second.get()));
        m_docks.erase(it);
        return true;
    }
    void TabifyDocks(IDock* first, IDock* second) override {
        auto* a = dynamic_cast<Dock*>(first);
        auto* b = dynamic_cast<Dock*>(second);
        if (m_host && a && b && a->Widget() && b->Widget()) m_host->tabifyDockWidget(a->Widget(), b->Widget());
    }
    std::vector<IDock*> GetDocks() const override { return m_order; }
    void SetHost(QMainWindow* w) { m_host = w; }
private:
    std::map<std::wstring, std::unique_ptr<Dock>> m_docks;
    std::vector<IDock*> m_order;
    QMainWindow* m_host = nullptr;
};

class UiManager final : public IUiManager {
public:
    IDockManager* GetDockManager() override { return &m_docks; }
    void SetHostWindow(QMainWindow* w) override { m_docks.SetHost(w); }
private:
    DockManager m_docks;
};

}  // namespace

IPropertyWidget* IPropertyWidget::GetPropertyWidget() { return PropertyWidgetSlot(); }
void IPropertyWidget::SetPropertyWidget(IPropertyWidget* widget) { PropertyWidgetSlot() = widget; }
std::wstring IPropertyWidget::GetTypeName() { return L"PropertyWidget"; }

IUiManager* IUiManager::Get() {
    static UiManager s_instance;
    return &s_instance;
}

}  // namespace vorm
