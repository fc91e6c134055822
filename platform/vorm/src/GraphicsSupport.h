#pragma once
// The curve and node kinds that shapes and elements hold, apart or in place.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "vorm/Graphics.h"

namespace vorm::detail {

/// Plan bounds held as floats, rounded outward so that they never shrink: half the room of a
/// Box2d, for the parts of a large model.
struct FloatBox {
    float minX = 1, minY = 1, maxX = -1, maxY = -1;  // empty
    FloatBox() = default;
    explicit FloatBox(const Box2d& b) {
        if (b.IsEmpty()) return;
        minX = Down(b.minX);
        minY = Down(b.minY);
        maxX = Up(b.maxX);
        maxY = Up(b.maxY);
    }
    Box2d ToBox() const {
        Box2d b;
        if (minX <= maxX && minY <= maxY) {
            b.Add(minX, minY);
            b.Add(maxX, maxY);
        }
        return b;
    }
    static float Down(double v) {
        const float f = static_cast<float>(v);
        return static_cast<double>(f) > v ? std::nextafter(f, -HUGE_VALF) : f;
    }
    static float Up(double v) {
        const float f = static_cast<float>(v);
        return static_cast<double>(f) < v ? std::nextafter(f, HUGE_VALF) : f;
    }
};

/// Moves the points by `v` and takes their bounds again.
inline void TranslatePoints(std::vector<Vector3d>& points, const Vector3d& v, Box2d& bounds) {
    bounds = Box2d();
    for (auto& p : points) {
        p += v;
        bounds.Add(p);
    }
}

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

/// Plan distance from `p` to an open polyline of `count` points that `forEach(f)` hands to `f` in
/// order (1e300 for none), with the nearest point on it when `nearest` is given.
template <class ForEach>
double PolylineDistance(const Vector3d& p, size_t count, ForEach forEach, Vector3d* nearest) {
    if (count == 0) return 1e300;
    double best = 1e300;
    bool first = true;
    Vector3d prev;
    forEach([&](const Vector3d& a) {
        if (first) {
            first = false;
            prev = a;
            if (count == 1) {
                best = std::hypot(p.X() - a.X(), p.Y() - a.Y());
                if (nearest) *nearest = a;
            }
            return;
        }
        Vector3d q;
        const double d = SegmentDistance(p, prev, a, &q);
        if (d < best) {
            best = d;
            if (nearest) *nearest = q;
        }
        prev = a;
    });
    return best;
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

/// Whether points within `b`, kept as floats about its middle, stay within a millimetre of
/// where they were (for lines up to 32 km across).
inline bool FloatsKeepMillimetres(const Box2d& b) {
    return b.IsEmpty() || (b.maxX - b.minX <= 32768.0 && b.maxY - b.minY <= 32768.0);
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


class Line3d final : public CurveImpl<ILine3d> {
public:
    Line3d(const Vector3d& a, const Vector3d& b) : m_a(a), m_b(b) {}
    Vector3d GetStartPoint() const override { return m_a; }
    Vector3d GetEndPoint() const override { return m_b; }
    std::vector<Vector3d> Tessellate(double) const override { return {m_a, m_b}; }
    double DistanceInPlan(const Vector3d& p, Vector3d* nearest) const override { return SegmentDistance(p, m_a, m_b, nearest); }
    Box2d GetBounds() const override { Box2d b; b.Add(m_a); b.Add(m_b); return b; }
    void Translate(const Vector3d& v) override { m_a += v; m_b += v; }
    OwnerPtr<ICurve3d> Clone() const override { return OwnerPtr<ICurve3d>(new Line3d(m_a, m_b)); }
private:
    Vector3d m_a, m_b;
};

class GraphicsCurve3d final : public IGraphicsCurve3d {
public:
    explicit GraphicsCurve3d(OwnerPtr<ICurve3d> c) : m_curve(std::move(c)) {}
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<IGraphicsCurve3d>(this, kind); }
    const ICurve3d* GetGeometry() const override { return m_curve.get(); }
    Box2d GetBounds() const override { return m_curve->GetBounds(); }
    double DistanceInPlan(const Vector3d& p) const override { return m_curve->DistanceInPlan(p); }
    void Translate(const Vector3d& v) override { m_curve->Translate(v); }
    OwnerPtr<IGraphicsNode> CloneNode() const override { return OwnerPtr<IGraphicsNode>(new GraphicsCurve3d(m_curve->Clone())); }
private:
    OwnerPtr<ICurve3d> m_curve;
};

/// A curve node holding its curve in place: one allocation for both (a stake tick, a road part's
/// line). Copies are nodes of the common kind.
template <class Curve>
class InlineGraphicsCurve3d final : public IGraphicsCurve3d {
public:
    explicit InlineGraphicsCurve3d(Curve c) : m_curve(std::move(c)) {}
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<IGraphicsCurve3d>(this, kind); }
    const ICurve3d* GetGeometry() const override { return &m_curve; }
    Box2d GetBounds() const override { return m_curve.GetBounds(); }
    double DistanceInPlan(const Vector3d& p) const override { return m_curve.DistanceInPlan(p, nullptr); }
    void Translate(const Vector3d& v) override { m_curve.Translate(v); }
    OwnerPtr<IGraphicsNode> CloneNode() const override { return OwnerPtr<IGraphicsNode>(new GraphicsCurve3d(m_curve.Clone())); }

private:
    Curve m_curve;
};

class GraphicsPolygon final : public IGraphicsPolygon {
public:
    // Bounds are asked on every draw and hit test; a ring does not change but by Translate.
    explicit GraphicsPolygon(std::vector<Vector3d> ring) : m_ring(std::move(ring)) {
        for (const auto& p : m_ring) m_bounds.Add(p);
    }
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<IGraphicsPolygon>(this, kind); }
    std::vector<Vector3d> GetRing() const override { return m_ring; }
    size_t GetPointCount() const override { return m_ring.size(); }
    void CopyRingTo(std::vector<Vector3d>& out) const override { out.assign(m_ring.begin(), m_ring.end()); }
    Box2d GetBounds() const override { return m_bounds; }
    double DistanceInPlan(const Vector3d& p) const override {
        if (m_ring.empty()) return 1e300;
        return RingDistance(p, m_ring.back(), [this](auto&& f) { for (const Vector3d& a : m_ring) f(a); });
    }
    void Translate(const Vector3d& v) override { TranslatePoints(m_ring, v, m_bounds); }
    OwnerPtr<IGraphicsNode> CloneNode() const override { return OwnerPtr<IGraphicsNode>(new GraphicsPolygon(m_ring)); }
private:
    std::vector<Vector3d> m_ring;
    Box2d m_bounds;
};

class GraphicsText final : public IGraphicsText {
public:
    GraphicsText(const Vector3d& p, std::wstring t, double a) : m_p(p), m_text(std::move(t)), m_angle(a) {}
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<IGraphicsText>(this, kind); }
    const Vector3d& GetPosition() const override { return m_p; }
    const std::wstring& GetText() const override { return m_text; }
    double GetAngle() const override { return m_angle; }
    Box2d GetBounds() const override { Box2d b; b.Add(m_p); return b; }
    // Labels are never pick targets.
    double DistanceInPlan(const Vector3d&) const override { return 1e300; }
    void Translate(const Vector3d& v) override { m_p += v; }
    OwnerPtr<IGraphicsNode> CloneNode() const override { return OwnerPtr<IGraphicsNode>(new GraphicsText(m_p, m_text, m_angle)); }
private:
    Vector3d m_p;
    std::wstring m_text;
    double m_angle;
};

/// The flags and pen width an element shape keeps, alike in every shape kind that holds them.
class ShapeFlags : public IGraphicsElementShape {
public:
    void SetIsSnappable(bool on) override { m_snappable = on; }
    bool IsSnappable() const override { return m_snappable; }
    void SetIsSelectable(bool on) override { m_selectable = on; }
    bool IsSelectable() const override { return m_selectable; }
    void SetLineWidth(double px) override { m_lineWidth = std::isfinite(px) && px > 0 ? std::min(px, 64.0) : 0.0; }
    double GetLineWidth() const override { return m_lineWidth; }

protected:
    /// Gives `to` these flags and this width (a copy of the shape).
    void CopyFlagsTo(IGraphicsElementShape& to) const {
        to.SetIsSnappable(m_snappable);
        to.SetIsSelectable(m_selectable);
        to.SetLineWidth(m_lineWidth);
    }

private:
    double m_lineWidth = 0.0;
    bool m_snappable = true;
    bool m_selectable = true;
};

}  // namespace vorm::detail
