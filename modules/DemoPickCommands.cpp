// One command per pick family; the parameter multi=1 picks several elements (Space ends).
#include "Action/ActionPickAnyOneElement.h"
#include "Action/ActionPickAxisElement.h"
#include "Action/ActionPickAxisOrRoadElement.h"
#include "Action/ActionPickCADCurveElement.h"
#include "Action/ActionPickInterchangeElement.h"
#include "Action/ActionPickModelLineElement.h"
#include "Action/ActionPickModelLineOrCADCurveElement.h"
#include "Action/ActionPickRoadElement.h"
#include "Command/TrelCommandBase.h"
#include "DemoPickAction.h"
#include "TrelBaseInteraction.h"
#include "vorm/Command.h"
#include "vorm/Services.h"

#include <QtGlobal>

namespace demo {
namespace {

using Record = vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData>;
using Option = vorm::PickNodeReferenceOption;

// Serves all the pick families here; they differ only in id, prompt and factory. The prompt is
// kept untranslated, because it doubles as the display name, and is translated at each execution.
class DemoPickCommand : public trel::TrelCommandBase {
public:
    DemoPickCommand(const std::wstring& id, std::wstring prompt, DemoPickAction::PickFactory factory)
        : trel::TrelCommandBase(id, true), m_prompt(std::move(prompt)), m_factory(std::move(factory)) {}
    vorm::OwnerPtr<vorm::IAction> ExecuteCommand(const vorm::CommandParameters& params) override {
        auto it = params.find(L"multi");
        // Only the exact text 1 turns multiple picking on; a missing parameter or any other text
        // gives a single pick. The test against end() must come first, since the iterator cannot
        // be dereferenced when multi is absent.
        const bool multiple = it != params.end() && it->second.AsWString() == L"1";
        vorm::TranslatorManager* tr = vorm::TranslatorManager::Get();
        // The prompt and its ending are looked up as two separate keys. Before translation,
        // Demo.PickRoad gives 选择道路: for a single pick and 选择道路<空格或回车结束>: with multi=1.
        const std::wstring prompt = tr->Translate(L"TrelBaseInteraction", m_prompt) +
                                    tr->Translate(L"TrelBaseInteraction", multiple ? L"<空格或回车结束>:" : L":");
        // The factory is copied, not moved, because the command needs it again at its next
        // execution.
        return vorm::OwnerPtr<vorm::IAction>(new DemoPickAction(multiple, prompt, m_factory));
    }
    std::wstring GetDisplayName() const override { return m_prompt; }
    std::wstring GetToolTip() const override {
        return QT_TRANSLATE_NOOP("TrelBaseInteraction", L"单击拾取; multi=1 时可多选, 空格或回车结束");
    }
    std::vector<vorm::CommandOption> GetOptions() const override {
        // The key must match the one ExecuteCommand looks up.
        return {{L"multi", vorm::CommandOption::Kind::Flag}};
    }

private:
    std::wstring m_prompt;
    DemoPickAction::PickFactory m_factory;
};

// For pick classes whose constructor takes a pointer, the record, the option and a bool, in that
// order; a class with another constructor fails to compile here.
template <class Pick>
DemoPickAction::PickFactory Plain() {
    // Captures nothing, so the factory can be copied and called repeatedly. Each call creates a
    // new pick and moves the record into it.
    return [](Record record, const Option& option) {
        return vorm::OwnerPtr<ActionPickNodeReferenceByCategory>(new Pick(nullptr, std::move(record), option, false));
    };
}

// Like Plain, but for pick classes that also take a curve type, placed between the record and the
// option.
template <class Pick>
DemoPickAction::PickFactory WithCurves(trel::CurveType curves) {
    // The curve type is captured by value because the lambda outlives this call: the command
    // stores it and copies it into each action.
    return [curves](Record record, const Option& option) {
        return vorm::OwnerPtr<ActionPickNodeReferenceByCategory>(new Pick(nullptr, std::move(record), curves, option, false));
    };
}

// The constructor turns both texts into std::wstring, so the pointers need not outlive this call.
vorm::OwnerPtr<vorm::ICommand> Command(const wchar_t* id, const wchar_t* prompt, DemoPickAction::PickFactory f) {
    return vorm::OwnerPtr<vorm::ICommand>(new DemoPickCommand(id, prompt, std::move(f)));
}

// Combines the three flags into one value. It has to stand above the registrations that use it.
const trel::CurveType kAllCurves = trel::CurveType(trel::CT_LINE | trel::CT_ARC | trel::CT_MULTI_SEGMENTS);

// Each object from here on registers one command as the statics are initialized. QT_TRANSLATE_NOOP
// leaves the prompt unchanged and only marks it for the translation tools; the lookup itself
// happens in ExecuteCommand.
trel::TrelBaseCommandRegister_DontUseDirectly s_pickRoad(L"TrelBaseInteraction",
    Command(L"Demo.PickRoad", QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择道路"), Plain<ActionPickRoadElement>()));
trel::TrelBaseCommandRegister_DontUseDirectly s_pickAxis(L"TrelBaseInteraction",
    Command(L"Demo.PickAxis", QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择路线"), Plain<ActionPickAxisElement>()));
trel::TrelBaseCommandRegister_DontUseDirectly s_pickAxisOrRoad(L"TrelBaseInteraction",
    Command(L"Demo.PickAxisOrRoad", QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择道路或路线"), Plain<ActionPickAxisOrRoadElement>()));
trel::TrelBaseCommandRegister_DontUseDirectly s_pickModelLine(L"TrelBaseInteraction",
    Command(L"Demo.PickModelLine", QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择模型线"), WithCurves<ActionPickModelLineElement>(kAllCurves)));
// Uses the same pick class as Demo.PickModelLine; only the curve type is narrower, CT_LINE alone.
trel::TrelBaseCommandRegister_DontUseDirectly s_pickStraightLine(L"TrelBaseInteraction",
    Command(L"Demo.PickStraightModelLine", QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择直线模型线"), WithCurves<ActionPickModelLineElement>(trel::CT_LINE)));
trel::TrelBaseCommandRegister_DontUseDirectly s_pickCadCurve(L"TrelBaseInteraction",
    Command(L"Demo.PickCADCurve", QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择CAD曲线"), Plain<ActionPickCADCurveElement>()));
trel::TrelBaseCommandRegister_DontUseDirectly s_pickLineOrCad(L"TrelBaseInteraction",
    Command(L"Demo.PickModelLineOrCADCurve", QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择模型线或CAD曲线"),
            WithCurves<ActionPickModelLineOrCADCurveElement>(kAllCurves)));
trel::TrelBaseCommandRegister_DontUseDirectly s_pickInterchange(L"TrelBaseInteraction",
    Command(L"Demo.PickInterchange", QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择互通元素"), Plain<ActionPickInterchangeElement>()));
trel::TrelBaseCommandRegister_DontUseDirectly s_pickAny(L"TrelBaseInteraction",
    Command(L"Demo.PickAnyElement", QT_TRANSLATE_NOOP("TrelBaseInteraction", L"选择任意元素"), Plain<ActionPickAnyOneElement>()));

}  // namespace
}  // namespace demo
