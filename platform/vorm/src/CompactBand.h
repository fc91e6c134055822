#pragma once
// A band of a road: one stretch's samples forward at the inner offset and back at the outer, the
// kind a city network has most of (nearly a million). Element, basic information, shape and ring
// are one object, each interface a base of it, so they cost their vtable pointers and no more.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ElementBlock.h"
#include "ElementParts.h"
#include "GraphicsSupport.h"

namespace vorm::detail {

/// What a compact element rarely has, apart so that the million that have none pay nothing for it.
struct RareParts {
    ~RareParts() { delete joined.load(); }
    bool replaced = false;  // a shape was set in place of the one made with it
    OwnerPtr<IGraphicsElementShape> replacement;
    std::vector<OwnerPtr<IGraphicsNode>> more;  // children added later
    double lineWidth = 0.0;
    double dx = 0.0, dy = 0.0;  // what Translate moved the ring
    ElementId id;               // an id or a document a band has no room for
    IDocument* doc = nullptr;
    std::atomic<const std::wstring*> joined{nullptr};  // the name, once asked for
};

// Each face answers for its own interface; the node calls of the shape and of the ring go by
// other names, so that one class can be both.
class BandElementFace : public IGenericElement {
public:
    const char* ObjectKind() const final { return IGenericElement::ClassType(); }
    void* QueryObject(const char* kind) const final {
        return QueryKinds<IGenericElement, IElement>(static_cast<const IGenericElement*>(this), kind);
    }
};

class BandShapeFace : public IGraphicsElementShape {
public:
    const char* ObjectKind() const final { return IGraphicsElementShape::ClassType(); }
    void* QueryObject(const char* kind) const final {
        return QueryKinds<IGraphicsElementShape>(static_cast<const IGraphicsElementShape*>(this), kind);
    }
    Box2d GetBounds() const final { return ShapeBounds(); }
    double DistanceInPlan(const Vector3d& p) const final { return ShapeDistance(p); }
    void Translate(const Vector3d& v) final { ShapeTranslate(v); }
    OwnerPtr<IGraphicsNode> CloneNode() const final { return OwnerPtr<IGraphicsNode>(Clone().release()); }

protected:
    virtual Box2d ShapeBounds() const = 0;
    virtual double ShapeDistance(const Vector3d& p) const = 0;
    virtual void ShapeTranslate(const Vector3d& v) = 0;
};

class BandRingFace : public IGraphicsPolygon {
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

/// An element whose shape is one filled ring, made by NewElement: all but the ring's points,
/// which each kind below makes its own way.
class CompactRingElement : public BandElementFace, public IElementBasicInformation, public BandShapeFace, public BandRingFace {
public:
    explicit CompactRingElement(const UniIdentity& category) : m_label(InternLabel(InternCategory(category), nullptr)) {}
    ~CompactRingElement() override;
    static void operator delete(void* p) { bulk::Free(p); }

    // The element.
    ElementId GetElementId() const override;
    IDocument* GetDocument() const override;
    IElementBasicInformation* GetBasicInformation() const override {
        return const_cast<IElementBasicInformation*>(static_cast<const IElementBasicInformation*>(this));
    }
    const IGraphicsElementShape* GetElementShape() const override {
        const RareParts* r = Rare();
        return r && r->replaced ? r->replacement.get() : static_cast<const BandShapeFace*>(this);
    }
    void SetElementShape(OwnerPtr<IGraphicsElementShape> shape) override {
        RareParts& r = MakeRare();
        r.replaced = true;
        r.replacement = std::move(shape);
        if (IDocument* doc = GetDocument()) doc->UpdateElementBounds(GetElementId());
    }
    bool IsDeletionProtected() const override { return Has(kProtected); }
    void SetDeletionProtected(bool on) override { Set(kProtected, on); }
    void AttachToDocument(IDocument* doc, const ElementId& id) override;

    // Its basic information.
    const UniIdentity& GetCategoryUid() const override { return *m_label->category; }
    void SetCategoryUid(const UniIdentity& c) override { m_label = InternLabel(InternCategory(c), m_label->suffix); }
    const std::wstring& GetName() const override;
    void SetName(const std::wstring& n) override { SetNameParts(n.empty() ? SharedName() : SharedName(n), nullptr); }
    void SetNameParts(std::shared_ptr<const std::wstring> prefix, const wchar_t* suffix) override {
        SetNameParts(prefix ? SharedName(*prefix) : SharedName(), suffix);
    }
    void SetNameParts(const SharedName& prefix, const wchar_t* suffix) override;

    // Its shape.
    int GetRenderLayer() const override { return 0; }
    void AddChild(OwnerPtr<IGraphicsNode> child) override {
        if (child) MakeRare().more.push_back(std::move(child));
    }
    int GetChildCount() const override {
        const RareParts* r = Rare();
        return 1 + (r ? static_cast<int>(r->more.size()) : 0);
    }
    const IGraphicsNode* GetChild(int i) const override;
    void SetIsSnappable(bool on) override { Set(kUnsnappable, !on); }
    bool IsSnappable() const override { return !Has(kUnsnappable); }
    void SetIsSelectable(bool on) override { Set(kUnselectable, !on); }
    bool IsSelectable() const override { return !Has(kUnselectable); }
    void SetLineWidth(double px) override {
        const double width = std::isfinite(px) && px > 0 ? std::min(px, 64.0) : 0.0;
        if (width != 0.0 || Rare()) MakeRare().lineWidth = width;
    }
    double GetLineWidth() const override {
        const RareParts* r = Rare();
        return r ? r->lineWidth : 0.0;
    }
    OwnerPtr<IGraphicsElementShape> Clone() const override;

    // Its ring: the points each kind makes, moved as Translate moved them.
    std::vector<Vector3d> GetRing() const override {
        std::vector<Vector3d> out;
        CopyRingTo(out);
        return out;
    }

protected:
    Box2d ShapeBounds() const override;
    double ShapeDistance(const Vector3d& p) const override;
    void ShapeTranslate(const Vector3d& v) override;
    Box2d RingBounds() const override { return m_bounds.ToBox(); }
    void RingTranslate(const Vector3d& v) override;
    // The ring's points and bounds again, after a move.
    virtual void TakeBounds() = 0;
    void SetBounds(const Box2d& b) { m_bounds = FloatBox(b); }
    // What Translate moved the ring.
    Vector3d Moved() const {
        const RareParts* r = Rare();
        return r ? Vector3d(r->dx, r->dy, 0.0) : Vector3d();
    }
    // The external object in the block's tail, which starts at `tail` (NewElement puts it there):
    // itself, a few bytes in, or the pointer to one apart.
    void AdoptAt(const char* tail, const void* at, bool apart) {
        m_extAt = static_cast<uint8_t>(static_cast<const char*>(at) - tail + 1);
        Set(kExtApart, apart);
    }
    IExternalObject* ExternalAt(const char* tail) const {
        if (m_extAt == 0) return nullptr;
        char* t = const_cast<char*>(tail);
        return Has(kExtApart) ? *reinterpret_cast<IExternalObject**>(t) : reinterpret_cast<IExternalObject*>(t + m_extAt - 1);
    }
    void DestroyExternal(const char* tail) {
        if (IExternalObject* e = ExternalAt(tail)) {
            if (Has(kExtApart))
                delete e;
            else
                e->~IExternalObject();
        }
        m_extAt = 0;
    }

private:
    enum Bit : uint8_t {
        kHasRare = 1,
        kProtected = 2,
        kUnsnappable = 4,
        kUnselectable = 8,
        kExtApart = 16,  // the tail holds a pointer to the external object
        kIdApart = 32,   // the id or the document did not fit here: the rare parts hold them
    };
    bool Has(Bit b) const { return (m_bits.load(std::memory_order_acquire) & b) != 0; }
    void Set(Bit b, bool on) {
        if (on)
            m_bits.fetch_or(b, std::memory_order_acq_rel);
        else
            m_bits.fetch_and(static_cast<uint8_t>(~b), std::memory_order_acq_rel);
    }
    // The rare parts live in a table apart, found by the element's address.
    const RareParts* Rare() const { return Has(kHasRare) ? FindRare() : nullptr; }
    const RareParts* FindRare() const;
protected:
    // Made at most once, also by readers on several threads (a name asked for).
    RareParts& MakeRare() const;

private:
    const CategoryLabel* m_label;  // the category and the name's suffix
    SharedName m_prefix;           // the whole name when there is no suffix
    FloatBox m_bounds;             // the ring's
    uint32_t m_id = 0;             // the id plus one (0: none)
    uint16_t m_doc = 0;            // the document's place in a table of them (0: none)
    uint8_t m_extAt = 0;           // where in the tail the external object is, plus one (0: none)
    mutable std::atomic<uint8_t> m_bits{0};
};

/// A ring element of the kind `Ring` (which gives its points, moved by `d`, to `f` with
/// ForEach(f, d), and their count), in one block with its external object. Copies of the ring
/// are polygons of the common kind.
template <class Ring>
class CompactRing final : public CompactRingElement {
public:
    template <class... A>
    explicit CompactRing(const UniIdentity& category, A&&... ring) : CompactRingElement(category), m_ring(std::forward<A>(ring)...) {
        TakeBounds();
    }
    ~CompactRing() override { DestroyExternal(Tail()); }
    void Adopt(const void* at, bool apart) { AdoptAt(Tail(), at, apart); }
    IExternalObject* GetExternalObject() const override { return ExternalAt(Tail()); }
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
    void TakeBounds() override {
        Box2d b;
        m_ring.ForEach([&b](const Vector3d& p) { b.Add(p); }, Moved());
        SetBounds(b);
    }

private:
    const char* Tail() const { return reinterpret_cast<const char*>(this) + sizeof(*this); }
    Ring m_ring;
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
