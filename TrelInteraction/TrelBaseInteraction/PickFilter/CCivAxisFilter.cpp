/*
 * Fixes the single-category filter to Axis_CATEGORY; the judging is inherited.
 */
#include "PickFilter/CCivAxisFilter.h"

#include "trel/Categories.h"

namespace trel {

CCivAxisFilter::CCivAxisFilter(vorm::IDocument* document) : PickFilterByElementCategory(document, Axis_CATEGORY) {}

CCivAxisFilter::~CCivAxisFilter() = default;

}  // namespace trel
