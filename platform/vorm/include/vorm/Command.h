#pragma once
/// Commands, their parameters and the command manager.
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vorm/Action.h"
#include "vorm/OwnerPtr.h"

namespace vorm {

/// A command parameter's value, kept as text.
class CommandParameterValue {
public:
    CommandParameterValue() = default;
    CommandParameterValue(std::wstring text) : m_text(std::move(text)) {}
    CommandParameterValue(const wchar_t* text) : m_text(text) {}
    const std::wstring& AsWString() const { return m_text; }
private:
    std::wstring m_text;
};
using CommandParameters = std::unordered_map<std::wstring, CommandParameterValue>;

/// An option a command takes on the command line ("multi=1"), with the kind of value it wants.
struct CommandOption {
    enum class Kind { Flag, Integer, Number, Text };
    std::wstring name;
    Kind kind = Kind::Text;
};

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual const std::wstring& GetCommandId() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual bool IsVisible() const = 0;
    virtual OwnerPtr<IAction> ExecuteCommand(const CommandParameters& params) = 0;
    virtual bool HasCommandData() const = 0;
    virtual bool ShouldPopExistingActionsBeforeExecution() const = 0;
    virtual bool ShouldClearSelectionBeforeExecution() const = 0;
    virtual bool ShouldClearNotificationMessagesBeforeExecution() const = 0;
    virtual bool ShouldEnableTransactionBackupBeforeExecution() const = 0;
    /// What menus and tool bars show, untranslated; empty shows the id.
    virtual std::wstring GetDisplayName() const { return std::wstring(); }
    /// The tool tip, untranslated; empty shows none.
    virtual std::wstring GetToolTip() const { return std::wstring(); }
    /// The options the command reads; an option typed that is not listed is refused.
    virtual std::vector<CommandOption> GetOptions() const { return {}; }
    /// The module whose translations the texts above use.
    virtual std::wstring GetTranslationContext() const { return L"TrelBaseInteraction"; }
};

class CommandBase : public ICommand {
public:
    explicit CommandBase(const std::wstring& id) : m_id(id) {}
    const std::wstring& GetCommandId() const override { return m_id; }
    bool HasCommandData() const override { return false; }
    bool ShouldClearNotificationMessagesBeforeExecution() const override { return true; }
    bool ShouldEnableTransactionBackupBeforeExecution() const override { return false; }
private:
    std::wstring m_id;
};

/// Owns the registered commands, each under its module name, in registration order.
class ICommandManager {
public:
    static ICommandManager* Get();
    virtual ~ICommandManager() = default;
    virtual bool RegisterCommand(const std::wstring& moduleName, OwnerPtr<ICommand> command) = 0;
    virtual ICommand* FindCommand(const std::wstring& id) const = 0;
    /// (module name, command) in registration order.
    virtual std::vector<std::pair<std::wstring, ICommand*>> GetCommands() const = 0;
    /// Runs a command in the current view: its action becomes the root action there.
    /// False when the command is unknown, disabled or gives no action.
    virtual bool RunCommand(const std::wstring& id, const CommandParameters& params,
                            std::function<void(const std::wstring&, const ActionOutput&)> onEnd = nullptr) = 0;
    /// Removes every command (tests and shutdown).
    virtual void Clear() = 0;
};

}  // namespace vorm
