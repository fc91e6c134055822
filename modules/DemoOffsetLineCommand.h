#pragma once
#include "Command/TrelCommandBase.h"

namespace trel_demo {

/// Demo.OffsetLine: a line beside a road axis, set in a docked setting panel.
class DemoOffsetLineCommand : public trel::TrelCommandBase {
public:
    DemoOffsetLineCommand();
    vorm::OwnerPtr<vorm::IAction> ExecuteCommand(const vorm::CommandParameters& params) override;
    std::wstring GetDisplayName() const override;
    std::wstring GetToolTip() const override;
};

}  // namespace trel_demo
