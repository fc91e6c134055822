/*
 * Looks the property panel up afresh on each call, so no pointer to it is kept between calls.
 */
#include "Action/TrelPresetParameterUiUtils.h"

#include "vorm/Panels.h"

namespace trel {

void TrelPresetParameterUiUtils::UpdatePropertyPanel(const vorm::ElementId& id) {
    vorm::IPropertyWidget* panel = vorm::IPropertyWidget::GetPropertyWidget();
    if (!panel) return;
    // The id goes in before the refresh, so the refresh already works on the new element.
    panel->SetElementId(id);
    panel->Refresh();
}

void TrelPresetParameterUiUtils::EnablePropertyPanel(bool enable) {
    vorm::IPropertyWidget* panel = vorm::IPropertyWidget::GetPropertyWidget();
    if (!panel) return;
    panel->SetPanelEnabled(enable);
}

}  // namespace trel
