#pragma once
// What every element kind of the document shares: its basic information, its id and document.
#include <atomic>
#include <memory>
#include <string>

#include "vorm/Document.h"

namespace vorm::detail {

/// The one stored copy of a category: elements hold a pointer to it instead of a copy of their
/// own (a million road parts share a dozen categories). Any thread may ask; the copy lives as
/// long as the process.
const UniIdentity* InternCategory(const UniIdentity& category);

/// A category and a name suffix, stored once for all the elements that have both (the bands of
/// one kind on one side), so that such an element holds one pointer for the two.
struct CategoryLabel {
    const UniIdentity* category;  // interned
    const wchar_t* suffix;        // null for none
};
/// The one stored label of an interned category and a suffix; any thread may ask, and the label
/// lives as long as the process.
const CategoryLabel* InternLabel(const UniIdentity* category, const wchar_t* suffix);

/// `prefix` and `suffix` joined, made on the first call and kept in `joined`; any thread may ask.
const std::wstring& JoinOnce(std::atomic<const std::wstring*>& joined, const SharedName& prefix, const wchar_t* suffix);

class BasicInformation final : public IElementBasicInformation {
public:
    explicit BasicInformation(const UniIdentity& c) : m_category(InternCategory(c)) {}
    ~BasicInformation() override { delete m_joined.load(); }
    const UniIdentity& GetCategoryUid() const override { return *m_category; }
    void SetCategoryUid(const UniIdentity& c) override { m_category = InternCategory(c); }
    const std::wstring& GetName() const override;
    void SetName(const std::wstring& n) override { SetNameParts(n.empty() ? SharedName() : SharedName(n), nullptr); }
    void SetNameParts(std::shared_ptr<const std::wstring> prefix, const wchar_t* suffix) override {
        SetNameParts(prefix ? SharedName(*prefix) : SharedName(), suffix);
    }
    void SetNameParts(const SharedName& prefix, const wchar_t* suffix) override {
        delete m_joined.exchange(nullptr);
        m_prefix = prefix;
        m_suffix = suffix && *suffix ? suffix : nullptr;
    }

private:
    const UniIdentity* m_category;
    SharedName m_prefix;  // the whole name when there is no suffix
    const wchar_t* m_suffix = nullptr;
    mutable std::atomic<const std::wstring*> m_joined{nullptr};
};

/// An element's parts but its shape, which each kind keeps its own way.
template <class Iface>
class ElementBase : public Iface {
public:
    explicit ElementBase(const UniIdentity& category) : m_info(category) {}
    const char* ObjectKind() const override { return Iface::ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<Iface, IElement>(this, kind); }
    ElementId GetElementId() const override { return m_id; }
    IDocument* GetDocument() const override { return m_doc; }
    IElementBasicInformation* GetBasicInformation() const override { return const_cast<BasicInformation*>(&m_info); }
    bool IsDeletionProtected() const override { return m_protected; }
    void SetDeletionProtected(bool on) override { m_protected = on; }
    void AttachToDocument(IDocument* doc, const ElementId& id) override { m_doc = doc; m_id = id; }

protected:
    // A new shape moves the element in the index.
    void ShapeChanged() {
        if (m_doc) m_doc->UpdateElementBounds(m_id);
    }

    BasicInformation m_info;
    IDocument* m_doc = nullptr;
    ElementId m_id;
    bool m_protected = false;
};

/// An element that owns its shape apart.
template <class Iface>
class ElementImpl : public ElementBase<Iface> {
public:
    using ElementBase<Iface>::ElementBase;
    const IGraphicsElementShape* GetElementShape() const override { return m_shape.get(); }
    void SetElementShape(OwnerPtr<IGraphicsElementShape> shape) override {
        m_shape = std::move(shape);
        this->ShapeChanged();
    }

protected:
    OwnerPtr<IGraphicsElementShape> m_shape;
};

}  // namespace vorm::detail
