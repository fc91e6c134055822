/*
 * Decides which elements the road pick accepts: an element passes when it wraps an external object
 * that answers to one of eight road or axis kinds. The decision is made per element, since
 * graphics nodes are let through without a further test. The class adds no state to the document
 * its base works with, so a clone is built from that document alone.
 */
#include "ActionComponents/CCivSlopeFilter.h"

#include "trel/Entities.h"

namespace {

// Kind names the road model does not export, interned once for the life of the process.
const char* SectionKind() {
    static const char* s_kind = vorm::UniqueString::Find("trel::TrelEntitySection", true)->c_str();
    return s_kind;
}
const char* XarriageWayKind() {
    static const char* s_kind = vorm::UniqueString::Find("trel::TrelEntityXarriageWay", true)->c_str();
    return s_kind;
}

}  // namespace

CCivSlopeFilter::CCivSlopeFilter(vorm::IDocument* document) : trel::PickFilterBase(document) {}

CCivSlopeFilter::~CCivSlopeFilter() = default;

bool CCivSlopeFilter::AllowElement(const vorm::ElementId& id) const {
    if (!GetDocument()) return false;
    // If the lookup gives null, dynamic_cast gives null too, so an id without an element is
    // refused in the same way as an element of another class.
    const auto* generic = dynamic_cast<const vorm::IGenericElement*>(FindElement(id));
    const vorm::IExternalObject* external = generic ? generic->GetExternalObject() : nullptr;
    if (!external) return false;
    const char* kinds[] = {trel::TrelEntityCyclePath::ClassType(), trel::TrelEntity::ClassType(), SectionKind(),
                           trel::TrelEntitySeparator::ClassType(),  trel::TrelEntitySideWalk::ClassType(),
                           trel::TrelEntitySoilShoulder::ClassType(), XarriageWayKind(), trel::AxisEntity::ClassType()};
    for (const char* kind : kinds)
        if (external->QueryObject(kind)) return true;
    return false;
}

bool CCivSlopeFilter::AllowGraphicsNode(const vorm::IGraphicsNodeReference&) const { return true; }

bool CCivSlopeFilter::SetPickTargetOption(vorm::IPickTarget* target) { return PickOnly(target, false); }

vorm::OwnerPtr<trel::PickFilterBase> CCivSlopeFilter::clone() {
    return vorm::OwnerPtr<trel::PickFilterBase>(new CCivSlopeFilter(GetDocument()));
}
