#include "DemoInputNumberCommand.h"

#include "DemoInputNumberAction.h"
#include "TrelBaseInteraction.h"

namespace trel_demo {

DemoInputNumberCommand::DemoInputNumberCommand() : trel::TrelCommandBase(L"Demo.InputNumber", true) {}

vorm::OwnerPtr<vorm::IAction> DemoInputNumberCommand::ExecuteCommand(const vorm::CommandParameters&) {
    return vorm::OwnerPtr<vorm::IAction>(new DemoInputNumberAction);
}

namespace {
const trel::TrelBaseCommandRegister_DontUseDirectly s_register(
    L"TrelBaseInteraction", vorm::OwnerPtr<vorm::ICommand>(new DemoInputNumberCommand));
}  // namespace

}  // namespace trel_demo
