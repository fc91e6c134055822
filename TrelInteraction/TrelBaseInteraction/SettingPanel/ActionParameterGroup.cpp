/*
 * Owns a list of parameters and guards it against duplicate platform ids as they are added. The
 * raw-pointer overloads wrap their argument and pass through the unique-pointer overload, which
 * holds the only check. Lookups scan the list in order and skip rows without a platform parameter.
 * Copying transfers the rows, not the name or the multi-value flag, which both sides keep.
 */
#include "SettingPanel/ActionParameterGroup.h"

namespace trel {
namespace {

int IdOf(ActionParameter* p) {
    vorm::IParameter* platform = p ? p->getParameter() : nullptr;
    return platform ? platform->GetId() : -1;
}

}  // namespace

ActionParameterGroup::ActionParameterGroup() = default;
ActionParameterGroup::~ActionParameterGroup() = default;

ActionParameterGroup::ActionParameterGroup(const ActionParameterGroup& other)
    : m_groupName(other.m_groupName), m_parameters(std::move(other.m_parameters)), m_bMultiValue(other.m_bMultiValue) {
    // A moved-from vector has no guaranteed content, so clearing it makes the source reliably
    // empty.
    other.m_parameters.clear();
}

ActionParameterGroup& ActionParameterGroup::operator=(const ActionParameterGroup& other) {
    // Without this guard, self-assignment would end by clearing the group's own parameters.
    if (this == &other) return *this;
    m_groupName = other.m_groupName;
    m_bMultiValue = other.m_bMultiValue;
    // The parameters this group held before are destroyed here; those taken over keep their
    // addresses.
    m_parameters = std::move(other.m_parameters);
    other.m_parameters.clear();
    return *this;
}

void ActionParameterGroup::SetGroupName(const std::wstring& name) { m_groupName = name; }
const std::wstring& ActionParameterGroup::GetGroupName() const { return m_groupName; }
void ActionParameterGroup::SetIsMultiValue(bool multiValue) { m_bMultiValue = multiValue; }
bool ActionParameterGroup::GetIsMultiValue() const { return m_bMultiValue; }
const std::vector<std::unique_ptr<ActionParameter>>& ActionParameterGroup::GetParameters() const { return m_parameters; }

// After the call the caller's pointer is null if the parameter was taken in, and still set if its
// id was refused.
void ActionParameterGroup::AddParameter(std::unique_ptr<ActionParameter>& parameter) {
    if (!parameter) return;
    // A parameter without a platform parameter has no id to clash with.
    if (parameter->getParameter() && GetParameterById(IdOf(parameter.get()))) return;
    m_parameters.push_back(std::move(parameter));
}

void ActionParameterGroup::AddParameter(ActionParameter* parameter) {
    // If the parameter is refused, this owner destroys it on return, so the caller must not use
    // the raw pointer again without looking it up.
    std::unique_ptr<ActionParameter> owner(parameter);
    AddParameter(owner);
}

// When refused, only the wrapper is destroyed; the platform parameter is untouched because the
// wrapper does not own it.
void ActionParameterGroup::AddParameter(vorm::IParameter* parameter) { AddParameter(new ActionParameter(parameter)); }

ActionParameter* ActionParameterGroup::GetParameterById(int id) {
    for (const auto& p : m_parameters)
        if (p->getParameter() && p->getParameter()->GetId() == id) return p.get();
    return nullptr;
}

// Only ids are checked on adding, so two rows may share a uid; the earliest added is returned.
ActionParameter* ActionParameterGroup::GetParameterByUid(const vorm::UniIdentity& uid) {
    for (const auto& p : m_parameters)
        if (p->getParameter() && p->getParameter()->GetUid().GetGuid() == uid.GetGuid()) return p.get();
    return nullptr;
}

}  // namespace trel
