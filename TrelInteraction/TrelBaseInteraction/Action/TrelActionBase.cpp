#include "Action/TrelActionBase.h"

#include <QPointer>

#include "Action/TrelPresetParameterUiUtils.h"
#include "TrelCurrentObjects.h"
#include "TrelDebugWarn.h"
#include "vorm/Document.h"
#include "vorm/Panels.h"
#include "vorm/Ui.h"

namespace trel {
namespace {

// The view owns the form as its Qt child too. Should the view go first, the form goes
// with it, and the last holder must not delete it a second time.
struct FormDeleter {
    QPointer<InteractiveForm> form;
    void operator()(InteractiveForm*) const { delete form.data(); }
};

}  // namespace

TrelActionBase::TrelActionBase() { CreateInteractiveForm(); }

TrelActionBase::TrelActionBase(std::shared_ptr<kest::ICommandTracking> tracking)
    : kest::KestActionBase(std::move(tracking)) {
    CreateInteractiveForm();
}

TrelActionBase::~TrelActionBase() {
    // Another holder may keep the form: the view must no longer own it then.
    if (const FormDeleter* deleter = std::get_deleter<FormDeleter>(m_pInteractiveForm)) {
        if (deleter->form) deleter->form->setParent(nullptr);
    } else if (m_pInteractiveForm) {
        m_pInteractiveForm->setParent(nullptr);  // a form a derived action put in itself
    }
    m_pInteractiveForm.reset();
}

void TrelActionBase::CreateInteractiveForm() {
    QWidget* view = dynamic_cast<QWidget*>(vorm::UiDocumentViewUtils::GetCurrentUiView());
    auto* form = new InteractiveForm(view);
    m_pInteractiveForm = std::shared_ptr<InteractiveForm>(form, FormDeleter{form});
}

void TrelActionBase::TrelStartChildAction(vorm::OwnerPtr<kest::KestActionBase> child) {
    StartChildAction(vorm::OwnerPtr<vorm::IAction>(std::move(child)));
}

void TrelActionBase::TrelMarkFinishStatus(vorm::ActionFinishStatus status) { MarkFinishStatus(status); }

vorm::IUiDocument* TrelActionBase::GetCurrentUIDoc() const {
    return detail::CurrentUiDocument(__FILE__, __LINE__, "trel::TrelActionBase::GetCurrentUIDoc");
}

vorm::IUiView* TrelActionBase::GetCurrentUIView() const {
    return detail::CurrentUiView(__FILE__, __LINE__, "trel::TrelActionBase::GetCurrentUIView");
}

vorm::IModelView* TrelActionBase::GetCurrentModelView() const {
    vorm::IUiView* view = GetCurrentUIView();
    return view ? view->GetModelView() : nullptr;
}

vorm::IDocument* TrelActionBase::GetCurrentDocument() const {
    vorm::IUiDocument* document = GetCurrentUIDoc();
    return document ? document->GetDbDocument() : nullptr;
}

void TrelActionBase::UpdatePropertyPanel(const vorm::ElementId& id) const {
    TrelPresetParameterUiUtils::UpdatePropertyPanel(id);
    TrelPresetParameterUiUtils::EnablePropertyPanel(true);
    if (vorm::IMainWindow* window = vorm::IMainWindow::GetMainWindow()) window->UpdateControlsStatus();
}

void TrelActionBase::ClearPropertyPanel(vorm::IPropertyPanelEventHandler* handler) {
    vorm::ElementId shown = vorm::ElementId::InvalidID;
    if (vorm::IPropertyWidget* panel = vorm::IPropertyWidget::GetPropertyWidget()) {
        shown = panel->GetElementId();
        panel->SetElementId(vorm::ElementId::InvalidID);
    }
    if (shown.IsValid()) {
        // Without a document the element cannot be deleted either: the same failure.
        vorm::IDocument* document = GetCurrentDocument();
        if (!document || !document->DeleteElement(shown, 0)) {
            TREL_DEBUG_WARN("trel::TrelActionBase::ClearPropertyPanel", L"预设参数对象删除失败");
            return;
        }
    }
    if (vorm::IPropertyWidget* panel = vorm::IPropertyWidget::GetPropertyWidget())
        panel->SetPropertyPanelEventHandler(handler);
    TrelPresetParameterUiUtils::UpdatePropertyPanel(vorm::ElementId::InvalidID);
    TrelPresetParameterUiUtils::EnablePropertyPanel(true);
}

}  // namespace trel
