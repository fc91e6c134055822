#pragma once
#include <memory>
#include <string>

#include "Action/TrelActionBase.h"
#include "SettingPanel/ActionParametersInteraction.h"
#include "SettingPanel/ISettingPanel.h"
#include "TrelBaseInteractionExport.h"

namespace trel {

/// An action that shows its parameters in a setting panel while it runs and closes the panel
/// when it goes. Its prompts go to the status line.
class TREL_BASE_INTERACTION_EXPORT ActionWithSetting : public TrelActionBase, public ActionParametersInteraction {
public:
    ActionWithSetting();
    explicit ActionWithSetting(std::shared_ptr<kest::ICommandTracking> tracking);
    ~ActionWithSetting() override;

    ISettingPanel* GetSettingPanel();
    /// Keeps the status for the derived action; the action goes on running.
    void SetFinishStatus(vorm::ActionFinishStatus status);
    /// Shows the text in the host's status line.
    virtual void SetPromptMessage(const std::wstring& message);

protected:
    ISettingPanel* m_pSettingPanel = nullptr;
    /// Unfinished until a derived action stores a status.
    vorm::ActionFinishStatus m_finishStatus = vorm::ActionFinishStatus::Unfinished;
};

}  // namespace trel
