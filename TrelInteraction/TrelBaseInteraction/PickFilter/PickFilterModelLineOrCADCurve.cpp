/*
 * Combines two categories with a second test on the element itself. Both public tests first ask
 * the category list of the base, then AllowFound, which separates imported drawings from model
 * lines. The curve type therefore restricts model lines only.
 */
#include "PickFilter/PickFilterModelLineOrCADCurve.h"

#include "TrelBaseInteraction.h"

namespace trel {

// The base starts with an empty list, filled below; both categories must be in it before the first
// test, or the base check has nothing to match.
PickFilterModelLineOrCADCurve::PickFilterModelLineOrCADCurve(vorm::IDocument* document, CurveType curveType)
    : PickFilterByElementCategoryArr(document, {}), m_curveType(curveType) {
    m_categoryUids.push_back(vorm::BuiltInCategoryUniIdentities::BICU_MODEL_LINE);
    m_categoryUids.push_back(IMPORT_CAD_CURVE_CATEGORY);
}

PickFilterModelLineOrCADCurve::~PickFilterModelLineOrCADCurve() = default;

bool PickFilterModelLineOrCADCurve::AllowFound(const vorm::ElementId& id) const {
    const vorm::IElement* element = FindElement(id);
    if (!element) return false;
    // An imported drawing is accepted whatever its curves are.
    if (element->QueryObject(vorm::IImportCADElement::ClassType())) return true;
    // What is neither an import nor a generic element is turned away before its shape is examined.
    if (!element->QueryObject(vorm::IGenericElement::ClassType())) return false;
    return IsCurveOfType(*element, m_curveType);
}

bool PickFilterModelLineOrCADCurve::AllowElement(const vorm::ElementId& id) const {
    return PickFilterByElementCategoryArr::AllowElement(id) && AllowFound(id);
}

bool PickFilterModelLineOrCADCurve::AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const {
    return PickFilterByElementCategoryArr::AllowGraphicsNode(node) && AllowFound(node.GetElementId());
}

bool PickFilterModelLineOrCADCurve::SetPickTargetOption(vorm::IPickTarget* target) {
    return PickOnly(target, true);
}

// The constructor fills the category list again, so only the document and curve type are passed
// on.
vorm::OwnerPtr<PickFilterBase> PickFilterModelLineOrCADCurve::clone() {
    return vorm::OwnerPtr<PickFilterBase>(new PickFilterModelLineOrCADCurve(GetDocument(), m_curveType));
}

}  // namespace trel
