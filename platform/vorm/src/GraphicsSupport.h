#pragma once
// What the curve and node kinds of Graphics.cpp and OffsetGeometry.cpp share.
#include <algorithm>
#include <cmath>

#include "vorm/Graphics.h"

namespace vorm::detail {

inline double SegmentDistance(const Vector3d& p, const Vector3d& a, const Vector3d& b, Vector3d* nearest) {
    const double dx = b.X() - a.X(), dy = b.Y() - a.Y();
    const double len2 = dx * dx + dy * dy;
    double t = 0;
    if (len2 > 0) t = std::clamp(((p.X() - a.X()) * dx + (p.Y() - a.Y()) * dy) / len2, 0.0, 1.0);
    const Vector3d q = a + (b - a) * t;
    if (nearest) *nearest = q;
    // Plan coordinates stay far below where squaring them overflows; hypot's care costs a pick.
    const double ex = p.X() - q.X(), ey = p.Y() - q.Y();
    return std::sqrt(ex * ex + ey * ey);
}

/// Plan distance from `p` to a closed ring whose last point is `last` and whose points
/// `forEach(f)` hands to `f` in order; zero inside.
template <class ForEach>
double RingDistance(const Vector3d& p, const Vector3d& last, ForEach forEach) {
    bool inside = false;
    double best = 1e300;
    Vector3d b = last;
    forEach([&](const Vector3d& a) {
        if ((a.Y() > p.Y()) != (b.Y() > p.Y()) && p.X() < (b.X() - a.X()) * (p.Y() - a.Y()) / (b.Y() - a.Y()) + a.X())
            inside = !inside;
        best = std::min(best, SegmentDistance(p, a, b, nullptr));
        b = a;
    });
    return inside ? 0.0 : best;
}

template <class Iface>
class CurveImpl : public Iface {
public:
    const char* ObjectKind() const override { return Iface::ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<Iface, ICurve3d>(this, kind); }
    bool IsKindOf(const UniqueString* typeName) const override {
        return typeName && (SameKind(typeName->c_str(), Iface::ClassType()) ||
                            SameKind(typeName->c_str(), ICurve3d::ClassType()));
    }
};

}  // namespace vorm::detail
