#pragma once

#include "ElementIndex.h"
#include "HorizontalElement.h"

#include <vector>

namespace trel::geo {

/// A chain of horizontal elements with stakes: stake = startStake() + distance along.
/// Stakes outside [startStake(), endStake()] by more than kStakeTolerance have no
/// point. Projection clamps to the ends: a point beyond an end projects onto that
/// end, flagged by Projection::beyondStart / beyondEnd.
class HorizontalAlignment
{
public:
    static constexpr double kStakeTolerance = 1e-6;
    /// Two candidate feet closer in distance than this count as a tie.
    static constexpr double kTieTolerance = 1e-9;
    /// Points farther from the origin than this (in x or y) are outside any model.
    static constexpr double kMaxCoordinate = 1e12;
    /// Alignments of no more elements are projected by a scan, with no element index.
    static constexpr int kScannedElements = 16;

    /// The foot of a point on the axis, with its stake and signed offset.
    struct Projection
    {
        bool ok = false; // false only for an empty alignment or a point beyond kMaxCoordinate
        double stake = 0.0;
        Vec2 foot;
        double dir = 0.0;      // tangent angle at the foot
        double offset = 0.0;   // signed distance to the foot, positive right of the axis
        double distance = 0.0; // unsigned
        int element = -1;
        bool beyondStart = false;
        bool beyondEnd = false;
        bool left() const { return offset < 0.0; }
    };

    HorizontalAlignment() = default;
    /// Elements of zero or negative length are dropped.
    HorizontalAlignment(double startStake, std::vector<HorizontalElement> elements);

    double startStake() const { return m_startStake; }
    double length() const { return m_stakes.empty() ? 0.0 : m_stakes.back(); }
    double endStake() const { return m_startStake + length(); }
    int elementCount() const { return static_cast<int>(m_elements.size()); }
    const HorizontalElement& element(int i) const { return m_elements[i]; }
    /// The stake where element i starts.
    double elementStake(int i) const { return m_startStake + m_stakes[i]; }
    /// The element holding the stake; at a joint the element that starts there; -1 outside.
    int elementAtStake(double stake) const;

    /// Point and tangent angle (counter-clockwise from east) at a stake.
    bool pointAtStake(double stake, Vec2& point, double& dir) const;
    /// The nearest point of the axis, found through the element index. Of feet at
    /// the same distance the one with the smaller stake wins.
    Projection project(Vec2 p) const;
    /// The same answer by a scan of every element; the reference for the index.
    Projection projectLinear(Vec2 p) const;
    /// True when p lies strictly left of the axis direction at its foot point.
    bool isLeft(Vec2 p) const { return project(p).left(); }

private:
    double m_startStake = 0.0;
    std::vector<HorizontalElement> m_elements;
    std::vector<double> m_stakes; // distance at each element start, then the total
    ElementIndex m_index;
};

} // namespace trel::geo
