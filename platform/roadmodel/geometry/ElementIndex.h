#pragma once

#include "Box.h"

#include <cmath>
#include <vector>

namespace trel::geo {

/// A static bounding-box tree over the elements of an alignment, in their order
/// (neighbours along an alignment are neighbours in space), for nearest-element
/// searches in logarithmic time.
class ElementIndex
{
public:
    void build(std::vector<Box> boxes);
    bool isEmpty() const { return m_nodes.empty(); }

    /// Calls distance(i) for every element that may lie within the smallest
    /// distance found so far plus slack; distance returns that element's distance.
    template <class DistanceFn>
    void nearest(Vec2 p, double slack, DistanceFn&& distance) const;

private:
    struct Node
    {
        Box box;
        int first = 0; // leaf: first element; inner node: left child
        int count = 0; // leaf: element count; inner node: 0
        int right = 0; // inner node: right child
    };
    int buildRange(int lo, int hi);

    static constexpr int kLeafSize = 4;
    std::vector<Node> m_nodes;
    std::vector<Box> m_boxes;
};

template <class DistanceFn>
void ElementIndex::nearest(Vec2 p, double slack, DistanceFn&& distance) const
{
    if (m_nodes.empty())
        return;
    double best = INFINITY;
    auto within = [&](const Box& b) {
        const double r = best + slack;
        return b.distance2(p) <= r * r;
    };
    // The tree is balanced, so its depth stays below 64 for any element count.
    int stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = m_nodes[stack[--top]];
        if (!within(node.box))
            continue;
        if (node.count > 0) {
            for (int i = node.first; i < node.first + node.count; ++i) {
                if (within(m_boxes[i])) {
                    const double d = distance(i);
                    if (d < best)
                        best = d;
                }
            }
            continue;
        }
        // Visit the nearer child first so the bound tightens early.
        const int l = node.first;
        const int r = node.right;
        if (m_nodes[l].box.distance2(p) <= m_nodes[r].box.distance2(p)) {
            stack[top++] = r;
            stack[top++] = l;
        } else {
            stack[top++] = l;
            stack[top++] = r;
        }
    }
}

} // namespace trel::geo
