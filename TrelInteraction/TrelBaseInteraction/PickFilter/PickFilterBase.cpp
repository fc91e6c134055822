/*
 * Gives the concrete filters their shared steps: from an element id to its category, the choice of
 * pickable kinds and a test of line shapes. A missing object on the way gives null or false
 * instead of an error, so a filter can reject the candidate. The document is held as a plain
 * pointer, not owned, and must outlive the filter and its clones.
 */
#include "PickFilter/PickFilterBase.h"

#include "trel/ModelLine.h"
#include "vorm/Object.h"

namespace trel {

PickFilterBase::PickFilterBase(vorm::IDocument* document) : m_pDocument(document) {}

PickFilterBase::~PickFilterBase() = default;

vorm::IDocument* PickFilterBase::GetDocument() const { return m_pDocument; }

// Compares by GUID and returns the first matching index, so a duplicate entry is never reached; an
// empty list gives -1.
int PickFilterBase::FindCategoryUid(const std::vector<vorm::UniIdentity>& categoryUids,
                                    const vorm::UniIdentity& categoryUid) const {
    for (size_t i = 0; i < categoryUids.size(); ++i)
        if (categoryUid.GetGuid() == categoryUids[i].GetGuid()) return static_cast<int>(i);
    return -1;
}

const vorm::IElement* PickFilterBase::FindElement(const vorm::ElementId& id) const {
    vorm::IDocument* document = GetDocument();
    return document ? document->GetElement(id) : nullptr;
}

const vorm::UniIdentity* PickFilterBase::ReadCategory(const vorm::ElementId& id) const {
    const vorm::IElement* element = FindElement(id);
    if (!element) return nullptr;
    const vorm::IElementBasicInformation* info = element->GetBasicInformation();
    // The address points at the information's own identity, so use it at once and do not store it.
    return info ? &info->GetCategoryUid() : nullptr;
}

bool PickFilterBase::PickOnly(vorm::IPickTarget* target, bool curves) {
    if (!target) return false;
    // Clears kinds enabled earlier, which would otherwise stay pickable beside the chosen one.
    target->DisableAll();
    if (curves)
        target->EnableCurve();
    else
        target->EnableGraphicsElementShape();
    return true;
}

bool PickFilterBase::IsCurveOfType(const vorm::IElement& element, CurveType curveType) {
    // Looked up once per process: the filters run on every candidate under the cursor.
    static const vorm::UniqueString* const s_line = vorm::UniqueString::Find("vorm::ILine3d", true);
    static const vorm::UniqueString* const s_arc = vorm::UniqueString::Find("vorm::IArc3d", true);

    const auto* generic = dynamic_cast<const vorm::IGenericElement*>(&element);
    if (!generic) return false;
    const vorm::IExternalObject* external = generic->GetExternalObject();
    if (!external) return false;
    if (external->QueryObject(IModelLine::ClassType())) {
        const auto* modelLine = dynamic_cast<const IModelLine*>(external);
        if (!modelLine) return false;
        const vorm::ICurve3d* curve = modelLine->GetGeometryCurve();
        if (!curve) return false;
        // A straight line with only CT_ARC (2) set fails here, as 2 & 1 is 0, and then fails the
        // arc test too. With CT_LINE | CT_ARC (3) both shapes pass.
        if (curve->IsKindOf(s_line) && (curveType & CT_LINE)) return true;
        return curve->IsKindOf(s_arc) && (curveType & CT_ARC);
    }
    if (external->QueryObject(IMultiSegments::ClassType())) {
        const auto* multi = dynamic_cast<const IMultiSegments*>(external);
        if (!multi) return false;
        // A multi-segment line counts only once it has geometry and bit 4 is set.
        return multi->GetGeometry() != nullptr && (curveType & CT_MULTI_SEGMENTS);
    }
    return false;
}

}  // namespace trel
