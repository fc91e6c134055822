/*
 * Adds one piece of state, the wanted curve type, to the single-category filter. It is set at
 * construction and has no setter, so a filter for other shapes is a new object.
 */
#pragma once
#include "PickFilter/PickFilterByElementCategory.h"

namespace trel {

/// Accepts model lines of the chosen shapes, picked curve by curve.
class TREL_BASE_INTERACTION_EXPORT PickFilterModelLine : public PickFilterByElementCategory {
public:
    PickFilterModelLine(vorm::IDocument* document, CurveType curveType);
    PickFilterModelLine(const PickFilterModelLine&) = default;
    PickFilterModelLine& operator=(const PickFilterModelLine&) = default;
    ~PickFilterModelLine() override;

    bool AllowElement(const vorm::ElementId& id) const override;
    bool AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const override;
    bool SetPickTargetOption(vorm::IPickTarget* target) override;
    // The clone carries the same document and curve type.
    vorm::OwnerPtr<PickFilterBase> clone() override;

private:
    CurveType m_curveType;
};

}  // namespace trel
