// An add-in for the host's end-to-end tests: small commands that show what reaches an
// action (clicks with modifiers, keys, typed input, dialogs, warnings, parameters).
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "kest/KestCommandBase.h"
#include "vorm/ActionManager.h"
#include "vorm/Command.h"
#include "vorm/Services.h"

namespace {

using Values = std::map<std::wstring, std::wstring>;

std::wstring Num(double v) { return QString::number(v, 'f', 3).toStdWString(); }

// Shared ground for the actions below: a subclass fills m_values, then calls Finish, and
// GetActionOutput hands the map on. Filling it first means the output is complete once the action
// counts as finished.
class TestAction : public vorm::ActionBase {
public:
    void GetActionOutput(vorm::ActionOutput& output) const override {
        vorm::ActionBase::GetActionOutput(output);
        // Replaces whatever the base class put in Values, so the output holds exactly what the
        // subclass stored.
        output.Values = m_values;
    }

protected:
    void Finish(vorm::ActionFinishStatus status) { MarkFinishStatus(status); }
    Values m_values;
};

// Waits for a left click; Escape or a right click cancels. The prompt is set again on
// every move, as real pick actions do.
class ClickAction : public TestAction {
public:
    void InitAction(vorm::IUiView* view) override {
        vorm::ActionBase::InitAction(view);
        SetPromptMessage(L"点击一点:");
    }
    bool OnMovePoint(vorm::IUiView*, const vorm::Vector3d&) override {
        SetPromptMessage(L"点击一点:");
        return true;
    }
    bool OnLButtonDown(vorm::IUiView*, const vorm::Vector3d& p) override {
        // The handler receives just the view and the point, so the modifiers are read from the
        // keyboard state at the moment of the click.
        const vorm::KeyboardState k = vorm::KeyboardState::Get();
        // A Ctrl+click at (1.5, 2) gives x=1.500, y=2.000, ctrl=1, shift=0. The cancelling paths
        // leave the map empty.
        m_values = {{L"x", Num(p.X())}, {L"y", Num(p.Y())}, {L"ctrl", k.ctrl ? L"1" : L"0"}, {L"shift", k.shift ? L"1" : L"0"}};
        Finish(vorm::ActionFinishStatus::Successful);
        return true;
    }
    bool OnRButtonDown(vorm::IUiView*, const vorm::Vector3d&) override {
        Finish(vorm::ActionFinishStatus::Cancelled);
        return true;
    }
    bool OnKeyDown(vorm::IUiView*, int key) override {
        // Returning false leaves other keys unhandled by this action.
        if (key != vorm::VK_Escape) return false;
        Finish(vorm::ActionFinishStatus::Cancelled);
        return true;
    }
};

// Records key codes and command-line input until Enter.
class KeysAction : public TestAction {
public:
    void InitAction(vorm::IUiView* view) override {
        vorm::ActionBase::InitAction(view);
        SetPromptMessage(L"输入数值:");
    }
    bool OnKeyDown(vorm::IUiView*, int key) override {
        // Enter itself is not recorded. Pressed first, it still stores "keys", with an empty
        // value, and leaves "input" absent.
        if (key == vorm::VK_Enter) {
            m_values[L"keys"] = m_keys;
            Finish(vorm::ActionFinishStatus::Successful);
            return true;
        }
        // Codes 65 and then 66 give "65,66". Escape is recorded like other keys here and does not
        // cancel.
        m_keys += (m_keys.empty() ? L"" : L",") + std::to_wstring(key);
        SetPromptMessage(L"输入数值:" + m_keys);
        return true;
    }
    // One typed input finishes the action. The keys are stored beside it, so the output tells text
    // that came as input from text that came key by key.
    bool OnReceiveViewInputData(vorm::IUiView*, const vorm::ActionViewInput& input) override {
        m_values[L"input"] = input.Text;
        m_values[L"keys"] = m_keys;
        Finish(vorm::ActionFinishStatus::Successful);
        return true;
    }

private:
    std::wstring m_keys;
};

// Opens a modal dialog inside InitAction and reports how it was closed.
class DialogAction : public TestAction {
public:
    void InitAction(vorm::IUiView* view) override {
        vorm::ActionBase::InitAction(view);
        // The dialog lives on the stack and exec() blocks, so InitAction does not return, and the
        // action does not finish, until the dialog is closed.
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("选择"));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QPushButton* later = buttons->addButton(QStringLiteral("Later"), QDialogButtonBox::ActionRole);
        // An ActionRole button triggers neither accepted nor rejected, so it needs its own
        // connection. Code 5 differs from Rejected (0) and Accepted (1) and is reported as "5".
        QObject::connect(later, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(5); });
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        (new QVBoxLayout(&dialog))->addWidget(buttons);
        const int r = dialog.exec();
        m_values[L"result"] = r == QDialog::Accepted ? L"accepted" : r == QDialog::Rejected ? L"rejected" : std::to_wstring(r);
        // Rejecting the dialog is also a successful end; how it was closed shows in "result"
        // alone.
        Finish(vorm::ActionFinishStatus::Successful);
    }
};

// Reports a warning and finishes at once, echoing its parameters.
class WarnAction : public TestAction {
public:
    // InitAction is not given the parameters, so they are copied as text at construction.
    explicit WarnAction(const vorm::CommandParameters& params) {
        for (const auto& kv : params) m_values[kv.first] = kv.second.AsWString();
    }
    void InitAction(vorm::IUiView* view) override {
        vorm::ActionBase::InitAction(view);
        vorm::DebugMessageMgr::GetDebugMessageMgr()->ShowDebugWarn(__FILE__, __LINE__, "`anonymous-namespace'::WarnAction::InitAction",
                                                                   L"测试警告", L"host test", L"2024-01-01");
        Finish(vorm::ActionFinishStatus::Successful);
    }
};

// One command class serves the four actions; what differs between them is the factory. It runs on
// each execution, so a run starts with a new action and no values left from the last one.
class TestCommand : public kest::KestCommandBase {
public:
    using Factory = std::function<vorm::OwnerPtr<vorm::IAction>(const vorm::CommandParameters&)>;
    TestCommand(const std::wstring& id, Factory make) : kest::KestCommandBase(id, true), m_make(std::move(make)) {}
    vorm::OwnerPtr<vorm::IAction> ExecuteCommand(const vorm::CommandParameters& params) override { return m_make(params); }

private:
    Factory m_make;
};

template <class A>
void Register(const wchar_t* id) {
    vorm::ICommandManager::Get()->RegisterCommand(
        L"HostTest", vorm::OwnerPtr<vorm::ICommand>(new TestCommand(id, [](const vorm::CommandParameters& params) {
            // The branch not taken is discarded at compile time, so A needs just one of the two
            // constructors: WarnAction has no default constructor and ClickAction takes no
            // parameters. A plain if would not compile for either.
            if constexpr (std::is_constructible<A, const vorm::CommandParameters&>::value)
                return vorm::OwnerPtr<vorm::IAction>(new A(params));
            else
                return vorm::OwnerPtr<vorm::IAction>(new A());
        })));
}

}  // namespace

// extern "C" keeps the name unmangled and default visibility exports it, so the entry point can be
// looked up by name.
extern "C" __attribute__((visibility("default"))) void InitializeAddin() {
    Register<ClickAction>(L"HostTest.Click");
    Register<KeysAction>(L"HostTest.Keys");
    Register<DialogAction>(L"HostTest.Dialog");
    Register<WarnAction>(L"HostTest.Warn");
}

extern "C" __attribute__((visibility("default"))) void UnInitializeAddin() {
    // The line on stderr is the visible trace that this entry point was called.
    std::fprintf(stderr, "HostTestAddin: uninitialized\n");
}

// For the dependent library: proves the host does not run this library's entry point
// again through a library that links it.
extern "C" __attribute__((visibility("default"))) int HostTestAddinVersion() { return 1; }
