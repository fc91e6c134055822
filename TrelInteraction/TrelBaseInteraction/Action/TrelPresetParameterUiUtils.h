#pragma once
#include "TrelBaseInteractionExport.h"
#include "vorm/Values.h"

namespace trel {

/// What actions do to the host's property panel; nothing happens while there is none.
class TREL_BASE_INTERACTION_EXPORT TrelPresetParameterUiUtils {
public:
    TrelPresetParameterUiUtils& operator=(const TrelPresetParameterUiUtils&) = default;
    TrelPresetParameterUiUtils& operator=(TrelPresetParameterUiUtils&&) = default;

    /// Shows the element `id` (InvalidID: nothing) and refreshes the panel.
    static void UpdatePropertyPanel(const vorm::ElementId& id);
    static void EnablePropertyPanel(bool enable);
};

}  // namespace trel
