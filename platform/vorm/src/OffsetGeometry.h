#pragma once
// Lines and rings beside an axis, as node and curve kinds that element kinds may hold in place.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "GraphicsSupport.h"

namespace vorm::detail {

/// The runs one after the other, shifted by what Translate moved; closed paths end where they began.
/// The two shapes nearly every line beside an axis has are held in place: one run (a road edge
/// of one segment), or one stretch's samples forward at one offset and back at another (a band's
/// ring, a segment's outline). Anything else, and a translation, live in an extra record.
class OffsetPath {
public:
    OffsetPath(std::vector<OffsetRun> runs, bool closed) : m_closed(closed) {
        runs.erase(std::remove_if(runs.begin(), runs.end(), [](const OffsetRun& r) { return !r.samples || r.samples->Size() == 0; }),
                   runs.end());
        if (runs.size() == 1) {
            m_form = Form::One;
            m_samples = runs[0].samples;
            m_a = runs[0].offset;
            m_firstReversed = runs[0].reversed;
        } else if (runs.size() == 2 && runs[0].samples == runs[1].samples && !runs[0].reversed && runs[1].reversed) {
            m_form = Form::BackAndForth;
            m_samples = runs[0].samples;
            m_a = runs[0].offset;
            m_b = runs[1].offset;
        } else if (!runs.empty()) {
            m_form = Form::Runs;
            m_extra = std::make_unique<Extra>();
            m_extra->runs = std::move(runs);
        }
        TakeBounds();
    }
    OffsetPath(const OffsetPath& o)
        : m_samples(o.m_samples), m_a(o.m_a), m_b(o.m_b), m_bounds(o.m_bounds),
          m_extra(o.m_extra ? std::make_unique<Extra>(*o.m_extra) : nullptr), m_form(o.m_form), m_closed(o.m_closed),
          m_firstReversed(o.m_firstReversed) {}
    OffsetPath(OffsetPath&&) = default;

    size_t Count() const {
        size_t n = 0;
        switch (m_form) {
        case Form::Empty: return 0;
        case Form::One: n = m_samples->Size(); break;
        case Form::BackAndForth: n = 2 * m_samples->Size(); break;
        case Form::Runs:
            for (const OffsetRun& r : m_extra->runs) n += r.samples->Size();
            break;
        }
        return n + (m_closed && n > 0 ? 1 : 0);
    }
    Box2d Bounds() const { return m_bounds.ToBox(); }
    bool IsEmpty() const { return m_form == Form::Empty; }
    template <class F>
    void ForEach(F&& f) const {
        if (m_form == Form::Empty) return;
        const double dx = m_extra ? m_extra->dx : 0.0, dy = m_extra ? m_extra->dy : 0.0;
        auto emit = [&](const Vector3d& p) { f(Vector3d(p.X() + dx, p.Y() + dy, 0.0)); };
        auto run = [&](const OffsetSamples& s, double offset, bool reversed) {
            const size_t n = s.Size();
            for (size_t k = 0; k < n; ++k) emit(s.At(reversed ? n - 1 - k : k, offset));
        };
        switch (m_form) {
        case Form::Empty: break;
        case Form::One: run(*m_samples, m_a, m_firstReversed); break;
        case Form::BackAndForth:
            run(*m_samples, m_a, false);
            run(*m_samples, m_b, true);
            break;
        case Form::Runs:
            for (const OffsetRun& r : m_extra->runs) run(*r.samples, r.offset, r.reversed);
            break;
        }
        if (m_closed) f(First());
    }
    Vector3d First() const { return EndPoint(false); }
    Vector3d Last() const { return m_closed ? First() : EndPoint(true); }
    std::vector<Vector3d> Points() const {
        std::vector<Vector3d> out;
        CopyTo(out);
        return out;
    }
    void CopyTo(std::vector<Vector3d>& out) const {
        out.clear();
        out.reserve(Count());
        ForEach([&](const Vector3d& p) { out.push_back(p); });
    }
    void Translate(const Vector3d& v) {
        if (!m_extra) m_extra = std::make_unique<Extra>();
        m_extra->dx += v.X();
        m_extra->dy += v.Y();
        TakeBounds();
    }
    double PolylineDistance(const Vector3d& p, Vector3d* nearest) const {
        return detail::PolylineDistance(p, Count(), [this](auto&& f) { ForEach(f); }, nearest);
    }

private:
    void TakeBounds() {
        Box2d b;
        ForEach([&b](const Vector3d& p) { b.Add(p); });
        m_bounds = FloatBox(b);
    }
    // The path's first point, or with `last` its last one before any closing.
    Vector3d EndPoint(bool last) const {
        switch (m_form) {
        case Form::Empty: return Vector3d();
        case Form::One: return Shifted(End(*m_samples, m_a, m_firstReversed, last));
        case Form::BackAndForth: return Shifted(last ? End(*m_samples, m_b, true, true) : End(*m_samples, m_a, false, false));
        case Form::Runs: {
            const OffsetRun& r = last ? m_extra->runs.back() : m_extra->runs.front();
            return Shifted(End(*r.samples, r.offset, r.reversed, last));
        }
        }
        return Vector3d();
    }
    enum class Form : uint8_t { Empty, One, BackAndForth, Runs };
    struct Extra {
        std::vector<OffsetRun> runs;
        double dx = 0, dy = 0;
    };
    // The first or last point of samples `s` at `offset`, read forward or backward.
    static Vector3d End(const OffsetSamples& s, double offset, bool reversed, bool last) {
        return s.At(last != reversed ? s.Size() - 1 : 0, offset);
    }
    Vector3d Shifted(const Vector3d& p) const {
        return m_extra ? Vector3d(p.X() + m_extra->dx, p.Y() + m_extra->dy, 0.0) : p;
    }

    std::shared_ptr<const OffsetSamples> m_samples;  // of the forms held in place
    double m_a = 0, m_b = 0;  // offsets are sums of band widths: a float would move them
    FloatBox m_bounds;
    std::unique_ptr<Extra> m_extra;
    Form m_form = Form::Empty;
    bool m_closed;
    bool m_firstReversed = false;
};

/// A polyline's point calls answered from an offset path: `Base` is an IPolyline3d kind, and
/// `Self` (derived from this) holds the path as `m_path`.
template <class Base, class Self>
class OffsetPathPoints : public Base {
public:
    std::vector<Vector3d> GetPoints() const override { return Path().Points(); }
    size_t GetPointCount() const override { return Path().Count(); }
    void CopyPointsTo(std::vector<Vector3d>& out) const override { Path().CopyTo(out); }
    Vector3d GetStartPoint() const override { return Path().First(); }
    Vector3d GetEndPoint() const override { return Path().Last(); }
    std::vector<Vector3d> Tessellate(double) const override { return GetPoints(); }

private:
    const OffsetPath& Path() const { return static_cast<const Self*>(this)->m_path; }
};

class OffsetPolyline3d final : public OffsetPathPoints<CurveImpl<IPolyline3d>, OffsetPolyline3d> {
    friend class OffsetPathPoints<CurveImpl<IPolyline3d>, OffsetPolyline3d>;

public:
    explicit OffsetPolyline3d(OffsetPath path) : m_path(std::move(path)) {}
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
    std::vector<Vector3d> GetRing() const override { return m_path.Points(); }
    size_t GetPointCount() const override { return m_path.Count(); }
    void CopyRingTo(std::vector<Vector3d>& out) const override { m_path.CopyTo(out); }
    Box2d GetBounds() const override { return m_path.Bounds(); }
    double DistanceInPlan(const Vector3d& p) const override {
        if (m_path.IsEmpty()) return 1e300;
        return RingDistance(p, m_path.Last(), [this](auto&& f) { m_path.ForEach(f); });
    }
    void Translate(const Vector3d& v) override { m_path.Translate(v); }
    OwnerPtr<IGraphicsNode> CloneNode() const override { return OwnerPtr<IGraphicsNode>(new OffsetPolygon(m_path)); }

private:
    OffsetPath m_path;
};

}  // namespace vorm::detail
