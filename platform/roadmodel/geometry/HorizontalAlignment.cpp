#include "HorizontalAlignment.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cmath>

namespace trel::geo {

namespace {

using Projection = HorizontalAlignment::Projection;

struct Candidate
{
    int element;
    double s;
    double distance;
    Vec2 foot;
};

// Feet that may still tie with the nearest. Those left behind by a nearer foot are
// dropped only when the list has doubled since the last sweep, so that a far point
// every element ties for costs linear time, not quadratic.
class Candidates
{
public:
    /// Projects p onto element i and keeps the foot if it may tie; returns its distance.
    double consider(const HorizontalAlignment& a, Vec2 p, int i)
    {
        const HorizontalElement::Foot f = a.element(i).project(p);
        const double d = std::sqrt(f.distance2);
        if (!(d <= m_best + HorizontalAlignment::kTieTolerance))
            return d;
        m_best = std::min(m_best, d);
        if (m_list.size() >= m_sweepAt) {
            const double limit = m_best + HorizontalAlignment::kTieTolerance;
            m_list.erase(std::remove_if(m_list.begin(), m_list.end(),
                                        [&](const Candidate& c) { return c.distance > limit; }),
                         m_list.end());
            m_sweepAt = std::max<std::size_t>(8, 2 * m_list.size());
        }
        m_list.push_back({i, f.s, d, f.point});
        return d;
    }
    const boost::container::small_vector<Candidate, 8>& list() const { return m_list; }

private:
    boost::container::small_vector<Candidate, 8> m_list;
    std::size_t m_sweepAt = 8;
    double m_best = INFINITY;
};

Projection finish(const HorizontalAlignment& a, Vec2 p, const Candidate& c)
{
    const HorizontalElement& e = a.element(c.element);
    Projection r;
    r.ok = true;
    r.element = c.element;
    r.stake = a.elementStake(c.element) + c.s;
    r.foot = c.foot;
    r.dir = e.dirAt(c.s);
    r.distance = c.distance;
    // Beyond the ends the foot is the end point; the side still comes from its tangent.
    const Vec2 t = Vec2::fromAngle(r.dir);
    r.offset = t.cross(p - c.foot) > 0.0 ? -c.distance : c.distance;
    r.beyondStart = c.element == 0 && c.s == 0.0 && (p - c.foot).dot(t) < 0.0;
    r.beyondEnd = c.element + 1 == a.elementCount() && c.s == e.length() && (p - c.foot).dot(t) > 0.0;
    return r;
}

// Smallest distance first, then among all within the tie tolerance of it the
// smallest stake: the same choice whatever order the candidates came in.
Projection choose(const HorizontalAlignment& a, Vec2 p, const Candidates& found)
{
    const auto& candidates = found.list();
    double dMin = INFINITY;
    for (const Candidate& c : candidates)
        dMin = std::min(dMin, c.distance);
    const Candidate* best = nullptr;
    double bestStake = 0.0;
    for (const Candidate& c : candidates) {
        if (c.distance > dMin + HorizontalAlignment::kTieTolerance)
            continue;
        const double stake = a.elementStake(c.element) + c.s;
        if (!best || stake < bestStake || (stake == bestStake && c.element < best->element)) {
            best = &c;
            bestStake = stake;
        }
    }
    return best ? finish(a, p, *best) : Projection{};
}

bool inModelRange(Vec2 p)
{
    return std::fabs(p.x) <= HorizontalAlignment::kMaxCoordinate && std::fabs(p.y) <= HorizontalAlignment::kMaxCoordinate;
}

} // namespace

HorizontalAlignment::HorizontalAlignment(double startStake, std::vector<HorizontalElement> elements)
    : m_startStake(startStake)
{
    m_elements.reserve(elements.size());
    m_stakes.reserve(elements.size() + 1);
    std::vector<Box> boxes;
    boxes.reserve(elements.size());
    double along = 0.0;
    for (const HorizontalElement& e : elements) {
        if (!(e.length() > 0.0))
            continue;
        m_elements.push_back(e);
        m_stakes.push_back(along);
        boxes.push_back(e.bounds());
        along += e.length();
    }
    m_stakes.push_back(along);
    // A few elements are scanned faster than a tree is walked, and a city has thousands of
    // such axes: the tree is only for longer ones.
    if (static_cast<int>(boxes.size()) > kScannedElements)
        m_index.build(std::move(boxes));
}

int HorizontalAlignment::elementAtStake(double stake) const
{
    if (m_elements.empty() || !std::isfinite(stake))
        return -1;
    const double d = stake - m_startStake;
    if (d < -kStakeTolerance || d > length() + kStakeTolerance)
        return -1;
    // The last element start not after d; the end stake belongs to the last element.
    const auto it = std::upper_bound(m_stakes.begin(), m_stakes.end() - 1, d);
    return std::max(0, static_cast<int>(it - m_stakes.begin()) - 1);
}

bool HorizontalAlignment::pointAtStake(double stake, Vec2& point, double& dir) const
{
    const int i = elementAtStake(stake);
    if (i < 0)
        return false;
    const HorizontalElement& e = m_elements[i];
    const double s = std::clamp(stake - m_startStake - m_stakes[i], 0.0, e.length());
    point = e.pointAt(s);
    dir = e.dirAt(s);
    return true;
}

Projection HorizontalAlignment::project(Vec2 p) const
{
    if (m_elements.empty() || !inModelRange(p)) // NaN fails too
        return {};
    if (m_index.isEmpty())
        return projectLinear(p);
    Candidates candidates;
    m_index.nearest(p, kTieTolerance, [&](int i) { return candidates.consider(*this, p, i); });
    return choose(*this, p, candidates);
}

Projection HorizontalAlignment::projectLinear(Vec2 p) const
{
    if (m_elements.empty() || !inModelRange(p)) // NaN fails too
        return {};
    Candidates candidates;
    for (int i = 0; i < elementCount(); ++i)
        candidates.consider(*this, p, i);
    return choose(*this, p, candidates);
}

} // namespace trel::geo
