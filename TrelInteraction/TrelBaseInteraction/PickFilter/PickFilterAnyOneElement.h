/*
 * Declares a filter whose answers do not depend on the document; the pointer is still passed to
 * the base, and clone() hands it to the copy. It can serve where a pick requires a filter but no
 * restriction.
 */
#pragma once
#include "PickFilter/PickFilterBase.h"

namespace trel {

/// Accepts every element.
class TREL_BASE_INTERACTION_EXPORT PickFilterAnyOneElement : public PickFilterBase {
public:
    explicit PickFilterAnyOneElement(vorm::IDocument* document);
    PickFilterAnyOneElement(const PickFilterAnyOneElement&) = default;
    PickFilterAnyOneElement& operator=(const PickFilterAnyOneElement&) = default;
    ~PickFilterAnyOneElement() override;

    bool AllowElement(const vorm::ElementId& id) const override;
    bool AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const override;
    bool SetPickTargetOption(vorm::IPickTarget* target) override;
    vorm::OwnerPtr<PickFilterBase> clone() override;
};

}  // namespace trel
