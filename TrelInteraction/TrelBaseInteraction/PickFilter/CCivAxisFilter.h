/*
 * Narrows the single-category filter by its constructor alone, so a clone is a plain
 * PickFilterByElementCategory with the same category.
 */
#pragma once
#include "PickFilter/PickFilterByElementCategory.h"

namespace trel {

/// Accepts road axes.
class TREL_BASE_INTERACTION_EXPORT CCivAxisFilter : public PickFilterByElementCategory {
public:
    explicit CCivAxisFilter(vorm::IDocument* document);
    CCivAxisFilter(const CCivAxisFilter&) = default;
    CCivAxisFilter& operator=(const CCivAxisFilter&) = default;
    ~CCivAxisFilter() override;
};

}  // namespace trel
