#pragma once
// The axis the stake benchmarks share, and where a cursor over its road is.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "Alignment.h"

namespace bench {

/// A winding axis of `n` elements: line, left spiral-arc-spiral, line, right spiral-arc-spiral, and again.
inline std::vector<trel::geo::HorizontalElement> WindingAxis(int n) {
    using trel::geo::HorizontalElement;
    struct Piece {
        double length, k0, k1;
    };
    const Piece cycle[] = {{120, 0, 0},     {50, 0, 1 / 300.0},  {82, 1 / 300.0, 1 / 300.0},   {50, 1 / 300.0, 0},
                           {80, 0, 0},      {40, 0, -1 / 250.0}, {70, -1 / 250.0, -1 / 250.0}, {40, -1 / 250.0, 0}};
    std::vector<HorizontalElement> out;
    trel::geo::Vec2 p{500000.0, 4000000.0};
    double dir = 0.2;
    for (int i = 0; i < n; ++i) {
        const Piece& c = cycle[i % 8];
        out.push_back(c.k0 == 0 && c.k1 == 0 ? HorizontalElement::line(p, dir, c.length)
                                             : HorizontalElement::clothoid(p, dir, c.length, c.k0, c.k1));
        p = out.back().end();
        dir = out.back().dirAt(c.length);
    }
    return out;
}

/// An alignment named "Bench" on the winding axis of `n` elements.
inline std::shared_ptr<trel::geo::Alignment> WindingAlignment(int n) {
    auto alignment = std::make_shared<trel::geo::Alignment>();
    alignment->name = QStringLiteral("Bench");
    alignment->horizontal = trel::geo::HorizontalAlignment(0.0, WindingAxis(n));
    return alignment;
}

/// Points within 40 m either side of random stakes: where a cursor over a road is.
inline std::vector<trel::geo::Vec2> PointsNearStakes(const trel::geo::HorizontalAlignment& axis, int count) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> stake(axis.startStake(), axis.endStake());
    std::uniform_real_distribution<double> offset(-40.0, 40.0);
    std::vector<trel::geo::Vec2> points;
    for (int i = 0; i < count; ++i) {
        trel::geo::Vec2 p;
        double dir = 0.0;
        axis.pointAtStake(stake(rng), p, dir);
        points.push_back(p + trel::geo::Vec2(std::sin(dir), -std::cos(dir)) * offset(rng));
    }
    return points;
}

}  // namespace bench
