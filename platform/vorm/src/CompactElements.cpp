// Generic elements made with their shape and nodes in one allocation: a large model's road parts,
// a million of them, each one block to make and to free instead of four or five.
#include <array>
#include <memory>
#include <vector>

#include "CompactBand.h"
#include "CompactLine.h"
#include "ElementBlock.h"
#include "ElementParts.h"
#include "OffsetGeometry.h"

namespace vorm {
namespace {

using detail::CompactBand;
using detail::ElementBase;
using detail::ExternalSlot;
using detail::NewElement;
using detail::RareParts;
using detail::GraphicsPolygon;
using detail::InlineGraphicsCurve3d;
using detail::OffsetPath;
using detail::OffsetPolygon;
using detail::OffsetPolyline3d;

/// A shape on render layer 0 whose first N children live in it; children added later live apart.
template <class Node, size_t N>
class InlineShape final : public IGraphicsElementShape {
public:
    // Each argument initialises one slot of the array in order, so the first node passed becomes
    // child 0. Passing more than N nodes does not compile.
    template <class... Nodes>
    explicit InlineShape(Nodes&&... nodes) : m_nodes{{std::forward<Nodes>(nodes)...}} {}
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<IGraphicsElementShape>(this, kind); }
    int GetRenderLayer() const override { return 0; }
    // Null children are dropped, so ForEachChild and Translate can dereference the added ones
    // without a check. An added child takes the next index after the N in-place ones.
    void AddChild(OwnerPtr<IGraphicsNode> child) override {
        if (child) Rare().more.push_back(std::move(child));
    }
    int GetChildCount() const override { return static_cast<int>(N + (m_rare ? m_rare->more.size() : 0)); }
    // Indices below N address the array and the rest address the added children. With N = 2 and
    // two added, index 3 gives k = 1, the second added child, and index 4 gives null. The negative
    // test must come first, because the cast to size_t would turn -1 into a huge number.
    const IGraphicsNode* GetChild(int i) const override {
        if (i < 0) return nullptr;
        if (static_cast<size_t>(i) < N) return &m_nodes[static_cast<size_t>(i)];
        const size_t k = static_cast<size_t>(i) - N;
        return m_rare && k < m_rare->more.size() ? m_rare->more[k].get() : nullptr;
    }
    void SetIsSnappable(bool on) override { m_snappable = on; }
    bool IsSnappable() const override { return m_snappable; }
    void SetIsSelectable(bool on) override { m_selectable = on; }
    bool IsSelectable() const override { return m_selectable; }
    // NaN, infinite, zero and negative widths become 0, and larger ones are capped: 100 is stored
    // as 64.
    void SetLineWidth(double px) override {
        const double width = std::isfinite(px) && px > 0 ? std::min(px, 64.0) : 0.0;
        // A zero width on a shape without rare parts is already what GetLineWidth reports, so
        // nothing is allocated for it. Once rare parts exist, zero has to be written to clear an
        // earlier width.
        if (width != 0.0 || m_rare) Rare().lineWidth = width;
    }
    double GetLineWidth() const override { return m_rare ? m_rare->lineWidth : 0.0; }
    Box2d GetBounds() const override {
        Box2d b;
        ForEachChild([&](const IGraphicsNode& c) { b.Add(c.GetBounds()); });
        return b;
    }
    double DistanceInPlan(const Vector3d& p) const override {
        // A starting value larger than any real plan distance, so the first child's distance
        // replaces it.
        double best = 1e300;
        ForEachChild([&](const IGraphicsNode& c) { best = std::min(best, c.DistanceInPlan(p)); });
        return best;
    }
    // Moves the in-place nodes and the added children, but not a replacement shape held in the
    // rare parts.
    void Translate(const Vector3d& v) override {
        for (Node& n : m_nodes) n.Translate(v);
        if (m_rare)
            for (auto& c : m_rare->more) c->Translate(v);
    }
    // A copy is a shape of the common kind, which grows as any does.
    OwnerPtr<IGraphicsElementShape> Clone() const override {
        // The copy takes this shape's own flags, width and children, in the same order. A
        // replacement is not followed, so a caller who wants the shape on show has to clone what
        // Shown returns.
        auto s = IGraphicsElementShape::Create(0);
        s->SetIsSnappable(m_snappable);
        s->SetIsSelectable(m_selectable);
        s->SetLineWidth(GetLineWidth());
        ForEachChild([&](const IGraphicsNode& c) { s->AddChild(c.CloneNode()); });
        return s;
    }
    OwnerPtr<IGraphicsNode> CloneNode() const override { return OwnerPtr<IGraphicsNode>(Clone().release()); }

    // The element's shape: this one, or the one set in its place (which may be none).
    const IGraphicsElementShape* Shown() const {
        // The flag is tested rather than the pointer, because a null replacement is a valid state
        // meaning the element has no shape. Testing the pointer would bring the in-place shape
        // back.
        return m_rare && m_rare->replaced ? m_rare->replacement.get() : this;
    }
    // Nothing clears the flag again, so after the first call the in-place shape stays hidden for
    // the life of the element, though it remains alive in the block.
    void Replace(OwnerPtr<IGraphicsElementShape> shape) {
        Rare().replaced = true;
        Rare().replacement = std::move(shape);
    }

private:
    // Visits children in the order GetChild numbers them, in-place ones first, so bounds, distance
    // and copies all cover the same set.
    template <class F>
    void ForEachChild(F&& f) const {
        for (const Node& n : m_nodes) f(n);
        if (m_rare)
            for (const auto& c : m_rare->more) f(*c);
    }
    // Makes the rare parts on first need and without a lock. Only the modifying methods call it;
    // the const ones test m_rare themselves and never allocate.
    RareParts& Rare() {
        if (!m_rare) m_rare = std::make_unique<RareParts>();
        return *m_rare;
    }

    // GetChild hands out addresses inside this array, so those pointers are good only as long as
    // the shape itself.
    std::array<Node, N> m_nodes;
    std::unique_ptr<RareParts> m_rare;
    bool m_snappable = true;
    bool m_selectable = true;
};

/// A generic element and its shape in one block, made by NewElement. A shape set later lives
/// apart and the one in place is no longer shown.
template <class Shape>
class CompactGenericElement final : public ElementBase<IGenericElement> {
public:
    template <class... Nodes>
    explicit CompactGenericElement(const UniIdentity& c, Nodes&&... nodes) : ElementBase(c), m_shape(std::forward<Nodes>(nodes)...) {}
    // The external object is destroyed in the destructor's body, while the shape and the base are
    // still whole, since members and bases go only after the body ends.
    ~CompactGenericElement() override { m_slot.Destroy(this); }
    // The virtual destructor makes a delete through a base pointer pick this operator, so the
    // block goes back to the bulk allocator and not to the global heap.
    static void operator delete(void* p) { bulk::Free(p); }
    void Adopt(const void* at, bool apart) { m_slot.Set(this, at, apart); }
    IExternalObject* GetExternalObject() const override { return m_slot.Get(this); }
    // Null after SetElementShape was given a null shape, so callers must check.
    const IGraphicsElementShape* GetElementShape() const override { return m_shape.Shown(); }
    void SetElementShape(OwnerPtr<IGraphicsElementShape> shape) override {
        // The new shape is in place before ShapeChanged runs, so anything that asks for the
        // element's shape from there sees the new one.
        m_shape.Replace(std::move(shape));
        ShapeChanged();
    }

private:
    ExternalSlot m_slot;  // first, in the room the base leaves after its last member
    Shape m_shape;
};

using OffsetCurveNode = InlineGraphicsCurve3d<OffsetPolyline3d>;

/// The external object as a caller gives it: made in the block, or apart.
struct External {
    // Not owned: it points at the caller's description, which must stay alive until the element
    // has been made. When it is null, `apart` holds the object, if there is one.
    const ExternalInPlace* inPlace = nullptr;
    OwnerPtr<IExternalObject> apart;
};

// Only the shape type is named by the caller; the node types are deduced and the nodes forwarded
// to the shape's constructor.
template <class Shape, class... Nodes>
OwnerPtr<IGenericElement> Make(const UniIdentity& category, External external, Nodes&&... nodes) {
    return NewElement<CompactGenericElement<Shape>>(external.inPlace, std::move(external.apart), category, std::forward<Nodes>(nodes)...);
}

// Takes the runs out of `line`, so each line can be turned into a node only once.
OffsetCurveNode CurveNode(OffsetLine& line) {
    return OffsetCurveNode(OffsetPolyline3d(OffsetPath(std::move(line.runs), line.closed)));
}

// An object meant for the block, made apart for an element kind that keeps it so.
OwnerPtr<IExternalObject> MadeApart(External external) {
    // With no in-place description, or one without a make function, the result is whatever `apart`
    // holds, which may be null.
    if (!external.inPlace || !external.inPlace->make) return std::move(external.apart);
    // Plain operator new does not promise alignment beyond max_align_t. An object needing more is
    // not made, and the result is null.
    if (external.inPlace->align > alignof(std::max_align_t)) return nullptr;
    void* at = ::operator new(std::max<size_t>(external.inPlace->size, 1));
    IExternalObject* e = nullptr;
    try {
        // If make throws, no object owns the raw storage yet, so it is released here before the
        // exception goes on to the caller.
        e = external.inPlace->make(at, external.inPlace->arg);
    } catch (...) {
        ::operator delete(at);
        throw;
    }
    // Freed as a heap object of its own kind is: its destructor, then the storage it was made in.
    return OwnerPtr<IExternalObject>(e);
}

OwnerPtr<IGenericElement> WithRing(const UniIdentity& category, External external, std::vector<Vector3d> ring) {
    return Make<InlineShape<GraphicsPolygon, 1>>(category, std::move(external), GraphicsPolygon(std::move(ring)));
}

OwnerPtr<IGenericElement> WithOffsetRing(const UniIdentity& category, External external, std::vector<OffsetRun> ring) {
    // A ring of two runs over the same non-empty samples, the first forward and the second
    // reversed, becomes a single CompactBand object. For example, 40 samples at offsets 3.0 and
    // 6.5 give a ring of 80 points. The ring is passed without a move because BandRing copies just
    // the shared samples pointer and the two offsets.
    if (detail::BandRing::CanHold(ring)) return NewElement<CompactBand>(external.inPlace, std::move(external.apart), category, ring);
    // Other rings, such as those with more than two runs or with differing samples, keep all their
    // runs in an OffsetPolygon.
    return Make<InlineShape<OffsetPolygon, 1>>(category, std::move(external), OffsetPolygon(OffsetPath(std::move(ring), false)));
}

// The number of lines picks the storage: one makes a CompactLine, two an in-place shape with two
// curve nodes, and other counts a common element with its nodes apart. An empty list takes the
// last route too and gives a shape without children.
OwnerPtr<IGenericElement> WithOffsetLines(const UniIdentity& category, External external, std::vector<OffsetLine> lines) {
    if (lines.size() == 1) return NewElement<detail::CompactLine>(external.inPlace, std::move(external.apart), category, std::move(lines[0]));
    if (lines.size() == 2)
        return Make<InlineShape<OffsetCurveNode, 2>>(category, std::move(external), CurveNode(lines[0]), CurveNode(lines[1]));
    // An element made by Create takes its external object by owning pointer, so one described for
    // the block has to be built on the heap first.
    auto element = IGenericElement::Create(category, MadeApart(std::move(external)));
    auto shape = IGraphicsElementShape::Create(0);
    for (OffsetLine& line : lines)
        shape->AddChild(IGraphicsCurve3d::Create(OwnerPtr<ICurve3d>(IPolyline3d::CreateOffset(std::move(line.runs), line.closed))));
    // The shape is set once, after its children are in, so the element never shows a half-filled
    // one.
    element->SetElementShape(std::move(shape));
    return element;
}

// Only the centre and radius are handed on; OctagonRing computes its eight points from them at
// each request.
OwnerPtr<IGenericElement> WithOctagon(const UniIdentity& category, External external, const Vector3d& centre, double radius) {
    return NewElement<detail::CompactOctagon>(external.inPlace, std::move(external.apart), category, centre, radius);
}

External Apart(OwnerPtr<IExternalObject> e) { return External{nullptr, std::move(e)}; }
// Keeps the address of the caller's description, so the result must not outlive the factory call
// it was made for.
External InBlock(const ExternalInPlace& e) { return External{&e, nullptr}; }

}  // namespace

// The public factories come in pairs that differ only in how the external object arrives. Both
// wrap it in an External and share one helper, so a change to the choice of storage belongs in the
// helper.
OwnerPtr<IGenericElement> IGenericElement::CreateWithRing(const UniIdentity& category, OwnerPtr<IExternalObject> external,
                                                          std::vector<Vector3d> ring) {
    return WithRing(category, Apart(std::move(external)), std::move(ring));
}
OwnerPtr<IGenericElement> IGenericElement::CreateWithRing(const UniIdentity& category, const ExternalInPlace& external,
                                                          std::vector<Vector3d> ring) {
    return WithRing(category, InBlock(external), std::move(ring));
}

OwnerPtr<IGenericElement> IGenericElement::CreateWithOffsetRing(const UniIdentity& category, OwnerPtr<IExternalObject> external,
                                                                std::vector<OffsetRun> ring) {
    return WithOffsetRing(category, Apart(std::move(external)), std::move(ring));
}
// Here make runs with storage in the element's own block, for both the band and the general ring.
OwnerPtr<IGenericElement> IGenericElement::CreateWithOffsetRing(const UniIdentity& category, const ExternalInPlace& external,
                                                                std::vector<OffsetRun> ring) {
    return WithOffsetRing(category, InBlock(external), std::move(ring));
}

OwnerPtr<IGenericElement> IGenericElement::CreateWithOffsetLines(const UniIdentity& category, OwnerPtr<IExternalObject> external,
                                                                 std::vector<OffsetLine> lines) {
    return WithOffsetLines(category, Apart(std::move(external)), std::move(lines));
}
// With one or two lines the external object is made in the block; with any other count MadeApart
// builds it on the heap from the same description.
OwnerPtr<IGenericElement> IGenericElement::CreateWithOffsetLines(const UniIdentity& category, const ExternalInPlace& external,
                                                                 std::vector<OffsetLine> lines) {
    return WithOffsetLines(category, InBlock(external), std::move(lines));
}

OwnerPtr<IGenericElement> IGenericElement::CreateWithOctagon(const UniIdentity& category, OwnerPtr<IExternalObject> external,
                                                             const Vector3d& centre, double radius) {
    return WithOctagon(category, Apart(std::move(external)), centre, radius);
}
OwnerPtr<IGenericElement> IGenericElement::CreateWithOctagon(const UniIdentity& category, const ExternalInPlace& external,
                                                             const Vector3d& centre, double radius) {
    return WithOctagon(category, InBlock(external), centre, radius);
}

}  // namespace vorm
