// Demo.SelectStake, Demo.SelectOffset, Demo.SelectStakes and Demo.SelectEdgeStakes: the stake
// actions on a picked road or on a known axis or road (axis=, road=), with a receiver that
// repeats (repeat=N) or cancels (cancel=1), or, for the road-edge stakes, stops (stop=road|start)
// or clears the mark flag (nomark=1).
#include "Command/TrelCommandBase.h"
#include "DemoEdgeStakesAction.h"
#include "DemoSingleStakeAction.h"
#include "DemoStakeAction.h"
#include "DemoStakesAction.h"
#include "TrelBaseInteraction.h"
#include "TrelDebugWarn.h"

#include <QtGlobal>

namespace trel_demo {
namespace {

// The kind decides which options a command offers, how they are checked and which child action is
// made.
enum class Kind { Stake, Offset, Stakes, EdgeStakes };

// One class serves all four commands, which differ just in id, name and kind. It holds no state
// from a run, so the same object can be executed again.
class DemoStakeCommand : public trel::TrelCommandBase {
public:
    DemoStakeCommand(const wchar_t* id, Kind kind, const wchar_t* name)
        : trel::TrelCommandBase(id, true), m_kind(kind), m_name(name) {}
    std::wstring GetDisplayName() const override { return m_name; }
    std::wstring GetToolTip() const override {
        // QT_TRANSLATE_NOOP only marks the text for the translation tools and gives it back
        // unchanged, so this returns the source text, not a translated one.
        return QT_TRANSLATE_NOOP("TrelBaseInteraction", L"单击道路后选择桩号; axis= 或 road= 直接指定");
    }
    // What DemoStakeOptions reads; it checks the combinations itself.
    std::vector<vorm::CommandOption> GetOptions() const override {
        using K = vorm::CommandOption::Kind;
        std::vector<vorm::CommandOption> options{{L"axis", K::Text}, {L"road", K::Text}};
        // The road-edge stakes have no repeat or cancel answer: their receiver stops or keeps the mark.
        if (m_kind == Kind::EdgeStakes) {
            options.push_back({L"stop", K::Text});
            options.push_back({L"nomark", K::Flag});
        } else {
            options.push_back({L"repeat", K::Integer});
            options.push_back({L"cancel", K::Flag});
        }
        return options;
    }
    vorm::OwnerPtr<vorm::IAction> ExecuteCommand(const vorm::CommandParameters& params) override {
        // The options are read in full before an action is made. On a bad parameter the reason
        // goes to the debug warning and the null pointer returned means that no action starts.
        DemoStakeOptions options;
        std::wstring error;
        if (!options.Read(params, m_kind == Kind::EdgeStakes, error)) {
            TREL_DEBUG_WARN("trel_demo::DemoStakeCommand::ExecuteCommand", error);
            return vorm::OwnerPtr<vorm::IAction>();
        }
        // The factory runs after this call has returned, from DemoStakeAction::InitAction. It
        // therefore captures copies of the kind and the options and does not depend on this
        // command object.
        const Kind kind = m_kind;
        // DemoStakeAction hands its own signal list to the factory as names. The child and its
        // parent share that list, so what the child appends is there when KeepValues joins the
        // names with commas.
        return vorm::OwnerPtr<vorm::IAction>(
            new DemoStakeAction([kind, options](std::shared_ptr<std::vector<std::wstring>> names) -> vorm::OwnerPtr<vorm::IAction> {
                switch (kind) {
                // The bool is offsetMode: Demo.SelectStake and Demo.SelectOffset run the same
                // action class and differ only in this argument.
                case Kind::Stake: return DemoSingleStakeAction::Create(options, false, names);
                case Kind::Offset: return DemoSingleStakeAction::Create(options, true, names);
                case Kind::Stakes: return DemoStakesAction::Create(options, names);
                // The edge kind leaves the switch for the return below, so the lambda ends in a
                // return for each kind.
                case Kind::EdgeStakes: break;
                }
                return vorm::OwnerPtr<vorm::IAction>(new DemoEdgeStakesAction(options, names));
            }));
    }

private:
    Kind m_kind;
    // Only the pointer is kept, so the text must live as long as the command. The registrations
    // below pass string literals, which last for the whole program.
    const wchar_t* m_name;
};

vorm::OwnerPtr<vorm::ICommand> Command(const wchar_t* id, Kind kind, const wchar_t* name) {
    return vorm::OwnerPtr<vorm::ICommand>(new DemoStakeCommand(id, kind, name));
}

// The four registrations are namespace-scope constants, so their constructors run during static
// initialisation and nothing in this file has to call them.
const trel::TrelBaseCommandRegister_DontUseDirectly s_selectStake(L"TrelBaseInteraction",
                                                                  Command(L"Demo.SelectStake", Kind::Stake, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择桩号")));
const trel::TrelBaseCommandRegister_DontUseDirectly s_selectOffset(L"TrelBaseInteraction",
                                                                   Command(L"Demo.SelectOffset", Kind::Offset, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择桩号和偏距")));
const trel::TrelBaseCommandRegister_DontUseDirectly s_selectStakes(L"TrelBaseInteraction",
                                                                   Command(L"Demo.SelectStakes", Kind::Stakes, QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择起终桩号")));
const trel::TrelBaseCommandRegister_DontUseDirectly s_selectEdgeStakes(L"TrelBaseInteraction",
                                                                       Command(L"Demo.SelectEdgeStakes", Kind::EdgeStakes,
                                                                               QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择道路边线桩号")));

}  // namespace
}  // namespace trel_demo
