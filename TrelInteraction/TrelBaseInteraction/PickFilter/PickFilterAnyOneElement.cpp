/*
 * Accepts whatever is offered without looking anything up, and opens the pick target to all kinds.
 */
#include "PickFilter/PickFilterAnyOneElement.h"

namespace trel {

PickFilterAnyOneElement::PickFilterAnyOneElement(vorm::IDocument* document) : PickFilterBase(document) {}

PickFilterAnyOneElement::~PickFilterAnyOneElement() = default;

bool PickFilterAnyOneElement::AllowElement(const vorm::ElementId&) const { return true; }

bool PickFilterAnyOneElement::AllowGraphicsNode(const vorm::IGraphicsNodeReference&) const { return true; }

// A null target is refused with false. Unlike the category filters, this does not call DisableAll
// first, since nothing is to be excluded.
bool PickFilterAnyOneElement::SetPickTargetOption(vorm::IPickTarget* target) {
    if (!target) return false;
    target->EnableAll();
    target->EnableGraphicsElementShape();
    return true;
}

vorm::OwnerPtr<PickFilterBase> PickFilterAnyOneElement::clone() {
    return vorm::OwnerPtr<PickFilterBase>(new PickFilterAnyOneElement(GetDocument()));
}

}  // namespace trel
