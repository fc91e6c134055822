#pragma once
/// The document: elements with categories and shapes, a spatial index, transactions and undo.
#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "vorm/Graphics.h"
#include "vorm/Object.h"
#include "vorm/OwnerPtr.h"
#include "vorm/Values.h"

namespace vorm {

class IDocument;
class IElement;
class IExternalObject;
class Overview;

/// A name many elements share (a segment's name for each of its parts): one immutable text,
/// counted by the handles that hold it, eight bytes each, the text and its count in one block
/// (in bulk storage while a scope is open). Any thread may copy and drop handles.
class SharedName {
public:
    SharedName() noexcept = default;
    explicit SharedName(const std::wstring& text);
    SharedName(const SharedName& o) noexcept;
    SharedName(SharedName&& o) noexcept : m_rep(o.m_rep) { o.m_rep = nullptr; }
    SharedName& operator=(SharedName o) noexcept {
        std::swap(m_rep, o.m_rep);
        return *this;
    }
    ~SharedName();
    /// The text, ended by a null; null for an empty handle.
    const wchar_t* Text() const noexcept;
    explicit operator bool() const noexcept { return m_rep != nullptr; }

private:
    struct Rep;
    Rep* m_rep = nullptr;
};

/// An external object to be made inside its element's own block (one allocation for both): `size`
/// bytes aligned to `align` at most 8, built there by `make(at, arg)` during the element's
/// creation. It goes with the element, as one the element owned apart would.
struct ExternalInPlace {
    size_t size = 0;
    size_t align = 1;
    IExternalObject* (*make)(void* at, const void* arg) = nullptr;
    const void* arg = nullptr;
};

/// The ExternalInPlace that builds an E from `args` (which must outlive the element's creation).
template <class E, class... A>
ExternalInPlace ExternalInPlaceOf(const std::tuple<A...>& args) {
    return {sizeof(E), alignof(E),
            [](void* at, const void* a) -> IExternalObject* {
                return std::apply([at](const A&... x) { return ::new (at) E(x...); }, *static_cast<const std::tuple<A...>*>(a));
            },
            &args};
}

/// The basic information of an element: its category and name.
class IElementBasicInformation {
public:
    virtual ~IElementBasicInformation() = default;
    virtual const UniIdentity& GetCategoryUid() const = 0;
    virtual void SetCategoryUid(const UniIdentity& category) = 0;
    /// Valid until the name is set again; any thread may read it while nothing sets it.
    virtual const std::wstring& GetName() const = 0;
    virtual void SetName(const std::wstring& name) = 0;
    /// The name as a prefix many elements share and a suffix that outlives the element (a
    /// literal): a large model holds no text per element, and the whole name is made when first
    /// asked for. A null prefix is empty.
    virtual void SetNameParts(std::shared_ptr<const std::wstring> prefix, const wchar_t* suffix) {
        SetName((prefix ? *prefix : std::wstring()) + (suffix ? suffix : L""));
    }
    /// The same with a counted shared name: no copy of the prefix per element.
    virtual void SetNameParts(const SharedName& prefix, const wchar_t* suffix) {
        SetName(std::wstring(prefix ? prefix.Text() : L"") + (suffix ? suffix : L""));
    }
};

/// An object outside the platform that a generic element carries (road entities, model lines).
class IExternalObject : public IObject {
public:
    VORM_DECLARE_CLASS_TYPE("vorm::IExternalObject")
    virtual IElement* GetOwnerElement() const = 0;
    virtual void SetOwnerElement(IElement* element) = 0;
};

/// An element of a document.
class IElement : public IObject {
public:
    VORM_DECLARE_CLASS_TYPE("vorm::IElement")
    virtual ElementId GetElementId() const = 0;
    virtual IDocument* GetDocument() const = 0;
    virtual IElementBasicInformation* GetBasicInformation() const = 0;
    virtual const IGraphicsElementShape* GetElementShape() const = 0;
    virtual void SetElementShape(OwnerPtr<IGraphicsElementShape> shape) = 0;
    /// Protected elements refuse deletion.
    virtual bool IsDeletionProtected() const = 0;
    virtual void SetDeletionProtected(bool on) = 0;

    // Set by the document when the element is added.
    virtual void AttachToDocument(IDocument* document, const ElementId& id) = 0;
};

/// An element whose meaning lives in an external object.
class IGenericElement : public IElement {
public:
    VORM_DECLARE_CLASS_TYPE("vorm::IGenericElement")
    static OwnerPtr<IGenericElement> Create(const UniIdentity& category, OwnerPtr<IExternalObject> external);
    /// The shapes of a large model's parts, each made with its element in one allocation: a shape
    /// on render layer 0 with one filled ring (`CreateWithRing`, `CreateWithOffsetRing` as
    /// `IGraphicsPolygon::CreateOffset`) or one or two curve nodes of polylines beside an axis
    /// (`CreateWithOffsetLines`; more lines get a shape apart). They answer as a created element
    /// that was given such a shape; `SetElementShape` replaces it as it does any shape.
    static OwnerPtr<IGenericElement> CreateWithRing(const UniIdentity& category, OwnerPtr<IExternalObject> external,
                                                    std::vector<Vector3d> ring);
    static OwnerPtr<IGenericElement> CreateWithOffsetRing(const UniIdentity& category, OwnerPtr<IExternalObject> external,
                                                          std::vector<OffsetRun> ring);
    static OwnerPtr<IGenericElement> CreateWithOffsetLines(const UniIdentity& category, OwnerPtr<IExternalObject> external,
                                                           std::vector<OffsetLine> lines);
    /// A filled regular octagon about `centre` (a joint's or grip's mark): its ring is
    /// (centre.x + r cos(k pi/4), centre.y + r sin(k pi/4), 0) for k = 0..7, made when asked for.
    static OwnerPtr<IGenericElement> CreateWithOctagon(const UniIdentity& category, OwnerPtr<IExternalObject> external,
                                                       const Vector3d& centre, double radius);
    /// The same kinds with the external object made in the element's block.
    static OwnerPtr<IGenericElement> CreateWithRing(const UniIdentity& category, const ExternalInPlace& external,
                                                    std::vector<Vector3d> ring);
    static OwnerPtr<IGenericElement> CreateWithOffsetRing(const UniIdentity& category, const ExternalInPlace& external,
                                                          std::vector<OffsetRun> ring);
    static OwnerPtr<IGenericElement> CreateWithOffsetLines(const UniIdentity& category, const ExternalInPlace& external,
                                                           std::vector<OffsetLine> lines);
    static OwnerPtr<IGenericElement> CreateWithOctagon(const UniIdentity& category, const ExternalInPlace& external,
                                                       const Vector3d& centre, double radius);
    virtual IExternalObject* GetExternalObject() const = 0;
};

/// An imported CAD drawing: many curves, each its own graphics node.
class IImportCADElement : public IElement {
public:
    VORM_DECLARE_CLASS_TYPE("vorm::IImportCADElement")
    static OwnerPtr<IImportCADElement> Create(const UniIdentity& category, std::vector<OwnerPtr<ICurve3d>> curves);
    virtual int GetCurveCount() const = 0;
    virtual const ICurve3d* GetCurve(int index) const = 0;
};

/// A plain element with a shape and a category (texts, marks, test elements).
class IPlainElement : public IElement {
public:
    VORM_DECLARE_CLASS_TYPE("vorm::IPlainElement")
    static OwnerPtr<IPlainElement> Create(const UniIdentity& category, OwnerPtr<IGraphicsElementShape> shape);
};

/// The document database.
class IDocument {
public:
    virtual ~IDocument() = default;
    static OwnerPtr<IDocument> Create(const std::wstring& name);

    virtual const std::wstring& GetName() const = 0;
    virtual IElement* GetElement(const ElementId& id) const = 0;
    /// Adds the element and gives it a new id; recorded in the open transaction, if any.
    virtual ElementId AddElement(OwnerPtr<IElement> element) = 0;
    /// Adds many elements in their order, with one change notice and the index packed once; their
    /// new ids, in the same order (InvalidID for a null element).
    virtual std::vector<ElementId> AddElements(std::vector<OwnerPtr<IElement>> elements) {
        std::vector<ElementId> ids;
        ids.reserve(elements.size());
        for (auto& e : elements) ids.push_back(AddElement(std::move(e)));
        return ids;
    }
    /// Puts `elements` in place of every element (ids start again from 1), forgets undo and redo
    /// and the overview, and hands back the old elements, so the caller chooses when (and on which
    /// thread) they go. One change notice. A document kind that cannot swaps by deleting and adding.
    virtual std::vector<OwnerPtr<IElement>> ReplaceAllElements(std::vector<OwnerPtr<IElement>> elements) {
        for (const ElementId& id : GetElementIds()) DeleteElement(id, 0);
        ClearUndoHistory();
        SetOverview(nullptr);
        AddElements(std::move(elements));
        return {};
    }
    /// Exchanges every element, the index and the overview with `other`, ids as they were in each,
    /// and forgets both documents' undo and redo: a model read into a document apart is put in
    /// place in one step, and the old one leaves in `other`, whose owner chooses when (and on which
    /// thread) it goes. One change notice in each. False, changing nothing, while either holds an
    /// open transaction, or when `other` is of a kind this one cannot swap with.
    virtual bool SwapContent(IDocument& other) {
        (void)other;
        return false;
    }
    /// Room for `elements` more elements, made once before a model is added one element at a time.
    virtual void Reserve(size_t elements) { (void)elements; }
    /// Deletes an element; false when it does not exist or is protected.
    virtual bool DeleteElement(const ElementId& id, int flag) = 0;
    virtual size_t GetElementCount() const = 0;
    /// Element ids in the order they were added.
    virtual std::vector<ElementId> GetElementIds() const = 0;
    /// The ids above `after`, in order, into `out`: what came since a caller last looked, as ids only
    /// grow until the content is replaced whole. Costs what came, not the whole document.
    virtual void GetElementIdsAfter(const ElementId& after, std::vector<ElementId>& out) const {
        for (const ElementId& id : GetElementIds())
            if (after < id) out.push_back(id);
    }
    /// Elements whose plan bounds meet the box; O(log n) through the spatial index. The index
    /// holds bounds as floats rounded outward, so an element a float's step outside may come too.
    /// Const reads (this, GetElement, the shapes) may run on several threads at once while
    /// nothing changes the document.
    virtual void QueryElements(const Box2d& box, std::vector<ElementId>& out) const = 0;
    /// Elements whose plan bounds lie within `maxDistance` of `p`, nearest bounds first, handed to
    /// `visit` with that distance until it returns false. Bounds at equal distance come in no set order.
    virtual void VisitElementsNearest(const Vector3d& p, double maxDistance,
                                      const std::function<bool(const ElementId&, double)>& visit) const = 0;
    virtual Box2d GetExtents() const = 0;
    /// How many elements' plan bounds meet the box, counting no further than `limit`: a view asks
    /// whether it shows more than it can draw in detail, at a cost bounded by `limit`.
    virtual size_t CountElements(const Box2d& box, size_t limit) const {
        std::vector<ElementId> ids;
        QueryElements(box, ids);
        return std::min(ids.size(), limit);
    }
    /// The coarse picture of the model a view draws when it shows too much to draw in detail; null
    /// when the model gave none. The document holds it until another replaces it.
    virtual std::shared_ptr<const Overview> GetOverview() const { return nullptr; }
    virtual void SetOverview(std::shared_ptr<const Overview>) {}
    /// Call after an element's shape changed, so the index follows.
    virtual void UpdateElementBounds(const ElementId& id) = 0;

    virtual bool Undo() = 0;
    virtual bool Redo() = 0;
    virtual int GetUndoCount() const = 0;
    virtual int GetRedoCount() const = 0;
    /// Forgets every undo and redo step (a new model replaced the content they would change).
    virtual void ClearUndoHistory() {}
    /// Keeps at most `steps` undo steps, the oldest forgotten first; 0 keeps every step.
    virtual void SetUndoLimit(int steps) { (void)steps; }
    virtual int GetUndoLimit() const { return 0; }
    /// Undoable transactions committed so far, steps the limit forgot included.
    virtual long long GetCommitCount() const { return 0; }
    /// Elements added less elements deleted by the committed transactions now in effect (undone
    /// ones taken back, redone ones counted again): a ledger apart from the element storage.
    virtual long long GetCommittedElementBalance() const { return 0; }

    /// Listeners hear of every change to the elements.
    virtual int AddChangeListener(std::function<void()> listener) = 0;
    virtual void RemoveChangeListener(int handle) = 0;
};

/// A user transaction: changes made while it is open are undone when it is destroyed
/// without Commit; committed ones go on the document's undo stack.
class IUserTransaction {
public:
    static OwnerPtr<IUserTransaction> Create(IDocument* document, const std::wstring& name, bool undoable);
    virtual ~IUserTransaction() = default;
    virtual bool Commit() = 0;
    virtual bool Rollback() = 0;
    virtual bool IsOpen() const = 0;
    virtual const std::wstring& GetName() const = 0;
};

}  // namespace vorm
