/*
 * Builds the box tree top-down, halving each run of elements by position until at most kLeafSize
 * remain; the root is node 0, where nearest starts.
 */
#include "ElementIndex.h"

namespace trel::geo {

void ElementIndex::build(std::vector<Box> boxes)
{
    m_boxes = std::move(boxes);
    m_boxes.shrink_to_fit();
    m_nodes.clear();
    if (m_boxes.empty())
        return;
    m_nodes.reserve(2 * (m_boxes.size() / kLeafSize + 1));
    buildRange(0, static_cast<int>(m_boxes.size()));
    m_nodes.shrink_to_fit();
}

int ElementIndex::buildRange(int lo, int hi)
{
    // Nodes are reached by index because the recursive calls may move m_nodes: 20 boxes reserve 12
    // nodes but need 15.
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.emplace_back();
    Box box;
    for (int i = lo; i < hi; ++i)
        box.add(m_boxes[i]);
    m_nodes[index].box = box;
    if (hi - lo <= kLeafSize) {
        m_nodes[index].first = lo;
        m_nodes[index].count = hi - lo;
        return index;
    }
    const int mid = lo + (hi - lo) / 2;
    const int left = buildRange(lo, mid);
    const int right = buildRange(mid, hi);
    m_nodes[index].first = left;
    m_nodes[index].count = 0;
    m_nodes[index].right = right;
    return index;
}

} // namespace trel::geo
