/*
 * Keeps a platform parameter together with the state a setting row needs beside it: an optional
 * name, the lock, drag and visibility flags, and the button and input options. The platform
 * parameter is a plain pointer that is never deleted here, while both options are owned and go
 * when replaced or with the object. The setters only store their value and pass nothing on to the
 * platform parameter.
 */
#include "SettingPanel/ActionParameter.h"

#include <QIcon>
#include <QPixmap>

#include "trel/ItemButtonOption.h"
#include "trel/ItemValidateOption.h"

namespace trel {

ActionParameter::ActionParameter() = default;
ActionParameter::ActionParameter(vorm::IParameter* parameter) : m_pParameter(parameter) {}
ActionParameter::~ActionParameter() = default;

void ActionParameter::SetName(const std::wstring& name) { m_name = name; }

std::wstring ActionParameter::GetName() {
    // An empty own name counts as not set, so SetName with an empty string brings the platform
    // parameter's name back.
    if (!m_name.empty()) return m_name;
    return m_pParameter ? m_pParameter->GetName() : std::wstring();
}

void ActionParameter::SetCanLock(bool canLock) { m_bCanLock = canLock; }
bool ActionParameter::CanLock() const { return m_bCanLock; }
void ActionParameter::SetLock(bool lock) { m_bLock = lock; }
bool ActionParameter::IsLock() const { return m_bLock; }
void ActionParameter::SetDragParam(bool drag) { m_bDragParam = drag; }
bool ActionParameter::IsDragParam() const { return m_bDragParam; }
void ActionParameter::SetVisible(bool visible) { m_bVisible = visible; }
bool ActionParameter::IsVisible() const { return m_bVisible; }

// The old option dies here, so a pointer obtained earlier from GetButtonOptions must not be used
// afterwards.
void ActionParameter::SetButtonOption(ItemButtonOption* option) { m_pButtonOption.reset(option); }
ItemButtonOption* ActionParameter::GetButtonOptions() { return m_pButtonOption.get(); }
const ItemButtonOption* ActionParameter::GetButtonOptions() const { return m_pButtonOption.get(); }

void ActionParameter::MakeMouseButtonOption() {
    QIcon icon;
    icon.addPixmap(QPixmap(QStringLiteral(":/images/images/icons/mouse.png")), QIcon::Normal, QIcon::Off);
    const QIcon* icons[] = {&icon};
    // The option keeps its own copy.
    SetButtonOption(new ItemButtonOption(1, icons, nullptr));
}

int ActionParameter::CreateButtonOption() {
    // MakeMouseButtonOption would replace an option given through SetButtonOption, so it runs only
    // when there is none.
    if (m_pButtonOption) return 0;
    MakeMouseButtonOption();
    return 1;
}

void ActionParameter::SetValidateOption(std::unique_ptr<ItemValidateOption> option) { m_pValidateOption = std::move(option); }
void ActionParameter::SetValidateOption(ItemValidateOption* option) { m_pValidateOption.reset(option); }
const ItemValidateOption* ActionParameter::GetValidateOption() const { return m_pValidateOption.get(); }

vorm::IParameter* ActionParameter::getParameter() { return m_pParameter; }
void ActionParameter::setParameter(vorm::IParameter* parameter) { m_pParameter = parameter; }
ActionParameter::operator vorm::IParameter*() { return m_pParameter; }
ActionParameter::operator const vorm::IParameter*() const { return m_pParameter; }

ActionParameter* ActionParameter::CreateParameter(vorm::IDocument* document, vorm::ParameterStorageType storage,
                                                  const vorm::ParameterAttributes& attributes, const vorm::UniIdentity& uid,
                                                  vorm::ParameterProcessType process) {
    vorm::OwnerPtr<vorm::IParameter> parameter = vorm::IParameter::CreateParameter(document, storage, attributes, uid, process);
    // After release() nothing here destroys the platform parameter: deleting the returned object
    // leaves it alive.
    return new ActionParameter(parameter.release());
}

}  // namespace trel
