#pragma once
/// The coarse picture of a model: one outline or line per large object (a road, an axis), drawn by
/// views that show more than they can draw in detail.
#include <QPointF>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "vorm/Graphics.h"
#include "vorm/Values.h"

namespace vorm {

class Overview {
public:
    struct Item {
        ElementId element;        // the element it stands for; not drawn once that is gone or hidden
        UniIdentity category;     // its pen, and whether it is shown
        UniIdentity fillCategory; // the fill of a closed outline
        bool closed = false;
        double width = 0;  // of a closed outline, about (twice its area over its perimeter)
        Box2d bounds;
        Vector3d origin;  // points are steps about it: a road is small against the city
        double step = 0;  // a sixty-five-thousandth of the item's size, finer than any pixel it is drawn in
        std::vector<std::array<int16_t, 2>> points;  // in steps; kept only where the line turns by more than one
    };
    /// A point of a level, about its item's origin.
    struct LevelPoint {
        float px, py;
        double x() const { return px; }
        double y() const { return py; }
    };
    /// Points of every item thinned for one zoom octave.
    struct Level {
        std::vector<std::vector<LevelPoint>> points;  // by item, about the item's origin
    };

    /// `elementIndex` names the element until `Bind` gives ids (the model is built before it has ids).
    void AddLine(size_t elementIndex, const UniIdentity& category, const std::vector<Vector3d>& points);
    void AddOutline(size_t elementIndex, const UniIdentity& category, const UniIdentity& fillCategory,
                    const std::vector<Vector3d>& ring);
    /// Element ids in the order of the indices given above; items whose index has none are dropped.
    void Bind(const std::vector<ElementId>& ids);
    /// The same for elements that took ids `first`, `first` + 1, ... in index order, `count` of them.
    void BindInOrder(const ElementId& first, size_t count);
    /// The highest id `Bind` was given: elements above it came after the picture was made, and
    /// the view draws them in detail over it.
    const ElementId& GetLastBoundId() const { return m_lastBound; }
    /// Packs the index of the items; call once, after the last item.
    void Pack();

    size_t GetItemCount() const { return m_items.size(); }
    const Item& GetItem(size_t i) const { return m_items[i]; }
    /// Items whose bounds meet the box, in the order they were added. Safe from any thread after `Pack`.
    void Query(const Box2d& box, std::vector<size_t>& out) const;
    /// The items' points for `pixelsPerUnit`, thinned so that the line strays no more than half a
    /// pixel at the top of its octave. Made once per octave, on first use, from any thread.
    const Level& LevelFor(double pixelsPerUnit) const;

private:
    template <class IdOf>
    void BindBy(size_t count, IdOf&& idOf);
    void Add(size_t elementIndex, const UniIdentity& category, const UniIdentity& fillCategory, bool closed,
             const std::vector<Vector3d>& points);
    std::vector<Item> m_items;
    std::vector<size_t> m_index;  // element index per item, until bound
    ElementId m_lastBound;
    // A packed grid of item ids: far fewer items than elements, so a uniform grid is enough.
    Box2d m_all;
    int m_cols = 0, m_rows = 0;
    double m_cell = 1.0;
    std::vector<std::vector<uint32_t>> m_cells;
    static constexpr int kOctaves = 64;
    mutable std::mutex m_levelLock;
    mutable std::array<std::unique_ptr<Level>, kOctaves> m_levels;
};

}  // namespace vorm
