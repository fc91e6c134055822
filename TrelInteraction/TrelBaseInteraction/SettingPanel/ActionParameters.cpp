/*
 * Holds an ordered list of groups and routes parameters into them by name. Adding matches names
 * exactly, while lookups ignore case and go through the groups in order until one has a match. Ids
 * are unique within a group only, so the order of groups decides which parameter a lookup across
 * groups returns. Copying moves the groups out of the source but leaves its action pointer in
 * place.
 */
#include "SettingPanel/ActionParameters.h"

#include "vorm/Services.h"

namespace trel {

ActionParameters::ActionParameters() = default;
ActionParameters::ActionParameters(vorm::ActionBase* action) : m_pAction(action) {}
ActionParameters::~ActionParameters() = default;

ActionParameters::ActionParameters(const ActionParameters& other) : m_pAction(other.m_pAction), m_groups(std::move(other.m_groups)) {
    other.m_groups.clear();
}

ActionParameters& ActionParameters::operator=(const ActionParameters& other) {
    // Assigning to itself would otherwise clear the groups just kept.
    if (this == &other) return *this;
    m_pAction = other.m_pAction;
    m_groups = std::move(other.m_groups);
    other.m_groups.clear();
    return *this;
}

vorm::ActionBase* ActionParameters::GetAction() const { return m_pAction; }

int ActionParameters::AddParameter(ActionParameter* parameter, const std::wstring& groupName) {
    // Holds the parameter while a group is being made, so an exception there does not leak it.
    std::unique_ptr<ActionParameter> owner(parameter);
    int index = -1;
    for (size_t i = 0; i < m_groups.size(); ++i) {
        // AddParameterGroup may have appended an empty pointer.
        if (m_groups[i] && m_groups[i]->GetGroupName() == groupName) {
            index = static_cast<int>(i);
            break;
        }
    }
    // With groups "Size" and "Color", adding to "size" finds no exact match and appends a third
    // group at index 2; a later lookup with "SIZE" then searches indexes 0 and 2.
    if (index < 0) {
        auto group = std::make_unique<ActionParameterGroup>();
        group->SetGroupName(groupName);
        m_groups.push_back(std::move(group));
        index = static_cast<int>(m_groups.size()) - 1;
    }
    // The group takes ownership even when it refuses a duplicate id, so the returned index names
    // the group and does not prove that the parameter was added.
    m_groups[static_cast<size_t>(index)]->AddParameter(owner.release());
    return index;
}

int ActionParameters::AddParameter(vorm::IParameter* parameter, const std::wstring& groupName) {
    return AddParameter(new ActionParameter(parameter), groupName);
}

// The caller's pointer is empty afterwards. An empty pointer passed in still takes up an index, so
// GetParameterGroup can return null for a valid index.
int ActionParameters::AddParameterGroup(std::unique_ptr<ActionParameterGroup>& group) {
    m_groups.push_back(std::move(group));
    return static_cast<int>(m_groups.size()) - 1;
}

int ActionParameters::GetCount() const { return static_cast<int>(m_groups.size()); }

ActionParameterGroup* ActionParameters::GetParameterGroup(int index) const {
    // A negative index becomes a huge size_t, so at() throws for it as well.
    return m_groups.at(static_cast<size_t>(index)).get();
}

bool ActionParameters::Takes(const ActionParameterGroup& group, const wchar_t* groupName) const {
    return !groupName || vorm::StrICmp(group.GetGroupName().c_str(), groupName) == 0;
}

ActionParameter* ActionParameters::GetParameterById(int id, const wchar_t* groupName) {
    for (const auto& g : m_groups) {
        if (!g || !Takes(*g, groupName)) continue;
        // A miss does not end the search, as several groups can match the same name.
        if (ActionParameter* p = g->GetParameterById(id)) return p;
    }
    return nullptr;
}

ActionParameter* ActionParameters::GetParameterByUid(const vorm::UniIdentity& uid, const wchar_t* groupName) {
    for (const auto& g : m_groups) {
        if (!g || !Takes(*g, groupName)) continue;
        if (ActionParameter* p = g->GetParameterByUid(uid)) return p;
    }
    return nullptr;
}

}  // namespace trel
