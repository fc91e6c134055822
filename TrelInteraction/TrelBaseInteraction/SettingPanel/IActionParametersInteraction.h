/*
 * Separates the setting panel from the actions behind it, so that SettingPanel can work with an
 * action through this interface alone. The panel pulls the parameter set and button options when
 * it fills or shows itself, and pushes edits, lock changes, clicks and closing back, naming rows
 * by property id.
 */
#pragma once
#include <QString>
#include <QVariant>

#include "TrelBaseInteractionExport.h"
#include "vorm/Values.h"

namespace trel {

class ActionParameter;
class ActionParameterGroup;
class ActionParameters;
class PanelButtonOption;
class ToolButtonOption;

/// What a setting panel asks of the action it shows and tells it back. A negative key means
/// the current key.
class TREL_BASE_INTERACTION_EXPORT IActionParametersInteraction {
public:
    IActionParametersInteraction();
    IActionParametersInteraction(const IActionParametersInteraction& other);
    IActionParametersInteraction& operator=(const IActionParametersInteraction& other);
    virtual ~IActionParametersInteraction();

    // May be null: SettingPanel::Update then returns false and leaves the tree as it is.
    virtual ActionParameters* GetActionParameters() = 0;
    virtual void OnPropertyValueChanged(int propertyId, const QVariant& value) = 0;
    // SettingPanel drops its pointer to the action before this call, so an implementation may
    // destroy the action here.
    virtual void OnPanelClosed() = 0;
    virtual void OnToolButtonClicked(int button) = 0;
    virtual QString GetToolButtonStyle() = 0;
    virtual ToolButtonOption* GetToolButtonOption() = 0;
    virtual PanelButtonOption* GetPanelButtonOption() = 0;
    virtual void OnPropertyItemButtonClicked(int propertyId, int button) = 0;
    // Arrives after SettingPanel has stored the lock on the matching parameters.
    virtual void OnPropertyLockStateChanged(int propertyId, int state, int third) = 0;
    virtual int GetCount(int key) const = 0;
    virtual ActionParameterGroup* GetParameterGroup(int index, int key) const = 0;
    virtual ActionParameter* GetParameterById(int id, const wchar_t* groupName, int key) = 0;
    virtual ActionParameter* GetParameterByUid(const vorm::UniIdentity& uid, const wchar_t* groupName, int key) = 0;
    virtual const ActionParameters* GetActionParametersByKey(int key) const = 0;
    virtual ActionParameters* GetActionParametersByKey(int key, bool create) = 0;
    virtual int GetCurParametersKey() const = 0;
};

}  // namespace trel
