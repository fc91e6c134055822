#pragma once
// Rendered tiles of a view, least recently used dropped first.
#include <QImage>
#include <cstdint>
#include <list>
#include <unordered_map>

namespace vorm {

struct TileKey {
    uint64_t grid;  // one tile grid per zoom and pixel phase of the view
    int col, row;
    bool operator==(const TileKey& o) const { return grid == o.grid && col == o.col && row == o.row; }
    struct Hash {
        size_t operator()(const TileKey& k) const {
            return std::hash<uint64_t>()(k.grid * 0x9e3779b97f4a7c15ull ^ (static_cast<uint64_t>(static_cast<uint32_t>(k.col)) << 32) ^
                                         static_cast<uint32_t>(k.row));
        }
    };
};

class TileCache {
public:
    explicit TileCache(size_t capacity) : m_capacity(capacity) {}
    /// The tile, now the most recently used; null when not held.
    const QImage* Find(const TileKey& key);
    void Insert(const TileKey& key, QImage image);
    void Clear();
    size_t GetSize() const { return m_order.size(); }
    size_t GetCapacity() const { return m_capacity; }

private:
    using Hash = TileKey::Hash;
    using Order = std::list<std::pair<TileKey, QImage>>;
    size_t m_capacity;
    Order m_order;  // most recent first
    std::unordered_map<TileKey, Order::iterator, Hash> m_where;
};

}  // namespace vorm
