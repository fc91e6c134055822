#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ActionComponents/QTrelSelectSingleStakeAction.h"
#include "DemoStakeOptions.h"

namespace trel_demo {

/// Demo.SelectStake and Demo.SelectOffset: the single-stake action, answered through its signals
/// as the options say, reporting the road, axis, stake, side and offset in its output.
class DemoSingleStakeAction : public trel::QTrelSelectSingleStakeAction {
public:
    /// On the options' road when one is given, else on its axis (null: the road is picked first).
    static vorm::OwnerPtr<vorm::IAction> Create(const DemoStakeOptions& options, bool offsetMode,
                                               std::shared_ptr<std::vector<std::wstring>> signalNames);
    void GetActionOutput(vorm::ActionOutput& output) const override;

private:
    template <class Target>
    DemoSingleStakeAction(Target* target, const DemoStakeOptions& options, bool offsetMode,
                          std::shared_ptr<std::vector<std::wstring>> signalNames)
        : QTrelSelectSingleStakeAction(target, offsetMode), m_options(options) {
        Connect(signalNames);
    }
    void Connect(std::shared_ptr<std::vector<std::wstring>> signalNames);

    DemoStakeOptions m_options;
    int m_confirmations = 0;
    bool m_heard = false;
    double m_stake = 0.0;
    bool m_left = true;
};

}  // namespace trel_demo
