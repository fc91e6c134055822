#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Action/TrelActionBase.h"

namespace trel_demo {

/// Root of the stake demo commands: runs one stake action as its child and reports what the
/// child put in its output, the outcome and the signals the child sent, in order.
class DemoStakeAction : public trel::TrelActionBase {
public:
    /// Makes the child; it records the signal names it sends in the list it is given.
    using SignalNames = std::shared_ptr<std::vector<std::wstring>>;
    using ChildFactory = std::function<vorm::OwnerPtr<vorm::IAction>(SignalNames signalNames)>;

    explicit DemoStakeAction(ChildFactory factory);
    void InitAction(vorm::IUiView* view) override;
    void OnChildActionFinished(vorm::IUiView* view, const vorm::ActionOutput& output) override;
    void ActionCancelled() override;
    void GetActionOutput(vorm::ActionOutput& output) const override;

private:
    void KeepValues(const std::map<std::wstring, std::wstring>& values, bool cancelled);

    ChildFactory m_factory;
    SignalNames m_signals = std::make_shared<std::vector<std::wstring>>();
    std::map<std::wstring, std::wstring> m_values;
};

/// "left" or "right".
std::wstring SideText(bool left);

}  // namespace trel_demo
