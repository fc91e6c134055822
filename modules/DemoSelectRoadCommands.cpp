// Demo.SelectRoad and Demo.SelectRoadStake: choosing a road by click or from the route list,
// and a road with the stake of the clicked point.
#include "Command/TrelCommandBase.h"
#include "DemoSelectRoadAction.h"
#include "DemoSelectRoadStakeAction.h"
#include "TrelBaseInteraction.h"

namespace trel_demo {
namespace {

template <class Action>
class DemoRoadCommand : public trel::TrelCommandBase {
public:
    explicit DemoRoadCommand(const wchar_t* id) : trel::TrelCommandBase(id, true) {}
    vorm::OwnerPtr<vorm::IAction> ExecuteCommand(const vorm::CommandParameters&) override {
        return vorm::OwnerPtr<vorm::IAction>(new Action);
    }
};

const trel::TrelBaseCommandRegister_DontUseDirectly s_selectRoad(
    L"TrelBaseInteraction",
    vorm::OwnerPtr<vorm::ICommand>(new DemoRoadCommand<DemoSelectRoadAction>(L"Demo.SelectRoad")));
const trel::TrelBaseCommandRegister_DontUseDirectly s_selectRoadStake(
    L"TrelBaseInteraction",
    vorm::OwnerPtr<vorm::ICommand>(new DemoRoadCommand<DemoSelectRoadStakeAction>(L"Demo.SelectRoadStake")));

}  // namespace
}  // namespace trel_demo
