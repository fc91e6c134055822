#pragma once
// Rings beside an axis and marks: a band of a road (one stretch's samples forward at the inner
// offset and back at the outer, the kind a city network has most of) and a joint's or grip's
// octagon, each one object with its element.
#include <memory>
#include <vector>

#include "CompactPart.h"

namespace vorm::detail {

class PartRingFace : public IGraphicsPolygon {
public:
    const char* ObjectKind() const final { return IGraphicsPolygon::ClassType(); }
    void* QueryObject(const char* kind) const final {
        return QueryKinds<IGraphicsPolygon>(static_cast<const IGraphicsPolygon*>(this), kind);
    }
    Box2d GetBounds() const final { return RingBounds(); }
    double DistanceInPlan(const Vector3d& p) const final { return RingDistance(p); }
    void Translate(const Vector3d& v) final { RingTranslate(v); }
    OwnerPtr<IGraphicsNode> CloneNode() const final { return RingClone(); }

protected:
    virtual Box2d RingBounds() const = 0;
    virtual double RingDistance(const Vector3d& p) const = 0;
    virtual void RingTranslate(const Vector3d& v) = 0;
    virtual OwnerPtr<IGraphicsNode> RingClone() const = 0;
};

/// A ring element of the kind `Ring` (which gives its points, moved by `d`, to `f` with
/// ForEach(f, d), and their count), in one block with its external object. Copies of the ring
/// are polygons of the common kind.
template <class Ring>
class CompactRing final : public CompactPart, public PartRingFace {
public:
    template <class... A>
    explicit CompactRing(const UniIdentity& category, A&&... ring) : CompactPart(category), m_ring(std::forward<A>(ring)...) {
        TakeBounds();
    }
    ~CompactRing() override { DestroyExternal(Tail()); }
    void Adopt(const void* at, bool apart) { AdoptAt(Tail(), at, apart); }
    IExternalObject* GetExternalObject() const override { return ExternalAt(Tail()); }
    std::vector<Vector3d> GetRing() const override {
        std::vector<Vector3d> out;
        CopyRingTo(out);
        return out;
    }
    size_t GetPointCount() const override { return m_ring.Count(); }
    void CopyRingTo(std::vector<Vector3d>& out) const override {
        out.clear();
        out.reserve(m_ring.Count());
        m_ring.ForEach([&out](const Vector3d& p) { out.push_back(p); }, Moved());
    }

protected:
    double RingDistance(const Vector3d& p) const override {
        const Vector3d d = Moved();
        Vector3d last;
        m_ring.ForEach([&last](const Vector3d& a) { last = a; }, d);
        return detail::RingDistance(p, last, [&](auto&& f) { m_ring.ForEach(f, d); });
    }
    OwnerPtr<IGraphicsNode> RingClone() const override { return m_ring.Clone(Moved()); }
    Box2d RingBounds() const override { return m_bounds.ToBox(); }
    void RingTranslate(const Vector3d& v) override {
        RareParts& r = MakeRare();
        r.dx += v.X();
        r.dy += v.Y();
        TakeBounds();
    }
    const IGraphicsNode* Node() const override { return static_cast<const PartRingFace*>(this); }
    Box2d NodeBounds() const override { return RingBounds(); }
    double NodeDistance(const Vector3d& p) const override { return RingDistance(p); }
    void NodeTranslate(const Vector3d& v) override { RingTranslate(v); }

private:
    const char* Tail() const { return reinterpret_cast<const char*>(this) + sizeof(*this); }
    // The ring's bounds again, after a move.
    void TakeBounds() {
        Box2d b;
        m_ring.ForEach([&b](const Vector3d& p) { b.Add(p); }, Moved());
        m_bounds = FloatBox(b);
    }
    Ring m_ring;
    FloatBox m_bounds;
};

/// A band's ring: one stretch's samples, its inner line forward and its outer line back.
class BandRing {
public:
    static bool CanHold(const std::vector<OffsetRun>& ring) {
        return ring.size() == 2 && ring[0].samples && ring[0].samples == ring[1].samples && ring[0].samples->Size() > 0 &&
               !ring[0].reversed && ring[1].reversed;
    }
    explicit BandRing(const std::vector<OffsetRun>& ring) : m_samples(ring[0].samples), m_inner(ring[0].offset), m_outer(ring[1].offset) {}
    size_t Count() const { return 2 * m_samples->Size(); }
    template <class F>
    void ForEach(F&& f, const Vector3d& d) const {
        const OffsetSamples& s = *m_samples;
        const size_t n = s.Size();
        for (size_t k = 0; k < n; ++k) {
            const Vector3d p = s.At(k, m_inner);
            f(Vector3d(p.X() + d.X(), p.Y() + d.Y(), 0.0));
        }
        for (size_t k = 0; k < n; ++k) {
            const Vector3d p = s.At(n - 1 - k, m_outer);
            f(Vector3d(p.X() + d.X(), p.Y() + d.Y(), 0.0));
        }
    }
    // A ring of the common kind beside the same samples, moved as this one was.
    OwnerPtr<IGraphicsNode> Clone(const Vector3d& d) const {
        auto copy = IGraphicsPolygon::CreateOffset({{m_samples, m_inner, false}, {m_samples, m_outer, true}});
        if (d.X() != 0.0 || d.Y() != 0.0) copy->Translate(d);
        return OwnerPtr<IGraphicsNode>(copy.release());
    }

private:
    std::shared_ptr<const OffsetSamples> m_samples;
    double m_inner, m_outer;  // sums of band widths, which a float would move
};

/// A regular octagon about a centre (a joint's or a grip's mark), its eight points made when
/// asked for, as a ring of them would hold them.
class OctagonRing {
public:
    OctagonRing(const Vector3d& centre, double radius) : m_cx(centre.X()), m_cy(centre.Y()), m_r(radius) {}
    size_t Count() const { return 8; }
    template <class F>
    void ForEach(F&& f, const Vector3d& d) const {
        constexpr double kPi = 3.14159265358979323846;
        for (int i = 0; i < 8; ++i)
            f(Vector3d(m_cx + m_r * std::cos(i * kPi / 4) + d.X(), m_cy + m_r * std::sin(i * kPi / 4) + d.Y(), 0));
    }
    OwnerPtr<IGraphicsNode> Clone(const Vector3d& d) const {
        std::vector<Vector3d> ring;
        ForEach([&ring](const Vector3d& p) { ring.push_back(p); }, d);
        return OwnerPtr<IGraphicsNode>(IGraphicsPolygon::Create(std::move(ring)).release());
    }

private:
    double m_cx, m_cy, m_r;
};

using CompactBand = CompactRing<BandRing>;
using CompactOctagon = CompactRing<OctagonRing>;

}  // namespace vorm::detail
