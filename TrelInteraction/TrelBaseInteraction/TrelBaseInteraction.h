#pragma once
/// The add-in entry of the interaction library, the command registry other modules fill,
/// and the library-wide category of imported CAD curves.
#include <string>
#include <vector>

#include "TrelBaseInteractionExport.h"
#include "vorm/Command.h"
#include "vorm/OwnerPtr.h"
#include "vorm/Values.h"

/// The commands registered under `moduleName`, in registration order; an unknown name gets
/// an empty list. The reference stays valid until the library unloads.
TREL_BASE_INTERACTION_EXPORT std::vector<vorm::OwnerPtr<vorm::ICommand>>& GetVormCommandsToRegisterFW(
    const std::wstring& moduleName);

extern "C" {
/// Hands the commands registered under "TrelBaseInteraction" to the command manager.
TREL_BASE_INTERACTION_EXPORT void InitializeAddin();
/// Nothing to undo: the command manager owns what it was given.
TREL_BASE_INTERACTION_EXPORT void UnInitializeAddin();
}

namespace trel {

/// Category of the curves of imported CAD drawings.
TREL_BASE_INTERACTION_EXPORT extern const vorm::UniIdentity IMPORT_CAD_CURVE_CATEGORY;

/// Registers a command at a module's static initialisation; construct one per command at namespace scope.
class TREL_BASE_INTERACTION_EXPORT TrelBaseCommandRegister_DontUseDirectly {
public:
    TrelBaseCommandRegister_DontUseDirectly(const std::wstring& moduleName, vorm::OwnerPtr<vorm::ICommand> command);
    TrelBaseCommandRegister_DontUseDirectly(const TrelBaseCommandRegister_DontUseDirectly&) = default;
    TrelBaseCommandRegister_DontUseDirectly& operator=(const TrelBaseCommandRegister_DontUseDirectly&) = default;
    TrelBaseCommandRegister_DontUseDirectly& operator=(TrelBaseCommandRegister_DontUseDirectly&&) = default;
};

}  // namespace trel
