/*
 * A list holds the tiles by recency and a map points from each key to its list node, so both must
 * change together.
 */
#include "TileCache.h"

namespace vorm {

const QImage* TileCache::Find(const TileKey& key) {
    auto it = m_where.find(key);
    if (it == m_where.end()) return nullptr;
    // Splicing relinks the node without copying it, so the iterator stored in the map stays valid.
    m_order.splice(m_order.begin(), m_order, it->second);
    return &it->second->second;
}

void TileCache::Insert(const TileKey& key, QImage image) {
    auto it = m_where.find(key);
    if (it != m_where.end()) {
        it->second->second = std::move(image);
        m_order.splice(m_order.begin(), m_order, it->second);
        return;
    }
    m_order.emplace_front(key, std::move(image));
    m_where.emplace(key, m_order.begin());
    while (m_order.size() > m_capacity) {
        m_where.erase(m_order.back().first);
        m_order.pop_back();
    }
}

void TileCache::Clear() {
    m_order.clear();
    m_where.clear();
}

}  // namespace vorm
