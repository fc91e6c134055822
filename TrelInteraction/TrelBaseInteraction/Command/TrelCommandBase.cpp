/*
 * Looks up the current document and view on each call and keeps neither. The model view and
 * database document are derived from their UI counterparts, and a null there is passed on as null,
 * so callers must test the result.
 */
#include "Command/TrelCommandBase.h"

#include "TrelCurrentObjects.h"
#include "vorm/Ui.h"

namespace trel {

TrelCommandBase::TrelCommandBase(const std::wstring& commandId, bool flag) : kest::KestCommandBase(commandId, flag) {}

TrelCommandBase::~TrelCommandBase() = default;

// The file, line and name arguments tell the shared helper which method asked.
vorm::IUiDocument* TrelCommandBase::GetCurrentUIDoc() const {
    return detail::CurrentUiDocument(__FILE__, __LINE__, "trel::TrelCommandBase::GetCurrentUIDoc");
}

vorm::IUiView* TrelCommandBase::GetCurrentUIView() const {
    return detail::CurrentUiView(__FILE__, __LINE__, "trel::TrelCommandBase::GetCurrentUIView");
}

vorm::IModelView* TrelCommandBase::GetCurrentModelView() const {
    vorm::IUiView* view = GetCurrentUIView();
    return view ? view->GetModelView() : nullptr;
}

vorm::IDocument* TrelCommandBase::GetCurrentDocument() const {
    vorm::IUiDocument* document = GetCurrentUIDoc();
    return document ? document->GetDbDocument() : nullptr;
}

void TrelCommandBase::RunChildCommand(const std::wstring&, const vorm::CommandParameters&) const {}

bool TrelCommandBase::GetFamilyNameAndInstanceTypeFromCommandParams(const vorm::CommandParameters& params,
                                                                    std::wstring& familyName,
                                                                    std::wstring& instanceType) {
    const auto family = params.find(L"FamilyName");
    const auto type = params.find(L"InstanceType");
    // Both keys are checked before either output is written, so parameters with only "FamilyName"
    // cannot change familyName and leave instanceType behind.
    if (family == params.end() || type == params.end()) return false;
    familyName = family->second.AsWString();
    instanceType = type->second.AsWString();
    return true;
}

}  // namespace trel
