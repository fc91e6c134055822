/*
 * Supplies the concrete objects behind the graphics interfaces, and the factories that hand them
 * out as owned pointers. Arcs and polylines answer plan queries about themselves (bounds,
 * distance, nearest point); curve nodes wrap a curve, and an element shape answers by combining
 * what its child nodes say. Cloning is deep at each level, so a copy can be moved without touching
 * its source. Temporary dimensions stand apart: each sits in one mutex-guarded list for as long as
 * it lives, and LiveContexts copies that list out.
 */
#include "vorm/Graphics.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "GraphicsSupport.h"

namespace vorm {
namespace {

using detail::CurveImpl;
using detail::GraphicsCurve3d;
using detail::GraphicsPolygon;
using detail::GraphicsText;
using detail::Line3d;
using detail::ShapeFlags;
using detail::RingDistance;
using detail::SegmentDistance;

const double kPi = 3.14159265358979323846;

// A circular arc at the height of its centre, with angles in radians: a positive sweep runs
// counter-clockwise from the start angle, a negative one clockwise.
class Arc3d final : public CurveImpl<IArc3d> {
public:
    Arc3d(const Vector3d& c, double r, double a0, double sweep) : m_c(c), m_r(std::fabs(r)), m_a0(a0), m_sweep(sweep) {}
    Vector3d GetCenter() const override { return m_c; }
    double GetRadius() const override { return m_r; }
    double GetStartAngle() const override { return m_a0; }
    double GetSweepAngle() const override { return m_sweep; }
    Vector3d At(double a) const { return m_c + Vector3d(std::cos(a) * m_r, std::sin(a) * m_r, 0); }
    Vector3d GetStartPoint() const override { return At(m_a0); }
    Vector3d GetEndPoint() const override { return At(m_a0 + m_sweep); }
    std::vector<Vector3d> Tessellate(double tol) const override {
        // Keeps tol above zero whatever is asked, and holds the step near 0.0028 rad or more, so a
        // full turn needs no more than about 2,222 segments.
        tol = std::max(tol, 1e-6 * std::max(m_r, 1.0));
        // A chord spanning angle s strays from the arc by r(1 - cos(s/2)); solved for s, this
        // gives the widest step within tol. With r = 100 and tol = 0.01 the step is about 0.0283
        // rad, so a quarter turn takes 56 segments. A radius no larger than tol, zero included,
        // could leave the domain of acos, so it gets a fixed eighth of a turn.
        const double step = m_r > tol ? 2 * std::acos(1 - tol / m_r) : kPi / 4;
        const int n = std::clamp(static_cast<int>(std::ceil(std::fabs(m_sweep) / std::max(step, 1e-4))), 2, 4096);
        std::vector<Vector3d> pts;
        pts.reserve(n + 1);
        for (int i = 0; i <= n; ++i) pts.push_back(At(m_a0 + m_sweep * i / n));
        return pts;
    }
    // Measures how far `a` lies from the start in the direction of the sweep, wrapped into one
    // turn, so callers may pass an angle from any turn. For a start of 350 degrees and a sweep of
    // 20, an angle of 5 gives -345, wrapped to 15, which is inside.
    bool InSweep(double a) const {
        double d = a - m_a0;
        if (m_sweep >= 0) { d = std::fmod(d, 2 * kPi); if (d < 0) d += 2 * kPi; return d <= m_sweep; }
        d = std::fmod(-d, 2 * kPi); if (d < 0) d += 2 * kPi; return d <= -m_sweep;
    }
    // Where the direction from the centre to `p` falls within the sweep, the nearest point lies on
    // that ray; elsewhere it is the closer end, the start on a tie. At the centre itself atan2
    // gives 0, and both branches then yield the radius.
    double DistanceInPlan(const Vector3d& p, Vector3d* nearest) const override {
        const double a = std::atan2(p.Y() - m_c.Y(), p.X() - m_c.X());
        if (InSweep(a)) {
            const Vector3d q = At(a);
            if (nearest) *nearest = q;
            return std::fabs(std::hypot(p.X() - m_c.X(), p.Y() - m_c.Y()) - m_r);
        }
        const Vector3d s = GetStartPoint(), e = GetEndPoint();
        const double ds = std::hypot(p.X() - s.X(), p.Y() - s.Y()), de = std::hypot(p.X() - e.X(), p.Y() - e.Y());
        if (nearest) *nearest = ds <= de ? s : e;
        return std::min(ds, de);
    }
    Box2d GetBounds() const override {
        Box2d b;
        b.Add(GetStartPoint());
        b.Add(GetEndPoint());
        // An arc reaches its extreme X or Y at an end or where it crosses an axis direction. From
        // 45 degrees with a sweep of 90, both ends lie at 0.707 r, and only the crossing at 90
        // degrees adds the true top. Angles a full turn apart name the same point, so repeats
        // leave the box as it is.
        for (int k = -8; k <= 8; ++k) {
            const double a = k * kPi / 2;
            if (InSweep(a)) b.Add(At(a));
        }
        return b;
    }
    // Angles and radius are relative to the centre, so moving the centre moves the whole arc.
    void Translate(const Vector3d& v) override { m_c += v; }
    OwnerPtr<ICurve3d> Clone() const override { return OwnerPtr<ICurve3d>(new Arc3d(m_c, m_r, m_a0, m_sweep)); }
private:
    Vector3d m_c;
    double m_r, m_a0, m_sweep;
};

// An open run of straight segments. The points change only through Translate, which must renew
// m_bounds in the same pass, as GetBounds returns the stored box without checking it.
class Polyline3d final : public CurveImpl<IPolyline3d> {
public:
    explicit Polyline3d(std::vector<Vector3d> pts) : m_pts(std::move(pts)) {
        for (const auto& p : m_pts) m_bounds.Add(p);
    }
    std::vector<Vector3d> GetPoints() const override { return m_pts; }
    size_t GetPointCount() const override { return m_pts.size(); }
    // Assigning into the caller's vector lets a loop over many polylines reuse one buffer, where
    // GetPoints makes a new vector per call.
    void CopyPointsTo(std::vector<Vector3d>& out) const override { out.assign(m_pts.begin(), m_pts.end()); }
    Vector3d GetStartPoint() const override { return m_pts.empty() ? Vector3d() : m_pts.front(); }
    Vector3d GetEndPoint() const override { return m_pts.empty() ? Vector3d() : m_pts.back(); }
    std::vector<Vector3d> Tessellate(double) const override { return m_pts; }
    // With no points the answer is 1e300 and `nearest` is left untouched. A single point has no
    // segment for the loop to visit, so it is measured directly.
    double DistanceInPlan(const Vector3d& p, Vector3d* nearest) const override {
        if (m_pts.empty()) return 1e300;
        if (m_pts.size() == 1) { if (nearest) *nearest = m_pts[0]; return std::hypot(p.X() - m_pts[0].X(), p.Y() - m_pts[0].Y()); }
        double best = 1e300;
        for (size_t i = 0; i + 1 < m_pts.size(); ++i) {
            Vector3d q;
            const double d = SegmentDistance(p, m_pts[i], m_pts[i + 1], &q);
            if (d < best) { best = d; if (nearest) *nearest = q; }
        }
        return best;
    }
    Box2d GetBounds() const override { return m_bounds; }
    void Translate(const Vector3d& v) override { detail::TranslatePoints(m_pts, v, m_bounds); }
    OwnerPtr<ICurve3d> Clone() const override { return OwnerPtr<ICurve3d>(new Polyline3d(m_pts)); }
private:
    std::vector<Vector3d> m_pts;
    Box2d m_bounds;  // asked on every draw and hit test
};

// A group of nodes drawn in one layer, which owns its children.
class GraphicsElementShape final : public ShapeFlags {
public:
    explicit GraphicsElementShape(int layer) : m_layer(layer) {}
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<IGraphicsElementShape>(this, kind); }
    int GetRenderLayer() const override { return m_layer; }
    // Null children are dropped here, which is why the loops below call through each child without
    // a check.
    void AddChild(OwnerPtr<IGraphicsNode> child) override { if (child) m_children.push_back(std::move(child)); }
    int GetChildCount() const override { return static_cast<int>(m_children.size()); }
    const IGraphicsNode* GetChild(int i) const override {
        return i >= 0 && i < GetChildCount() ? m_children[i].get() : nullptr;
    }
    Box2d GetBounds() const override { Box2d b; for (const auto& c : m_children) b.Add(c->GetBounds()); return b; }
    // Takes the minimum over the children; with none, or with only text, it stays at 1e300, which
    // reads as out of reach.
    double DistanceInPlan(const Vector3d& p) const override {
        double best = 1e300;
        for (const auto& c : m_children) best = std::min(best, c->DistanceInPlan(p));
        return best;
    }
    void Translate(const Vector3d& v) override { for (auto& c : m_children) c->Translate(v); }
    OwnerPtr<IGraphicsElementShape> Clone() const override {
        auto s = new GraphicsElementShape(m_layer);
        CopyFlagsTo(*s);
        for (const auto& c : m_children) s->m_children.push_back(c->CloneNode());
        return OwnerPtr<IGraphicsElementShape>(s);
    }
    // Clone already makes the full copy; release passes its ownership on under the node interface.
    OwnerPtr<IGraphicsNode> CloneNode() const override { return OwnerPtr<IGraphicsNode>(Clone().release()); }
private:
    int m_layer;
    std::vector<OwnerPtr<IGraphicsNode>> m_children;
};

// Guards LiveDims: hold it for any read or change of that list. Both are function statics, so they
// exist by the time the first dimension registers, whatever the order of static initialisation.
std::mutex& DimMutex() { static std::mutex m; return m; }
std::vector<const ITemporaryDimensionContext*>& LiveDims() { static std::vector<const ITemporaryDimensionContext*> v; return v; }

// Registers its own address on construction and removes it on destruction, so the list holds plain
// pointers and owns nothing.
class LinearDimension final : public ITemporaryDimensionContext {
public:
    LinearDimension(const Vector3d& s, const Vector3d& e, bool show, bool flip, const Coordinate3d& c)
        : m_s(s), m_e(e), m_show(show), m_flip(flip), m_c(c) {
        std::lock_guard<std::mutex> lock(DimMutex());
        LiveDims().push_back(this);
    }
    ~LinearDimension() override {
        std::lock_guard<std::mutex> lock(DimMutex());
        auto& v = LiveDims();
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    const Vector3d& GetStart() const override { return m_s; }
    const Vector3d& GetEnd() const override { return m_e; }
    bool IsTextShown() const override { return m_show; }
    bool IsTextFlipped() const override { return m_flip; }
    const Coordinate3d& GetCoordinate() const override { return m_c; }
private:
    Vector3d m_s, m_e;
    bool m_show, m_flip;
    Coordinate3d m_c;
};

}  // namespace

OwnerPtr<ILine3d> ILine3d::Create(const Vector3d& s, const Vector3d& e) { return OwnerPtr<ILine3d>(new Line3d(s, e)); }
OwnerPtr<IArc3d> IArc3d::Create(const Vector3d& c, double r, double a0, double sweep) {
    return OwnerPtr<IArc3d>(new Arc3d(c, r, a0, sweep));
}
OwnerPtr<IPolyline3d> IPolyline3d::Create(std::vector<Vector3d> pts) { return OwnerPtr<IPolyline3d>(new Polyline3d(std::move(pts))); }
OwnerPtr<IGraphicsCurve3d> IGraphicsCurve3d::Create(const ICurve3d& c) { return OwnerPtr<IGraphicsCurve3d>(new GraphicsCurve3d(c.Clone())); }
// A null curve gives a null node, because GraphicsCurve3d calls through its curve unchecked.
OwnerPtr<IGraphicsCurve3d> IGraphicsCurve3d::Create(OwnerPtr<ICurve3d> c) {
    return c ? OwnerPtr<IGraphicsCurve3d>(new GraphicsCurve3d(std::move(c))) : OwnerPtr<IGraphicsCurve3d>();
}
OwnerPtr<IGraphicsCurve3d> IGraphicsCurve3d::CreateLine(const Vector3d& s, const Vector3d& e) {
    return OwnerPtr<IGraphicsCurve3d>(new detail::InlineGraphicsCurve3d<Line3d>(Line3d(s, e)));
}
OwnerPtr<IGraphicsPolygon> IGraphicsPolygon::Create(std::vector<Vector3d> ring) {
    return OwnerPtr<IGraphicsPolygon>(new GraphicsPolygon(std::move(ring)));
}
OwnerPtr<IGraphicsText> IGraphicsText::Create(const Vector3d& p, std::wstring t, double a) {
    return OwnerPtr<IGraphicsText>(new GraphicsText(p, std::move(t), a));
}
OwnerPtr<IGraphicsElementShape> IGraphicsElementShape::Create(int layer) {
    return OwnerPtr<IGraphicsElementShape>(new GraphicsElementShape(layer));
}
// Refers to the element with an empty path; Create below takes a path of indices as well.
OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::CreateGraphicsElementShapeReference(const ElementId& id) {
    return OwnerPtr<IGraphicsNodeReference>(new IGraphicsNodeReference(id, {}));
}
OwnerPtr<IGraphicsNodeReference> IGraphicsNodeReference::Create(const ElementId& id, std::vector<int> path) {
    return OwnerPtr<IGraphicsNodeReference>(new IGraphicsNodeReference(id, std::move(path)));
}
OwnerPtr<ITemporaryDimensionContext> ITemporaryDimensionContext::CreateLinearContext(
    const Vector3d& s, const Vector3d& e, bool show, bool flip, const Coordinate3d& c) {
    return OwnerPtr<ITemporaryDimensionContext>(new LinearDimension(s, e, show, flip, c));
}
// Returns a copy, so the caller can walk it after the lock is released. The lock covers the list
// and not the contexts' lifetimes: a pointer is good only until its owner destroys that context.
std::vector<const ITemporaryDimensionContext*> ITemporaryDimensionContext::LiveContexts() {
    std::lock_guard<std::mutex> lock(DimMutex());
    return LiveDims();
}

}  // namespace vorm
