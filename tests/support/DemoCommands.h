#pragma once
// The demo module's commands for in-process tests, test after test. The module hands its
// commands over once per process (the library's InitializeAddin moves them into the command
// manager), and each test clears the manager after it: the tests keep the commands themselves
// and register a stand-in for each, every time. Call RegisterDemoCommands instead of
// InitializeAddin in any test that wants them.
#if __has_include("TrelBaseInteraction.h") && defined(TREL_WITH_DEMO)
#include <string>
#include <vector>

#include "TrelBaseInteraction.h"
#include "vorm/Command.h"

#define HOST_WINDOW_DEMO 1

namespace test_demo {

/// Stands in the command manager for a demo command the tests keep: the demo module hands its
/// commands over once per process, and each test's command manager is cleared after it.
class SharedCommand : public vorm::ICommand {
public:
    explicit SharedCommand(vorm::ICommand& kept) : m_kept(kept) {}
    const std::wstring& GetCommandId() const override { return m_kept.GetCommandId(); }
    bool IsEnabled() const override { return m_kept.IsEnabled(); }
    bool IsVisible() const override { return m_kept.IsVisible(); }
    vorm::OwnerPtr<vorm::IAction> ExecuteCommand(const vorm::CommandParameters& params) override { return m_kept.ExecuteCommand(params); }
    bool HasCommandData() const override { return m_kept.HasCommandData(); }
    bool ShouldPopExistingActionsBeforeExecution() const override { return m_kept.ShouldPopExistingActionsBeforeExecution(); }
    bool ShouldClearSelectionBeforeExecution() const override { return m_kept.ShouldClearSelectionBeforeExecution(); }
    bool ShouldClearNotificationMessagesBeforeExecution() const override {
        return m_kept.ShouldClearNotificationMessagesBeforeExecution();
    }
    bool ShouldEnableTransactionBackupBeforeExecution() const override { return m_kept.ShouldEnableTransactionBackupBeforeExecution(); }
    std::wstring GetDisplayName() const override { return m_kept.GetDisplayName(); }
    std::wstring GetToolTip() const override { return m_kept.GetToolTip(); }
    std::vector<vorm::CommandOption> GetOptions() const override { return m_kept.GetOptions(); }
    std::wstring GetTranslationContext() const override { return m_kept.GetTranslationContext(); }

private:
    vorm::ICommand& m_kept;
};

/// Registers the demo module's commands for this test, as the library hands them over in the host.
inline void RegisterDemoCommands() {
    static std::vector<vorm::OwnerPtr<vorm::ICommand>> kept = [] {
        std::vector<vorm::OwnerPtr<vorm::ICommand>>& pending = GetVormCommandsToRegisterFW(L"TrelBaseInteraction");
        std::vector<vorm::OwnerPtr<vorm::ICommand>> taken = std::move(pending);
        pending.clear();
        return taken;
    }();
    vorm::ICommandManager* manager = vorm::ICommandManager::Get();
    for (auto& command : kept)
        if (command && !manager->FindCommand(command->GetCommandId()))
            manager->RegisterCommand(L"TrelBaseInteraction", vorm::OwnerPtr<vorm::ICommand>(new SharedCommand(*command)));
}

}  // namespace test_demo
#endif
