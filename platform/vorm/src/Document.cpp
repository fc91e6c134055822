#include "vorm/Document.h"

#include <algorithm>
#include <cmath>
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/transform_iterator.hpp>
#include <limits>
#include <map>
#include <mutex>
#include <atomic>
#include <thread>
#include <unordered_map>

#include "ElementParts.h"

namespace vorm {
namespace {

using detail::ElementImpl;
namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using BPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using RValue = std::pair<BBox, uint32_t>;

// Floats rounded outward, so a float box holds the double box it stands for.
float Down(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) > v) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    return f;
}
float Up(double v) {
    float f = static_cast<float>(v);
    if (static_cast<double>(f) < v) f = std::nextafter(f, std::numeric_limits<float>::infinity());
    return f;
}
BBox OutwardBox(const Box2d& b) { return BBox(BPoint(Down(b.minX), Down(b.minY)), BPoint(Up(b.maxX), Up(b.maxY))); }

/// Element bounds as the index holds them: 16 bytes an element.
struct FBox {
    float minX = 1, minY = 1, maxX = 0, maxY = 0;
    bool IsEmpty() const { return minX > maxX || minY > maxY; }
    static FBox Of(const Box2d& b) {
        const BBox f = OutwardBox(b);
        return {f.min_corner().get<0>(), f.min_corner().get<1>(), f.max_corner().get<0>(), f.max_corner().get<1>()};
    }
    BBox ToBBox() const { return BBox(BPoint(minX, minY), BPoint(maxX, maxY)); }
};

// The distance from a point to a float box, in doubles.
double BoxDistance(double x, double y, const BBox& b) {
    const double dx = std::max({static_cast<double>(b.min_corner().get<0>()) - x, 0.0, x - static_cast<double>(b.max_corner().get<0>())});
    const double dy = std::max({static_cast<double>(b.min_corner().get<1>()) - y, 0.0, y - static_cast<double>(b.max_corner().get<1>())});
    return std::hypot(dx, dy);
}

// Chunks for a loop over n items: one per core for a large loop, one for a small one.
size_t ParallelChunks(size_t n) {
    if (n < 8192) return 1;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min<size_t>(cores, n / 4096);
}

// Runs `f(chunk, from, to)` over `chunks` even parts of [0, n), the first on this thread.
template <class F>
void ParallelFor(size_t n, size_t chunks, F&& f) {
    std::vector<std::thread> threads;
    threads.reserve(chunks);
    for (size_t c = 1; c < chunks; ++c) threads.emplace_back([&, c] { f(c, n * c / chunks, n * (c + 1) / chunks); });
    f(0, 0, chunks > 0 ? n / chunks : n);
    for (auto& t : threads) t.join();
}

// The first ring of a nearest-first walk, as a part of the farthest distance asked; later rings double.
constexpr double kFirstRingPart = 1.0 / 16.0;
// Bounds the first ring holds on average, at the least.
constexpr double kFirstRingCount = 16.0;

class GenericElement final : public ElementImpl<IGenericElement> {
public:
    GenericElement(const UniIdentity& c, OwnerPtr<IExternalObject> ext) : ElementImpl(c), m_ext(std::move(ext)) {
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

struct ChangeSet {
    std::wstring name;
    std::vector<Change> changes;
};

class Document final : public IDocument {
public:
    explicit Document(std::wstring name) : m_name(std::move(name)) {}
    ~Document() override {
        m_undo.clear();
        m_redo.clear();
        m_owned.clear();
    }

    const std::wstring& GetName() const override { return m_name; }

    IElement* GetElement(const ElementId& id) const override {
        const int64_t i = id.AsInt64();
        return i >= 0 && i < static_cast<int64_t>(m_owned.size()) ? m_owned[i].get() : nullptr;
    }

    ElementId AddElement(OwnerPtr<IElement> element) override {
        if (!element) return ElementId::InvalidID;
        const int64_t id = m_nextId++;
        element->AttachToDocument(this, ElementId(id));
        Insert(id, std::move(element));
        if (m_open) m_open->changes.push_back({Change::Added, id, OwnerPtr<IElement>()});
        Notify();
        return ElementId(id);
    }

    bool DeleteElement(const ElementId& id, int) override {
        const IElement* e = GetElement(id);
        if (!e || e->IsDeletionProtected()) return false;
        OwnerPtr<IElement> removed = Remove(id.AsInt64());
        if (m_open) m_open->changes.push_back({Change::Deleted, id.AsInt64(), std::move(removed)});
        Notify();
        return true;
    }

    size_t GetElementCount() const override { return m_count; }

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
            m_tree = Tree();
            std::vector<FBox>().swap(m_bounds);
            std::vector<uint32_t>().swap(m_pending);
            m_dirty = false;
        }
        {
            std::lock_guard<std::mutex> lock(m_extentsMutex);
            m_extents = Box2d();
            m_extentsValid = true;
        }
        m_count = 0;
        m_nextId = 1;
        m_overview.reset();
        // The old elements no longer belong here: whoever frees them must not reach this document.
        std::vector<OwnerPtr<IElement>> old;
        old.reserve(owned.size());
        for (auto& e : owned)
            if (e) {
                e->AttachToDocument(nullptr, ElementId::InvalidID);
                old.emplace_back(e.release());
            }
        std::vector<std::unique_ptr<IElement>>().swap(owned);
        InsertMany(elements, nullptr);
        Notify();
        return old;
    }

    void QueryElements(const Box2d& box, std::vector<ElementId>& out) const override {
        Flush();
        std::vector<RValue> hits;
        m_tree.query(bgi::intersects(OutwardBox(box)), std::back_inserter(hits));
        // In id order. A query that finds a good part of the document (the whole drawing in view)
        // marks ids in a table and reads it in order, cheaper than sorting what it found.
        const size_t idCount = m_bounds.size();
        if (hits.size() >= 1024 && hits.size() * 8 >= idCount) {
            std::vector<bool> found(idCount);
            for (const auto& h : hits) found[static_cast<size_t>(h.second)] = true;
            out.reserve(out.size() + hits.size());
            for (size_t id = 0; id < idCount; ++id)
                if (found[id]) out.push_back(ElementId(static_cast<int64_t>(id)));
            return;
        }
        std::sort(hits.begin(), hits.end(), [](const RValue& a, const RValue& b) { return a.second < b.second; });
        for (const auto& h : hits) out.push_back(ElementId(static_cast<int64_t>(h.second)));
    }

    size_t CountElements(const Box2d& box, size_t limit) const override {
        Flush();
        size_t n = 0;
        for (auto it = m_tree.qbegin(bgi::intersects(OutwardBox(box))); it != m_tree.qend() && n < limit; ++it) ++n;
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
        std::vector<RValue> hits;
        std::vector<std::pair<double, uint32_t>> ring;
        if (m_tree.empty()) return;
        // Beyond the farthest corner of everything indexed no ring finds more.
        const BBox all = m_tree.bounds();
        const double reach = std::hypot(std::max(std::fabs(p.X() - all.min_corner().get<0>()), std::fabs(p.X() - all.max_corner().get<0>())),
                                        std::max(std::fabs(p.Y() - all.min_corner().get<1>()), std::fabs(p.Y() - all.max_corner().get<1>()))) + 1.0;
        maxDistance = std::min(maxDistance, reach);
        double inner = -1.0;
        // The first ring holds a few bounds on average over the indexed area: a pick at a close
        // zoom takes one query, one at the whole drawing starts small and widens.
        const double area = static_cast<double>(all.max_corner().get<0>() - all.min_corner().get<0>()) *
                            static_cast<double>(all.max_corner().get<1>() - all.min_corner().get<1>());
        const double typical = 0.5 * std::sqrt(kFirstRingCount * area / static_cast<double>(m_tree.size()));
        double radius = std::min(maxDistance, std::max(maxDistance * kFirstRingPart, typical));
        for (;;) {
            hits.clear();
            ring.clear();
            Box2d query;
            query.Add(p.X() - radius, p.Y() - radius);
            query.Add(p.X() + radius, p.Y() + radius);
            m_tree.query(bgi::intersects(OutwardBox(query)), std::back_inserter(hits));
            for (const RValue& h : hits) {
                const double d = BoxDistance(p.X(), p.Y(), h.first);
                if (d > inner && d <= radius) ring.emplace_back(d, h.second);
            }
            std::sort(ring.begin(), ring.end());
            for (const auto& r : ring)
                if (!visit(ElementId(static_cast<int64_t>(r.second)), r.first)) return;
            if (radius >= maxDistance) return;
            inner = radius;
            radius = std::min(maxDistance, radius * 2.0);
        }
    }

    Box2d GetExtents() const override {
        // Exact, from the shapes: the index's bounds are rounded outward. Kept until something goes.
        std::lock_guard<std::mutex> lock(m_extentsMutex);
        if (!m_extentsValid) {
            m_extents = Box2d();
            for (size_t id = 0; id < m_bounds.size(); ++id)
                if (!m_bounds[id].IsEmpty()) m_extents.Add(m_owned[id]->GetElementShape()->GetBounds());
            m_extentsValid = true;
        }
        return m_extents;
    }

    void UpdateElementBounds(const ElementId& id) override {
        const IElement* e = GetElement(id);
        if (!e) return;
        Unindex(id.AsInt64());
        Index(id.AsInt64(), *e);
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
        m_listeners[++m_lastListener] = std::move(l);
        return m_lastListener;
    }
    void RemoveChangeListener(int h) override { m_listeners.erase(h); }

private:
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
        Index(id, *e);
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
    // Many elements at once, ids in their order: attached, put in the table and their bounds taken
    // on every core (the bounds of lines beside an axis are the dearest part), then indexed in one go.
    void InsertMany(std::vector<OwnerPtr<IElement>>& elements, std::vector<ElementId>* ids) {
        const size_t n = elements.size();
        const int64_t first = m_nextId;
        std::vector<int64_t> idOf(n, -1);
        for (size_t i = 0; i < n; ++i)
            if (elements[i]) idOf[i] = m_nextId++;
        if (ids) {
            ids->reserve(ids->size() + n);
            for (int64_t id : idOf) ids->push_back(id < 0 ? ElementId::InvalidID : ElementId(id));
        }
        const int64_t end = m_nextId;
        if (end == first) return;
        m_owned.resize(std::max<size_t>(m_owned.size(), static_cast<size_t>(end)));
        m_bounds.resize(std::max<size_t>(m_bounds.size(), static_cast<size_t>(end)));
        std::vector<Box2d> extents(ParallelChunks(n));
        std::vector<size_t> added(extents.size(), 0);
        ParallelFor(n, extents.size(), [&](size_t chunk, size_t from, size_t to) {
            Box2d box;
            for (size_t i = from; i < to; ++i) {
                if (!elements[i]) continue;
                const int64_t id = idOf[i];
                IElement* e = elements[i].release();
                e->AttachToDocument(this, ElementId(id));
                m_owned[id].reset(e);
                ++added[chunk];
                const IGraphicsElementShape* s = e->GetElementShape();
                const Box2d b = s ? s->GetBounds() : Box2d();
                m_bounds[id] = b.IsEmpty() ? FBox() : FBox::Of(b);
                box.Add(b);
            }
            extents[chunk] = box;
        });
        {
            std::lock_guard<std::mutex> lock(m_extentsMutex);
            for (const Box2d& b : extents)
                if (m_extentsValid) m_extents.Add(b);
        }
        for (size_t a : added) m_count += a;
        std::lock_guard<std::mutex> lock(m_flushMutex);
        for (int64_t id = first; id < end; ++id)
            if (!m_bounds[id].IsEmpty()) m_pending.push_back(static_cast<uint32_t>(id));
        if (!m_pending.empty()) m_dirty = true;
    }
    void Index(int64_t id, const IElement& e) {
        const IGraphicsElementShape* s = e.GetElementShape();
        if (!s) return;
        const Box2d b = s->GetBounds();
        if (b.IsEmpty()) return;
        if (id >= static_cast<int64_t>(m_bounds.size())) m_bounds.resize(id + 1);
        m_bounds[id] = FBox::Of(b);
        std::lock_guard<std::mutex> lock(m_extentsMutex);
        if (m_extentsValid) m_extents.Add(b);
        m_pending.push_back(static_cast<uint32_t>(id));
        m_dirty = true;
    }
    void Unindex(int64_t id) {
        if (id >= static_cast<int64_t>(m_bounds.size()) || m_bounds[id].IsEmpty()) return;
        const RValue v(m_bounds[id].ToBBox(), static_cast<uint32_t>(id));
        {
            std::lock_guard<std::mutex> lock(m_flushMutex);
            auto p = std::find(m_pending.begin(), m_pending.end(), static_cast<uint32_t>(id));
            if (p != m_pending.end()) m_pending.erase(p);
            else m_tree.remove(v);
        }
        m_bounds[id] = FBox();
        std::lock_guard<std::mutex> lock(m_extentsMutex);
        m_extentsValid = false;
    }
    // New elements are indexed lazily: many at once are packed in one go, a few inserted. Queries
    // may come from several threads; the first one packs.
    void Flush() const {
        if (!m_dirty.load(std::memory_order_acquire)) return;
        std::lock_guard<std::mutex> lock(m_flushMutex);
        if (m_pending.empty()) {
            m_dirty = false;
            return;
        }
        const PendingValue value{&m_bounds};
        if (m_pending.size() > 256 && m_pending.size() * 4 > m_tree.size()) {
            if (m_tree.empty()) {
                // The values come from the bounds by id as the packer reads them: a large model's
                // peak memory is here, and it holds no second list of them.
                m_tree = Tree(boost::make_transform_iterator(m_pending.cbegin(), value),
                              boost::make_transform_iterator(m_pending.cend(), value));
            } else {
                std::vector<RValue> all(m_tree.begin(), m_tree.end());
                for (uint32_t id : m_pending) all.push_back(value(id));
                m_tree = Tree();
                m_tree = Tree(all.begin(), all.end());
            }
        } else {
            for (uint32_t id : m_pending) m_tree.insert(value(id));
        }
        std::vector<uint32_t>().swap(m_pending);  // a whole model's worth is not kept around
        m_dirty.store(false, std::memory_order_release);
    }
    void Notify() {
        for (auto& l : m_listeners) l.second();
    }

    using Tree = bgi::rtree<RValue, bgi::quadratic<16>>;
    struct PendingValue {
        const std::vector<FBox>* bounds;
        RValue operator()(uint32_t id) const { return RValue((*bounds)[id].ToBBox(), id); }
    };
    std::wstring m_name;
    // Ids are handed out in order from 1, so elements and their indexed bounds live in vectors by id.
    std::vector<std::unique_ptr<IElement>> m_owned;
    size_t m_count = 0;
    std::vector<FBox> m_bounds;  // empty where an element is not indexed
    mutable Tree m_tree;
    mutable std::vector<uint32_t> m_pending;  // ids indexed but not yet in the tree; their bounds are in m_bounds
    mutable std::atomic<bool> m_dirty{false};  // m_pending holds ids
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

class UserTransaction final : public IUserTransaction {
public:
    UserTransaction(Document* doc, std::wstring name, bool undoable) : m_doc(doc), m_name(std::move(name)), m_undoable(undoable) {
        m_open = m_doc && m_doc->Begin(m_name);
    }
    ~UserTransaction() override { Rollback(); }
    bool Commit() override {
        if (!m_open) return false;
        m_doc->Commit(m_undoable);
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
