/*
 * Builds axes for tests by laying pieces end to end, each starting at the point and in the
 * direction where the one before it ended. The tangent is therefore continuous, while curvature
 * may jump between pieces.
 */
#include "TestAxes.h"

#include <cmath>

namespace trel::geo::test {

std::vector<HorizontalElement> chain(Vec2 start, double dir, const std::vector<Piece>& pieces)
{
    std::vector<HorizontalElement> out;
    for (const Piece& p : pieces) {
        out.push_back(p.k0 == 0.0 && p.k1 == 0.0 ? HorizontalElement::line(start, dir, p.length)
                                                 : HorizontalElement::clothoid(start, dir, p.length, p.k0, p.k1));
        // Start and direction come from the element just built, so the next piece joins its
        // computed end.
        start = out.back().end();
        dir = out.back().dirAt(p.length);
    }
    return out;
}

std::vector<HorizontalElement> mixedElements()
{
    // Curvature jumps from -1/400 to 0 before the last line.
    return chain({1000.0, 2000.0}, 0.3,
                 {{100, 0, 0},
                  {60, 0, 1 / 200.0},
                  {80, 1 / 200.0, 1 / 200.0},
                  {60, 1 / 200.0, 0},
                  {100, 0, 0},
                  {50, 0, -1 / 150.0},
                  {70, -1 / 150.0, -1 / 150.0},
                  {40, -1 / 150.0, -1 / 400.0},
                  {50, 0, 0}});
}

std::vector<HorizontalElement> windingElements(int n)
{
    const std::vector<Piece> cycle = {{120, 0, 0},           {50, 0, 1 / 300.0},   {82, 1 / 300.0, 1 / 300.0},
                                      {50, 1 / 300.0, 0},    {80, 0, 0},           {40, 0, -1 / 250.0},
                                      {70, -1 / 250.0, -1 / 250.0}, {40, -1 / 250.0, 0}};
    std::vector<Piece> pieces;
    // The cycle has eight pieces, so n = 10 gives one full cycle plus its first line and spiral.
    for (int i = 0; i < n; ++i)
        pieces.push_back(cycle[i % cycle.size()]);
    return chain({500000.0, 4000000.0}, 0.2, pieces);
}

} // namespace trel::geo::test
