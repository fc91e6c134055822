/*
 * Grows a rectangle over points or other boxes and measures how far a point lies from it, squared
 * to spare a square root.
 */
#pragma once

#include "Vec2.h"

#include <algorithm>
#include <limits>

namespace trel::geo {

/// An axis-aligned bounding box; empty until a point is added.
struct Box
{
    // Inverted infinite limits make the first point set both sides, and make adding an empty box
    // change nothing.
    double minX = std::numeric_limits<double>::infinity();
    double minY = std::numeric_limits<double>::infinity();
    double maxX = -std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();

    void add(Vec2 p)
    {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    void add(const Box& b)
    {
        minX = std::min(minX, b.minX);
        minY = std::min(minY, b.minY);
        maxX = std::max(maxX, b.maxX);
        maxY = std::max(maxY, b.maxY);
    }
    void inflate(double d)
    {
        minX -= d;
        minY -= d;
        maxX += d;
        maxY += d;
    }
    /// Squared distance from p to the box; 0 inside.
    double distance2(Vec2 p) const
    {
        // At most one outer term is positive in a non-empty box: for x from 2 to 5, p.x = 7 gives
        // max(-5, 0, 2) = 2 and p.x = 3 gives 0.
        const double dx = std::max({minX - p.x, 0.0, p.x - maxX});
        const double dy = std::max({minY - p.y, 0.0, p.y - maxY});
        return dx * dx + dy * dy;
    }
    // NaN for an empty box, as opposite infinities are summed.
    Vec2 centre() const { return {(minX + maxX) * 0.5, (minY + maxY) * 0.5}; }
};

} // namespace trel::geo
