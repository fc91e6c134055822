#include "ActionComponents/RoadPickSteps.h"

#include <QCursor>
#include <QPoint>

#include "Action/ActionPickAxisOrRoadElement.h"
#include "Action/ActionPickRoadElement.h"
#include "Action/InteractiveForm.h"
#include "Action/TrelActionBase.h"
#include "ActionComponents/ToolUtils.h"
#include "trel/AxisAdapter.h"
#include "trel/RoadObjects.h"
#include "vorm/Pick.h"
#include "vorm/Services.h"
#include "vorm/Ui.h"

namespace trel::detail {

std::wstring TrText(const wchar_t* text) {
    return vorm::TranslatorManager::Get()->Translate(std::wstring(L"TrelBaseInteraction"), std::wstring(text));
}

void ShowTip(const std::shared_ptr<InteractiveForm>& form, const std::wstring& tip) {
    form->SetMode(InteractiveForm::TipOnly);
    form->SetTipMsg(QString::fromStdWString(tip));
    // Nothing to type into: shown, it must not take the keyboard from the view either; raised,
    // since a window manager may stack a window it did not activate below the main window.
    form->setAttribute(Qt::WA_ShowWithoutActivating);
    form->show();
    form->raise();
}

void FollowCursor(const std::shared_ptr<InteractiveForm>& form) {
    if (!form) return;
    form->move(QCursor::pos() + QPoint(10, 10));
    // A form that only shows the prompt has nothing to type into: activating it would take the
    // keyboard from the view, and the pick's keys (Tab through candidates, the keyboard cursor)
    // would stop in the form. Raising it keeps it over the main window all the same.
    if (form->GetMode() != InteractiveForm::TipOnly)
        form->activateWindow();
    else
        form->raise();
}

vorm::IDocument* DocumentOfView(vorm::IUiView* view) {
    vorm::IUiDocument* uiDocument = view ? view->GetUiDocument() : nullptr;
    return uiDocument ? uiDocument->GetDbDocument() : nullptr;
}

void StartRoadPick(TrelActionBase& action, const std::shared_ptr<InteractiveForm>& form, const RoadPickStart& start) {
    const std::wstring prompt = TrText(start.prompt);
    action.SetPromptMessage(prompt);
    ShowTip(form, prompt);
    start.pickedNodes->clear();
    *start.cancelled = false;

    vorm::OwnerPtr<PickNodeReferenceByCategoryExchangeData> record(
        new PickNodeReferenceByCategoryExchangeData(true, start.pickedNodes, start.cancelled, start.pickPoint));
    // The pick keeps a pointer to the option and reads it in its InitAction, which runs inside
    // the start below: a local of this call is enough, and must stay one that outlives the start.
    vorm::PickNodeReferenceOption option;
    // The pick shows the option's text as the prompt; without it the prompt line would go blank.
    option.SetMouseTooltipMessage(prompt);
    option.SetMoveCallback(start.onMove);
    vorm::OwnerPtr<kest::KestActionBase> child;
    if (start.targets == RoadPickTargets::AxisOrRoad)
        child = vorm::OwnerPtr<ActionPickAxisOrRoadElement>(
            new ActionPickAxisOrRoadElement(nullptr, std::move(record), option, false));
    else
        child = vorm::OwnerPtr<ActionPickRoadElement>(new ActionPickRoadElement(nullptr, std::move(record), option, false));
    action.SetCursorType(start.cursor);
    action.TrelStartChildAction(std::move(child));
}

GUID RoadOnAxisAt(const GUID& axisId, const vorm::Vector3d& point) {
    AxisAdapterManager* manager = AxisAdapterManager::GetInstance();
    AxisAdapter* adapter = manager ? manager->Item(axisId) : nullptr;
    double stake = 0.0;
    vorm::Vector3d foot;
    if (adapter && adapter->GetStakeAtPoint(point, stake, foot, nullptr, nullptr, nullptr, false)) {
        if (CRBRoadObj* road = ToolUtils::GetRoadObjectByAxisStake(axisId, stake)) return road->GetGUID();
        return GUID{};
    }
    return ToolUtils::GetRoadIdByAxisId(axisId);
}

bool ResolvePickedRoad(vorm::IDocument* pDocument, const vorm::ElementId& id, const vorm::Vector3d& point,
                       GUID& roadId, GUID& axisId) {
    GUID guid{};
    if (ToolUtils::GetRoadObjGUID(pDocument, id, guid)) {
        roadId = guid;
        axisId = ToolUtils::GetAxisIdByRoadId(guid);
        return true;
    }
    if (ToolUtils::GetAxisObjGUID(pDocument, id, guid)) {
        axisId = guid;
        roadId = RoadOnAxisAt(guid, point);
        return true;
    }
    return false;
}

}  // namespace trel::detail
