#pragma once

#include "Alignment.h"

#include <memory>
#include <vector>

namespace trel::geo {

/// What a key point of an axis is: an end, a joint of the horizontal elements (named by the
/// shapes it joins), the middle of a curve, a station equation, a vertical curve's point, or a
/// whole displayed station.
enum class KeyPointKind {
    Start,
    End,
    LineToSpiral,   // ZH
    SpiralToArc,    // HY
    CurveMiddle,    // QZ
    ArcToSpiral,    // YH
    SpiralToLine,   // HZ
    LineToArc,      // ZY
    ArcToLine,      // YZ
    OtherJoint,     // arc to arc, spiral to spiral, line to line
    Equation,
    VerticalStart,
    VerticalPvi,
    VerticalEnd,
    WholeStation,
};

struct KeyPoint
{
    double stake = 0.0; // internal
    KeyPointKind kind = KeyPointKind::Start;
    Vec2 point;
};

/// The key points of one axis, in a plane index so the one under the cursor is found in
/// logarithmic time at any axis length. Whole stations depend on the interval the caller asks
/// for: they are placed through the station equations and indexed when an interval is first
/// asked for, and again when it changes.
class AxisKeyPoints
{
public:
    explicit AxisKeyPoints(const Alignment& alignment);
    ~AxisKeyPoints();
    AxisKeyPoints(const AxisKeyPoints&) = delete;
    AxisKeyPoints& operator=(const AxisKeyPoints&) = delete;

    /// Every fixed key point (no whole stations), by stake.
    const std::vector<KeyPoint>& points() const { return m_points; }

    /// The key point nearest `p` no farther than `tolerance`, whole stations every `interval`
    /// of displayed station included (none when `interval` <= 0). On equal distance the fixed
    /// point wins over a whole station, and of fixed points the one listed first.
    bool nearest(Vec2 p, double tolerance, double interval, KeyPoint& out) const;
    /// The same answer by a scan of every key point: the reference for the index.
    bool nearestLinear(Vec2 p, double tolerance, double interval, KeyPoint& out) const;

private:
    /// The whole stations every `interval`, indexed; null for no interval or one too fine for the axis.
    const std::vector<KeyPoint>* wholeStakes(double interval) const;

    const Alignment& m_alignment;
    std::vector<KeyPoint> m_points;
    struct Index;
    std::unique_ptr<Index> m_index;
};

} // namespace trel::geo
