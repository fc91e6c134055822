/*
 * Keeps reduced copies of elements' lines and outlines, finds those that meet a box and gives
 * coarser point lists for each octave of zoom. Add stores the points as 16-bit steps around the
 * item's own centre, with the caller's element index at the same position in m_index. A bind turns
 * those indices into ids and drops items without one; Pack then files item positions in a grid
 * that Query reads, and the same positions index a level's points. The order is adds, one bind,
 * Pack, then queries and levels, since a bind moves items and a level once made is kept.
 */
#include "vorm/Overview.h"

#include <algorithm>
#include <cmath>

namespace vorm {
namespace {

// Douglas-Peucker: which of `n` points (read by `at`) to keep so that the line strays no more than
// `tolerance` from them; the ends always stay.
template <class Points, class At>
std::vector<char> Simplify(const Points& points, double tolerance, At&& at) {
    const size_t n = points.size();
    std::vector<char> keep(n, 0);
    if (n == 0) return keep;
    keep.front() = keep.back() = 1;
    // Spans wait on a list here instead of in recursive calls, so the depth of splitting costs no
    // call stack. Between neighbouring points there is nothing to test: `farthest` stays -1 and
    // the span ends.
    std::vector<std::pair<size_t, size_t>> spans(1, {0, n - 1});
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        const std::array<double, 2> pa = at(a), pb = at(b);
        const double dx = pb[0] - pa[0], dy = pb[1] - pa[1];
        const double len = std::hypot(dx, dy);
        double farthest = -1;
        size_t where = a;
        for (size_t k = a + 1; k < b; ++k) {
            const std::array<double, 2> p = at(k);
            const double px = p[0] - pa[0], py = p[1] - pa[1];
            // The cross product over the length is the distance from the endless line through both
            // ends. Where the ends coincide, as in a ring that repeats its first point, the
            // distance to that point is taken, which avoids a division by zero.
            const double d = len > 0 ? std::fabs(px * dy - py * dx) / len : std::hypot(px, py);
            if (d > farthest) {
                farthest = d;
                where = k;
            }
        }
        if (farthest > tolerance) {
            keep[where] = 1;
            spans.push_back({a, where});
            spans.push_back({where, b});
        }
    }
    return keep;
}

}  // namespace

void Overview::AddLine(size_t elementIndex, const UniIdentity& category, const std::vector<Vector3d>& points) {
    Add(elementIndex, category, category, false, points);
}

void Overview::AddOutline(size_t elementIndex, const UniIdentity& category, const UniIdentity& fillCategory,
                          const std::vector<Vector3d>& ring) {
    Add(elementIndex, category, fillCategory, true, ring);
}

void Overview::Add(size_t elementIndex, const UniIdentity& category, const UniIdentity& fillCategory, bool closed,
                   const std::vector<Vector3d>& points) {
    // Leaves before either vector grows, so m_items and m_index stay in step.
    if (points.size() < 2) return;
    Item item;
    item.category = category;
    item.fillCategory = fillCategory;
    // Two points enclose nothing, so such a ring is kept as an open line.
    item.closed = closed && points.size() >= 3;
    for (const Vector3d& p : points) item.bounds.Add(p);
    if (item.closed) {
        // The sums wrap round to the first point, so a ring need not repeat it; one that does adds
        // an edge of no length.
        double area = 0, perimeter = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector3d& a = points[i];
            const Vector3d& b = points[(i + 1) % points.size()];
            area += a.X() * b.Y() - b.X() * a.Y();
            perimeter += std::hypot(b.X() - a.X(), b.Y() - a.Y());
        }
        // For a long strip this comes near its width: 100 by 4 gives 800 / 208, about 3.85.
        item.width = perimeter > 0 ? std::fabs(area) / perimeter : 0;  // the sum is twice the area
    }
    item.origin = Vector3d((item.bounds.minX + item.bounds.maxX) / 2, (item.bounds.minY + item.bounds.maxY) / 2, 0);
    const double half = std::max(item.bounds.maxX - item.bounds.minX, item.bounds.maxY - item.bounds.minY) / 2;
    // The longer side spans -32767 to 32767, so the rounded offsets fit an int16_t on both axes.
    // An extent of 655.34 has a step of 0.01; when all points coincide, 1.0 avoids dividing by
    // zero.
    item.step = half > 0 ? half / 32767.0 : 1.0;
    // Points that stray less than a step from the line through their neighbours add nothing a
    // level could keep: a road's edges and axis are dense where they curve gently.
    std::vector<char> keep = Simplify(points, item.step, [&](size_t k) { return std::array<double, 2>{points[k].X(), points[k].Y()}; });
    size_t kept = 0;
    for (char k : keep) kept += k;
    item.points.reserve(kept);
    for (size_t k = 0; k < points.size(); ++k)
        if (keep[k])
            item.points.push_back({static_cast<int16_t>(std::lround((points[k].X() - item.origin.X()) / item.step)),
                                   static_cast<int16_t>(std::lround((points[k].Y() - item.origin.Y()) / item.step))});
    m_items.push_back(std::move(item));
    m_index.push_back(elementIndex);
}

void Overview::Bind(const std::vector<ElementId>& ids) {
    BindBy(ids.size(), [&ids](size_t i) { return ids[i]; });
}

void Overview::BindInOrder(const ElementId& first, size_t count) {
    BindBy(count, [&first](size_t i) { return ElementId(first.AsInt64() + static_cast<int64_t>(i)); });
}

template <class IdOf>
void Overview::BindBy(size_t count, IdOf&& idOf) {
    // Takes the largest id over the whole count, including elements that added no item.
    for (size_t i = 0; i < count; ++i)
        if (m_lastBound < idOf(i)) m_lastBound = idOf(i);
    size_t kept = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        // Items kept slide down over dropped ones, in the order they were added; the Pack that
        // follows relies on these final positions.
        if (m_index[i] >= count || !idOf(m_index[i]).IsValid()) continue;
        m_items[i].element = idOf(m_index[i]);
        if (kept != i) m_items[kept] = std::move(m_items[i]);
        ++kept;
    }
    m_items.resize(kept);
    m_items.shrink_to_fit();
    // The indices are spent and their memory is given back. Another bind would read them for each
    // item, so there can be only one.
    std::vector<size_t>().swap(m_index);
}

void Overview::Pack() {
    m_all = Box2d();
    for (const Item& item : m_items) m_all.Add(item.bounds);
    m_cells.clear();
    if (m_items.empty()) return;
    const double w = std::max(m_all.maxX - m_all.minX, 1e-9), h = std::max(m_all.maxY - m_all.minY, 1e-9);
    // Square cells, about one for every sixteen items: long roads cross few of them.
    m_cell = std::max(4.0 * std::sqrt(w * h / static_cast<double>(m_items.size())), 1e-9);
    // With 10000 items over 1600 by 900 the cell is 4 * sqrt(144) = 48, giving 34 columns and 19
    // rows. The cap limits memory when the whole is long and thin; m_cell does not grow to match,
    // so the last column or row takes whatever lies beyond.
    m_cols = std::clamp(static_cast<int>(std::ceil(w / m_cell)), 1, 4096);
    m_rows = std::clamp(static_cast<int>(std::ceil(h / m_cell)), 1, 4096);
    m_cells.assign(static_cast<size_t>(m_cols) * static_cast<size_t>(m_rows), {});
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Box2d& b = m_items[i].bounds;
        const int c0 = std::clamp(static_cast<int>((b.minX - m_all.minX) / m_cell), 0, m_cols - 1);
        const int c1 = std::clamp(static_cast<int>((b.maxX - m_all.minX) / m_cell), 0, m_cols - 1);
        const int r0 = std::clamp(static_cast<int>((b.minY - m_all.minY) / m_cell), 0, m_rows - 1);
        const int r1 = std::clamp(static_cast<int>((b.maxY - m_all.minY) / m_cell), 0, m_rows - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) m_cells[static_cast<size_t>(r) * m_cols + c].push_back(static_cast<uint32_t>(i));
    }
}

void Overview::Query(const Box2d& box, std::vector<size_t>& out) const {
    if (m_cells.empty() || box.IsEmpty() || box.maxX < m_all.minX || box.minX > m_all.maxX || box.maxY < m_all.minY ||
        box.minY > m_all.maxY)
        return;
    // Must divide and clamp as Pack does, or an item would be filed in one cell and sought in
    // another.
    auto col = [&](double x) { return std::clamp(static_cast<int>((x - m_all.minX) / m_cell), 0, m_cols - 1); };
    auto row = [&](double y) { return std::clamp(static_cast<int>((y - m_all.minY) / m_cell), 0, m_rows - 1); };
    // An item crossing many cells is found in each; a mark per item keeps it once, and the marks
    // read in order give the items in the order they were added.
    std::vector<char> seen(m_items.size(), 0);
    size_t found = 0;
    for (int r = row(box.minY), r1 = row(box.maxY); r <= r1; ++r)
        for (int c = col(box.minX), c1 = col(box.maxX); c <= c1; ++c)
            for (uint32_t i : m_cells[static_cast<size_t>(r) * m_cols + c]) {
                if (seen[i]) continue;
                const Box2d& b = m_items[i].bounds;
                if (b.Meets(box)) {
                    seen[i] = 1;
                    ++found;
                }
            }
    // Results are appended; what `out` already held stays. Counting `found` down ends the scan at
    // the last hit.
    out.reserve(out.size() + found);
    for (size_t i = 0; i < seen.size() && found > 0; ++i)
        if (seen[i]) {
            out.push_back(i);
            --found;
        }
}

const Overview::Level& Overview::LevelFor(double pixelsPerUnit) const {
    // A scale of 3 falls in octave 1, which serves 2 up to 4: the tolerance is 0.5 / 4 = 0.125
    // units, or 0.375 of a pixel at 3. The floor of 1e-300 keeps the logarithm finite for a scale
    // of zero or less.
    const int octave = std::clamp(static_cast<int>(std::floor(std::log2(std::max(pixelsPerUnit, 1e-300)))), -kOctaves / 2,
                                  kOctaves / 2 - 1);
    // Held through the build because the slot is set before its points are filled in; another
    // thread could otherwise be given a half-made level.
    std::lock_guard<std::mutex> lock(m_levelLock);
    std::unique_ptr<Level>& level = m_levels[static_cast<size_t>(octave + kOctaves / 2)];
    if (level) return *level;
    level = std::make_unique<Level>();
    // Half a pixel at the top of the octave; Douglas-Peucker keeps what strays farther than that.
    const double tolerance = 0.5 / std::ldexp(1.0, octave + 1);
    level->points.resize(m_items.size());
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        const auto& in = item.points;
        const double step = item.step;
        auto at = [&](size_t k) { return std::array<double, 2>{in[k][0] * step, in[k][1] * step}; };
        const std::vector<char> keep = Simplify(in, tolerance, at);
        // Kept points stay relative to the item's origin, which whoever draws them has to add.
        std::vector<LevelPoint>& kept = level->points[i];
        for (size_t k = 0; k < in.size(); ++k)
            if (keep[k]) kept.push_back({static_cast<float>(in[k][0] * step), static_cast<float>(in[k][1] * step)});
        kept.shrink_to_fit();
    }
    return *level;
}

}  // namespace vorm
