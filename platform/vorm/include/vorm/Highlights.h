#pragma once
/// The highlight and pre-highlight sets shown by the views.
#include <vector>

#include "vorm/Graphics.h"

namespace vorm {

/// A set of node references drawn highlighted; every change counts one notification.
class NodeReferenceSet {
public:
    void Clear();
    void Add(OwnerPtr<IGraphicsNodeReference> node);
    /// Replaces the set with copies of `nodes` (empty owners are skipped).
    void SetGraphicsNodeReferences(const std::vector<OwnerPtr<IGraphicsNodeReference>>& nodes);
    const std::vector<OwnerPtr<IGraphicsNodeReference>>& GetGraphicsNodeReferences() const { return m_nodes; }
    bool Contains(const IGraphicsNodeReference& node) const;
    bool ContainsElement(const ElementId& id) const;
    int GetChangeCount() const { return m_changes; }

private:
    std::vector<OwnerPtr<IGraphicsNodeReference>> m_nodes;
    int m_changes = 0;
};

class IHighlights : public NodeReferenceSet {
public:
    static IHighlights* Get();
};

class IPreHighlights : public NodeReferenceSet {
public:
    static IPreHighlights* Get();
};

}  // namespace vorm
