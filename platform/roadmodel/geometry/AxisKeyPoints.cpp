#include "AxisKeyPoints.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace trel::geo {

using IndexPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using IndexBox = bg::model::box<IndexPoint>;
using IndexValue = std::pair<IndexPoint, int>;

struct AxisKeyPoints::Index
{
    bgi::rtree<IndexValue, bgi::rstar<16>> tree;
};

namespace {

// Curvatures this close count as equal (a straight has none): far below any road's 1 / 100000 m.
constexpr double kCurvatureTolerance = 1e-9;

enum class Shape { Straight, Circular, Spiral };

Shape shapeOf(const HorizontalElement& e)
{
    const double k0 = e.startCurvature();
    const double k1 = e.endCurvature();
    if (std::fabs(k0) < kCurvatureTolerance && std::fabs(k1) < kCurvatureTolerance)
        return Shape::Straight;
    return std::fabs(k0 - k1) < kCurvatureTolerance ? Shape::Circular : Shape::Spiral;
}

KeyPointKind jointKind(Shape before, Shape after)
{
    if (before == Shape::Straight && after == Shape::Spiral)
        return KeyPointKind::LineToSpiral;
    if (before == Shape::Spiral && after == Shape::Circular)
        return KeyPointKind::SpiralToArc;
    if (before == Shape::Circular && after == Shape::Spiral)
        return KeyPointKind::ArcToSpiral;
    if (before == Shape::Spiral && after == Shape::Straight)
        return KeyPointKind::SpiralToLine;
    if (before == Shape::Straight && after == Shape::Circular)
        return KeyPointKind::LineToArc;
    if (before == Shape::Circular && after == Shape::Straight)
        return KeyPointKind::ArcToLine;
    return KeyPointKind::OtherJoint;
}

// Whole stations lie along the axis; within the tolerance in plan they lie within about twice it
// along the axis from the foot. The extra half covers curves much tighter than any road's.
constexpr double kWindowFactor = 3.0;
// More whole stations than this in the window (a tiny interval) are not snap targets.
constexpr int kMaxWholeCandidates = 64;

} // namespace

AxisKeyPoints::AxisKeyPoints(const Alignment& alignment) : m_alignment(alignment), m_index(std::make_unique<Index>())
{
    const HorizontalAlignment& h = alignment.horizontal;
    const int n = h.elementCount();
    if (n == 0)
        return;
    const double start = h.startStake();
    const double end = h.endStake();
    auto add = [&](double stake, KeyPointKind kind) {
        if (stake < start - HorizontalAlignment::kStakeTolerance || stake > end + HorizontalAlignment::kStakeTolerance)
            return;
        KeyPoint k;
        k.stake = std::min(std::max(stake, start), end);
        k.kind = kind;
        double dir = 0.0;
        h.pointAtStake(k.stake, k.point, dir);
        m_points.push_back(k);
    };
    add(start, KeyPointKind::Start);
    int curveFirst = -1; // first element of the run of curved elements being walked
    for (int i = 0; i < n; ++i) {
        const Shape shape = shapeOf(h.element(i));
        if (i > 0)
            add(h.elementStake(i), jointKind(shapeOf(h.element(i - 1)), shape));
        if (shape != Shape::Straight && curveFirst < 0)
            curveFirst = i;
        const bool curveEnds = curveFirst >= 0 && (i + 1 == n || shapeOf(h.element(i + 1)) == Shape::Straight);
        if (curveEnds) {
            // The middle of the whole curve, spirals included.
            add(0.5 * (h.elementStake(curveFirst) + h.elementStake(i) + h.element(i).length()),
                KeyPointKind::CurveMiddle);
            curveFirst = -1;
        }
    }
    add(end, KeyPointKind::End);
    for (int i = 0; i < alignment.equations.count(); ++i)
        add(alignment.equations.at(i).internal, KeyPointKind::Equation);
    if (alignment.hasProfile) {
        const VerticalProfile& v = alignment.profile;
        for (int i = 0; i < v.pviCount(); ++i) {
            if (v.pvi(i).curve == Pvi::Curve::None)
                continue;
            double begin = 0.0, finish = 0.0;
            v.curveSpan(i, begin, finish);
            add(begin, KeyPointKind::VerticalStart);
            add(v.pvi(i).stake, KeyPointKind::VerticalPvi);
            add(finish, KeyPointKind::VerticalEnd);
        }
    }
    // By stake; at one stake in the order they were added (the horizontal ones first).
    std::stable_sort(m_points.begin(), m_points.end(),
                     [](const KeyPoint& a, const KeyPoint& b) { return a.stake < b.stake; });
    std::vector<IndexValue> values;
    values.reserve(m_points.size());
    for (int i = 0; i < static_cast<int>(m_points.size()); ++i)
        values.emplace_back(IndexPoint(m_points[i].point.x, m_points[i].point.y), i);
    m_index->tree = bgi::rtree<IndexValue, bgi::rstar<16>>(values.begin(), values.end());
}

AxisKeyPoints::~AxisKeyPoints() = default;

bool AxisKeyPoints::nearestWhole(Vec2 p, double foot, double tolerance, double interval, KeyPoint& best,
                                 double& bestD) const
{
    if (!(interval > 0.0))
        return false;
    const HorizontalAlignment& h = m_alignment.horizontal;
    const StationEquations& eq = m_alignment.equations;
    const double lo = std::max(h.startStake(), foot - kWindowFactor * tolerance);
    const double hi = std::min(h.endStake(), foot + kWindowFactor * tolerance);
    if (hi < lo || (hi - lo) / interval > kMaxWholeCandidates)
        return false;
    bool found = false;
    const int lastRegion = eq.regionOf(hi);
    for (int r = eq.regionOf(lo); r <= lastRegion; ++r) {
        // Region r: internal stakes from its equation on, shown shifted by the equation's jump.
        const double base = r == 0 ? lo : std::max(lo, eq.at(r - 1).internal);
        const double top = r == eq.count() ? hi : std::min(hi, eq.at(r).internal);
        const double shift = r == 0 ? 0.0 : eq.at(r - 1).ahead - eq.at(r - 1).internal;
        for (double k = std::ceil((base + shift) / interval); k * interval - shift <= top; ++k) {
            const double stake = k * interval - shift;
            // The equation's own stake shows the station ahead; the one before it belongs there.
            if (r < eq.count() && stake >= eq.at(r).internal)
                break;
            Vec2 q;
            double dir = 0.0;
            if (!h.pointAtStake(stake, q, dir))
                continue;
            const double d = (q - p).length();
            if (d <= tolerance && d < bestD) {
                bestD = d;
                best.stake = stake;
                best.kind = KeyPointKind::WholeStation;
                best.point = q;
                found = true;
            }
        }
    }
    return found;
}

bool AxisKeyPoints::nearest(Vec2 p, double tolerance, double interval, KeyPoint& out) const
{
    if (m_points.empty() || !p.isFinite() || !(tolerance >= 0.0))
        return false;
    double bestD = INFINITY;
    int bestIndex = -1;
    const IndexBox box(IndexPoint(p.x - tolerance, p.y - tolerance), IndexPoint(p.x + tolerance, p.y + tolerance));
    for (auto it = m_index->tree.qbegin(bgi::intersects(box)); it != m_index->tree.qend(); ++it) {
        const double d = (m_points[it->second].point - p).length();
        // Of equally near points the first by stake, whatever order the tree gives them in.
        if (d <= tolerance && (d < bestD || (d == bestD && it->second < bestIndex))) {
            bestD = d;
            bestIndex = it->second;
        }
    }
    if (bestIndex >= 0)
        out = m_points[bestIndex];
    const HorizontalAlignment::Projection foot = m_alignment.horizontal.project(p);
    const bool whole = foot.ok && foot.distance <= tolerance && nearestWhole(p, foot.stake, tolerance, interval, out, bestD);
    return bestIndex >= 0 || whole;
}

bool AxisKeyPoints::nearestLinear(Vec2 p, double tolerance, double interval, KeyPoint& out) const
{
    if (m_points.empty() || !p.isFinite() || !(tolerance >= 0.0))
        return false;
    double bestD = INFINITY;
    int bestIndex = -1;
    for (int i = 0; i < static_cast<int>(m_points.size()); ++i) {
        const double d = (m_points[i].point - p).length();
        if (d <= tolerance && d < bestD) {
            bestD = d;
            bestIndex = i;
        }
    }
    if (bestIndex >= 0)
        out = m_points[bestIndex];
    const HorizontalAlignment::Projection foot = m_alignment.horizontal.projectLinear(p);
    const bool whole = foot.ok && foot.distance <= tolerance && nearestWhole(p, foot.stake, tolerance, interval, out, bestD);
    return bestIndex >= 0 || whole;
}

} // namespace trel::geo
