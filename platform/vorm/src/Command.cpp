/*
 * Keeps the registered commands and runs them by id. RunCommand looks the command up, lets it
 * build an action and hands that action to the current view's action manager, which drives it and
 * reports its end.
 */
#include "vorm/Command.h"

#include "vorm/ActionManager.h"
#include "vorm/Ui.h"

namespace vorm {
namespace {

class CommandManager final : public ICommandManager {
public:
    bool RegisterCommand(const std::wstring& module, OwnerPtr<ICommand> command) override {
        if (!command) return false;
        m_commands.push_back({module, std::move(command)});
        return true;
    }
    ICommand* FindCommand(const std::wstring& id) const override {
        // A linear search in registration order, so the first of two commands with the same id
        // wins.
        for (const auto& c : m_commands)
            if (c.second->GetCommandId() == id) return c.second.get();
        return nullptr;
    }
    std::vector<std::pair<std::wstring, ICommand*>> GetCommands() const override {
        std::vector<std::pair<std::wstring, ICommand*>> out;
        for (const auto& c : m_commands) out.emplace_back(c.first, c.second.get());
        return out;
    }
    bool RunCommand(const std::wstring& id, const CommandParameters& params,
                    std::function<void(const std::wstring&, const ActionOutput&)> onEnd) override {
        ICommand* cmd = FindCommand(id);
        IUiView* view = UiDocumentViewUtils::GetCurrentUiView();
        if (!cmd || !cmd->IsEnabled() || !view || !view->GetActionManager()) return false;
        ActionManager* manager = view->GetActionManager();
        // This happens before the command builds its action; if it then returns no action, the
        // earlier one stays cancelled and onEnd is not called.
        if (cmd->ShouldPopExistingActionsBeforeExecution()) manager->CancelRootAction();
        OwnerPtr<IAction> action = cmd->ExecuteCommand(params);
        if (!action) return false;
        // Must precede the start: the action can end inside StartRootAction, and the manager
        // passes this id to onEnd.
        action->SetCommandId(id);
        manager->StartRootAction(std::move(action), std::move(onEnd));
        return true;
    }
    void Clear() override { m_commands.clear(); }
private:
    std::vector<std::pair<std::wstring, OwnerPtr<ICommand>>> m_commands;
};

}  // namespace

ICommandManager* ICommandManager::Get() {
    static CommandManager s_instance;
    return &s_instance;
}

}  // namespace vorm
