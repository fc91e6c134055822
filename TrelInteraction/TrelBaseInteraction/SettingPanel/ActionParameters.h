#pragma once
#include <memory>
#include <string>
#include <vector>

#include "SettingPanel/ActionParameterGroup.h"
#include "TrelBaseInteractionExport.h"

namespace vorm { class ActionBase; }

namespace trel {

/// The groups of one parameter set, in the order they were added.
class TREL_BASE_INTERACTION_EXPORT ActionParameters {
public:
    ActionParameters();
    explicit ActionParameters(vorm::ActionBase* action);
    ~ActionParameters();
    /// Groups are owned once: a copy takes the source's groups over, leaving it empty.
    ActionParameters(const ActionParameters& other);
    ActionParameters& operator=(const ActionParameters& other);

    vorm::ActionBase* GetAction() const;
    /// Adds to the first group of exactly this name (made when there is none); returns its index.
    int AddParameter(ActionParameter* parameter, const std::wstring& groupName);
    int AddParameter(vorm::IParameter* parameter, const std::wstring& groupName);
    /// Appends the group, whatever its name; returns its index.
    int AddParameterGroup(std::unique_ptr<ActionParameterGroup>& group);
    int GetCount() const;
    /// Throws std::out_of_range outside 0 to GetCount() - 1.
    ActionParameterGroup* GetParameterGroup(int index) const;
    /// Searches all groups (null name) or those whose name matches ignoring case.
    ActionParameter* GetParameterById(int id, const wchar_t* groupName);
    ActionParameter* GetParameterByUid(const vorm::UniIdentity& uid, const wchar_t* groupName);

private:
    bool Takes(const ActionParameterGroup& group, const wchar_t* groupName) const;

    vorm::ActionBase* m_pAction = nullptr;
    mutable std::vector<std::unique_ptr<ActionParameterGroup>> m_groups;
};

}  // namespace trel
