/*
 * Wraps a Qt dock widget and passes its close event to the held widget if that is an
 * IWidgetClosable. The dock is watched through a QPointer, so its Qt parent may delete it first;
 * calls that need it then do nothing or return a default. The panel's answer to a close may
 * destroy the wrapper, so the destructor either deletes the dock at once or defers it.
 */
#include "trel/DockClosable.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMainWindow>

namespace trel {
namespace {

class ClosableDockWidget final : public QDockWidget {
public:
    using QDockWidget::QDockWidget;
    bool InCloseEvent() const { return m_inClose > 0; }

protected:
    void closeEvent(QCloseEvent* event) override {
        // The panel's answer may end its action, which may destroy this dock: see ~DockClosable.
        ++m_inClose;
        if (auto* closable = dynamic_cast<IWidgetClosable*>(widget())) closable->CloseDock(event);
        // This object is still used after CloseDock, which works because the destructor defers
        // deletion while the count is above zero.
        QDockWidget::closeEvent(event);
        --m_inClose;
    }

private:
    // A count rather than a flag, so the end of a nested close event does not clear the outer
    // one's mark.
    int m_inClose = 0;
};

}  // namespace

vorm::OwnerPtr<DockClosable> DockClosable::CreateDock(const std::wstring& name, const std::wstring& title, QWidget* parent) {
    return vorm::OwnerPtr<DockClosable>(new DockClosable(name, title, parent));
}

DockClosable::DockClosable(std::wstring name, const std::wstring& title, QWidget* parent) : m_name(std::move(name)) {
    m_dock = new ClosableDockWidget(QString::fromStdWString(title), parent);
    m_dock->setObjectName(QString::fromStdWString(m_name));
}

// Widgets cannot outlive the application; at exit the dock is left to it.
DockClosable::~DockClosable() {
    if (!QCoreApplication::instance() || !m_dock) return;
    // Only the constructor sets m_dock, and to this type, so the static cast holds.
    auto* dock = static_cast<ClosableDockWidget*>(m_dock.data());
    if (dock->InCloseEvent()) {
        // Destroyed from inside its own close event: the widget goes once the event is over.
        dock->hide();
        dock->deleteLater();
        return;
    }
    delete dock;
}

void DockClosable::SetTitle(const std::wstring& title) {
    if (m_dock) m_dock->setWindowTitle(QString::fromStdWString(title));
}
std::wstring DockClosable::GetTitle() const { return m_dock ? m_dock->windowTitle().toStdWString() : std::wstring(); }

void DockClosable::SetWidget(QWidget* widget) {
    if (!m_dock) return;
    if (QWidget* old = m_dock->widget()) {
        m_dock->setWidget(nullptr);
        delete old;
    }
    m_dock->setWidget(widget);
}

QWidget* DockClosable::GetWidget() const { return m_dock ? m_dock->widget() : nullptr; }
void DockClosable::Show() { if (m_dock) m_dock->show(); }
void DockClosable::Hide() { if (m_dock) m_dock->hide(); }
// Tells whether the dock itself is hidden, not whether it is on screen: inside a hidden main
// window it can still count as visible.
bool DockClosable::IsVisible() const { return m_dock && !m_dock->isHidden(); }
bool DockClosable::IsHidden() const { return !m_dock || m_dock->isHidden(); }
void DockClosable::Raise() { if (m_dock) m_dock->raise(); }
void DockClosable::Move(int x, int y) {
    // While docked, the main window's layout decides the position, so the call is ignored.
    if (m_dock && (m_dock->isFloating() || !m_dock->parentWidget())) m_dock->move(x, y);
}
void DockClosable::SetDocked(bool docked) {
    if (m_dock && qobject_cast<QMainWindow*>(m_dock->parentWidget())) m_dock->setFloating(!docked);
}

}  // namespace trel
