/*
 * Keeps sets of action parameters under integer keys and routes edits from the setting panel to a
 * handler chosen by how the parameter is displayed. Adding a parameter or group creates the set
 * for its key on demand, while reading never creates one and answers null or 0 when it is absent.
 * Edits go to the set of the current key alone, so that key must name the set on show before they
 * arrive. The handlers have empty bodies here.
 */
#include "SettingPanel/ActionParametersInteraction.h"

#include <cmath>
#include <cstdint>

#include "vorm/ParameterDisplay.h"
#include "vorm/Ui.h"

namespace trel {

ActionParametersInteraction::ActionParametersInteraction() = default;
// The map holds shared pointers, so a copy works on the same sets as its source and a parameter
// added to an existing set shows in both. The current key, and sets created after the copy, belong
// to one object only.
ActionParametersInteraction::ActionParametersInteraction(const ActionParametersInteraction& other)
    : IActionParametersInteraction(other), m_parameterSets(other.m_parameterSets), m_curKey(other.m_curKey) {}
ActionParametersInteraction& ActionParametersInteraction::operator=(const ActionParametersInteraction& other) {
    m_parameterSets = other.m_parameterSets;
    m_curKey = other.m_curKey;
    return *this;
}
ActionParametersInteraction::~ActionParametersInteraction() = default;

const ActionParameters* ActionParametersInteraction::GetActionParametersByKey(int key) const {
    auto it = m_parameterSets.find(EffectiveKey(key));
    return it == m_parameterSets.end() ? nullptr : it->second.get();
}

ActionParameters* ActionParametersInteraction::GetActionParametersByKey(int key, bool create) {
    // Search and insertion must use the same translated key, or a new set would be stored where
    // later lookups miss it.
    const int k = EffectiveKey(key);
    auto it = m_parameterSets.find(k);
    if (it != m_parameterSets.end()) return it->second.get();
    if (!create) return nullptr;
    auto set = std::make_shared<ActionParameters>();
    // Taken before the move below, which leaves `set` empty.
    ActionParameters* p = set.get();
    m_parameterSets.emplace(k, std::move(set));
    return p;
}

ActionParameters* ActionParametersInteraction::GetActionParameters() { return GetActionParametersByKey(m_curKey, false); }

int ActionParametersInteraction::GetCurParametersKey() const { return m_curKey; }
void ActionParametersInteraction::SetCurParametersKey(int key) { m_curKey = key; }

int ActionParametersInteraction::AddParameter(ActionParameter* parameter, const std::wstring& groupName, int key) {
    ActionParameters* set = GetActionParametersByKey(key, true);
    if (!set) {
        // The call owns the parameter even when it fails, so the caller must not delete it after
        // -1.
        delete parameter;
        return -1;
    }
    return set->AddParameter(parameter, groupName);
}

int ActionParametersInteraction::AddParameter(vorm::IParameter* parameter, const std::wstring& groupName, int key) {
    return AddParameter(new ActionParameter(parameter), groupName, key);
}

int ActionParametersInteraction::AddParameterGroup(std::unique_ptr<ActionParameterGroup>& group, int key) {
    ActionParameters* set = GetActionParametersByKey(key, true);
    // On -1 the group has not been touched and stays with the caller.
    return set ? set->AddParameterGroup(group) : -1;
}

int ActionParametersInteraction::GetCount(int key) const {
    const ActionParameters* set = GetActionParametersByKey(key);
    return set ? set->GetCount() : 0;
}

ActionParameterGroup* ActionParametersInteraction::GetParameterGroup(int index, int key) const {
    const ActionParameters* set = GetActionParametersByKey(key);
    // Only a missing set gives null; a bad index in an existing set throws.
    return set ? set->GetParameterGroup(index) : nullptr;
}

ActionParameter* ActionParametersInteraction::GetParameterById(int id, const wchar_t* groupName, int key) {
    ActionParameters* set = GetActionParametersByKey(key, false);
    return set ? set->GetParameterById(id, groupName) : nullptr;
}

ActionParameter* ActionParametersInteraction::GetParameterByUid(const vorm::UniIdentity& uid, const wchar_t* groupName, int key) {
    ActionParameters* set = GetActionParametersByKey(key, false);
    return set ? set->GetParameterByUid(uid, groupName) : nullptr;
}

// Reads the values as digits with the first one lowest: {1, 2, 3} with base 10 gives 1 + 20 + 300
// = 321, and an empty list gives 0. With a whole base, keys are sure to differ between lists of
// equal length only while each value lies in 0 to base - 1 and the sum stays below 2^32; {10, 0}
// and {0, 1} with base 10 both give 10.
int ActionParametersInteraction::GetUniqueKey(const std::vector<int>& values, double base) {
    constexpr double kModulus = 4294967296.0;  // 2^32
    double factor = 1.0;
    // Every term is taken modulo 2^32 (exact in floating point) and summed in unsigned 32-bit
    // arithmetic, so no term is lost however large and the sum wraps instead of overflowing.
    std::uint32_t sum = 0;
    for (int v : values) {
        const double term = std::trunc(static_cast<double>(v) * factor);
        // An infinite term (the factor overflowed) has no residue to add.
        if (std::isfinite(term)) {
            double reduced = std::fmod(term, kModulus);
            // Converting a negative double to unsigned is undefined, so the residue is made
            // positive first: -1 becomes 4294967295, which the final cast turns back into -1.
            if (reduced < 0.0) reduced += kModulus;  // exact: both are whole numbers below 2^53
            sum += static_cast<std::uint32_t>(reduced);
        }
        factor *= base;
    }
    return static_cast<int>(sum);
}

void ActionParametersInteraction::OnPropertyValueChanged(int propertyId, const QVariant& value) {
    ActionParameters* set = GetActionParameters();
    if (!set) return;
    // The null group name searches all groups; an id the current set lacks is ignored.
    ActionParameter* parameter = set->GetParameterById(propertyId, nullptr);
    if (!parameter) return;
    vorm::IParameter* platform = parameter->getParameter();
    vorm::IDocument* document = vorm::UiDocumentViewUtils::GetCurrentDocument();
    const vorm::IParameterDisplay* display =
        vorm::IParameterDisplayManager::Get(document)->GetParameterDisplay(platform ? platform->GetDefinition() : nullptr);
    // The first matching display type wins. A null display fails all three casts, so the edit is
    // dropped without a handler being called.
    if (auto* editbox = dynamic_cast<const vorm::IParameterDisplayEditbox*>(display))
        OnEditboxValueChanged(parameter, value, editbox);
    else if (auto* list = dynamic_cast<const vorm::IParameterDisplayDropdownList*>(display))
        OnEnumValueChanged(parameter, value, list);
    else if (auto* checkbox = dynamic_cast<const vorm::IParameterDisplayCheckbox*>(display))
        OnCheckboxValueChanged(parameter, value, checkbox);
}

// Closing takes the same path as a tool button click with argument 1, so whatever handles that
// click must expect it on closing too.
void ActionParametersInteraction::OnPanelClosed() { OnToolButtonClicked(1); }
void ActionParametersInteraction::OnToolButtonClicked(int) {}
QString ActionParametersInteraction::GetToolButtonStyle() { return QString(); }
ToolButtonOption* ActionParametersInteraction::GetToolButtonOption() { return nullptr; }
PanelButtonOption* ActionParametersInteraction::GetPanelButtonOption() { return nullptr; }
void ActionParametersInteraction::OnPropertyItemButtonClicked(int, int) {}
void ActionParametersInteraction::OnPropertyLockStateChanged(int, int, int) {}
void ActionParametersInteraction::OnEditboxValueChanged(ActionParameter*, const QVariant&, const vorm::IParameterDisplayEditbox*) {}
void ActionParametersInteraction::OnEnumValueChanged(ActionParameter*, const QVariant&, const vorm::IParameterDisplayDropdownList*) {}
void ActionParametersInteraction::OnCheckboxValueChanged(ActionParameter*, const QVariant&, const vorm::IParameterDisplayCheckbox*) {}

}  // namespace trel
