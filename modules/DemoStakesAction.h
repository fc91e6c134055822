#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ActionComponents/QTrelSelectStakesAction.h"
#include "DemoStakeOptions.h"

namespace trel_demo {

/// Demo.SelectStakes: the stake-range action, answered through its signals as the options say,
/// reporting the road, axis, both stakes, the length and the side in its output.
class DemoStakesAction : public trel::QTrelSelectStakesAction {
public:
    static vorm::OwnerPtr<vorm::IAction> Create(const DemoStakeOptions& options, std::shared_ptr<std::vector<std::wstring>> signalNames);
    void GetActionOutput(vorm::ActionOutput& output) const override;

private:
    template <class Target>
    DemoStakesAction(Target* target, const DemoStakeOptions& options, std::shared_ptr<std::vector<std::wstring>> signalNames)
        : QTrelSelectStakesAction(target), m_options(options) {
        Connect(signalNames);
    }
    void Connect(std::shared_ptr<std::vector<std::wstring>> signalNames);
    /// The receiver's answer to the next confirmation, of either stake.
    void Answer(bool& isCancel, bool& isRepeat);

    DemoStakeOptions m_options;
    int m_confirmations = 0;
    bool m_hasStart = false, m_hasEnd = false;
    double m_start = 0.0, m_end = 0.0;
    bool m_left = true;
};

}  // namespace trel_demo
