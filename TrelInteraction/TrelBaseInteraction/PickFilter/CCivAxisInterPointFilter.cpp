/*
 * Fixes the single-category filter to InterPoint_CATEGORY and inherits the judging, pick options
 * and cloning.
 */
#include "PickFilter/CCivAxisInterPointFilter.h"

#include "trel/Categories.h"

namespace trel {

CCivAxisInterPointFilter::CCivAxisInterPointFilter(vorm::IDocument* document) : PickFilterByElementCategory(document, InterPoint_CATEGORY) {}

CCivAxisInterPointFilter::~CCivAxisInterPointFilter() = default;

}  // namespace trel
