#include "vorm/Document.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "ElementParts.h"
#include "PackedIndex.h"
#include "ParallelChunks.h"

namespace vorm {
namespace {

using detail::ElementImpl;
using detail::PackedIndex;
using detail::ParallelChunks;
using detail::ParallelFor;
using IndexEntry = PackedIndex::Entry;

// The distance from a point to a float box, in doubles.
double BoxDistance(double x, double y, const IndexEntry& b) {
    const double dx = std::max({static_cast<double>(b.minX) - x, 0.0, x - static_cast<double>(b.maxX)});
    const double dy = std::max({static_cast<double>(b.minY) - y, 0.0, y - static_cast<double>(b.maxY)});
    return std::hypot(dx, dy);
}

// The first ring of a nearest-first walk, as a part of the farthest distance asked; later rings double.
constexpr double kFirstRingPart = 1.0 / 16.0;
// Bounds the first ring holds on average, at the least.
constexpr double kFirstRingCount = 16.0;

class GenericElement final : public ElementImpl<IGenericElement> {
public:
    GenericElement(const UniIdentity& c, OwnerPtr<IExternalObject> ext) : ElementImpl(c), m_ext(std::move(ext)) {
        // The external object learns its owner here, before the element has a document or a valid
        // id.
        if (m_ext) m_ext->SetOwnerElement(this);
    }
    IExternalObject* GetExternalObject() const override { return m_ext.get(); }
private:
    OwnerPtr<IExternalObject> m_ext;
};

class ImportCADElement final : public ElementImpl<IImportCADElement> {
public:
    ImportCADElement(const UniIdentity& c, std::vector<OwnerPtr<ICurve3d>> curves) : ElementImpl(c), m_curves(std::move(curves)) {
        // One graphics node per curve, in curve order, so a node's path is its curve index.
        auto shape = IGraphicsElementShape::Create(0);
        for (const auto& curve : m_curves) shape->AddChild(IGraphicsCurve3d::Create(*curve));
        this->m_shape = std::move(shape);
    }
    int GetCurveCount() const override { return static_cast<int>(m_curves.size()); }
    const ICurve3d* GetCurve(int i) const override { return i >= 0 && i < GetCurveCount() ? m_curves[i].get() : nullptr; }
private:
    std::vector<OwnerPtr<ICurve3d>> m_curves;
};

class PlainElement final : public ElementImpl<IPlainElement> {
public:
    PlainElement(const UniIdentity& c, OwnerPtr<IGraphicsElementShape> shape) : ElementImpl(c) { this->m_shape = std::move(shape); }
};

class Document;

/// One change inside a transaction, undone by swapping the element back.
struct Change {
    enum Kind { Added, Deleted } kind;
    int64_t id;
    OwnerPtr<IElement> element;  // the deleted element while the change is done; the added one while undone
};

// Changes are kept in the order they were made; undo walks them backwards and redo forwards.
struct ChangeSet {
    std::wstring name;
    std::vector<Change> changes;
};

class Document final : public IDocument {
public:
    explicit Document(std::wstring name) : m_name(std::move(name)) {}
    // Clears the elements explicitly while the index and the other members still exist. Elements
    // keep a plain pointer to the document, and by default the members declared after m_owned
    // would be destroyed before it.
    ~Document() override {
        m_undo.clear();
        m_redo.clear();
        m_owned.clear();
    }

    const std::wstring& GetName() const override { return m_name; }

    // Gives null for a negative id, one beyond the table, or one whose element was removed. Slot 0
    // stays empty because ids start at 1.
    IElement* GetElement(const ElementId& id) const override {
        const int64_t i = id.AsInt64();
        return i >= 0 && i < static_cast<int64_t>(m_owned.size()) ? m_owned[i].get() : nullptr;
    }

    ElementId AddElement(OwnerPtr<IElement> element) override {
        if (!element) return ElementId::InvalidID;
        // The counter does not go back on undo or rollback, so a later element cannot take the id
        // that a redo will need.
        const int64_t id = m_nextId++;
        element->AttachToDocument(this, ElementId(id));
        Insert(id, std::move(element));
        // The record starts without an element because the document holds it; undo moves it in.
        if (m_open) m_open->changes.push_back({Change::Added, id, OwnerPtr<IElement>()});
        Notify();
        return ElementId(id);
    }

    bool DeleteElement(const ElementId& id, int) override {
        const IElement* e = GetElement(id);
        if (!e || e->IsDeletionProtected()) return false;
        // Inside a transaction the element lives on in the change, so undo restores the same
        // object. Otherwise it is destroyed on return, after the listeners have run.
        OwnerPtr<IElement> removed = Remove(id.AsInt64());
        if (m_open) m_open->changes.push_back({Change::Deleted, id.AsInt64(), std::move(removed)});
        Notify();
        return true;
    }

    size_t GetElementCount() const override { return m_count; }

    // Walking the table by index yields ascending ids and skips the slots of removed elements.
    std::vector<ElementId> GetElementIds() const override {
        std::vector<ElementId> ids;
        ids.reserve(m_count);
        for (size_t i = 0; i < m_owned.size(); ++i)
            if (m_owned[i]) ids.push_back(ElementId(static_cast<int64_t>(i)));
        return ids;
    }

    void GetElementIdsAfter(const ElementId& after, std::vector<ElementId>& out) const override {
        for (size_t i = static_cast<size_t>(std::max<int64_t>(after.AsInt64() + 1, 0)); i < m_owned.size(); ++i)
            if (m_owned[i]) out.push_back(ElementId(static_cast<int64_t>(i)));
    }

    std::vector<ElementId> AddElements(std::vector<OwnerPtr<IElement>> elements) override {
        // Recorded one by one in a transaction, so that a rollback takes each back.
        if (m_open) return IDocument::AddElements(std::move(elements));
        std::vector<ElementId> ids;
        InsertMany(elements, &ids);
        Notify();
        return ids;
    }

    std::vector<OwnerPtr<IElement>> ReplaceAllElements(std::vector<OwnerPtr<IElement>> elements) override {
        if (m_open) return IDocument::ReplaceAllElements(std::move(elements));
        m_undo.clear();
        m_redo.clear();
        std::vector<std::unique_ptr<IElement>> owned;
        owned.swap(m_owned);
        {
            std::lock_guard<std::mutex> lock(m_flushMutex);
            m_index.Clear();
            m_dirty = false;
        }
        {
            std::lock_guard<std::mutex> lock(m_extentsMutex);
            m_extents = Box2d();
            m_extentsValid = true;
        }
        const size_t oldCount = m_count;
        m_count = 0;
        m_nextId = 1;
        m_overview.reset();
        InsertMany(elements, nullptr);
        // The old elements leave in the vector the new ones came in (all handed over now): a
        // model's worth of owners is not held twice. Whoever frees them must not reach this document.
        elements.clear();
        elements.reserve(oldCount);
        for (auto& e : owned)
            if (e) {
                e->AttachToDocument(nullptr, ElementId::InvalidID);
                elements.emplace_back(e.release());
            }
        std::vector<std::unique_ptr<IElement>>().swap(owned);
        Notify();
        return elements;
    }

    bool SwapContent(IDocument& other) override {
        auto* o = dynamic_cast<Document*>(&other);
        if (!o || m_open || o->m_open) return false;
        if (o == this) return true;
        {
            std::scoped_lock lock(m_flushMutex, o->m_flushMutex);
            m_index.Swap(o->m_index);
            const bool dirty = m_dirty.load();
            m_dirty = o->m_dirty.load();
            o->m_dirty = dirty;
        }
        {
            std::scoped_lock lock(m_extentsMutex, o->m_extentsMutex);
            std::swap(m_extents, o->m_extents);
            std::swap(m_extentsValid, o->m_extentsValid);
        }
        m_owned.swap(o->m_owned);
        std::swap(m_count, o->m_count);
        std::swap(m_nextId, o->m_nextId);
        m_overview.swap(o->m_overview);
        for (Document* d : {this, o}) {
            d->m_undo.clear();
            d->m_redo.clear();
            d->Reattach();
        }
        Notify();
        o->Notify();
        return true;
    }

    void Reserve(size_t elements) override {
        m_owned.reserve(m_owned.size() + elements);
        std::lock_guard<std::mutex> lock(m_flushMutex);
        m_index.ReserveIds(m_owned.capacity(), elements);
    }

    void QueryElements(const Box2d& box, std::vector<ElementId>& out) const override {
        Flush();
        // A pick's box finds a few: room for them made once, not grown three times.
        std::vector<uint32_t> hits;
        hits.reserve(16);
        m_index.Query(PackedIndex::Outward(box), [&hits](const IndexEntry& e) {
            hits.push_back(e.id);
            return true;
        });
        // In id order. A query that finds a good part of the document (the whole drawing in view)
        // marks ids in a table and reads it in order, cheaper than sorting what it found.
        const size_t idCount = m_owned.size();
        if (hits.size() >= 1024 && hits.size() * 8 >= idCount) {
            std::vector<bool> found(idCount);
            for (uint32_t id : hits) found[id] = true;
            out.reserve(out.size() + hits.size());
            for (size_t id = 0; id < idCount; ++id)
                if (found[id]) out.push_back(ElementId(static_cast<int64_t>(id)));
            return;
        }
        std::sort(hits.begin(), hits.end());
        out.reserve(out.size() + hits.size());
        for (uint32_t id : hits) out.push_back(ElementId(static_cast<int64_t>(id)));
    }

    size_t CountElements(const Box2d& box, size_t limit) const override {
        Flush();
        size_t n = 0;
        if (limit == 0) return 0;
        m_index.Query(PackedIndex::Outward(box), [&n, limit](const IndexEntry&) { return ++n < limit; });
        return n;
    }

    std::shared_ptr<const Overview> GetOverview() const override { return m_overview; }
    void SetOverview(std::shared_ptr<const Overview> overview) override { m_overview = std::move(overview); }

    void VisitElementsNearest(const Vector3d& p, double maxDistance,
                              const std::function<bool(const ElementId&, double)>& visit) const override {
        Flush();
        if (!(maxDistance >= 0) || !std::isfinite(p.X()) || !std::isfinite(p.Y())) return;
        // Rings of doubling radius: each box query holds every bounds within its radius, and those
        // nearer than the previous radius were handed out already, so the order is by distance.
        // A caller that stops early never pays for the far rings.
        if (m_index.Empty()) return;
        // Beyond the farthest corner of everything indexed no ring finds more.
        const IndexEntry all = m_index.Bounds();
        const double reach = std::hypot(std::max(std::fabs(p.X() - all.minX), std::fabs(p.X() - all.maxX)),
                                        std::max(std::fabs(p.Y() - all.minY), std::fabs(p.Y() - all.maxY))) + 1.0;
        maxDistance = std::min(maxDistance, reach);
        // The first ring holds a few bounds on average over the indexed area: a pick at a close
        // zoom takes one query, one at the whole drawing starts small and widens.
        const double area = (static_cast<double>(all.maxX) - all.minX) * (static_cast<double>(all.maxY) - all.minY);
        const double typical = 0.5 * std::sqrt(kFirstRingCount * area / static_cast<double>(m_index.Size()));
        double radius = std::min(maxDistance, std::max(maxDistance * kFirstRingPart, typical));
        // Each found bounds goes straight into the ring with its distance: no list of boxes is
        // made, and the ring's storage is the thread's own, kept from move to move.
        constexpr size_t kPrefetchedCandidates = 8;
        using Ring = std::vector<std::pair<double, uint32_t>>;
        thread_local Ring reused;
        Ring own;
        Ring& ring = reused.empty() ? reused : own;  // a visit that asks again gets its own
        double inner = -1.0;
        struct Release {
            Ring& ring;
            ~Release() { ring.clear(); }
        } release{ring};
        for (;;) {
            ring.clear();
            Box2d query;
            query.Add(p.X() - radius, p.Y() - radius);
            query.Add(p.X() + radius, p.Y() + radius);
            m_index.Query(PackedIndex::Outward(query), [&](const IndexEntry& e) {
                const double d = BoxDistance(p.X(), p.Y(), e);
                if (d > inner && d <= radius) ring.emplace_back(d, e.id);
                return true;
            });
            std::sort(ring.begin(), ring.end());
            // A visitor reads each candidate's element and shape, scattered in memory: asked for
            // together, the nearest few arrive while the first is looked at, not one after another.
            const size_t ahead = std::min<size_t>(ring.size(), kPrefetchedCandidates);
            for (size_t i = 0; i < ahead; ++i) __builtin_prefetch(GetElement(ElementId(static_cast<int64_t>(ring[i].second))));
            for (size_t i = 0; i < ahead; ++i)
                if (const IElement* e = GetElement(ElementId(static_cast<int64_t>(ring[i].second))))
                    __builtin_prefetch(e->GetElementShape());
            for (size_t i = 0; i < ring.size(); ++i)
                if (!visit(ElementId(static_cast<int64_t>(ring[i].second)), ring[i].first)) return;
            if (radius >= maxDistance) return;
            inner = radius;
            radius = std::min(maxDistance, radius * 2.0);
        }
    }

    Box2d GetExtents() const override {
        // Exact, from the shapes: the index's bounds are rounded outward. Kept until something goes.
        Flush();
        std::lock_guard<std::mutex> lock(m_extentsMutex);
        if (!m_extentsValid) {
            m_extents = Box2d();
            for (size_t id = 0; id < m_owned.size(); ++id)
                if (m_owned[id] && m_index.Contains(static_cast<uint32_t>(id)))
                    m_extents.Add(m_owned[id]->GetElementShape()->GetBounds());
            m_extentsValid = true;
        }
        return m_extents;
    }

    void UpdateElementBounds(const ElementId& id) override {
        const IElement* e = GetElement(id);
        if (!e) return;
        Unindex(id.AsInt64());
        Index(id.AsInt64());
        Notify();
    }

    // Transactions.
    bool Begin(const std::wstring& name) {
        if (m_open) return false;
        m_open = std::make_unique<ChangeSet>();
        m_open->name = name;
        return true;
    }
    void Commit(bool undoable) {
        if (!m_open) return;
        if (undoable && !m_open->changes.empty()) {
            m_balance += Balance(*m_open);
            ++m_commits;
            m_undo.push_back(std::move(*m_open));
            m_redo.clear();
            TrimUndo();
        }
        m_open.reset();
    }
    void Rollback() {
        if (!m_open) return;
        auto set = std::move(m_open);
        Revert(*set);
        Notify();
    }

    bool Undo() override {
        if (m_open || m_undo.empty()) return false;
        ChangeSet set = std::move(m_undo.back());
        m_undo.pop_back();
        Revert(set);
        m_balance -= Balance(set);
        m_redo.push_back(std::move(set));
        Notify();
        return true;
    }
    bool Redo() override {
        if (m_open || m_redo.empty()) return false;
        ChangeSet set = std::move(m_redo.back());
        m_redo.pop_back();
        for (auto& c : set.changes) Swap(c);
        m_balance += Balance(set);
        m_undo.push_back(std::move(set));
        Notify();
        return true;
    }
    int GetUndoCount() const override { return static_cast<int>(m_undo.size()); }
    int GetRedoCount() const override { return static_cast<int>(m_redo.size()); }
    void SetUndoLimit(int steps) override {
        m_undoLimit = steps > 0 ? steps : 0;
        TrimUndo();
    }
    int GetUndoLimit() const override { return m_undoLimit; }
    long long GetCommitCount() const override { return m_commits; }
    long long GetCommittedElementBalance() const override { return m_balance; }
    void ClearUndoHistory() override {
        if (m_open) return;  // an open transaction still needs what it recorded
        m_undo.clear();
        m_redo.clear();
    }

    int AddChangeListener(std::function<void()> l) override {
        // Handles count up from 1 and are not reused, so removing an old handle twice cannot hit
        // another listener.
        m_listeners[++m_lastListener] = std::move(l);
        return m_lastListener;
    }
    void RemoveChangeListener(int h) override { m_listeners.erase(h); }

private:
    // Every element names this document and its id again, on every core: a model's elements are
    // scattered in memory.
    void Reattach() {
        ParallelFor(m_owned.size(), ParallelChunks(m_owned.size()), [this](size_t, size_t from, size_t to) {
            for (size_t i = from; i < to; ++i)
                if (m_owned[i]) m_owned[i]->AttachToDocument(this, ElementId(static_cast<int64_t>(i)));
        });
    }
    void Revert(ChangeSet& set) {
        for (auto it = set.changes.rbegin(); it != set.changes.rend(); ++it) Swap(*it);
    }
    static long long Balance(const ChangeSet& set) {
        long long n = 0;
        for (const Change& c : set.changes) n += c.kind == Change::Added ? 1 : -1;
        return n;
    }
    // The oldest steps go first; the elements they held are freed with them.
    void TrimUndo() {
        if (m_undoLimit > 0 && static_cast<int>(m_undo.size()) > m_undoLimit)
            m_undo.erase(m_undo.begin(), m_undo.end() - m_undoLimit);
    }
    // Undo and redo are the same swap: a present element goes into the change, a held one comes back.
    void Swap(Change& c) {
        if (GetElement(ElementId(c.id))) {
            c.element = Remove(c.id);
        } else if (c.element) {
            Insert(c.id, std::move(c.element));
        }
    }
    void Insert(int64_t id, OwnerPtr<IElement> e) {
        Index(id);
        if (id >= static_cast<int64_t>(m_owned.size())) m_owned.resize(id + 1);
        // The table holds plain owners: every element is deleted through its virtual destructor,
        // which is what its owner's deleter does too.
        m_owned[id].reset(e.release());
        ++m_count;
    }
    OwnerPtr<IElement> Remove(int64_t id) {
        OwnerPtr<IElement> e(m_owned[id].release());
        --m_count;
        Unindex(id);
        return e;
    }
    // Many elements at once, ids in their order: attached and put in the table on every core (a
    // large model's elements are scattered in memory), their bounds taken when the index is next
    // flushed, all packed in one go.
    void InsertMany(std::vector<OwnerPtr<IElement>>& elements, std::vector<ElementId>* ids) {
        const size_t n = elements.size();
        const int64_t first = m_nextId;
        size_t added = 0;
        for (const auto& e : elements)
            if (e) ++added;
        const int64_t end = first + static_cast<int64_t>(added);
        if (ids) ids->reserve(ids->size() + n);
        if (added == 0) {
            if (ids) ids->insert(ids->end(), n, ElementId::InvalidID);
            return;
        }
        m_owned.resize(std::max<size_t>(m_owned.size(), static_cast<size_t>(end)));
        // Each chunk's first id: the ids before it, counted apart.
        const size_t chunks = ParallelChunks(n);
        std::vector<int64_t> firstOf(chunks + 1, 0);
        ParallelFor(n, chunks, [&](size_t chunk, size_t from, size_t to) {
            int64_t k = 0;
            for (size_t i = from; i < to; ++i)
                if (elements[i]) ++k;
            firstOf[chunk + 1] = k;
        });
        firstOf[0] = first;
        for (size_t c = 1; c <= chunks; ++c) firstOf[c] += firstOf[c - 1];
        if (ids) {
            int64_t next = first;
            for (const auto& e : elements) ids->push_back(e ? ElementId(next++) : ElementId::InvalidID);
        }
        ParallelFor(n, chunks, [&](size_t chunk, size_t from, size_t to) {
            int64_t id = firstOf[chunk];
            for (size_t i = from; i < to; ++i) {
                if (!elements[i]) continue;
                IElement* e = elements[i].release();
                e->AttachToDocument(this, ElementId(id));
                m_owned[static_cast<size_t>(id)].reset(e);
                ++id;
            }
        });
        m_nextId = end;
        m_count += added;
        std::lock_guard<std::mutex> lock(m_flushMutex);
        m_index.ReserveIds(static_cast<size_t>(end), added);
        for (int64_t id = first; id < end; ++id) m_index.Add(static_cast<uint32_t>(id));
        m_dirty = true;
    }
    void Index(int64_t id) {
        std::lock_guard<std::mutex> lock(m_flushMutex);
        m_index.Add(static_cast<uint32_t>(id));
        m_dirty = true;
    }
    void Unindex(int64_t id) {
        bool had;
        {
            std::lock_guard<std::mutex> lock(m_flushMutex);
            had = m_index.Remove(static_cast<uint32_t>(id));
        }
        if (!had) return;
        std::lock_guard<std::mutex> lock(m_extentsMutex);
        m_extentsValid = false;
    }
    // New elements are indexed lazily: their bounds are taken on every core and many at once are
    // packed in one go, a few listed. Queries may come from several threads; the first one flushes.
    void Flush() const {
        if (!m_dirty.load(std::memory_order_acquire)) return;
        std::lock_guard<std::mutex> lock(m_flushMutex);
        if (!m_dirty.load(std::memory_order_relaxed)) return;
        const Box2d added = m_index.Flush([this](uint32_t id) {
            const IElement* e = static_cast<size_t>(id) < m_owned.size() ? m_owned[id].get() : nullptr;
            const IGraphicsElementShape* s = e ? e->GetElementShape() : nullptr;
            return s ? s->GetBounds() : Box2d();
        });
        {
            std::lock_guard<std::mutex> extentsLock(m_extentsMutex);
            if (m_extentsValid) m_extents.Add(added);
        }
        m_dirty.store(false, std::memory_order_release);
    }
    void Notify() {
        for (auto& l : m_listeners) l.second();
    }

    std::wstring m_name;
    // Ids are handed out in order from 1, so elements and their indexed bounds live in vectors by id.
    std::vector<std::unique_ptr<IElement>> m_owned;
    size_t m_count = 0;
    mutable PackedIndex m_index;  // the only store of the elements' bounds
    mutable std::atomic<bool> m_dirty{false};  // ids wait in the index for their bounds
    mutable std::mutex m_flushMutex;
    mutable std::mutex m_extentsMutex;
    mutable Box2d m_extents;
    mutable bool m_extentsValid = true;
    int64_t m_nextId = 1;
    std::shared_ptr<const Overview> m_overview;
    std::unique_ptr<ChangeSet> m_open;
    std::vector<ChangeSet> m_undo, m_redo;
    int m_undoLimit = 0;
    long long m_commits = 0, m_balance = 0;
    std::map<int, std::function<void()>> m_listeners;
    int m_lastListener = 0;
    friend class UserTransaction;
};

// Ties a document transaction to a scope: unless Commit succeeds first, destruction rolls the
// edits back. The document is not owned and must outlive an open transaction.
class UserTransaction final : public IUserTransaction {
public:
    UserTransaction(Document* doc, std::wstring name, bool undoable) : m_doc(doc), m_name(std::move(name)), m_undoable(undoable) {
        // Stays false for a null document or one that already has an open transaction. Edits made
        // then are recorded in the outer transaction, and this object's Commit and Rollback do
        // nothing but return false.
        m_open = m_doc && m_doc->Begin(m_name);
    }
    ~UserTransaction() override { Rollback(); }
    bool Commit() override {
        if (!m_open) return false;
        m_doc->Commit(m_undoable);
        // Keeps the destructor from rolling back what was just committed.
        m_open = false;
        return true;
    }
    bool Rollback() override {
        if (!m_open) return false;
        m_doc->Rollback();
        m_open = false;
        return true;
    }
    bool IsOpen() const override { return m_open; }
    const std::wstring& GetName() const override { return m_name; }
private:
    Document* m_doc;
    std::wstring m_name;
    bool m_undoable;
    bool m_open = false;
};

}  // namespace

OwnerPtr<IGenericElement> IGenericElement::Create(const UniIdentity& category, OwnerPtr<IExternalObject> external) {
    return OwnerPtr<IGenericElement>(new GenericElement(category, std::move(external)));
}
OwnerPtr<IImportCADElement> IImportCADElement::Create(const UniIdentity& category, std::vector<OwnerPtr<ICurve3d>> curves) {
    return OwnerPtr<IImportCADElement>(new ImportCADElement(category, std::move(curves)));
}
OwnerPtr<IPlainElement> IPlainElement::Create(const UniIdentity& category, OwnerPtr<IGraphicsElementShape> shape) {
    return OwnerPtr<IPlainElement>(new PlainElement(category, std::move(shape)));
}
OwnerPtr<IDocument> IDocument::Create(const std::wstring& name) { return OwnerPtr<IDocument>(new Document(name)); }

OwnerPtr<IUserTransaction> IUserTransaction::Create(IDocument* document, const std::wstring& name, bool undoable) {
    // Only documents made here can hold a transaction; another kind gets one that is never open.
    return OwnerPtr<IUserTransaction>(new UserTransaction(dynamic_cast<Document*>(document), name, undoable));
}

}  // namespace vorm
