#include "ActionComponents/RoadPickSteps.h"

#include <QCursor>
#include <QPoint>

#include "Action/InteractiveForm.h"
#include "ActionComponents/ToolUtils.h"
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

bool ResolvePickedRoad(vorm::IDocument* pDocument, const vorm::ElementId& id, GUID& roadId, GUID& axisId) {
    GUID guid{};
    if (ToolUtils::GetRoadObjGUID(pDocument, id, guid)) {
        roadId = guid;
        axisId = ToolUtils::GetAxisIdByRoadId(guid);
        return true;
    }
    if (ToolUtils::GetAxisObjGUID(pDocument, id, guid)) {
        axisId = guid;
        roadId = ToolUtils::GetRoadIdByAxisId(guid);
        return true;
    }
    return false;
}

}  // namespace trel::detail
