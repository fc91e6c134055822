#pragma once
#include "PickFilter/PickFilterByElementCategory.h"

namespace trel {

/// Accepts the grip points of road bands.
class TREL_BASE_INTERACTION_EXPORT CTrelBandGripEntFilter : public PickFilterByElementCategory {
public:
    explicit CTrelBandGripEntFilter(vorm::IDocument* document);
    CTrelBandGripEntFilter(const CTrelBandGripEntFilter&) = default;
    CTrelBandGripEntFilter& operator=(const CTrelBandGripEntFilter&) = default;
    ~CTrelBandGripEntFilter() override;
};

}  // namespace trel
