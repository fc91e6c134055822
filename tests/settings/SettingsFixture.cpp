/*
 * Prepares the document for each setting-panel test and makes the parameters that the test works
 * on. SetUp registers three displays under the identifiers defined here, after the base fixture's
 * set-up because the display manager is looked up by document. The typed helpers go through Param,
 * which keeps ownership in m_params and hands out a raw pointer, and then store the value.
 * TearDown cancels actions and removes leftover docks while the platform is still up, and drops
 * the parameters last.
 */
#include "SettingsFixture.h"

#include "vorm/Panels.h"

namespace trel_test {

const wchar_t* const kListDisplay = L"test.List";
const wchar_t* const kEmptyListDisplay = L"test.EmptyList";
const wchar_t* const kPlainDisplay = L"test.Plain";

namespace {
class PlainDisplay final : public vorm::IParameterDisplay {};
}  // namespace

void SettingsFixture::SetUp() {
    PlatformFixture::SetUp();
    vorm::IParameterDisplayManager* displays = vorm::IParameterDisplayManager::Get(Doc());
    // 甲 stands at index 0 and again at index 2, so the text alone does not tell which entry was
    // chosen.
    displays->RegisterParameterDisplay(kListDisplay, vorm::IParameterDisplayDropdownList::Create({L"甲", L"乙", L"甲", L"丙"}));
    displays->RegisterParameterDisplay(kEmptyListDisplay, vorm::IParameterDisplayDropdownList::Create(std::vector<std::wstring>()));
    displays->RegisterParameterDisplay(kPlainDisplay, vorm::OwnerPtr<vorm::IParameterDisplay>(new PlainDisplay));
}

void SettingsFixture::TearDown() {
    // Running actions close their own panels first; docks a test left behind go before the
    // next test looks for its own.
    if (View()) Manager()->CancelAll();
    Pump();
    vorm::IDockManager* docks = vorm::IUiManager::Get()->GetDockManager();
    // The dock named after the property widget's type stays for the next test.
    for (vorm::IDock* dock : docks->GetDocks())
        if (dock->GetName() != vorm::IPropertyWidget::GetTypeName()) docks->DeleteDock(dock->GetName());
    PlatformFixture::TearDown();
    m_params.clear();
}

vorm::IParameter* SettingsFixture::Param(int id, int kind, const wchar_t* display, const std::wstring& name) {
    vorm::ParameterAttributes a;
    a.Id = id;
    a.Name = name;
    a.Text = L"text of " + name;
    a.ValueKind = kind;
    a.DisplayId = display;
    m_params.push_back(vorm::IParameter::CreateParameter(Doc(), vorm::ParameterStorageType::Transient, a, vorm::UniIdentity(),
                                                         vorm::ParameterProcessType::None));
    // The pointer is borrowed: it is good until TearDown clears m_params, and callers must not
    // delete it.
    return m_params.back().get();
}

vorm::IParameter* SettingsFixture::IntParam(int id, int value, const wchar_t* display) {
    vorm::IParameter* p = Param(id, vorm::PVK_Integer, display);
    p->SetValueAsInt(value);
    return p;
}

vorm::IParameter* SettingsFixture::DoubleParam(int id, double value) {
    vorm::IParameter* p = Param(id, vorm::PVK_Double, vorm::ParameterDisplayIds::Editbox);
    p->SetValueAsDouble(value);
    return p;
}

vorm::IParameter* SettingsFixture::TextParam(int id, const std::wstring& value, const wchar_t* display) {
    vorm::IParameter* p = Param(id, vorm::PVK_Text, display);
    p->SetValueAsString(value);
    return p;
}

}  // namespace trel_test
