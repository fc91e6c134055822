/*
 * Makes Demo.OffsetLine available as a command; each execution ignores its parameters and returns
 * a new DemoOffsetLineAction inside an owning pointer.
 */
#include "DemoOffsetLineCommand.h"

#include "DemoOffsetLineAction.h"
#include "TrelBaseInteraction.h"

#include <QtGlobal>

namespace trel_demo {

DemoOffsetLineCommand::DemoOffsetLineCommand() : trel::TrelCommandBase(L"Demo.OffsetLine", true) {}

vorm::OwnerPtr<vorm::IAction> DemoOffsetLineCommand::ExecuteCommand(const vorm::CommandParameters&) {
    return vorm::OwnerPtr<vorm::IAction>(new DemoOffsetLineAction);
}

std::wstring DemoOffsetLineCommand::GetDisplayName() const { return QT_TRANSLATE_NOOP("TrelBaseInteraction", L"偏移线"); }

std::wstring DemoOffsetLineCommand::GetToolTip() const {
    return QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择路线, 在停靠的设置面板中设定偏移线");
}

namespace {
// Stands at namespace scope so that its constructor registers the command during static
// initialization, with no explicit call needed.
const trel::TrelBaseCommandRegister_DontUseDirectly s_register(
    L"TrelBaseInteraction", vorm::OwnerPtr<vorm::ICommand>(new DemoOffsetLineCommand));
}  // namespace

}  // namespace trel_demo
