/*
 * Judges an element by comparing its category with the one given at construction, by GUID.
 * Graphics nodes are judged by the element they belong to.
 */
#include "PickFilter/PickFilterByElementCategory.h"

namespace trel {

PickFilterByElementCategory::PickFilterByElementCategory(vorm::IDocument* document, vorm::UniIdentity categoryUid)
    : PickFilterBase(document), m_categoryUid(categoryUid) {}

PickFilterByElementCategory::~PickFilterByElementCategory() = default;

bool PickFilterByElementCategory::AllowElement(const vorm::ElementId& id) const {
    const vorm::UniIdentity* category = ReadCategory(id);
    // An element whose category cannot be read is rejected.
    return category && category->GetGuid() == m_categoryUid.GetGuid();
}

bool PickFilterByElementCategory::AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const {
    // The qualified call bypasses virtual dispatch, so a subclass overriding AllowElement must
    // override this as well.
    return PickFilterByElementCategory::AllowElement(node.GetElementId());
}

bool PickFilterByElementCategory::SetPickTargetOption(vorm::IPickTarget* target) {
    return PickOnly(target, false);
}

vorm::OwnerPtr<PickFilterBase> PickFilterByElementCategory::clone() {
    return vorm::OwnerPtr<PickFilterBase>(new PickFilterByElementCategory(GetDocument(), m_categoryUid));
}

}  // namespace trel
