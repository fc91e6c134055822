#pragma once
#include "SettingPanel/ActionParameter.h"

namespace trel {

/// A parameter set by picking in the view: always a drag parameter with one pick button.
class TREL_BASE_INTERACTION_EXPORT ActionParameterDrag : public ActionParameter {
public:
    ActionParameterDrag();
    explicit ActionParameterDrag(vorm::IParameter* parameter);
    ~ActionParameterDrag() override;

    /// As ActionParameter::CreateParameter; the platform parameter is always interactive (process type 3).
    static ActionParameterDrag* CreateParameter(vorm::IDocument* document, vorm::ParameterStorageType storage,
                                                const vorm::ParameterAttributes& attributes, const vorm::UniIdentity& uid,
                                                vorm::ParameterProcessType process);

protected:
    /// Always builds a new pick button, replacing the old option; returns 1.
    int CreateButtonOption() override;
};

}  // namespace trel
