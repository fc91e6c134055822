#include "DemoStakeAction.h"

namespace trel_demo {

DemoStakeAction::DemoStakeAction(ChildFactory factory) : m_factory(std::move(factory)) {}

void DemoStakeAction::InitAction(vorm::IUiView*) { StartChildAction(m_factory(m_signals)); }

void DemoStakeAction::OnChildActionFinished(vorm::IUiView*, const vorm::ActionOutput& output) {
    const bool cancelled = output.FinishStatus != vorm::ActionFinishStatus::Successful;
    KeepValues(output.Values, cancelled);
    MarkFinishStatus(cancelled ? vorm::ActionFinishStatus::Cancelled : vorm::ActionFinishStatus::Successful);
}

void DemoStakeAction::ActionCancelled() {
    // Ended from outside (Edit > Undo, the next command): the child has heard it first and is
    // still here; what it has is reported as when it ends cancelled itself.
    if (const vorm::ActionBase* child = GetChildAction()) {
        vorm::ActionOutput output;
        child->GetActionOutput(output);
        KeepValues(output.Values, true);
    }
}

void DemoStakeAction::KeepValues(const std::map<std::wstring, std::wstring>& values, bool cancelled) {
    m_values = values;
    m_values[L"cancelled"] = cancelled ? L"true" : L"false";
    std::wstring names;
    for (const std::wstring& name : *m_signals) names += (names.empty() ? L"" : L",") + name;
    m_values[L"signals"] = names;
}

void DemoStakeAction::GetActionOutput(vorm::ActionOutput& output) const {
    TrelActionBase::GetActionOutput(output);
    // Assigned after the base call, so this replaces whatever the base put in Values.
    output.Values = m_values;
}

std::wstring SideText(bool left) { return left ? L"left" : L"right"; }

}  // namespace trel_demo
