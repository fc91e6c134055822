#include "trel/DockClosable.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace trel {
namespace {

class ClosableDockWidget final : public QDockWidget {
public:
    using QDockWidget::QDockWidget;

protected:
    void closeEvent(QCloseEvent* event) override {
        if (auto* closable = dynamic_cast<IWidgetClosable*>(widget())) closable->CloseDock(event);
        QDockWidget::closeEvent(event);
    }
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
    if (QCoreApplication::instance()) delete m_dock.data();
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
bool DockClosable::IsVisible() const { return m_dock && !m_dock->isHidden(); }

}  // namespace trel
