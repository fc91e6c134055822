// Long drawn lines of plan points, as floats about a local origin: a third of the room of the
// points themselves.
#include "GraphicsSupport.h"

namespace vorm {
namespace {

using detail::CurveImpl;

// Keeps x and y as float offsets from a double origin, with one double height for the whole line.
// Points are rebuilt on request, so they come back rounded to what the floats hold, and the bounds
// are taken from the rebuilt points to match.
class PlanPolyline3d final : public CurveImpl<IPolyline3d> {
public:
    // `points` share one height.
    explicit PlanPolyline3d(const std::vector<Vector3d>& points) {
        Box2d b;
        for (const Vector3d& p : points) b.Add(p);
        if (!points.empty()) {
            // About the middle, where floats keep the most of every point.
            m_ox = 0.5 * (b.minX + b.maxX);
            m_oy = 0.5 * (b.minY + b.maxY);
            m_z = points.front().Z();
        }
        m_xy.reserve(2 * points.size());
        for (const Vector3d& p : points) {
            // Subtract in double before narrowing: x from 1000000 to 1000010 gives origin 1000005
            // and offsets within 5, where floats are far finer than near a million.
            m_xy.push_back(static_cast<float>(p.X() - m_ox));
            m_xy.push_back(static_cast<float>(p.Y() - m_oy));
        }
        TakeBounds();
    }
    std::vector<Vector3d> GetPoints() const override {
        std::vector<Vector3d> out;
        CopyPointsTo(out);
        return out;
    }
    size_t GetPointCount() const override { return m_xy.size() / 2; }
    void CopyPointsTo(std::vector<Vector3d>& out) const override {
        out.clear();
        out.reserve(GetPointCount());
        for (size_t i = 0; i < GetPointCount(); ++i) out.push_back(At(i));
    }
    Vector3d GetStartPoint() const override { return m_xy.empty() ? Vector3d() : At(0); }
    Vector3d GetEndPoint() const override { return m_xy.empty() ? Vector3d() : At(GetPointCount() - 1); }
    // The line is straight between its points, so the tolerance changes nothing.
    std::vector<Vector3d> Tessellate(double) const override { return GetPoints(); }
    double DistanceInPlan(const Vector3d& p, Vector3d* nearest) const override {
        const size_t n = GetPointCount();
        return detail::PolylineDistance(p, n, [&](auto&& f) { for (size_t i = 0; i < n; ++i) f(At(i)); }, nearest);
    }
    Box2d GetBounds() const override { return m_bounds; }
    void Translate(const Vector3d& v) override {
        // Only the origin moves; the stored offsets stay as they are, so repeated moves do not
        // round them again.
        m_ox += v.X();
        m_oy += v.Y();
        m_z += v.Z();
        // The cached bounds are in world coordinates and would otherwise stay at the old place.
        TakeBounds();
    }
    OwnerPtr<ICurve3d> Clone() const override { return OwnerPtr<ICurve3d>(new PlanPolyline3d(*this)); }

private:
    Vector3d At(size_t i) const { return Vector3d(m_ox + m_xy[2 * i], m_oy + m_xy[2 * i + 1], m_z); }
    void TakeBounds() {
        m_bounds = Box2d();
        for (size_t i = 0; i < GetPointCount(); ++i) m_bounds.Add(At(i));
    }

    double m_ox = 0, m_oy = 0, m_z = 0;
    std::vector<float> m_xy;
    Box2d m_bounds;  // asked on every draw and hit test
};

}  // namespace

OwnerPtr<IPolyline3d> IPolyline3d::CreatePlan(std::vector<Vector3d> points) {
    // Heights must match exactly, as one m_z stands for them all. For an empty list all_of never
    // runs the test, so front() is not called.
    const bool level = std::all_of(points.begin(), points.end(), [&](const Vector3d& p) { return p.Z() == points.front().Z(); });
    Box2d b;
    for (const Vector3d& p : points) b.Add(p);
    if (!level || !detail::FloatsKeepMillimetres(b)) return Create(std::move(points));
    return OwnerPtr<IPolyline3d>(new PlanPolyline3d(points));
}

}  // namespace vorm
