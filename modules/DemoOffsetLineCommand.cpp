#include "DemoOffsetLineCommand.h"

#include "DemoOffsetLineAction.h"
#include "TrelBaseInteraction.h"

namespace trel_demo {

DemoOffsetLineCommand::DemoOffsetLineCommand() : trel::TrelCommandBase(L"Demo.OffsetLine", true) {}

vorm::OwnerPtr<vorm::IAction> DemoOffsetLineCommand::ExecuteCommand(const vorm::CommandParameters&) {
    return vorm::OwnerPtr<vorm::IAction>(new DemoOffsetLineAction);
}

namespace {
const trel::TrelBaseCommandRegister_DontUseDirectly s_register(
    L"TrelBaseInteraction", vorm::OwnerPtr<vorm::ICommand>(new DemoOffsetLineCommand));
}  // namespace

}  // namespace trel_demo
