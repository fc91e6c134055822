/*
 * Accepts an element when its category is among those given at construction, and judges a graphics
 * node by its owning element. An empty list accepts nothing.
 */
#include "PickFilter/PickFilterByElementCategoryArr.h"

namespace trel {

PickFilterByElementCategoryArr::PickFilterByElementCategoryArr(vorm::IDocument* document,
                                                               std::vector<vorm::UniIdentity> categoryUids)
    : PickFilterBase(document), m_categoryUids(categoryUids) {}

PickFilterByElementCategoryArr::~PickFilterByElementCategoryArr() = default;

bool PickFilterByElementCategoryArr::AllowElement(const vorm::ElementId& id) const {
    const vorm::UniIdentity* category = ReadCategory(id);
    // The null test must come first, because the category is dereferenced for the search.
    return category && FindCategoryUid(m_categoryUids, *category) != -1;
}

bool PickFilterByElementCategoryArr::AllowGraphicsNode(const vorm::IGraphicsNodeReference& node) const {
    return PickFilterByElementCategoryArr::AllowElement(node.GetElementId());
}

bool PickFilterByElementCategoryArr::SetPickTargetOption(vorm::IPickTarget* target) {
    return PickOnly(target, false);
}

// Builds this class, not the subclass it is called on; the copied list is what keeps the answers
// the same.
vorm::OwnerPtr<PickFilterBase> PickFilterByElementCategoryArr::clone() {
    return vorm::OwnerPtr<PickFilterBase>(new PickFilterByElementCategoryArr(GetDocument(), m_categoryUids));
}

}  // namespace trel
