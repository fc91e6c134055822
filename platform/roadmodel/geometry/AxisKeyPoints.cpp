#include "AxisKeyPoints.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace trel::geo {

using IndexPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using IndexBox = bg::model::box<IndexPoint>;
using IndexValue = std::pair<IndexPoint, int>;

using IndexTree = bgi::rtree<IndexValue, bgi::rstar<16>>;

struct AxisKeyPoints::Index
{
    IndexTree tree;
    // The whole stakes of the last interval asked for, made on first use.
    std::mutex wholeMutex;
    double wholeInterval = -1.0;
    std::vector<KeyPoint> whole;
    // The fixed points and the whole stakes in one tree, values of whole stakes numbered after
    // the fixed points: one query per cursor move rather than one for each.
    IndexTree bothTree;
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

// More whole stakes than this on one axis (a tiny interval) are not snap targets.
constexpr double kMaxWholeStakes = 4e6;
// Points closer than this are one point.
constexpr double kSamePoint = 1e-6;

// The nearest of `points` in `tree` no farther than `tolerance` from p, if nearer than `bestD`
// by more than kSamePoint when `yield` (a whole stake on a joint is that joint).
void queryNearest(const IndexTree& tree, const std::vector<KeyPoint>& points, Vec2 p, double tolerance, bool yield,
                  double& bestD, int& bestIndex)
{
    const IndexBox box(IndexPoint(p.x - tolerance, p.y - tolerance), IndexPoint(p.x + tolerance, p.y + tolerance));
    const double margin = yield ? kSamePoint : 0.0;
    double localD = INFINITY;
    int local = -1;
    // A query into an output iterator: the query iterators are type-erased and allocate.
    tree.query(bgi::intersects(box), boost::make_function_output_iterator([&](const IndexValue& v) {
                   const double d = (points[v.second].point - p).length();
                   // Of equally near points the first by stake, whatever order the tree gives them in.
                   if (d <= tolerance && (d < localD || (d == localD && v.second < local))) {
                       localD = d;
                       local = v.second;
                   }
               }));
    if (local >= 0 && localD < bestD - margin) {
        bestD = localD;
        bestIndex = local;
    }
}

// What queryNearest over the fixed points and then over the whole stakes finds, in one query
// of the tree holding both.
void queryBoth(const IndexTree& tree, const std::vector<KeyPoint>& fixedPoints, const std::vector<KeyPoint>& wholePoints,
               Vec2 p, double tolerance, int& fixed, int& whole)
{
    const IndexBox box(IndexPoint(p.x - tolerance, p.y - tolerance), IndexPoint(p.x + tolerance, p.y + tolerance));
    const int fixedCount = static_cast<int>(fixedPoints.size());
    double fixedD = INFINITY, wholeD = INFINITY;
    int f = -1, w = -1;
    tree.query(bgi::intersects(box), boost::make_function_output_iterator([&](const IndexValue& v) {
                   const bool isFixed = v.second < fixedCount;
                   const int i = isFixed ? v.second : v.second - fixedCount;
                   const double d = ((isFixed ? fixedPoints[i] : wholePoints[i]).point - p).length();
                   double& bestD = isFixed ? fixedD : wholeD;
                   int& best = isFixed ? f : w;
                   if (d <= tolerance && (d < bestD || (d == bestD && i < best))) {
                       bestD = d;
                       best = i;
                   }
               }));
    fixed = f;
    // A whole stake on a joint is that joint.
    whole = w >= 0 && wholeD < (f >= 0 ? fixedD - kSamePoint : INFINITY) ? w : -1;
}

void scanNearest(const std::vector<KeyPoint>& points, Vec2 p, double tolerance, bool yield, double& bestD, int& bestIndex)
{
    const double margin = yield ? kSamePoint : 0.0;
    double localD = INFINITY;
    int local = -1;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const double d = (points[i].point - p).length();
        if (d <= tolerance && d < localD) {
            localD = d;
            local = i;
        }
    }
    if (local >= 0 && localD < bestD - margin) {
        bestD = localD;
        bestIndex = local;
    }
}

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

const std::vector<KeyPoint>* AxisKeyPoints::wholeStakes(double interval) const
{
    const HorizontalAlignment& h = m_alignment.horizontal;
    if (!(interval > 0.0) || h.length() / interval > kMaxWholeStakes)
        return nullptr;
    Index& index = *m_index;
    std::lock_guard<std::mutex> lock(index.wholeMutex);
    if (index.wholeInterval == interval)
        return &index.whole;
    index.whole.clear();
    const StationEquations& eq = m_alignment.equations;
    const double start = h.startStake();
    const double end = h.endStake();
    for (int r = eq.regionOf(start); r <= eq.count(); ++r) {
        // Region r: internal stakes from its equation on, shown shifted by the equation's jump.
        const double base = r == 0 ? start : std::max(start, eq.at(r - 1).internal);
        const double top = r == eq.count() ? end : std::min(end, eq.at(r).internal);
        if (base > end)
            break;
        const double shift = r == 0 ? 0.0 : eq.at(r - 1).ahead - eq.at(r - 1).internal;
        for (double k = std::ceil((base + shift) / interval - 1e-9); k * interval - shift <= top + 1e-9; ++k) {
            const double stake = std::min(std::max(k * interval - shift, start), end);
            // The equation's own stake shows the station ahead; the one before it belongs there.
            if (r < eq.count() && stake >= eq.at(r).internal)
                break;
            KeyPoint w;
            w.stake = stake;
            w.kind = KeyPointKind::WholeStation;
            double dir = 0.0;
            if (h.pointAtStake(stake, w.point, dir))
                index.whole.push_back(w);
        }
    }
    std::vector<IndexValue> values;
    values.reserve(m_points.size() + index.whole.size());
    const int fixedCount = static_cast<int>(m_points.size());
    for (int i = 0; i < fixedCount; ++i)
        values.emplace_back(IndexPoint(m_points[i].point.x, m_points[i].point.y), i);
    for (int i = 0; i < static_cast<int>(index.whole.size()); ++i)
        values.emplace_back(IndexPoint(index.whole[i].point.x, index.whole[i].point.y), fixedCount + i);
    index.bothTree = IndexTree(values.begin(), values.end());
    index.wholeInterval = interval;
    return &index.whole;
}

bool AxisKeyPoints::nearest(Vec2 p, double tolerance, double interval, KeyPoint& out) const
{
    if (m_points.empty() || !p.isFinite() || !(tolerance >= 0.0))
        return false;
    double bestD = INFINITY;
    int fixed = -1;
    int whole = -1;
    const std::vector<KeyPoint>* stakes = wholeStakes(interval);
    if (stakes)
        queryBoth(m_index->bothTree, m_points, *stakes, p, tolerance, fixed, whole);
    else
        queryNearest(m_index->tree, m_points, p, tolerance, false, bestD, fixed);
    if (whole >= 0)
        out = (*stakes)[whole];
    else if (fixed >= 0)
        out = m_points[fixed];
    return whole >= 0 || fixed >= 0;
}

bool AxisKeyPoints::nearestLinear(Vec2 p, double tolerance, double interval, KeyPoint& out) const
{
    if (m_points.empty() || !p.isFinite() || !(tolerance >= 0.0))
        return false;
    double bestD = INFINITY;
    int fixed = -1;
    scanNearest(m_points, p, tolerance, false, bestD, fixed);
    int whole = -1;
    const std::vector<KeyPoint>* stakes = wholeStakes(interval);
    if (stakes)
        scanNearest(*stakes, p, tolerance, fixed >= 0, bestD, whole);
    if (whole >= 0)
        out = (*stakes)[whole];
    else if (fixed >= 0)
        out = m_points[fixed];
    return whole >= 0 || fixed >= 0;
}

} // namespace trel::geo
