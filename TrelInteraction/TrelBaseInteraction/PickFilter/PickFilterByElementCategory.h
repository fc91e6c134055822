/*
 * Holds one category for the filter's life and judges both elements and graphics nodes by it.
 * Subclasses that only choose the category need no clone() of their own.
 */
#pragma once
#include "PickFilter/PickFilterBase.h"

namespace trel {

/// Accepts elements of one category, picked as whole elements.
class TREL_BASE_INTERACTION_EXPORT PickFilterByElementCategory : public PickFilterBase {
public:
    PickFilterByElementCategory(vorm::IDocument* document, vorm::UniIdentity categoryUid);
    PickFilterByElementCategory(const PickFilterByElementCategory&) = default;
    PickFilterByElementCategory& operator=(const PickFilterByElementCategory&) = default;
    ~PickFilterByElementCategory() override;

    bool AllowElement(const vorm::ElementId& id) const override;
    bool AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const override;
    bool SetPickTargetOption(vorm::IPickTarget* target) override;
    vorm::OwnerPtr<PickFilterBase> clone() override;

private:
    // Handed on by clone(), so a copy accepts the same elements.
    vorm::UniIdentity m_categoryUid;
};

}  // namespace trel
