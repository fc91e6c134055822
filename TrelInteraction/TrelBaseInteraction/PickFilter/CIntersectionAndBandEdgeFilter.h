/*
 * Differs from its base only in the category list set at construction, which the inherited clone()
 * hands on to a plain PickFilterByElementCategoryArr.
 */
#pragma once
#include "PickFilter/PickFilterByElementCategoryArr.h"

namespace trel {

/// Accepts the bands of roads and intersections.
class TREL_BASE_INTERACTION_EXPORT CIntersectionAndBandEdgeFilter : public PickFilterByElementCategoryArr {
public:
    explicit CIntersectionAndBandEdgeFilter(vorm::IDocument* document);
    CIntersectionAndBandEdgeFilter(const CIntersectionAndBandEdgeFilter&) = default;
    CIntersectionAndBandEdgeFilter& operator=(const CIntersectionAndBandEdgeFilter&) = default;
    ~CIntersectionAndBandEdgeFilter() override;
};

}  // namespace trel
