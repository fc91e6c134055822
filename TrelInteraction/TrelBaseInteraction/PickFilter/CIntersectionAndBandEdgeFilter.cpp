/*
 * Passes a fixed category list, without Axis_CATEGORY, to the array filter. An element passes when
 * its category equals one entry; the order of the entries does not affect the answer.
 */
#include "PickFilter/CIntersectionAndBandEdgeFilter.h"

#include "trel/Categories.h"

namespace trel {

CIntersectionAndBandEdgeFilter::CIntersectionAndBandEdgeFilter(vorm::IDocument* document)
    : PickFilterByElementCategoryArr(document, {GREENBAND_MODEL_CATEGORY, FAST_MODEL_CATEGORY, SLOW_MODEL_CATEGORY,
                                                SIDEWALK_MODEL_CATEGORY, SOILSHOULDER_MODEL_CATEGORY, VER_CURB_CATEGORY,
                                                FLUSH_CURB_CATEGORY, INTERSECTION_CATEGORY}) {}

CIntersectionAndBandEdgeFilter::~CIntersectionAndBandEdgeFilter() = default;

}  // namespace trel
