/*
 * Finds, creates and docks setting panels by dock name, and keeps the set of panels that exist.
 * Constructors and destructor maintain that set, so ActionWithSetting can test a stored pointer
 * before using it. DisplayPanel reuses the panel of a known dock or builds a dock with a
 * SettingPanel in it, then gives the panel its dock and brings it to the front. Filling the
 * property tree is left to Update.
 */
#include "SettingPanel/ISettingPanel.h"

#include <QPushButton>
#include <QWidget>
#include <unordered_set>

#include "SettingPanel/LiveSettingPanels.h"
#include "SettingPanel/SettingPanel.h"
#include "TrelDebugWarn.h"
#include "trel/ToolButtonOption.h"
#include "vorm/Panels.h"

namespace trel {

namespace live_panels {
namespace {
// Created on first use, so a panel built during static initialisation finds the set ready.
std::unordered_set<ISettingPanel*>& Panels() {
    static std::unordered_set<ISettingPanel*> s_panels;
    return s_panels;
}
}  // namespace
void Add(ISettingPanel* panel) { Panels().insert(panel); }
void Remove(ISettingPanel* panel) { Panels().erase(panel); }
// Compares addresses without following them, so a pointer to a destroyed panel may be asked about;
// null gives false.
bool Contains(const ISettingPanel* panel) { return panel && Panels().count(const_cast<ISettingPanel*>(panel)) > 0; }
// A copy, so a caller can go on looping while panels are created or destroyed.
std::vector<ISettingPanel*> All() { return std::vector<ISettingPanel*>(Panels().begin(), Panels().end()); }
}  // namespace live_panels

ISettingPanel::ISettingPanel() { live_panels::Add(this); }
// The copy is a panel of its own and registers its own address.
ISettingPanel::ISettingPanel(const ISettingPanel& other) : IWidgetClosable(other) { live_panels::Add(this); }
ISettingPanel& ISettingPanel::operator=(const ISettingPanel& other) {
    IWidgetClosable::operator=(other);
    return *this;
}
ISettingPanel::~ISettingPanel() { live_panels::Remove(this); }

namespace {

vorm::IDockManager* DockManager() {
    vorm::IUiManager* ui = vorm::IUiManager::Get();
    return ui ? ui->GetDockManager() : nullptr;
}

// Null for a missing dock and also for a dock whose widget is not a setting panel.
ISettingPanel* PanelOf(vorm::IDock* dock) { return dock ? dynamic_cast<ISettingPanel*>(dock->GetWidget()) : nullptr; }

}  // namespace

ISettingPanel* ISettingPanel::GetSettingPalette(const std::wstring& dockName) {
    vorm::IDockManager* docks = DockManager();
    if (!docks) {
        TREL_DEBUG_WARN("trel::ISettingPanel::GetSettingPalette", L"pDockManger为空");
        return nullptr;
    }
    return PanelOf(docks->GetDock(dockName));
}

bool ISettingPanel::IsHiden(const std::wstring& dockName) {
    vorm::IDockManager* docks = DockManager();
    vorm::IDock* dock = docks ? docks->GetDock(dockName) : nullptr;
    return !dock || dock->IsHidden();
}

ISettingPanel* ISettingPanel::DisplayPanel(IActionParametersInteraction* action, const std::wstring& dockName, bool toolButton,
                                           bool dockFlag) {
    vorm::IDockManager* docks = DockManager();
    if (!docks) {
        TREL_DEBUG_WARN("trel::ISettingPanel::DisplayPanel", L"pDockManger为空");
        return nullptr;
    }
    ISettingPanel* panel = nullptr;
    vorm::IDock* dock = docks->GetDock(dockName);
    if (dock) {
        panel = PanelOf(dock);
        if (!panel) {
            TREL_DEBUG_WARN("trel::ISettingPanel::DisplayPanel", L"pSettingPalette为空");
            return nullptr;
        }
        panel->SetAction(action);
        if (toolButton) {
            if (QPushButton* button = panel->GetToolButton()) button->setStyleSheet(panel->GetToolButtonStyle());
        }
    } else {
        vorm::OwnerPtr<DockClosable> newDock = DockClosable::CreateDock(dockName, dockName, nullptr);
        auto* created = new SettingPanel(action, nullptr, toolButton);
        if (toolButton) {
            if (QPushButton* button = created->GetToolButton()) {
                button->setStyleSheet(created->GetToolButtonStyle());
                ToolButtonOption* option = created->GetToolButtonOption();
                if (option && !option->GetCaption().isEmpty()) button->setText(option->GetCaption());
            }
        }
        created->setWindowTitle(vorm::TranslatorManager::Get()->Translate(QStringLiteral("TrelBaseInteraction"), QStringLiteral("设置")));
        created->setObjectName(QStringLiteral("settingPropWidget"));
        created->ShowPanelButtons();
        newDock->SetWidget(created);
        if (QDockWidget* w = newDock->GetDockWidget()) w->setObjectName(QStringLiteral("settingDock"));
        panel = PanelOf(newDock.get());
        if (!panel) {
            // The dock owns the panel and takes it along.
            TREL_DEBUG_WARN("trel::ISettingPanel::DisplayPanel", L"pSettingPalette为空");
            return nullptr;
        }
        if (!docks->AddDock(std::move(newDock), 2, 1)) return nullptr;
        // newDock has been moved from, so the dock is looked up again by name.
        dock = docks->GetDock(dockName);
        if (!dock) return nullptr;
    }
    // The panel must know its dock before ClosePanel, HidePanel or MoveTo can act on it.
    panel->OnDisplay(dock);
    if (vorm::IDock* properties = docks->GetDock(vorm::IPropertyWidget::GetTypeName())) docks->TabifyDocks(properties, dock);
    dock->SetDocked(dockFlag);
    dock->Show();
    // Comes last, so that this panel ends up in front of the properties dock it may share tabs
    // with.
    dock->Raise();
    return panel;
}

}  // namespace trel
