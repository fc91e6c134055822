// Generic elements made with their shape and nodes in one allocation: a large model's road parts,
// a million of them, each one block to make and to free instead of four or five.
#include <array>
#include <memory>
#include <vector>

#include "ElementParts.h"
#include "OffsetGeometry.h"
#include "vorm/BulkStorage.h"

namespace vorm {
namespace {

using detail::ElementBase;
using detail::GraphicsPolygon;
using detail::InlineGraphicsCurve3d;
using detail::OffsetPath;
using detail::OffsetPolygon;
using detail::OffsetPolyline3d;

/// What a road part rarely has, apart so that the million that have none pay one pointer: a
/// shape set in place of the one made with it, children added later, a pen width.
struct RareParts {
    bool replaced = false;
    OwnerPtr<IGraphicsElementShape> replacement;
    std::vector<OwnerPtr<IGraphicsNode>> more;
    double lineWidth = 0.0;
};

/// A shape on render layer 0 whose first N children live in it; children added later live apart.
template <class Node, size_t N>
class InlineShape final : public IGraphicsElementShape {
public:
    template <class... Nodes>
    explicit InlineShape(Nodes&&... nodes) : m_nodes{{std::forward<Nodes>(nodes)...}} {}
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<IGraphicsElementShape>(this, kind); }
    int GetRenderLayer() const override { return 0; }
    void AddChild(OwnerPtr<IGraphicsNode> child) override {
        if (child) Rare().more.push_back(std::move(child));
    }
    int GetChildCount() const override { return static_cast<int>(N + (m_rare ? m_rare->more.size() : 0)); }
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
    void SetLineWidth(double px) override {
        const double width = std::isfinite(px) && px > 0 ? std::min(px, 64.0) : 0.0;
        if (width != 0.0 || m_rare) Rare().lineWidth = width;
    }
    double GetLineWidth() const override { return m_rare ? m_rare->lineWidth : 0.0; }
    Box2d GetBounds() const override {
        Box2d b;
        ForEachChild([&](const IGraphicsNode& c) { b.Add(c.GetBounds()); });
        return b;
    }
    double DistanceInPlan(const Vector3d& p) const override {
        double best = 1e300;
        ForEachChild([&](const IGraphicsNode& c) { best = std::min(best, c.DistanceInPlan(p)); });
        return best;
    }
    void Translate(const Vector3d& v) override {
        for (Node& n : m_nodes) n.Translate(v);
        if (m_rare)
            for (auto& c : m_rare->more) c->Translate(v);
    }
    // A copy is a shape of the common kind, which grows as any does.
    OwnerPtr<IGraphicsElementShape> Clone() const override {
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
        return m_rare && m_rare->replaced ? m_rare->replacement.get() : this;
    }
    void Replace(OwnerPtr<IGraphicsElementShape> shape) {
        Rare().replaced = true;
        Rare().replacement = std::move(shape);
    }

private:
    template <class F>
    void ForEachChild(F&& f) const {
        for (const Node& n : m_nodes) f(n);
        if (m_rare)
            for (const auto& c : m_rare->more) f(*c);
    }
    RareParts& Rare() {
        if (!m_rare) m_rare = std::make_unique<RareParts>();
        return *m_rare;
    }

    std::array<Node, N> m_nodes;
    std::unique_ptr<RareParts> m_rare;
    bool m_snappable = true;
    bool m_selectable = true;
};

/// A generic element and its shape in one block. A shape set later lives apart and the one in
/// place is no longer shown.
template <class Shape>
class CompactGenericElement final : public ElementBase<IGenericElement>, public BulkAllocated {
public:
    template <class... Nodes>
    CompactGenericElement(const UniIdentity& c, OwnerPtr<IExternalObject> ext, Nodes&&... nodes)
        : ElementBase(c), m_shape(std::forward<Nodes>(nodes)...), m_ext(ext.release()) {
        if (m_ext) m_ext->SetOwnerElement(this);
    }
    IExternalObject* GetExternalObject() const override { return m_ext.get(); }
    const IGraphicsElementShape* GetElementShape() const override { return m_shape.Shown(); }
    void SetElementShape(OwnerPtr<IGraphicsElementShape> shape) override {
        m_shape.Replace(std::move(shape));
        ShapeChanged();
    }

private:
    Shape m_shape;
    // A plain owner: the object goes through its virtual destructor, as its deleter would have it.
    std::unique_ptr<IExternalObject> m_ext;
};

using OffsetCurveNode = InlineGraphicsCurve3d<OffsetPolyline3d>;

template <class Shape, class... Nodes>
OwnerPtr<IGenericElement> Make(const UniIdentity& category, OwnerPtr<IExternalObject> external, Nodes&&... nodes) {
    return OwnerPtr<IGenericElement>(new CompactGenericElement<Shape>(category, std::move(external), std::forward<Nodes>(nodes)...));
}

OffsetCurveNode CurveNode(OffsetLine& line) {
    return OffsetCurveNode(OffsetPolyline3d(OffsetPath(std::move(line.runs), line.closed)));
}

}  // namespace

OwnerPtr<IGenericElement> IGenericElement::CreateWithRing(const UniIdentity& category, OwnerPtr<IExternalObject> external,
                                                          std::vector<Vector3d> ring) {
    return Make<InlineShape<GraphicsPolygon, 1>>(category, std::move(external), GraphicsPolygon(std::move(ring)));
}

OwnerPtr<IGenericElement> IGenericElement::CreateWithOffsetRing(const UniIdentity& category, OwnerPtr<IExternalObject> external,
                                                                std::vector<OffsetRun> ring) {
    return Make<InlineShape<OffsetPolygon, 1>>(category, std::move(external), OffsetPolygon(OffsetPath(std::move(ring), false)));
}

OwnerPtr<IGenericElement> IGenericElement::CreateWithOffsetLines(const UniIdentity& category, OwnerPtr<IExternalObject> external,
                                                                 std::vector<OffsetLine> lines) {
    if (lines.size() == 1) return Make<InlineShape<OffsetCurveNode, 1>>(category, std::move(external), CurveNode(lines[0]));
    if (lines.size() == 2)
        return Make<InlineShape<OffsetCurveNode, 2>>(category, std::move(external), CurveNode(lines[0]), CurveNode(lines[1]));
    auto element = Create(category, std::move(external));
    auto shape = IGraphicsElementShape::Create(0);
    for (OffsetLine& line : lines)
        shape->AddChild(IGraphicsCurve3d::Create(OwnerPtr<ICurve3d>(IPolyline3d::CreateOffset(std::move(line.runs), line.closed))));
    element->SetElementShape(std::move(shape));
    return element;
}

}  // namespace vorm
