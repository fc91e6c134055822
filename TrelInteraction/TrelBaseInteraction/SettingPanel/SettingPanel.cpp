#include "SettingPanel/SettingPanel.h"

#include <QPushButton>
#include <QStringList>

#include "SettingPanel/ActionParameters.h"
#include "SettingPanel/IActionParametersInteraction.h"
#include "trel/ItemButtonOption.h"
#include "vorm/ParameterDisplay.h"
#include "vorm/Ui.h"

namespace trel {
namespace {

// Height of one tree row, counted for each group and each parameter shown: a group with three
// visible parameters takes 4 × 21.6 = 86.4, and Update adds 5 to the total.
constexpr double kRowHeight = 21.6;

vorm::IDockManager* DockManager() {
    vorm::IUiManager* ui = vorm::IUiManager::Get();
    return ui ? ui->GetDockManager() : nullptr;
}

}  // namespace

SettingPanel::SettingPanel(QWidget* parent) : QSettingWidget(parent) {}

SettingPanel::SettingPanel(IActionParametersInteraction* action, QWidget* parent, bool toolButton)
    : QSettingWidget(parent, toolButton), m_pAction(action) {}

// The dock is the manager's while the panel is in it; only ClosePanel takes it back and destroys it.
SettingPanel::~SettingPanel() = default;

void SettingPanel::SetEnabled(bool) {}
void SettingPanel::UpdateStatus() {}

void SettingPanel::CloseDock(QCloseEvent*) {
    IActionParametersInteraction* action = m_pAction;
    if (!action) return;
    // Forgotten first: the action's answer may end it, and it must not hear from this panel again.
    m_pAction = nullptr;
    action->OnPanelClosed();
}

QString SettingPanel::GetToolButtonStyle() { return m_pAction ? m_pAction->GetToolButtonStyle() : QString(); }
QPushButton* SettingPanel::GetToolButton() { return QSettingWidget::GetToolButton(); }
PanelButtonOption* SettingPanel::GetPanelButtonOption() { return m_pAction ? m_pAction->GetPanelButtonOption() : nullptr; }
ToolButtonOption* SettingPanel::GetToolButtonOption() { return m_pAction ? m_pAction->GetToolButtonOption() : nullptr; }
void SettingPanel::SetAction(IActionParametersInteraction* action) { m_pAction = action; }
void SettingPanel::OnDisplay(vorm::IDock* dock) {
    m_pDock = dock;
    // Whether the dock is the manager's or this panel's to destroy; without a manager to ask,
    // it may be the manager's.
    vorm::IDockManager* docks = DockManager();
    m_bDockListed = dock && (!docks || docks->GetDock(dock->GetName()) == dock);
}

bool SettingPanel::Update(bool reset) {
    ActionParameters* set = m_pAction ? m_pAction->GetActionParameters() : nullptr;
    if (!set) return false;
    if (reset) Reset();
    vorm::IDocument* document = vorm::UiDocumentViewUtils::GetCurrentDocument();
    vorm::IParameterDisplayManager* displays = vorm::IParameterDisplayManager::Get(document);
    double height = 0.0;
    // The set the action hands out (a derived action may substitute its own), group by group.
    for (int g = 0; g < set->GetCount(); ++g) {
        ActionParameterGroup* group = set->GetParameterGroup(g);
        if (!group) continue;
        height += kRowHeight;
        int groupId = -1;
        const QString groupName = QString::fromStdWString(group->GetGroupName());
        if (!groupName.isEmpty()) {
            groupId = FindPropertyIdGroupByName(groupName);
            // A result of 0 counts as not found. A group already in the tree is reused, so an
            // Update without reset adds no second heading; groupId stays -1 for a group without a
            // name.
            if (groupId == 0) groupId = AddPropertyGroup(-1, groupName, groupName);
        }
        for (const auto& parameter : group->GetParameters()) {
            if (!parameter || !parameter->IsVisible()) continue;
            vorm::IParameter* p = parameter->getParameter();
            // A row needs the platform parameter's id and value; a bare wrapper has neither.
            if (!p) continue;
            const vorm::IParameterDefinition* d = p->GetDefinition();
            const QString valueText = QString::fromStdWString(vorm::ParameterDisplayUtils::GetValueAsDisplayString(p));
            const vorm::IParameterDisplay* display = displays->GetParameterDisplay(d);
            const int kind = d ? d->GetValueKind() : vorm::PVK_Text;
            // Start value for the row; the number, checkbox and list branches below can replace
            // it.
            const QVariant initial = group->GetIsMultiValue() ? QVariant(QStringLiteral("*")) : QVariant(valueText);
            QtPropertyData data(!p->IsEditable() || p->GetState() == vorm::IParameter::StateReadOnly, parameter->CanLock(),
                                parameter->IsLock(), QVariant(), parameter->GetButtonOptions(), parameter->GetValidateOption());
            int type = 0;
            QVariant value = initial;
            // The first display kind that matches decides the editor. With no match, or no
            // display, the row keeps type 0 and the start value.
            if (dynamic_cast<const vorm::IParameterDisplayEditbox*>(display)) {
                if (kind == vorm::PVK_Integer || kind == vorm::PVK_Index) {
                    type = QMetaType::Int;
                    value = p->GetValueAsInt();
                } else if (kind == vorm::PVK_Double) {
                    type = QMetaType::Double;
                    value = p->GetValueAsDouble();
                } else {
                    type = QMetaType::QString;
                }
            } else if (auto* list = dynamic_cast<const vorm::IParameterDisplayDropdownList*>(display)) {
                type = GetEnumType();
                const std::vector<std::wstring> entries = list->GetDisplayStrings(document, {});
                QStringList texts;
                for (size_t i = 0; i < entries.size(); ++i) {
                    const QString text = QString::fromStdWString(entries[i]);
                    // A list row stores the index, not the text: with entries A, B, C and the text
                    // B the value becomes 1. Of equal entries the last one wins.
                    if (text == valueText) value = static_cast<int>(i);
                    texts << text;
                }
                // Still text here means no entry matched, so the first entry is chosen; an empty
                // list keeps the text.
                if (value.type() != QVariant::Int && !texts.isEmpty()) value = 0;
                data.SetExtraValue(texts);
            } else if (dynamic_cast<const vorm::IParameterDisplayEditboxWithButton*>(display)) {
                type = 0;
            } else if (dynamic_cast<const vorm::IParameterDisplayCheckbox*>(display)) {
                type = QMetaType::Bool;
                value = p->GetValueAsInt();
            }
            AddProperty(groupId, p->GetId(), QString::fromStdWString(parameter->GetName()),
                        d ? QString::fromStdWString(d->GetText()) : QString(), type, value, data);
            height += kRowHeight;
        }
    }
    SetTreeWidgetHeight(height + 5.0);
    return true;
}

bool SettingPanel::ClosePanel() {
    if (!m_pDock) return false;
    vorm::IDock* dock = m_pDock;
    m_pDock = nullptr;
    const bool listedWhenShown = m_bDockListed;
    m_bDockListed = false;
    const std::wstring name = dock->GetName();
    vorm::IDockManager* docks = DockManager();
    vorm::OwnerPtr<vorm::IDock> owned;
    if (docks && docks->GetDock(name) == dock) {
        owned = docks->RemoveDock(name);
    } else if (listedWhenShown) {
        // A dock the manager listed is destroyed only once the manager has given it up; with no
        // manager to ask (or the dock taken out by someone else) it stays where it is, hidden,
        // with this panel in it for the next display under its name.
        m_pAction = nullptr;
        dock->Hide();
        return true;
    }
    close();
    // The panel leaves its dock before the dock goes, and goes itself once the current event
    // is over: ClosePanel is often called from inside this panel's own reports.
    setParent(nullptr);
    deleteLater();
    if (owned) owned.reset();
    else delete dock;
    return true;
}

// Reports true even without a dock, when there is nothing to hide.
bool SettingPanel::HidePanel() {
    if (m_pDock) m_pDock->Hide();
    return true;
}

void SettingPanel::MoveTo(int x, int y) {
    if (m_pDock) m_pDock->Move(x, y);
}

QSize SettingPanel::sizeHint() const { return QSize(230, 900); }
// The cast picks the const overload; without it this function would call itself without end.
QSize SettingPanel::sizeHint() { return static_cast<const SettingPanel*>(this)->sizeHint(); }

void SettingPanel::OnPropertyValueChanged(int propertyId, const QVariant& value) {
    if (m_pAction) m_pAction->OnPropertyValueChanged(propertyId, value);
}

// Stores the lock in the parameters before telling the action, so the action already finds the new
// state. Without a set the action is not told.
void SettingPanel::OnPropertyLockStateChanged(int propertyId, int state, int third) {
    if (!m_pAction) return;
    ActionParameters* set = m_pAction->GetActionParameters();
    if (!set) return;
    for (int g = 0; g < set->GetCount(); ++g) {
        ActionParameterGroup* group = set->GetParameterGroup(g);
        if (!group) continue;
        // Goes on after a match, so parameters that share the id are all set alike, across groups
        // too. A state of 0 or below unlocks.
        for (const auto& parameter : group->GetParameters())
            if (parameter && parameter->getParameter() && parameter->getParameter()->GetId() == propertyId) parameter->SetLock(state > 0);
    }
    m_pAction->OnPropertyLockStateChanged(propertyId, state, third);
}

void SettingPanel::OnPropertyItemButtonClicked(int propertyId, int button) {
    if (m_pAction) m_pAction->OnPropertyItemButtonClicked(propertyId, button);
}

void SettingPanel::OnToolButtonClicked(int button) {
    if (m_pAction) m_pAction->OnToolButtonClicked(button);
}

// Both of these button reports end here and do not reach the action.
void SettingPanel::OnItemBindButtonClicked(int) {}
void SettingPanel::OnItemEditorButtonClicked(int) {}

}  // namespace trel
