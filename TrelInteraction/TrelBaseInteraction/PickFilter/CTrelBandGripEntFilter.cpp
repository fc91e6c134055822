/*
 * Fixes the single-category filter to BANDGRIPPT_CATEGORY; picking works on whole element shapes.
 */
#include "PickFilter/CTrelBandGripEntFilter.h"

#include "trel/Categories.h"

namespace trel {

CTrelBandGripEntFilter::CTrelBandGripEntFilter(vorm::IDocument* document) : PickFilterByElementCategory(document, BANDGRIPPT_CATEGORY) {}

CTrelBandGripEntFilter::~CTrelBandGripEntFilter() = default;

}  // namespace trel
