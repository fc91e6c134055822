// Demo.SelectStake, Demo.SelectOffset, Demo.SelectStakes and Demo.SelectEdgeStakes: the stake
// actions on a picked road or on a known axis or road (axis=, road=), with a receiver that
// repeats (repeat=N), cancels (cancel=1), stops (stop=road|start) or clears the mark flag (nomark=1).
#include "Command/TrelCommandBase.h"
#include "DemoEdgeStakesAction.h"
#include "DemoSingleStakeAction.h"
#include "DemoStakeAction.h"
#include "DemoStakesAction.h"
#include "TrelBaseInteraction.h"
#include "TrelDebugWarn.h"

namespace trel_demo {
namespace {

enum class Kind { Stake, Offset, Stakes, EdgeStakes };

class DemoStakeCommand : public trel::TrelCommandBase {
public:
    DemoStakeCommand(const wchar_t* id, Kind kind) : trel::TrelCommandBase(id, true), m_kind(kind) {}
    vorm::OwnerPtr<vorm::IAction> ExecuteCommand(const vorm::CommandParameters& params) override {
        DemoStakeOptions options;
        std::wstring error;
        if (!options.Read(params, m_kind == Kind::EdgeStakes, error)) {
            TREL_DEBUG_WARN("trel_demo::DemoStakeCommand::ExecuteCommand", error);
            return vorm::OwnerPtr<vorm::IAction>();
        }
        const Kind kind = m_kind;
        return vorm::OwnerPtr<vorm::IAction>(
            new DemoStakeAction([kind, options](std::shared_ptr<std::vector<std::wstring>> names) -> vorm::OwnerPtr<vorm::IAction> {
                switch (kind) {
                case Kind::Stake: return DemoSingleStakeAction::Create(options, false, names);
                case Kind::Offset: return DemoSingleStakeAction::Create(options, true, names);
                case Kind::Stakes: return DemoStakesAction::Create(options, names);
                case Kind::EdgeStakes: break;
                }
                return vorm::OwnerPtr<vorm::IAction>(new DemoEdgeStakesAction(options, names));
            }));
    }

private:
    Kind m_kind;
};

vorm::OwnerPtr<vorm::ICommand> Command(const wchar_t* id, Kind kind) {
    return vorm::OwnerPtr<vorm::ICommand>(new DemoStakeCommand(id, kind));
}

const trel::TrelBaseCommandRegister_DontUseDirectly s_selectStake(L"TrelBaseInteraction",
                                                                  Command(L"Demo.SelectStake", Kind::Stake));
const trel::TrelBaseCommandRegister_DontUseDirectly s_selectOffset(L"TrelBaseInteraction",
                                                                   Command(L"Demo.SelectOffset", Kind::Offset));
const trel::TrelBaseCommandRegister_DontUseDirectly s_selectStakes(L"TrelBaseInteraction",
                                                                   Command(L"Demo.SelectStakes", Kind::Stakes));
const trel::TrelBaseCommandRegister_DontUseDirectly s_selectEdgeStakes(L"TrelBaseInteraction",
                                                                       Command(L"Demo.SelectEdgeStakes",
                                                                               Kind::EdgeStakes));

}  // namespace
}  // namespace trel_demo
