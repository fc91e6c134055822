#pragma once

#include <cmath>

namespace trel::geo {

/// A plane point or vector: x is easting, y is northing.
struct Vec2
{
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2() = default;
    constexpr Vec2(double px, double py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(double f) const { return {x * f, y * f}; }
    constexpr double dot(Vec2 o) const { return x * o.x + y * o.y; }
    /// z of the cross product; positive when o lies counter-clockwise of this.
    constexpr double cross(Vec2 o) const { return x * o.y - y * o.x; }
    double length() const { return std::hypot(x, y); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }

    static Vec2 fromAngle(double a) { return {std::cos(a), std::sin(a)}; }
};

} // namespace trel::geo
