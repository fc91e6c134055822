#pragma once
#include <memory>

#include "Action/InteractiveForm.h"
#include "TrelBaseInteractionExport.h"
#include "kest/KestActionBase.h"
#include "vorm/Values.h"

namespace vorm {
class IDocument;
class IModelView;
class IPropertyPanelEventHandler;
class IUiDocument;
class IUiView;
}  // namespace vorm

namespace trel {

/// Base of interactive road actions: an input form, child and finish control from outside, the current objects.
class TREL_BASE_INTERACTION_EXPORT TrelActionBase : public kest::KestActionBase {
public:
    TrelActionBase();
    explicit TrelActionBase(std::shared_ptr<kest::ICommandTracking> tracking);
    ~TrelActionBase() override;

    /// Starts `child` as this action's running child; its end arrives in OnChildActionFinished.
    void TrelStartChildAction(vorm::OwnerPtr<kest::KestActionBase> child);
    void TrelMarkFinishStatus(vorm::ActionFinishStatus status);

    /// Null, with a warning, when there is no main window.
    vorm::IUiDocument* GetCurrentUIDoc() const;
    vorm::IUiView* GetCurrentUIView() const;
    vorm::IModelView* GetCurrentModelView() const;
    vorm::IDocument* GetCurrentDocument() const;

protected:
    /// Shows `id` in the property panel, enables it and refreshes the main window.
    void UpdatePropertyPanel(const vorm::ElementId& id) const;
    /// Deletes the preset element the panel shows and gives the panel to `handler`.
    void ClearPropertyPanel(vorm::IPropertyPanelEventHandler* handler);

    std::shared_ptr<InteractiveForm> m_pInteractiveForm;

private:
    void CreateInteractiveForm();
};

}  // namespace trel
