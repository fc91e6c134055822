/*
 * Fixes the category list of the array filter and inherits the rest. A clone is therefore a plain
 * PickFilterByElementCategoryArr that carries the same list.
 */
#include "PickFilter/CAxisAndBandEdgeFilter.h"

#include "trel/Categories.h"

namespace trel {

CAxisAndBandEdgeFilter::CAxisAndBandEdgeFilter(vorm::IDocument* document)
    : PickFilterByElementCategoryArr(document, {Axis_CATEGORY, GREENBAND_MODEL_CATEGORY, FAST_MODEL_CATEGORY, SLOW_MODEL_CATEGORY,
                                                SIDEWALK_MODEL_CATEGORY, SOILSHOULDER_MODEL_CATEGORY, VER_CURB_CATEGORY,
                                                FLUSH_CURB_CATEGORY, INTERSECTION_CATEGORY}) {}

CAxisAndBandEdgeFilter::~CAxisAndBandEdgeFilter() = default;

}  // namespace trel
