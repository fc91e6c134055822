/*
 * Answers which axis lies nearest a point by searching an R-tree of plan bounds and projecting the
 * point only onto the axes whose boxes are close enough to matter. The tree stores positions in
 * the manager's list, so it is valid for one manager at one revision; both entry points compare
 * the two and rebuild on a difference. The search widens ring by ring and stops once the remaining
 * boxes cannot beat the best foot.
 */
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
// The first ring of the search, in metres: about a road's width.
constexpr double kFirstRing = 32.0;

}  // namespace

struct AxisSpatialIndex::Tree {
    bgi::rtree<Entry, bgi::quadratic<16>> rtree;
};

AxisSpatialIndex::AxisSpatialIndex() : m_tree(new Tree) {}
// Defaulted here, where Tree is complete, because unique_ptr needs the full type to delete it.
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
        // The loader's bounds come from a finer drawing than the coarse one below.
        if (!axis->GetPlanBounds(minX, minY, maxX, maxY)) {
            // Stakes that give no point are skipped; if none gives one, minX stays above maxX and
            // the axis is left out of the tree.
            for (double s : axis->SampleStakesForDrawing(start, start + axis->AxisLength(), 0.0, kBoundsChord)) {
                vorm::Vector3d p, d;
                if (!axis->GetPointAtStake(s, p, d, false)) continue;
                minX = std::min(minX, p.X());
                minY = std::min(minY, p.Y());
                maxX = std::max(maxX, p.X());
                maxY = std::max(maxY, p.Y());
            }
        }
        if (minX > maxX) continue;
        // The box must not lie farther from a point than the axis itself, or the search could stop
        // too early. Coarse x bounds of 100 to 180 are therefore stored as 99.5 to 180.5.
        entries.emplace_back(BBox(BPoint(minX - kBoundsChord, minY - kBoundsChord), BPoint(maxX + kBoundsChord, maxY + kBoundsChord)), i);
    }
    m_tree->rtree = bgi::rtree<Entry, bgi::quadratic<16>>(entries.begin(), entries.end());
    m_manager = &manager;
    m_revision = manager.GetRevision();
}

void AxisSpatialIndex::Prepare(const AxisAdapterManager& manager) {
    if (m_manager != &manager || m_revision != manager.GetRevision()) Rebuild(manager);
}

bool AxisSpatialIndex::Nearest(const AxisAdapterManager& manager, const vorm::Vector3d& point, double maxDistance,
                               Hit& hit) {
    // With a NaN coordinate reach and radius could become NaN too, and the loop's end test would
    // never hold.
    if (!std::isfinite(point.X()) || !std::isfinite(point.Y())) return false;
    if (m_manager != &manager || m_revision != manager.GetRevision()) Rebuild(manager);
    const BPoint at(point.X(), point.Y());
    if (m_tree->rtree.empty()) return false;
    bool found = false;
    int bestIndex = 0;
    double bestDistance = 0.0;
    // Rings of doubling radius around the point: an axis is never nearer than its bounds, so once
    // a ring reaches past the best foot found (or the distance allowed) no farther axis can win.
    const BBox all = m_tree->rtree.bounds();
    // The distance to the farthest corner of the overall bounds, enough to take in every box. For
    // bounds 0 to 100 by 0 to 50 and the point (10, 10) it is hypot(90, 40), about 98.5, so the
    // radii run 32, 64, 98.5.
    double reach = std::hypot(std::max(std::fabs(point.X() - all.min_corner().get<0>()), std::fabs(point.X() - all.max_corner().get<0>())),
                              std::max(std::fabs(point.Y() - all.min_corner().get<1>()), std::fabs(point.Y() - all.max_corner().get<1>())));
    if (maxDistance >= 0.0) reach = std::min(reach, maxDistance);
    std::vector<Entry> hits;
    std::vector<std::pair<double, int>> ring;
    // Starting inner below zero lets boxes that contain the point, at distance 0, into the first
    // ring.
    double inner = -1.0, radius = std::min(reach, kFirstRing);
    for (;;) {
        hits.clear();
        ring.clear();
        m_tree->rtree.query(bgi::intersects(BBox(BPoint(point.X() - radius, point.Y() - radius),
                                                 BPoint(point.X() + radius, point.Y() + radius))),
                            std::back_inserter(hits));
        for (const Entry& e : hits) {
            const double d = bg::distance(at, e.first);
            // The query is a square, so its corners hold boxes beyond the radius; those wait for a
            // later ring, and boxes up to inner were handled before.
            if (d > inner && d <= radius) ring.emplace_back(d, e.second);
        }
        std::sort(ring.begin(), ring.end());
        for (const auto& [boundsDistance, index] : ring) {
            // Boxes come in order of distance, so the rest are farther too. An equal distance is
            // still tried, as it may tie with a lower index.
            if (found && boundsDistance > bestDistance) return true;
            const AxisAdapter* a = manager.Item(index);
            double stake = 0.0;
            vorm::Vector3d foot;
            int side = 0;
            // A failed projection drops this axis only; hit is written for accepted candidates
            // alone.
            if (!a || !a->GetStakeAtPoint(point, stake, foot, nullptr, nullptr, &side, true)) continue;
            const double d = std::hypot(point.X() - foot.X(), point.Y() - foot.Y());
            if (maxDistance >= 0.0 && d > maxDistance) continue;
            // On an exact tie the lower index wins, whatever order the boxes were visited in.
            if (found && (d > bestDistance || (d == bestDistance && index > bestIndex))) continue;
            found = true;
            bestIndex = index;
            bestDistance = d;
            hit.adapter = a;
            hit.stake = stake;
            hit.offset = side < 0 ? -d : d;
        }
        // A foot found beyond the current radius does not end the search: with the best at 50
        // after the 32 ring, a box at 40 could still hold a nearer axis, so the 64 ring is
        // searched too.
        if (radius >= reach || (found && radius >= bestDistance)) break;
        inner = radius;
        radius = std::min(reach, radius * 2.0);
    }
    return found;
}

}  // namespace trel
