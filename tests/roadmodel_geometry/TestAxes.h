#pragma once

#include "HorizontalAlignment.h"

#include <vector>

namespace trel::geo::test {

/// One piece of a chained test axis: curvature from k0 to k1 over length.
struct Piece
{
    double length;
    double k0;
    double k1;
};

/// Elements that follow one another with a continuous tangent.
std::vector<HorizontalElement> chain(Vec2 start, double dir, const std::vector<Piece>& pieces);

/// Line, left spiral-arc-spiral, line, right spiral-arc and a spiral that ends curved.
std::vector<HorizontalElement> mixedElements();

/// A winding axis of n elements cycling through lines, spirals and arcs of both hands.
std::vector<HorizontalElement> windingElements(int n);

} // namespace trel::geo::test
