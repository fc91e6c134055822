/*
 * Adds only a fixed category to its base; an override added here would be lost in clones unless
 * clone() were overridden too.
 */
#pragma once
#include "PickFilter/PickFilterByElementCategory.h"

namespace trel {

/// Accepts the points of axis models.
class TREL_BASE_INTERACTION_EXPORT CCivAxisInterPointFilter : public PickFilterByElementCategory {
public:
    explicit CCivAxisInterPointFilter(vorm::IDocument* document);
    CCivAxisInterPointFilter(const CCivAxisInterPointFilter&) = default;
    CCivAxisInterPointFilter& operator=(const CCivAxisInterPointFilter&) = default;
    ~CCivAxisInterPointFilter() override;
};

}  // namespace trel
