/*
 * Tests picks against a list of categories fixed per object, where the element test and the
 * graphics node test are separate overrides.
 */
#pragma once
#include <vector>

#include "PickFilter/PickFilterBase.h"

namespace trel {

/// Accepts elements of any of several categories, picked as whole elements.
class TREL_BASE_INTERACTION_EXPORT PickFilterByElementCategoryArr : public PickFilterBase {
public:
    PickFilterByElementCategoryArr(vorm::IDocument* document, std::vector<vorm::UniIdentity> categoryUids);
    PickFilterByElementCategoryArr(const PickFilterByElementCategoryArr&) = default;
    PickFilterByElementCategoryArr& operator=(const PickFilterByElementCategoryArr&) = default;
    ~PickFilterByElementCategoryArr() override;

    bool AllowElement(const vorm::ElementId& id) const override;
    bool AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const override;
    bool SetPickTargetOption(vorm::IPickTarget* target) override;
    // The caller owns the returned filter through the OwnerPtr.
    vorm::OwnerPtr<PickFilterBase> clone() override;

protected:
    // Protected so that a derived filter can pass an empty list to the constructor and append its
    // categories in its own constructor body.
    std::vector<vorm::UniIdentity> m_categoryUids;
};

}  // namespace trel
