#include "SettingPanel/ActionWithSetting.h"

#include "SettingPanel/LiveSettingPanels.h"
#include "SettingPanel/SettingPanel.h"
#include "trel/RoadUi.h"

namespace trel {

ActionWithSetting::ActionWithSetting() : TrelActionBase(), ActionParametersInteraction() {}

ActionWithSetting::ActionWithSetting(std::shared_ptr<kest::ICommandTracking> tracking)
    : TrelActionBase(std::move(tracking)), ActionParametersInteraction() {}

ActionWithSetting::~ActionWithSetting() {
    // The panel belongs to its dock, which may have gone with it already (the window closed, or
    // the action that took the panel over closed it).
    if (m_pSettingPanel && !live_panels::Contains(m_pSettingPanel)) m_pSettingPanel = nullptr;
    if (m_pSettingPanel) {
        // A panel that another action took over (same dock name) is that action's to close.
        auto* panel = dynamic_cast<SettingPanel*>(m_pSettingPanel);
        const IActionParametersInteraction* shown = panel ? panel->GetAction() : nullptr;
        if (!shown || shown == this) {
            // Going: what the panel reports while it closes (an editor losing the focus commits)
            // must not reach this action, whose derived parts are gone already.
            if (panel) panel->SetAction(nullptr);
            m_pSettingPanel->ClosePanel();
        }
        m_pSettingPanel = nullptr;
    }
    // A panel still showing this action (one it displayed without keeping) must not report to it.
    for (ISettingPanel* panel : live_panels::All()) {
        auto* concrete = dynamic_cast<SettingPanel*>(panel);
        if (concrete && concrete->GetAction() == this) concrete->SetAction(nullptr);
    }
}

ISettingPanel* ActionWithSetting::GetSettingPanel() { return m_pSettingPanel; }

void ActionWithSetting::SetFinishStatus(vorm::ActionFinishStatus status) { m_finishStatus = status; }

void ActionWithSetting::SetPromptMessage(const std::wstring& message) { ShowStatusInfo(message, this); }

}  // namespace trel
