/*
 * Offers the number prompt as a command: each execution hands the caller a new
 * DemoInputNumberAction to own.
 */
#include "DemoInputNumberCommand.h"

#include "DemoInputNumberAction.h"
#include "TrelBaseInteraction.h"

#include <QtGlobal>

namespace trel_demo {

DemoInputNumberCommand::DemoInputNumberCommand() : trel::TrelCommandBase(L"Demo.InputNumber", true) {}

vorm::OwnerPtr<vorm::IAction> DemoInputNumberCommand::ExecuteCommand(const vorm::CommandParameters&) {
    return vorm::OwnerPtr<vorm::IAction>(new DemoInputNumberAction);
}

std::wstring DemoInputNumberCommand::GetDisplayName() const {
    // The macro only marks the text for Qt's translation tools and yields it unchanged.
    return QT_TRANSLATE_NOOP("TrelBaseInteraction", L"输入数值");
}

std::wstring DemoInputNumberCommand::GetToolTip() const {
    return QT_TRANSLATE_NOOP("TrelBaseInteraction", L"在光标旁的输入框中输入数值, 回车确认");
}

namespace {
// Constructed during static initialisation of the module, so loading it is enough to register the
// command.
const trel::TrelBaseCommandRegister_DontUseDirectly s_register(
    L"TrelBaseInteraction", vorm::OwnerPtr<vorm::ICommand>(new DemoInputNumberCommand));
}  // namespace

}  // namespace trel_demo
