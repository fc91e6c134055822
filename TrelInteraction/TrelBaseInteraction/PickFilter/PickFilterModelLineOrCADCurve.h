/*
 * Extends the category-list filter with a curve type and a private second check shared by the
 * element and node tests. The category list itself lives in the base class.
 */
#pragma once
#include "PickFilter/PickFilterByElementCategoryArr.h"

namespace trel {

/// Accepts model lines of the chosen shapes and every imported CAD drawing, curve by curve.
class TREL_BASE_INTERACTION_EXPORT PickFilterModelLineOrCADCurve : public PickFilterByElementCategoryArr {
public:
    PickFilterModelLineOrCADCurve(vorm::IDocument* document, CurveType curveType);
    PickFilterModelLineOrCADCurve(const PickFilterModelLineOrCADCurve&) = default;
    PickFilterModelLineOrCADCurve& operator=(const PickFilterModelLineOrCADCurve&) = default;
    ~PickFilterModelLineOrCADCurve() override;

    bool AllowElement(const vorm::ElementId& id) const override;
    bool AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const override;
    bool SetPickTargetOption(vorm::IPickTarget* target) override;
    vorm::OwnerPtr<PickFilterBase> clone() override;

private:
    // Expects an id whose category has passed already; it looks only at the element's kind and
    // shape, and returns false when the element is not found.
    bool AllowFound(const vorm::ElementId& id) const;
    CurveType m_curveType;
};

}  // namespace trel
