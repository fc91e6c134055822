// Demo.SelectRoad and Demo.SelectRoadStake: choosing a road by click or from the route list,
// and a road with the stake of the clicked point.
#include "Command/TrelCommandBase.h"
#include "DemoSelectRoadAction.h"
#include "DemoSelectRoadStakeAction.h"
#include "TrelBaseInteraction.h"

#include <QtGlobal>

namespace trel_demo {
namespace {

// The commands differ only in their texts and in the action they start, so the action type is a
// template parameter; it must be default constructible.
template <class Action>
class DemoRoadCommand : public trel::TrelCommandBase {
public:
    DemoRoadCommand(const wchar_t* id, const wchar_t* name, const wchar_t* tip)
        : trel::TrelCommandBase(id, true), m_name(name), m_tip(tip) {}
    vorm::OwnerPtr<vorm::IAction> ExecuteCommand(const vorm::CommandParameters&) override {
        return vorm::OwnerPtr<vorm::IAction>(new Action);
    }
    std::wstring GetDisplayName() const override { return m_name; }
    std::wstring GetToolTip() const override { return m_tip; }

private:
    // Only the pointers are stored, so both texts must outlive the command. The string literals
    // passed below do, since they last for the whole program.
    const wchar_t* m_name;
    const wchar_t* m_tip;
};

// Constructing this object registers the command. QT_TRANSLATE_NOOP only marks the texts for the
// translation tools, so GetDisplayName and GetToolTip return them as written here.
const trel::TrelBaseCommandRegister_DontUseDirectly s_selectRoad(
    L"TrelBaseInteraction",
    vorm::OwnerPtr<vorm::ICommand>(new DemoRoadCommand<DemoSelectRoadAction>(
        L"Demo.SelectRoad", QT_TRANSLATE_NOOP("TrelBaseInteraction", L"单击或从列表选择道路"),
        QT_TRANSLATE_NOOP("TrelBaseInteraction", L"单击道路或路线, 回车从列表中选择"))));
const trel::TrelBaseCommandRegister_DontUseDirectly s_selectRoadStake(
    L"TrelBaseInteraction",
    vorm::OwnerPtr<vorm::ICommand>(new DemoRoadCommand<DemoSelectRoadStakeAction>(
        L"Demo.SelectRoadStake", QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择道路和桩号"),
        QT_TRANSLATE_NOOP("TrelBaseInteraction", L"单击道路, 得到所点位置的桩号"))));

}  // namespace
}  // namespace trel_demo
