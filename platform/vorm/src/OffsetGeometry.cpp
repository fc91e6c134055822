// Lines and rings beside an axis: the axis samples are stored once per stretch and shared; the
// points of each line are made from them when drawn or picked.
#include <algorithm>
#include <cmath>

#include "GraphicsSupport.h"

namespace vorm {

OffsetSamples::OffsetSamples(const std::vector<Vector3d>& points, const std::vector<Vector3d>& normals) {
    if (points.empty()) return;
    m_ox = points.front().X();
    m_oy = points.front().Y();
    m_xy.reserve(2 * points.size());
    m_n.reserve(2 * points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        m_xy.push_back(static_cast<float>(points[i].X() - m_ox));
        m_xy.push_back(static_cast<float>(points[i].Y() - m_oy));
        const Vector3d n = i < normals.size() ? normals[i] : Vector3d();
        m_n.push_back(static_cast<float>(n.X()));
        m_n.push_back(static_cast<float>(n.Y()));
    }
}

namespace {

using detail::CurveImpl;
using detail::RingDistance;
using detail::SegmentDistance;

/// The runs one after the other, shifted by what Translate moved; closed paths end where they began.
class OffsetPath {
public:
    OffsetPath(std::vector<OffsetRun> runs, bool closed) : m_runs(std::move(runs)), m_closed(closed) {
        m_runs.erase(std::remove_if(m_runs.begin(), m_runs.end(), [](const OffsetRun& r) { return !r.samples || r.samples->Size() == 0; }),
                     m_runs.end());
        for (const OffsetRun& r : m_runs) m_count += r.samples->Size();
        if (m_closed && m_count > 0) ++m_count;
        ForEach([this](const Vector3d& p) { m_bounds.Add(p); });
    }
    size_t Count() const { return m_count; }
    const Box2d& Bounds() const { return m_bounds; }
    template <class F>
    void ForEach(F&& f) const {
        for (const OffsetRun& r : m_runs) {
            const size_t n = r.samples->Size();
            for (size_t k = 0; k < n; ++k) f(Shifted(r.samples->At(r.reversed ? n - 1 - k : k, r.offset)));
        }
        if (m_closed && m_count > 0) f(First());
    }
    Vector3d First() const { return m_count ? Shifted(End(m_runs.front(), false)) : Vector3d(); }
    Vector3d Last() const {
        if (!m_count) return Vector3d();
        return m_closed ? First() : Shifted(End(m_runs.back(), true));
    }
    void CopyTo(std::vector<Vector3d>& out) const {
        out.clear();
        out.reserve(m_count);
        ForEach([&](const Vector3d& p) { out.push_back(p); });
    }
    void Translate(const Vector3d& v) {
        m_dx += v.X();
        m_dy += v.Y();
        if (!m_bounds.IsEmpty()) {
            m_bounds.minX += v.X();
            m_bounds.maxX += v.X();
            m_bounds.minY += v.Y();
            m_bounds.maxY += v.Y();
        }
    }
    double PolylineDistance(const Vector3d& p, Vector3d* nearest) const {
        if (m_count == 0) return 1e300;
        double best = 1e300;
        bool first = true;
        Vector3d prev;
        ForEach([&](const Vector3d& a) {
            if (first) {
                first = false;
                prev = a;
                if (m_count == 1) {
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

private:
    static Vector3d End(const OffsetRun& r, bool last) {
        const size_t n = r.samples->Size();
        return r.samples->At(last != r.reversed ? n - 1 : 0, r.offset);
    }
    Vector3d Shifted(const Vector3d& p) const { return Vector3d(p.X() + m_dx, p.Y() + m_dy, 0.0); }

    std::vector<OffsetRun> m_runs;
    bool m_closed;
    size_t m_count = 0;
    double m_dx = 0, m_dy = 0;
    Box2d m_bounds;
};

class OffsetPolyline3d final : public CurveImpl<IPolyline3d> {
public:
    explicit OffsetPolyline3d(OffsetPath path) : m_path(std::move(path)) {}
    std::vector<Vector3d> GetPoints() const override {
        std::vector<Vector3d> out;
        m_path.CopyTo(out);
        return out;
    }
    size_t GetPointCount() const override { return m_path.Count(); }
    void CopyPointsTo(std::vector<Vector3d>& out) const override { m_path.CopyTo(out); }
    Vector3d GetStartPoint() const override { return m_path.First(); }
    Vector3d GetEndPoint() const override { return m_path.Last(); }
    std::vector<Vector3d> Tessellate(double) const override { return GetPoints(); }
    double DistanceInPlan(const Vector3d& p, Vector3d* nearest) const override { return m_path.PolylineDistance(p, nearest); }
    Box2d GetBounds() const override { return m_path.Bounds(); }
    void Translate(const Vector3d& v) override { m_path.Translate(v); }
    OwnerPtr<ICurve3d> Clone() const override { return OwnerPtr<ICurve3d>(new OffsetPolyline3d(m_path)); }

private:
    OffsetPath m_path;
};

class OffsetPolygon final : public IGraphicsPolygon {
public:
    explicit OffsetPolygon(OffsetPath path) : m_path(std::move(path)) {}
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<IGraphicsPolygon>(this, kind); }
    std::vector<Vector3d> GetRing() const override {
        std::vector<Vector3d> out;
        m_path.CopyTo(out);
        return out;
    }
    size_t GetPointCount() const override { return m_path.Count(); }
    void CopyRingTo(std::vector<Vector3d>& out) const override { m_path.CopyTo(out); }
    Box2d GetBounds() const override { return m_path.Bounds(); }
    double DistanceInPlan(const Vector3d& p) const override {
        if (m_path.Count() == 0) return 1e300;
        return RingDistance(p, m_path.Last(), [this](auto&& f) { m_path.ForEach(f); });
    }
    void Translate(const Vector3d& v) override { m_path.Translate(v); }
    OwnerPtr<IGraphicsNode> CloneNode() const override { return OwnerPtr<IGraphicsNode>(new OffsetPolygon(m_path)); }

private:
    OffsetPath m_path;
};

}  // namespace

OwnerPtr<IPolyline3d> IPolyline3d::CreateOffset(std::vector<OffsetRun> runs, bool closed) {
    return OwnerPtr<IPolyline3d>(new OffsetPolyline3d(OffsetPath(std::move(runs), closed)));
}

OwnerPtr<IGraphicsPolygon> IGraphicsPolygon::CreateOffset(std::vector<OffsetRun> runs) {
    return OwnerPtr<IGraphicsPolygon>(new OffsetPolygon(OffsetPath(std::move(runs), false)));
}

}  // namespace vorm
