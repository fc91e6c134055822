/*
 * Keeps the lists of highlighted and pre-highlighted nodes, one shared set of each, and counts
 * changes so that views can tell a stale drawing by comparing numbers.
 */
#include "vorm/Highlights.h"

#include <algorithm>

namespace vorm {

void NodeReferenceSet::Clear() {
    m_nodes.clear();
    ++m_changes;
}

void NodeReferenceSet::Add(OwnerPtr<IGraphicsNodeReference> node) {
    if (!node) return;
    m_nodes.push_back(std::move(node));
    ++m_changes;
}

// Stores clones, so the caller keeps its own references. The old list is cleared first, so nodes
// must not be this set's own list.
void NodeReferenceSet::SetGraphicsNodeReferences(const std::vector<OwnerPtr<IGraphicsNodeReference>>& nodes) {
    m_nodes.clear();
    for (const auto& n : nodes)
        if (n) m_nodes.push_back(n->Clone());
    ++m_changes;
}

bool NodeReferenceSet::Contains(const IGraphicsNodeReference& node) const {
    return std::any_of(m_nodes.begin(), m_nodes.end(), [&](const auto& n) { return n->IsEqual(node); });
}

// Matches a reference to the element at whatever path.
bool NodeReferenceSet::ContainsElement(const ElementId& id) const {
    return std::any_of(m_nodes.begin(), m_nodes.end(), [&](const auto& n) { return n->GetElementId() == id; });
}

IHighlights* IHighlights::Get() {
    static IHighlights s_instance;
    return &s_instance;
}

IPreHighlights* IPreHighlights::Get() {
    static IPreHighlights s_instance;
    return &s_instance;
}

}  // namespace vorm
