/*
 * Binds the single-category filter to IMPORT_CAD_CURVE_CATEGORY and leaves both tests to that
 * base, so the only behaviour of its own is the pick option and the clone.
 */
#include "PickFilter/PickFilterCADCurve.h"

#include "TrelBaseInteraction.h"

namespace trel {

PickFilterCADCurve::PickFilterCADCurve(vorm::IDocument* document)
    : PickFilterByElementCategory(document, IMPORT_CAD_CURVE_CATEGORY) {}

PickFilterCADCurve::~PickFilterCADCurve() = default;

bool PickFilterCADCurve::AllowElement(const vorm::ElementId& id) const {
    return PickFilterByElementCategory::AllowElement(id);
}

bool PickFilterCADCurve::AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const {
    return PickFilterByElementCategory::AllowGraphicsNode(node);
}

bool PickFilterCADCurve::SetPickTargetOption(vorm::IPickTarget* target) {
    return PickOnly(target, true);
}

// Rebuilds the filter from its document alone; a field added to this class would have to be handed
// over here too.
vorm::OwnerPtr<PickFilterBase> PickFilterCADCurve::clone() {
    return vorm::OwnerPtr<PickFilterBase>(new PickFilterCADCurve(GetDocument()));
}

}  // namespace trel
