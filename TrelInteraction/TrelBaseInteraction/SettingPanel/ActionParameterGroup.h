#pragma once
#include <memory>
#include <string>
#include <vector>

#include "SettingPanel/ActionParameter.h"
#include "TrelBaseInteractionExport.h"

namespace trel {

/// A named group of parameters; no two of them share a platform parameter id.
class TREL_BASE_INTERACTION_EXPORT ActionParameterGroup {
public:
    ActionParameterGroup();
    ~ActionParameterGroup();
    /// Parameters are owned once: a copy takes the source's parameters over, leaving it empty.
    ActionParameterGroup(const ActionParameterGroup& other);
    ActionParameterGroup& operator=(const ActionParameterGroup& other);

    void SetGroupName(const std::wstring& name);
    const std::wstring& GetGroupName() const;
    void SetIsMultiValue(bool multiValue);
    bool GetIsMultiValue() const;
    const std::vector<std::unique_ptr<ActionParameter>>& GetParameters() const;

    /// Moves the parameter in; a refused one (its id is taken) stays with `parameter`.
    void AddParameter(std::unique_ptr<ActionParameter>& parameter);
    /// Takes ownership in every case; a refused parameter is destroyed.
    void AddParameter(ActionParameter* parameter);
    void AddParameter(vorm::IParameter* parameter);

    ActionParameter* GetParameterById(int id);
    ActionParameter* GetParameterByUid(const vorm::UniIdentity& uid);

private:
    std::wstring m_groupName;
    // Copies take these over from a source they can only see as const.
    mutable std::vector<std::unique_ptr<ActionParameter>> m_parameters;
    bool m_bMultiValue = false;
};

}  // namespace trel
