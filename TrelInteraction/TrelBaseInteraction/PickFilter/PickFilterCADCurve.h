#pragma once
#include "PickFilter/PickFilterByElementCategory.h"

namespace trel {

/// Accepts the curves of imported CAD drawings, one curve at a time.
class TREL_BASE_INTERACTION_EXPORT PickFilterCADCurve : public PickFilterByElementCategory {
public:
    explicit PickFilterCADCurve(vorm::IDocument* document);
    PickFilterCADCurve(const PickFilterCADCurve&) = default;
    PickFilterCADCurve& operator=(const PickFilterCADCurve&) = default;
    ~PickFilterCADCurve() override;

    bool AllowElement(const vorm::ElementId& id) const override;
    bool AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const override;
    bool SetPickTargetOption(vorm::IPickTarget* target) override;
    vorm::OwnerPtr<PickFilterBase> clone() override;
};

}  // namespace trel
