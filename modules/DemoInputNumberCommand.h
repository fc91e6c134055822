#pragma once
#include "Command/TrelCommandBase.h"

namespace trel_demo {

/// "Demo.InputNumber": asks for a number beside the cursor and reports it.
class DemoInputNumberCommand : public trel::TrelCommandBase {
public:
    DemoInputNumberCommand();
    vorm::OwnerPtr<vorm::IAction> ExecuteCommand(const vorm::CommandParameters& params) override;
    std::wstring GetDisplayName() const override;
    std::wstring GetToolTip() const override;
};

}  // namespace trel_demo
