#pragma once
// The document's spatial index: element bounds as floats rounded outward, packed in Hilbert order
// into one flat array with a tree of 8-wide node boxes over it, and a short list for what came
// after the packing. 20 bytes an element and a seventh of that for the nodes; the bounds live
// here only, taken from the shapes when the index is next flushed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "vorm/Graphics.h"

namespace vorm::detail {

class PackedIndex {
public:
    /// Bounds and their element's id; a removed entry has a NaN `minX` and meets nothing.
    struct Entry {
        float minX, minY, maxX, maxY;
        uint32_t id;
        bool Meets(const Entry& q) const { return minX <= q.maxX && q.minX <= maxX && minY <= q.maxY && q.minY <= maxY; }
    };
    /// The float box that holds `b` (rounded outward); empty boxes give one that meets nothing.
    static Entry Outward(const Box2d& b, uint32_t id = 0);

    /// Takes `id` in; its bounds are asked for at the next `Flush`.
    void Add(uint32_t id);
    /// Takes `id` out, wherever it is (a no-op for one not in); true when its bounds were in.
    bool Remove(uint32_t id);
    /// Room for ids below `ids` and for `adding` more to wait, made once for a bulk add.
    void ReserveIds(size_t ids, size_t adding);
    /// Whether `id` is in, or waits for its bounds.
    bool Contains(uint32_t id) const { return id < m_where.size() && m_where[id] != kNone; }
    bool HasPending() const { return !m_pending.empty(); }
    /// Takes the bounds of what was added since the last flush (`boundsOf` runs on several threads
    /// at once for many), drops those with empty bounds, and packs everything again when many came
    /// or many went; a few wait in the list. Gives the union of the bounds taken.
    Box2d Flush(const std::function<Box2d(uint32_t)>& boundsOf);
    void Clear();
    void Swap(PackedIndex& other) noexcept;

    /// Entries in the index (waiting ones not counted).
    size_t Size() const { return m_live + m_list.size(); }
    bool Empty() const { return Size() == 0; }
    /// Holds every entry; it may stay larger than needed after removals.
    Entry Bounds() const;
    /// Hands every entry meeting `box` to `visit` until it returns false; false then.
    template <class Visit>
    bool Query(const Entry& box, Visit&& visit) const;

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu, kPending = 0xFFFFFFFEu, kTaking = 0xFFFFFFFDu, kListed = 0x80000000u;
    static constexpr size_t kNode = 8;
    // Past this many the list is packed in with the rest: a query reads the whole list.
    static constexpr size_t kListMax = 512;
    void Pack(std::vector<Entry> fresh);
    void BuildLevels();

    std::vector<uint32_t> m_where;    // by id: kNone, kPending, a position in m_entries, or kListed | a position in m_list
    std::vector<uint32_t> m_pending;  // ids waiting for their bounds (some may have gone since)
    std::vector<Entry> m_entries;     // in Hilbert order
    std::vector<std::vector<Entry>> m_levels;  // [0]: one box per kNode entries; [k]: per kNode boxes of [k-1]
    std::vector<Entry> m_list;
    size_t m_live = 0;     // entries in m_entries not removed
    size_t m_removed = 0;  // removed ones still in m_entries
};

template <class Visit>
bool PackedIndex::Query(const Entry& q, Visit&& visit) const {
    for (const Entry& e : m_list)
        if (e.Meets(q) && !visit(e)) return false;
    if (m_levels.empty()) return true;
    // Depth first; at most kNode boxes wait per level.
    struct Node {
        uint32_t level, index;
    };
    Node stack[kNode * 64];
    size_t top = 0;
    const uint32_t last = static_cast<uint32_t>(m_levels.size() - 1);
    for (uint32_t i = 0; i < m_levels[last].size(); ++i)
        if (m_levels[last][i].Meets(q)) stack[top++] = {last, i};
    while (top > 0) {
        const Node n = stack[--top];
        const size_t from = static_cast<size_t>(n.index) * kNode;
        if (n.level == 0) {
            const size_t to = std::min(from + kNode, m_entries.size());
            for (size_t i = from; i < to; ++i)
                if (m_entries[i].Meets(q) && !visit(m_entries[i])) return false;
            continue;
        }
        const std::vector<Entry>& below = m_levels[n.level - 1];
        const size_t to = std::min(from + kNode, below.size());
        for (size_t i = from; i < to; ++i)
            if (below[i].Meets(q)) stack[top++] = {n.level - 1, static_cast<uint32_t>(i)};
    }
    return true;
}

}  // namespace vorm::detail
