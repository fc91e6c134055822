#pragma once
// Road parts as one object each: element, basic information, shape and the shape's node are
// bases of it, so they cost their vtable pointers and no more (a city network has a million).
#include <algorithm>
#include <atomic>
#include <cmath>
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
    double dx = 0.0, dy = 0.0;  // what Translate moved a ring
    ElementId id;               // an id or a document a part has no room for
    IDocument* doc = nullptr;
    std::atomic<const std::wstring*> joined{nullptr};  // the name, once asked for
};

// Each face answers for its own interface; the node calls of the shape and of its node go by
// other names, so that one class can be both.
class PartElementFace : public IGenericElement {
public:
    const char* ObjectKind() const final { return IGenericElement::ClassType(); }
    void* QueryObject(const char* kind) const final {
        return QueryKinds<IGenericElement, IElement>(static_cast<const IGenericElement*>(this), kind);
    }
};

class PartShapeFace : public IGraphicsElementShape {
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

/// An element whose shape is one node on render layer 0, made by NewElement: all but the node,
/// which each kind adds as a further base.
class CompactPart : public PartElementFace, public IElementBasicInformation, public PartShapeFace {
public:
    explicit CompactPart(const UniIdentity& category) : m_label(InternLabel(InternCategory(category), nullptr)) {}
    ~CompactPart() override;
    static void operator delete(void* p) { bulk::Free(p); }

    // The element.
    ElementId GetElementId() const override;
    IDocument* GetDocument() const override;
    IElementBasicInformation* GetBasicInformation() const override {
        return const_cast<IElementBasicInformation*>(static_cast<const IElementBasicInformation*>(this));
    }
    const IGraphicsElementShape* GetElementShape() const override {
        const RareParts* r = Rare();
        return r && r->replaced ? r->replacement.get() : static_cast<const PartShapeFace*>(this);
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

protected:
    Box2d ShapeBounds() const override;
    double ShapeDistance(const Vector3d& p) const override;
    void ShapeTranslate(const Vector3d& v) override;
    // The node made with the element, its child 0.
    virtual const IGraphicsNode* Node() const = 0;
    virtual Box2d NodeBounds() const = 0;
    virtual double NodeDistance(const Vector3d& p) const = 0;
    virtual void NodeTranslate(const Vector3d& v) = 0;
    // What Translate moved a node that keeps no room for it.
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
    uint32_t m_id = 0;             // the id plus one (0: none)
    uint16_t m_doc = 0;            // the document's place in a table of them (0: none)
    uint8_t m_extAt = 0;           // where in the tail the external object is, plus one (0: none)
    mutable std::atomic<uint8_t> m_bits{0};
};

}  // namespace vorm::detail
