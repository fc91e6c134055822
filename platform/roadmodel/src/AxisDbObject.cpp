/*
 * Answers questions about places along a road axis: a stake for a point, a point for a stake,
 * nearest key points, station texts and stakes to sample or draw at. The geometry comes from a
 * const shared alignment held since construction; the key point index is derived from it on first
 * use. A stake measures along the axis from StartStake, while a station is the number the
 * alignment's equations make of it, so the two must not be mixed. Point queries work in plan,
 * through ProjectOn or the key point index, and m_projectByScan switches both to their linear
 * search.
 */
#include "trel/AxisDbObject.h"

#include <algorithm>
#include <cmath>

#include "roadmodel/geometry/Alignment.h"
#include "roadmodel/geometry/AxisKeyPoints.h"
#include "roadmodel/geometry/StakeText.h"

namespace trel {
namespace {

geo::HorizontalAlignment::Projection ProjectOn(const geo::Alignment& alignment, bool byScan, const vorm::Vector3d& pt) {
    const geo::Vec2 p{pt.X(), pt.Y()};
    return byScan ? alignment.horizontal.projectLinear(p) : alignment.horizontal.project(p);
}

}  // namespace

// A null alignment is replaced by an empty one, because the methods dereference m_alignment
// without a check.
AxisDbObject::AxisDbObject(const GUID& id, std::shared_ptr<const geo::Alignment> alignment)
    : RBDbObject(id), m_alignment(alignment ? std::move(alignment) : std::make_shared<const geo::Alignment>()) {}

AxisDbObject::~AxisDbObject() = default;

static_assert(static_cast<int>(AxisKeyPointKind::WholeStation) == static_cast<int>(geo::KeyPointKind::WholeStation),
              "the axis's key point kinds are the geometry's");

namespace {

AxisKeyPoint ToAxisKeyPoint(const geo::KeyPoint& k) {
    AxisKeyPoint out;
    out.stake = k.stake;
    // The kind is carried over by number, so both enums must list their kinds in the same order.
    out.kind = static_cast<AxisKeyPointKind>(k.kind);
    out.point = vorm::Vector3d(k.point.x, k.point.y, 0.0);
    return out;
}

}  // namespace

const geo::AxisKeyPoints& AxisDbObject::KeyPointIndex() const {
    // Several threads may ask a const axis for key points at once: one builds the index and the
    // others wait for it. It needs no refresh, since the alignment is const.
    std::call_once(m_keyPointsMade, [this] { m_keyPoints = std::make_unique<geo::AxisKeyPoints>(*m_alignment); });
    return *m_keyPoints;
}

std::vector<AxisKeyPoint> AxisDbObject::KeyPoints() const {
    std::vector<AxisKeyPoint> out;
    for (const geo::KeyPoint& k : KeyPointIndex().points()) out.push_back(ToAxisKeyPoint(k));
    return out;
}

bool AxisDbObject::NearestKeyPoint(const vorm::Vector3d& pt, double tolerance, double interval,
                                   AxisKeyPoint& out) const {
    const geo::AxisKeyPoints& index = KeyPointIndex();
    geo::KeyPoint k;
    const geo::Vec2 p(pt.X(), pt.Y());
    const bool found = m_projectByScan ? index.nearestLinear(p, tolerance, interval, k)
                                       : index.nearest(p, tolerance, interval, k);
    if (found) out = ToAxisKeyPoint(k);
    return found;
}

QString AxisDbObject::Name() const { return m_alignment->name; }
double AxisDbObject::StartStake() const { return m_alignment->horizontal.startStake(); }
double AxisDbObject::AxisLength() const { return m_alignment->horizontal.length(); }
int AxisDbObject::ElementCount() const { return m_alignment->horizontal.elementCount(); }
bool AxisDbObject::HasDesignProfile() const { return m_alignment->hasProfile; }

bool AxisDbObject::GetStakeAtPoint(const vorm::Vector3d& pt, double& stake, vorm::Vector3d& foot, vorm::Vector3d* dir,
                                   int* element, int* side, bool withinOnly) const {
    const geo::HorizontalAlignment::Projection p = ProjectOn(*m_alignment, m_projectByScan, pt);
    if (!p.ok) return false;
    if (withinOnly && (p.beyondStart || p.beyondEnd)) return false;
    // Without withinOnly a point past an end still gets a stake, held to the axis: with a start of
    // 100 and a length of 50, a projection at 150.001 gives 150.
    stake = std::clamp(p.stake, StartStake(), StartStake() + AxisLength());
    foot = vorm::Vector3d(p.foot.x, p.foot.y, 0.0);
    if (dir) *dir = vorm::Vector3d(std::cos(p.dir), std::sin(p.dir), 0.0);
    if (element) *element = p.element;
    if (side) *side = p.offset < 0.0 ? -1 : (p.offset > 0.0 ? 1 : 0);
    return true;
}

bool AxisDbObject::GetPointAtStake(double stake, vorm::Vector3d& point, vorm::Vector3d& dir, bool withElevation) const {
    geo::Vec2 p;
    double a = 0.0;
    if (!std::isfinite(stake) || !m_alignment->horizontal.pointAtStake(stake, p, a)) return false;
    double z = 0.0;
    // No profile, or a profile that gives no elevation here, means z = 0 and still success, so a
    // true result does not prove that z is a design elevation.
    if (withElevation && m_alignment->hasProfile && !m_alignment->profile.elevationAt(stake, z)) z = 0.0;
    point = vorm::Vector3d(p.x, p.y, z);
    dir = vorm::Vector3d(std::cos(a), std::sin(a), 0.0);
    return true;
}

vorm::Vector3d AxisDbObject::GetDirAtPoint(const vorm::Vector3d& pt) const {
    const auto p = ProjectOn(*m_alignment, m_projectByScan, pt);
    return p.ok ? vorm::Vector3d(std::cos(p.dir), std::sin(p.dir), 0.0) : vorm::Vector3d();
}

// False also when the projection fails, so false alone does not mean right of the axis.
bool AxisDbObject::IsLeftOfAxis(const vorm::Vector3d& pt) const {
    const auto p = ProjectOn(*m_alignment, m_projectByScan, pt);
    return p.ok && p.left();
}

double AxisDbObject::AdjustStake(double stake, std::wstring& text) const {
    const double real = m_alignment->equations.toReal(stake);
    text = geo::StakeText::format(real, 3).toStdWString();
    return real;
}

// Formats the value as given, without applying the equations; GetRealStakeDimStr converts first
// and then comes here.
std::wstring AxisDbObject::GetStakeDimStr(double stake, const std::wstring& prefix, const std::wstring* suffix,
                                          bool precise) const {
    std::wstring out = prefix + geo::StakeText::format(stake, precise ? 3 : 0).toStdWString();
    if (suffix) out += *suffix;
    return out;
}

std::wstring AxisDbObject::GetRealStakeDimStr(double stake, const std::wstring& prefix, const std::wstring* suffix,
                                              bool precise) const {
    // AdjustStake's own text would be formatted only to be dropped.
    return GetStakeDimStr(m_alignment->equations.toReal(stake), prefix, suffix, precise);
}

bool AxisDbObject::StakeFromStation(double station, double& stake) const {
    return m_alignment->equations.toInternal(station, stake);
}

std::vector<double> AxisDbObject::StakesFromStation(double station) const {
    std::vector<double> stakes;
    const geo::StationEquations& eq = m_alignment->equations;
    // The equations part the axis into count() + 1 regions, hence the <=. A station number that
    // occurs in several regions gives a stake for each.
    for (int region = 0; region <= eq.count(); ++region) {
        double stake = 0.0;
        if (!eq.toInternal(station, stake, region)) continue;
        // An equation without a jump ends one region where the next begins: one stake, not two.
        if (!stakes.empty() && std::fabs(stakes.back() - stake) < 1e-9) continue;
        stakes.push_back(stake);
    }
    return stakes;
}

namespace {

// The element joints strictly between `from` and `to`, with both ends.
std::vector<double> Marks(const geo::HorizontalAlignment& h, double from, double to) {
    std::vector<double> marks{from};
    for (int i = 1; i < h.elementCount(); ++i) {
        const double s = h.elementStake(i);
        // Strict comparisons keep a joint that coincides with an end from being listed twice,
        // which would make a span of zero length.
        if (s > from && s < to) marks.push_back(s);
    }
    marks.push_back(to);
    return marks;
}

}  // namespace

std::vector<double> AxisDbObject::SampleStakes(double from, double to, double maxStep) const {
    std::vector<double> out;
    const double start = StartStake(), end = StartStake() + AxisLength();
    from = std::clamp(from, start, end);
    to = std::clamp(to, start, end);
    // Written as negations so that NaN is caught too. A range wholly outside the axis clamps to a
    // single stake and also ends here.
    if (!(to > from) || !(maxStep > 0.0)) return out;
    const std::vector<double> marks = Marks(m_alignment->horizontal, from, to);
    for (size_t i = 0; i + 1 < marks.size(); ++i) {
        const double pieces = std::ceil((marks[i + 1] - marks[i]) / maxStep);
        // Clamped while still a double, because a tiny step could give a count no int holds; at
        // the cap the pieces are longer than maxStep. From 0 to 40 with a joint at 25 and a step
        // of 10, the spans get 3 and 2 pieces: 0, 8.33, 16.67, 25, 32.5, then 40.
        const int n = static_cast<int>(std::clamp(pieces, 1.0, static_cast<double>(kMaxSamplesPerElement)));
        for (int k = 0; k < n; ++k) out.push_back(marks[i] + (marks[i + 1] - marks[i]) * k / n);
    }
    out.push_back(to);
    return out;
}

std::vector<double> AxisDbObject::SampleStakesForDrawing(double from, double to, double offset, double chordError) const {
    std::vector<double> out;
    const double start = StartStake(), end = StartStake() + AxisLength();
    from = std::clamp(from, start, end);
    to = std::clamp(to, start, end);
    if (!(to > from) || !(chordError > 0.0)) return out;
    const auto& h = m_alignment->horizontal;
    const std::vector<double> marks = Marks(h, from, to);
    const double side = std::fabs(offset);
    for (size_t i = 0; i + 1 < marks.size(); ++i) {
        const double a = marks[i], b = marks[i + 1];
        // The midpoint picks the element, since a joint belongs to two.
        const int index = h.elementAtStake(0.5 * (a + b));
        double k = 0.0;
        if (index >= 0 && index < h.elementCount()) {
            const geo::HorizontalElement& e = h.element(index);
            const double s0 = a - h.elementStake(index), s1 = b - h.elementStake(index);
            // The sharper end decides, so a spiral is divided finely enough for its tightest part.
            k = std::max(std::fabs(e.curvatureAt(s0)), std::fabs(e.curvatureAt(s1)));
        }
        // A straight span needs no points between its ends.
        int n = 1;
        if (k > 0.0) {
            // The sagitta of a chord turning by t on a radius r is about r t^2 / 8; the line at the
            // offset has a radius of at most 1/k + |offset|.
            const double turn = std::min(std::sqrt(8.0 * chordError / (1.0 / k + side)), 0.25);
            // (b - a) * k bounds the angle the span turns through. With radius 100, no offset and
            // a chordError of 0.01, turn is sqrt(0.08 / 100) = 0.0283, so an arc 50 long, turning
            // 0.5, gets 18 pieces.
            const double pieces = std::ceil((b - a) * k / turn);
            n = static_cast<int>(std::clamp(pieces, 1.0, static_cast<double>(kMaxSamplesPerElement)));
        }
        for (int j = 0; j < n; ++j) out.push_back(a + (b - a) * j / n);
    }
    out.push_back(to);
    return out;
}

// Positive offsets lie on the right: at (10, 5) heading along +X, an offset of 2 gives (10, 3). A
// stake that GetPointAtStake refuses gives the default vector.
vorm::Vector3d AxisDbObject::PointAtOffset(double stake, double offset, bool withElevation) const {
    vorm::Vector3d p, d;
    if (!GetPointAtStake(stake, p, d, withElevation)) return p;
    // The right-hand normal of the direction (dx, dy) is (dy, -dx).
    return vorm::Vector3d(p.X() + d.Y() * offset, p.Y() - d.X() * offset, p.Z());
}

}  // namespace trel
