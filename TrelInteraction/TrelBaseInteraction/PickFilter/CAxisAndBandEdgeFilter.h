#pragma once
#include "PickFilter/PickFilterByElementCategoryArr.h"

namespace trel {

/// Accepts road axes, the bands of roads and intersections.
class TREL_BASE_INTERACTION_EXPORT CAxisAndBandEdgeFilter : public PickFilterByElementCategoryArr {
public:
    explicit CAxisAndBandEdgeFilter(vorm::IDocument* document);
    CAxisAndBandEdgeFilter(const CAxisAndBandEdgeFilter&) = default;
    CAxisAndBandEdgeFilter& operator=(const CAxisAndBandEdgeFilter&) = default;
    ~CAxisAndBandEdgeFilter() override;
};

}  // namespace trel
