// An outside module: a road command and its action on the installed library, registered
// at static initialisation, handed over by the add-in entry and run once in a view.
#include <QApplication>
#include <cstdio>

#include "Action/TrelActionBase.h"
#include "Command/TrelCommandBase.h"
#include "TrelBaseInteraction.h"
#include "vorm/ActionManager.h"
#include "vorm/Command.h"
#include "vorm/Document.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/Ui.h"

namespace {

/// Finishes on Enter with the tip it showed.
class ConsumerAction : public trel::TrelActionBase {
public:
    void InitAction(vorm::IUiView* view) override {
        trel::TrelActionBase::InitAction(view);
        m_pInteractiveForm->SetMode(InteractiveForm::TipOnly);
        m_pInteractiveForm->SetTipMsg(QStringLiteral("外部模块:"));
    }
    // Keys other than Enter are returned as not handled and leave the action running.
    bool OnKeyDown(vorm::IUiView*, int key) override {
        if (key != vorm::VK_Enter) return false;
        TrelMarkFinishStatus(vorm::ActionFinishStatus::Successful);
        return true;
    }
    // The base fills the output first; the width is then added under the key that main reads back.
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
};

// Built before main runs, so the command is already waiting under this module name when
// InitializeAddin is called.
const trel::TrelBaseCommandRegister_DontUseDirectly s_register(L"TrelBaseInteraction",
                                                               vorm::OwnerPtr<vorm::ICommand>(new ConsumerCommand));

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform plugin while being constructed. A value
    // already set is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitializeAddin();

    vorm::OwnerPtr<vorm::IDocument> document = vorm::IDocument::Create(L"consumer");
    vorm::OwnerPtr<vorm::IUiDocument> uiDocument = vorm::IUiDocument::Create(document.get());
    // Stays 1, a failing exit code, unless the callback sees a successful finish.
    int status = 1;
    {
        // The inner scope destroys the view before the two documents declared above it.
        vorm::ModelViewWidget view(uiDocument.get());
        vorm::IUiDocumentViewManager::Get()->SetCurrentUiDocument(uiDocument.get());
        vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(&view);
        std::wstring width;
        // The callback writes to status and width by reference, so both must live until the action
        // ends, which the Enter below brings about.
        const bool started = vorm::ICommandManager::Get()->RunCommand(
            L"Consumer.Run", {}, [&](const std::wstring&, const vorm::ActionOutput& out) {
                if (out.FinishStatus == vorm::ActionFinishStatus::Successful) {
                    status = 0;
                    // at() throws when the key is absent, so an action that stops reporting its
                    // width cannot pass unnoticed.
                    width = out.Values.at(L"width");
                }
            });
        if (started) view.GetActionManager()->KeyDown(vorm::VK_Enter);
        std::printf("consumer: command %s, %s, form width %ls\n", started ? "ran" : "missing",
                    status == 0 ? "finished" : "did not finish", width.c_str());
        // The manager holds plain pointers, so they are cleared while the view and document still
        // exist.
        vorm::IUiDocumentViewManager::Get()->SetCurrentUiView(nullptr);
        vorm::IUiDocumentViewManager::Get()->SetCurrentUiDocument(nullptr);
    }
    return status;
}
