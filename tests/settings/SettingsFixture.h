#pragma once
/// Parameters, displays and a recording interaction for the setting-panel tests.
#include <QVariant>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "SettingPanel/ActionParametersInteraction.h"
#include "vorm/Parameter.h"
#include "vorm/ParameterDisplay.h"

namespace trel_test {

/// Display identifiers the tests register: a drop-down with repeated entries, one without
/// entries, and a display of none of the platform's kinds.
extern const wchar_t* const kListDisplay;
extern const wchar_t* const kEmptyListDisplay;
extern const wchar_t* const kPlainDisplay;

/// Remembers what reached each hook.
class RecordingInteraction : public trel::ActionParametersInteraction {
public:
    struct Call {
        std::string hook;
        int id;
        QVariant value;
    };
    std::vector<Call> calls;
    int lockCalls = 0;
    std::vector<int> toolButtons;

    void OnPropertyLockStateChanged(int id, int state, int) override {
        ++lockCalls;
        calls.push_back({"lock", id, state});
    }
    void OnPropertyItemButtonClicked(int id, int button) override { calls.push_back({"button", id, button}); }
    void OnToolButtonClicked(int button) override { toolButtons.push_back(button); }

protected:
    void OnEditboxValueChanged(trel::ActionParameter* p, const QVariant& v, const vorm::IParameterDisplayEditbox*) override {
        calls.push_back({"editbox", p->getParameter()->GetId(), v});
    }
    void OnEnumValueChanged(trel::ActionParameter* p, const QVariant& v, const vorm::IParameterDisplayDropdownList*) override {
        calls.push_back({"enum", p->getParameter()->GetId(), v});
    }
    void OnCheckboxValueChanged(trel::ActionParameter* p, const QVariant& v, const vorm::IParameterDisplayCheckbox*) override {
        calls.push_back({"checkbox", p->getParameter()->GetId(), v});
    }
};

class SettingsFixture : public PlatformFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A platform parameter owned by the fixture.
    vorm::IParameter* Param(int id, int kind, const wchar_t* display, const std::wstring& name = L"p");
    vorm::IParameter* IntParam(int id, int value, const wchar_t* display = vorm::ParameterDisplayIds::Editbox);
    vorm::IParameter* DoubleParam(int id, double value);
    vorm::IParameter* TextParam(int id, const std::wstring& value, const wchar_t* display = vorm::ParameterDisplayIds::Editbox);

private:
    std::vector<vorm::OwnerPtr<vorm::IParameter>> m_params;
};

}  // namespace trel_test
