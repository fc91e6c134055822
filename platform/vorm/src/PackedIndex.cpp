#include "PackedIndex.h"

#include <limits>

#include "GraphicsSupport.h"
#include "ParallelChunks.h"

namespace vorm::detail {
namespace {

constexpr float kGone = std::numeric_limits<float>::quiet_NaN();

// The distance along the Hilbert curve of a cell of a 65536 x 65536 grid: near cells get near
// keys, so runs of a node's entries make small boxes.
uint32_t Hilbert(uint32_t x, uint32_t y) {
    constexpr uint32_t n = 1u << 16;
    uint32_t d = 0;
    for (uint32_t s = n / 2; s > 0; s /= 2) {
        const uint32_t rx = (x & s) ? 1 : 0, ry = (y & s) ? 1 : 0;
        d += s * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = n - 1 - x;
                y = n - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return d;
}

PackedIndex::Entry Union(const PackedIndex::Entry* from, const PackedIndex::Entry* to) {
    PackedIndex::Entry u{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 0};
    for (const PackedIndex::Entry* e = from; e != to; ++e) {
        if (std::isnan(e->minX)) continue;
        u.minX = std::min(u.minX, e->minX);
        u.minY = std::min(u.minY, e->minY);
        u.maxX = std::max(u.maxX, e->maxX);
        u.maxY = std::max(u.maxY, e->maxY);
    }
    return u;
}

}  // namespace

PackedIndex::Entry PackedIndex::Outward(const Box2d& b, uint32_t id) {
    if (b.IsEmpty()) return {kGone, kGone, kGone, kGone, id};
    return {FloatBox::Down(b.minX), FloatBox::Down(b.minY), FloatBox::Up(b.maxX), FloatBox::Up(b.maxY), id};
}

void PackedIndex::Add(uint32_t id) {
    if (id >= m_where.size()) m_where.resize(static_cast<size_t>(id) + 1, kNone);
    if (m_where[id] != kNone) Remove(id);
    m_where[id] = kPending;
    m_pending.push_back(id);
}

bool PackedIndex::Remove(uint32_t id) {
    if (id >= m_where.size()) return false;
    const uint32_t at = m_where[id];
    m_where[id] = kNone;
    if (at == kNone || at == kPending) return false;  // a waiting id is passed over when the flush comes
    if (at & kListed) {
        const uint32_t i = at & ~kListed;
        m_list[i] = m_list.back();
        m_list.pop_back();
        if (i < m_list.size()) m_where[m_list[i].id] = kListed | i;
        return true;
    }
    m_entries[at].minX = kGone;
    --m_live;
    ++m_removed;
    return true;
}

void PackedIndex::ReserveIds(size_t ids, size_t adding) {
    if (ids > m_where.size()) m_where.resize(ids, kNone);
    m_pending.reserve(m_pending.size() + adding);
}

Box2d PackedIndex::Flush(const std::function<Box2d(uint32_t)>& boundsOf) {
    // Each waiting id once: one taken out and in again is in the list twice.
    std::vector<Entry> fresh;
    fresh.reserve(m_pending.size());
    for (uint32_t id : m_pending)
        if (m_where[id] == kPending) {
            m_where[id] = kTaking;
            fresh.push_back({0, 0, 0, 0, id});
        }
    std::vector<uint32_t>().swap(m_pending);  // a whole model's worth is not kept around
    const size_t n = fresh.size();
    std::vector<Box2d> unions(ParallelChunks(n));
    ParallelFor(n, unions.size(), [&](size_t chunk, size_t from, size_t to) {
        Box2d all;
        for (size_t i = from; i < to; ++i) {
            const Box2d b = boundsOf(fresh[i].id);
            fresh[i] = Outward(b, fresh[i].id);
            all.Add(b);
        }
        unions[chunk] = all;
    });
    Box2d all;
    for (const Box2d& b : unions) all.Add(b);
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        if (std::isnan(fresh[i].minX)) {
            m_where[fresh[i].id] = kNone;  // nothing to find it by
            continue;
        }
        fresh[kept++] = fresh[i];
    }
    fresh.resize(kept);
    if (m_list.size() + kept <= kListMax && m_removed <= m_live) {
        for (const Entry& e : fresh) {
            m_where[e.id] = kListed | static_cast<uint32_t>(m_list.size());
            m_list.push_back(e);
        }
    } else {
        Pack(std::move(fresh));
    }
    return all;
}

void PackedIndex::Pack(std::vector<Entry> fresh) {
    // Everything in: what was packed and is still there, the list, what came.
    std::vector<Entry> all;
    if (m_entries.empty() && m_list.empty()) {
        all = std::move(fresh);
    } else {
        all.reserve(m_live + m_list.size() + fresh.size());
        for (const Entry& e : m_entries)
            if (!std::isnan(e.minX)) all.push_back(e);
        all.insert(all.end(), m_list.begin(), m_list.end());
        all.insert(all.end(), fresh.begin(), fresh.end());
        std::vector<Entry>().swap(fresh);
    }
    std::vector<Entry>().swap(m_entries);
    std::vector<Entry>().swap(m_list);
    m_levels.clear();
    const size_t n = all.size();
    // Centres on a grid over the whole, keyed along the Hilbert curve and sorted by key, digit by
    // digit; then the entries are put in that order.
    const Entry box = Union(all.data(), all.data() + n);
    const double w = std::max(static_cast<double>(box.maxX) - box.minX, 1e-30);
    const double h = std::max(static_cast<double>(box.maxY) - box.minY, 1e-30);
    std::vector<uint32_t> keys(n), order(n);
    const size_t chunks = ParallelChunks(n);
    ParallelFor(n, chunks, [&](size_t, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const Entry& e = all[i];
            const double cx = (0.5 * (static_cast<double>(e.minX) + e.maxX) - box.minX) / w;
            const double cy = (0.5 * (static_cast<double>(e.minY) + e.maxY) - box.minY) / h;
            keys[i] = Hilbert(static_cast<uint32_t>(std::clamp(cx, 0.0, 1.0) * 65535.0),
                              static_cast<uint32_t>(std::clamp(cy, 0.0, 1.0) * 65535.0));
            order[i] = static_cast<uint32_t>(i);
        }
    });
    {
        std::vector<uint32_t> keys2(n), order2(n);
        // Digits of eleven bits: their buckets' ends stay in the cache while the keys are spread.
        std::vector<size_t> start(2049);
        for (int shift : {0, 11, 22}) {
            std::fill(start.begin(), start.end(), 0);
            for (size_t i = 0; i < n; ++i) ++start[((keys[i] >> shift) & 0x7FFu) + 1];
            for (size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
            for (size_t i = 0; i < n; ++i) {
                const size_t at = start[(keys[i] >> shift) & 0x7FFu]++;
                keys2[at] = keys[i];
                order2[at] = order[i];
            }
            keys.swap(keys2);
            order.swap(order2);
        }
    }
    std::vector<uint32_t>().swap(keys);
    // all[i] becomes the entry that was at order[i], cycle by cycle, in place: a second array of
    // entries would be the largest thing an open holds at once.
    constexpr uint32_t kDone = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        if (order[i] == kDone) continue;
        const Entry first = all[i];
        size_t j = i;
        for (;;) {
            const size_t k = order[j];
            order[j] = kDone;
            if (k == i) {
                all[j] = first;
                break;
            }
            all[j] = all[k];
            j = k;
        }
    }
    std::vector<uint32_t>().swap(order);
    m_entries = std::move(all);
    m_live = n;
    m_removed = 0;
    ParallelFor(n, chunks, [&](size_t, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) m_where[m_entries[i].id] = static_cast<uint32_t>(i);
    });
    BuildLevels();
}

void PackedIndex::BuildLevels() {
    // Each level is made from the one below it, read by index: the levels' vector grows meanwhile.
    for (size_t k = 0; k == 0 || m_levels.back().size() > kNode; ++k) {
        const std::vector<Entry>& below = k == 0 ? m_entries : m_levels[k - 1];
        if (below.empty()) break;
        std::vector<Entry> level((below.size() + kNode - 1) / kNode);
        for (size_t i = 0; i < level.size(); ++i) {
            const Entry* from = below.data() + i * kNode;
            level[i] = Union(from, std::min(from + kNode, below.data() + below.size()));
        }
        m_levels.push_back(std::move(level));
    }
}

void PackedIndex::Clear() {
    PackedIndex none;
    Swap(none);
}

void PackedIndex::Swap(PackedIndex& o) noexcept {
    m_where.swap(o.m_where);
    m_pending.swap(o.m_pending);
    m_entries.swap(o.m_entries);
    m_levels.swap(o.m_levels);
    m_list.swap(o.m_list);
    std::swap(m_live, o.m_live);
    std::swap(m_removed, o.m_removed);
}

PackedIndex::Entry PackedIndex::Bounds() const {
    Entry u = Union(m_list.data(), m_list.data() + m_list.size());
    if (!m_levels.empty()) {
        const Entry top = Union(m_levels.back().data(), m_levels.back().data() + m_levels.back().size());
        u.minX = std::min(u.minX, top.minX);
        u.minY = std::min(u.minY, top.minY);
        u.maxX = std::max(u.maxX, top.maxX);
        u.maxY = std::max(u.maxY, top.maxY);
    }
    return u;
}

}  // namespace vorm::detail
