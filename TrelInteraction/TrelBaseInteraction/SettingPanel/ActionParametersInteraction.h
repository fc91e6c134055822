/*
 * Holds the parameters of an action and answers the setting panel that displays them. The panel
 * fills its rows from GetActionParameters, then reports edits, lock changes and button clicks back
 * through the On... methods. Value edits end in one of three protected hooks that derived actions
 * override.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SettingPanel/ActionParameters.h"
#include "SettingPanel/IActionParametersInteraction.h"
#include "TrelBaseInteractionExport.h"

namespace vorm {
class IParameterDisplayCheckbox;
class IParameterDisplayDropdownList;
class IParameterDisplayEditbox;
}  // namespace vorm

namespace trel {

/// Keeps parameter sets under integer keys, one of them current, and hands value changes to
/// the hook of the parameter's editor kind. Copies share the sets.
class TREL_BASE_INTERACTION_EXPORT ActionParametersInteraction : public IActionParametersInteraction {
public:
    ActionParametersInteraction();
    ActionParametersInteraction(const ActionParametersInteraction& other);
    ActionParametersInteraction& operator=(const ActionParametersInteraction& other);
    ~ActionParametersInteraction() override;

    ActionParameters* GetActionParameters() override;
    // propertyId is the id of the platform parameter, since SettingPanel::Update adds each row
    // under it.
    void OnPropertyValueChanged(int propertyId, const QVariant& value) override;
    /// Counts as a click on tool button 1.
    void OnPanelClosed() override;
    // Closing the panel arrives here too, as button 1. SettingPanel::CloseDock has dropped its
    // pointer to this action by then, so the handler may end the action.
    void OnToolButtonClicked(int button) override;
    QString GetToolButtonStyle() override;
    ToolButtonOption* GetToolButtonOption() override;
    PanelButtonOption* GetPanelButtonOption() override;
    void OnPropertyItemButtonClicked(int propertyId, int button) override;
    // SettingPanel has already set the lock on each parameter with this id, locked when state is
    // above 0.
    void OnPropertyLockStateChanged(int propertyId, int state, int third) override;
    int GetCount(int key) const override;
    ActionParameterGroup* GetParameterGroup(int index, int key) const override;
    ActionParameter* GetParameterById(int id, const wchar_t* groupName, int key) override;
    ActionParameter* GetParameterByUid(const vorm::UniIdentity& uid, const wchar_t* groupName, int key) override;
    const ActionParameters* GetActionParametersByKey(int key) const override;
    ActionParameters* GetActionParametersByKey(int key, bool create) override;
    int GetCurParametersKey() const override;

    void SetCurParametersKey(int key);
    int AddParameter(ActionParameter* parameter, const std::wstring& groupName, int key);
    int AddParameter(vorm::IParameter* parameter, const std::wstring& groupName, int key);
    int AddParameterGroup(std::unique_ptr<ActionParameterGroup>& group, int key);
    /// Sum of value × base^position, each term truncated toward zero and taken modulo 2^32; the
    /// sum wraps modulo 2^32.
    static int GetUniqueKey(const std::vector<int>& values, double base);

protected:
    virtual void OnEditboxValueChanged(ActionParameter* parameter, const QVariant& value, const vorm::IParameterDisplayEditbox* display);
    // The panel starts a dropdown row at the index of the entry whose text equals the current
    // value, or 0 if none matches.
    virtual void OnEnumValueChanged(ActionParameter* parameter, const QVariant& value, const vorm::IParameterDisplayDropdownList* display);
    virtual void OnCheckboxValueChanged(ActionParameter* parameter, const QVariant& value, const vorm::IParameterDisplayCheckbox* display);

private:
    // A negative key stands for the current set: with m_curKey 3, -1 gives 3, while 0 stays 0.
    int EffectiveKey(int key) const { return key >= 0 ? key : m_curKey; }

    // Only the sets are shared between copies; the map is each object's own, so a key added to one
    // copy later does not appear in another.
    std::map<int, std::shared_ptr<ActionParameters>> m_parameterSets;
    int m_curKey = 0;
};

}  // namespace trel
