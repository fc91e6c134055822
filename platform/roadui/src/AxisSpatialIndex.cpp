#include "AxisSpatialIndex.h"

#include <algorithm>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cmath>
#include <vector>

namespace trel {
namespace {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using Entry = std::pair<BBox, int>;

// Bounds from a coarse drawing of the axis, widened by the coarse chord's error.
constexpr double kBoundsChord = 0.5;

}  // namespace

struct AxisSpatialIndex::Tree {
    bgi::rtree<Entry, bgi::quadratic<16>> rtree;
};

AxisSpatialIndex::AxisSpatialIndex() : m_tree(new Tree) {}
AxisSpatialIndex::~AxisSpatialIndex() = default;

AxisSpatialIndex& AxisSpatialIndex::ForStatusLine() {
    static AxisSpatialIndex s_index;
    return s_index;
}

void AxisSpatialIndex::Rebuild(const AxisAdapterManager& manager) {
    std::vector<Entry> entries;
    for (int i = 0; i < manager.Count(); ++i) {
        const AxisAdapter* a = manager.Item(i);
        const AxisDbObject* axis = a ? a->GetAxisDbObject() : nullptr;
        if (!axis) continue;
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        const double start = axis->StartStake();
        for (double s : axis->SampleStakesForDrawing(start, start + axis->AxisLength(), 0.0, kBoundsChord)) {
            vorm::Vector3d p, d;
            if (!axis->GetPointAtStake(s, p, d, false)) continue;
            minX = std::min(minX, p.X());
            minY = std::min(minY, p.Y());
            maxX = std::max(maxX, p.X());
            maxY = std::max(maxY, p.Y());
        }
        if (minX > maxX) continue;
        entries.emplace_back(BBox(BPoint(minX - kBoundsChord, minY - kBoundsChord), BPoint(maxX + kBoundsChord, maxY + kBoundsChord)), i);
    }
    m_tree->rtree = bgi::rtree<Entry, bgi::quadratic<16>>(entries.begin(), entries.end());
    m_manager = &manager;
    m_revision = manager.GetRevision();
}

bool AxisSpatialIndex::Nearest(const AxisAdapterManager& manager, const vorm::Vector3d& point, double maxDistance,
                               Hit& hit) {
    if (!std::isfinite(point.X()) || !std::isfinite(point.Y())) return false;
    if (m_manager != &manager || m_revision != manager.GetRevision()) Rebuild(manager);
    const BPoint at(point.X(), point.Y());
    bool found = false;
    int bestIndex = 0;
    double bestDistance = 0.0;
    // Nearest bounds first: an axis is never nearer than its bounds, so once the bounds lie farther
    // than the best foot found (or the distance allowed) no later axis can win.
    const unsigned all = static_cast<unsigned>(std::max<size_t>(m_tree->rtree.size(), 1));
    for (auto it = m_tree->rtree.qbegin(bgi::nearest(at, all)); it != m_tree->rtree.qend(); ++it) {
        const double boundsDistance = bg::distance(at, it->first);
        if ((found && boundsDistance > bestDistance) || (maxDistance >= 0.0 && boundsDistance > maxDistance)) break;
        const AxisAdapter* a = manager.Item(it->second);
        double stake = 0.0;
        vorm::Vector3d foot;
        int side = 0;
        if (!a || !a->GetStakeAtPoint(point, stake, foot, nullptr, nullptr, &side, true)) continue;
        const double d = std::hypot(point.X() - foot.X(), point.Y() - foot.Y());
        if (maxDistance >= 0.0 && d > maxDistance) continue;
        if (found && (d > bestDistance || (d == bestDistance && it->second > bestIndex))) continue;
        found = true;
        bestIndex = it->second;
        bestDistance = d;
        hit.adapter = a;
        hit.stake = stake;
        hit.offset = side < 0 ? -d : d;
    }
    return found;
}

}  // namespace trel
