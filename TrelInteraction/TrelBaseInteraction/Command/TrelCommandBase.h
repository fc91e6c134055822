#pragma once
#include <string>

#include "TrelBaseInteractionExport.h"
#include "kest/KestCommandBase.h"

namespace vorm {
class IDocument;
class IModelView;
class IUiDocument;
class IUiView;
}  // namespace vorm

namespace trel {

/// Base of road commands: the platform's command behaviour plus the current document and view.
class TREL_BASE_INTERACTION_EXPORT TrelCommandBase : public kest::KestCommandBase {
public:
    TrelCommandBase(const std::wstring& commandId, bool flag);
    ~TrelCommandBase() override;

    /// Null, with a warning, when there is no main window.
    vorm::IUiDocument* GetCurrentUIDoc() const;
    vorm::IUiView* GetCurrentUIView() const;
    vorm::IModelView* GetCurrentModelView() const;
    vorm::IDocument* GetCurrentDocument() const;

protected:
    void RunChildCommand(const std::wstring& commandId, const vorm::CommandParameters& params) const;
    /// False, leaving both outputs alone, unless "FamilyName" and "InstanceType" are both given.
    bool GetFamilyNameAndInstanceTypeFromCommandParams(const vorm::CommandParameters& params,
                                                       std::wstring& familyName, std::wstring& instanceType);
};

}  // namespace trel
