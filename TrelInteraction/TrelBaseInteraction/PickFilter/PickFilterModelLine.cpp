/*
 * Narrows the model line category to the curve types in m_curveType. Both tests run the base
 * category check first and look up the element only when that passes, then apply the same shape
 * check. The element route starts from an id, the node route from the id its node reports.
 */
#include "PickFilter/PickFilterModelLine.h"

namespace trel {

PickFilterModelLine::PickFilterModelLine(vorm::IDocument* document, CurveType curveType)
    : PickFilterByElementCategory(document, vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE), m_curveType(curveType) {}

PickFilterModelLine::~PickFilterModelLine() = default;

bool PickFilterModelLine::AllowElement(const vorm::ElementId& id) const {
    if (!PickFilterByElementCategory::AllowElement(id)) return false;
    const vorm::IElement* element = FindElement(id);
    // An id that finds no element is rejected, and the null check must come before the
    // dereference.
    return element && IsCurveOfType(*element, m_curveType);
}

bool PickFilterModelLine::AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const {
    if (!PickFilterByElementCategory::AllowGraphicsNode(node)) return false;
    const vorm::IElement* element = FindElement(node.GetElementId());
    return element && IsCurveOfType(*element, m_curveType);
}

bool PickFilterModelLine::SetPickTargetOption(vorm::IPickTarget* target) {
    return PickOnly(target, true);
}

vorm::OwnerPtr<PickFilterBase> PickFilterModelLine::clone() {
    return vorm::OwnerPtr<PickFilterBase>(new PickFilterModelLine(GetDocument(), m_curveType));
}

}  // namespace trel
