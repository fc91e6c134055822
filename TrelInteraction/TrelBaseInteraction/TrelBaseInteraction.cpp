#include "TrelBaseInteraction.h"

#include <map>

#include "TrelDebugWarn.h"

// The icon collection in Resources/ is registered with Qt's resource system by the static
// initialiser that rcc generates for this library, and unregistered when it unloads.

namespace {

const wchar_t* const kModuleName = L"TrelBaseInteraction";

using CommandList = std::vector<vorm::OwnerPtr<vorm::ICommand>>;
// Ordered and case-sensitive, compared code unit by code unit.
using CommandRegistry = std::map<std::wstring, CommandList>;

CommandRegistry& Registry() {
    // Other modules register from their static initialisation, possibly before this
    // library's own statics exist: create the map on first use.
    static CommandRegistry s_registry;
    return s_registry;
}

void InitCommands() {
    CommandList& commands = GetVormCommandsToRegisterFW(kModuleName);
    for (size_t i = 0; i < commands.size(); ++i) {
        if (!commands[i]) {
            TREL_DEBUG_WARN("`anonymous-namespace'::InitCommands", L"pCmd为空");
            continue;
        }
        vorm::ICommandManager::Get()->RegisterCommand(kModuleName, std::move(commands[i]));
    }
    commands.clear();
}

}  // namespace

std::vector<vorm::OwnerPtr<vorm::ICommand>>& GetVormCommandsToRegisterFW(const std::wstring& moduleName) {
    return Registry()[moduleName];
}

extern "C" {
void InitializeAddin() { InitCommands(); }
void UnInitializeAddin() {}
}

namespace trel {

// {CBCEA826-36F2-4254-9909-DDA96FFC6D03}
const vorm::UniIdentity IMPORT_CAD_CURVE_CATEGORY(
    GUID{0xCBCEA826, 0x36F2, 0x4254, {0x99, 0x09, 0xDD, 0xA9, 0x6F, 0xFC, 0x6D, 0x03}}, L"Import_CAD_Curve");

TrelBaseCommandRegister_DontUseDirectly::TrelBaseCommandRegister_DontUseDirectly(const std::wstring& moduleName,
                                                                                 vorm::OwnerPtr<vorm::ICommand> command) {
    GetVormCommandsToRegisterFW(moduleName).push_back(std::move(command));
}

}  // namespace trel
