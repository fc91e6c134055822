// A road module of its own: its command registers under the module name "TrelConsumer" at
// static initialisation, and the module's add-in entry hands it to the host. (Commands
// registered under "TrelBaseInteraction" need no entry of their own: the library's hands
// them over.)
#include "Action/TrelActionBase.h"
#include "Command/TrelCommandBase.h"
#include "TrelBaseInteraction.h"
#include "vorm/ActionManager.h"
#include "vorm/Command.h"

namespace {

const wchar_t kModule[] = L"TrelConsumer";

/// Shows its tip beside the cursor and finishes on Enter, reporting the form's width.
class ConsumerAction : public trel::TrelActionBase {
public:
    void InitAction(vorm::IUiView* view) override {
        trel::TrelActionBase::InitAction(view);
        m_pInteractiveForm->SetMode(InteractiveForm::TipOnly);
        m_pInteractiveForm->SetTipMsg(QStringLiteral("Outside module: press Enter"));
        SetPromptMessage(L"Outside module: press Enter");
    }
    bool OnKeyDown(vorm::IUiView*, int key) override {
        if (key != vorm::VK_Enter) return false;
        TrelMarkFinishStatus(vorm::ActionFinishStatus::Successful);
        return true;
    }
    void GetActionOutput(vorm::ActionOutput& output) const override {
        trel::TrelActionBase::GetActionOutput(output);
        output.Values[L"width"] = std::to_wstring(m_pInteractiveForm->width());
    }
};

class ConsumerCommand : public trel::TrelCommandBase {
public:
    ConsumerCommand() : trel::TrelCommandBase(L"Consumer.Run", true) {}
    vorm::OwnerPtr<vorm::IAction> ExecuteCommand(const vorm::CommandParameters&) override {
        return vorm::OwnerPtr<vorm::IAction>(new ConsumerAction);
    }
    std::wstring GetDisplayName() const override { return L"Run the outside module"; }
    std::wstring GetTranslationContext() const override { return kModule; }
};

const trel::TrelBaseCommandRegister_DontUseDirectly s_register(kModule, vorm::OwnerPtr<vorm::ICommand>(new ConsumerCommand));

}  // namespace

// The host calls these once each; they must be the module's own (C linkage, exported).
extern "C" __attribute__((visibility("default"))) void InitializeAddin() {
    auto& commands = GetVormCommandsToRegisterFW(kModule);
    for (auto& command : commands)
        if (command) vorm::ICommandManager::Get()->RegisterCommand(kModule, std::move(command));
    commands.clear();
}

extern "C" __attribute__((visibility("default"))) void UnInitializeAddin() {}
