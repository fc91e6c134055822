#include "CompactPart.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace vorm::detail {

namespace {

// The elements that have rare parts (a name asked for, a shape set, children added), by address:
// a few among a million, so a pointer in each would cost more than a table of them.
struct RareTable {
    std::shared_mutex mutex;
    std::unordered_map<const void*, std::unique_ptr<RareParts>> parts;
};
RareTable& Rares() {
    static RareTable* table = new RareTable;  // parts may outlive the statics
    return *table;
}

// The documents the parts are in, by a place two bytes name; a document keeps its place for the
// process (a few, or a few thousand in tests). Place 0 is none.
constexpr size_t kDocPlaces = size_t(1) << 16;
std::atomic<IDocument*> g_documents[kDocPlaces];

// The place of `doc`; 0 when it is null or when the table is full.
uint16_t DocumentPlace(IDocument* doc) {
    if (!doc) return 0;
    thread_local IDocument* lastDoc = nullptr;  // a document's batch comes on a few threads
    thread_local uint16_t lastPlace = 0;
    if (doc == lastDoc) return lastPlace;
    static std::mutex mutex;
    static auto* places = new std::unordered_map<IDocument*, uint16_t>;
    uint16_t place = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = places->find(doc);
        if (it != places->end()) {
            place = it->second;
        } else if (places->size() + 1 < kDocPlaces) {
            place = static_cast<uint16_t>(places->size() + 1);
            g_documents[place].store(doc, std::memory_order_release);
            places->emplace(doc, place);
        }
    }
    if (place) {
        lastDoc = doc;
        lastPlace = place;
    }
    return place;
}

}  // namespace

ElementId CompactPart::GetElementId() const {
    if (Has(kIdApart)) return Rare()->id;
    return ElementId(static_cast<int64_t>(m_id) - 1);
}

IDocument* CompactPart::GetDocument() const {
    if (Has(kIdApart)) return Rare()->doc;
    return m_doc ? g_documents[m_doc].load(std::memory_order_acquire) : nullptr;
}

void CompactPart::AttachToDocument(IDocument* doc, const ElementId& id) {
    const int64_t v = id.AsInt64();
    const uint16_t place = DocumentPlace(doc);
    if (v >= -1 && v < int64_t(UINT32_MAX) && (place || !doc)) {
        m_id = static_cast<uint32_t>(v + 1);
        m_doc = place;
        Set(kIdApart, false);
        return;
    }
    RareParts& r = MakeRare();
    r.id = id;
    r.doc = doc;
    Set(kIdApart, true);
}

CompactPart::~CompactPart() {
    if (!Has(kHasRare)) return;
    std::unique_ptr<RareParts> gone;  // freed after the lock is given back
    RareTable& table = Rares();
    std::unique_lock<std::shared_mutex> lock(table.mutex);
    auto it = table.parts.find(this);
    if (it != table.parts.end()) {
        gone = std::move(it->second);
        table.parts.erase(it);
    }
}

const RareParts* CompactPart::FindRare() const {
    RareTable& table = Rares();
    std::shared_lock<std::shared_mutex> lock(table.mutex);
    auto it = table.parts.find(this);
    return it == table.parts.end() ? nullptr : it->second.get();
}

RareParts& CompactPart::MakeRare() const {
    if (const RareParts* r = Rare()) return const_cast<RareParts&>(*r);
    RareTable& table = Rares();
    RareParts* made = nullptr;
    {
        std::unique_lock<std::shared_mutex> lock(table.mutex);
        auto& slot = table.parts[this];
        if (!slot) slot = std::make_unique<RareParts>();
        made = slot.get();
    }
    m_bits.fetch_or(kHasRare, std::memory_order_acq_rel);
    return *made;
}

const std::wstring& CompactPart::GetName() const {
    static const std::wstring empty;
    if (!m_prefix && !m_label->suffix) return empty;
    return JoinOnce(MakeRare().joined, m_prefix, m_label->suffix ? m_label->suffix : L"");
}

void CompactPart::SetNameParts(const SharedName& prefix, const wchar_t* suffix) {
    if (Has(kHasRare)) delete MakeRare().joined.exchange(nullptr);
    m_prefix = prefix;
    m_label = InternLabel(m_label->category, suffix && *suffix ? suffix : nullptr);
}

const IGraphicsNode* CompactPart::GetChild(int i) const {
    if (i == 0) return Node();
    const RareParts* r = Rare();
    if (i < 0 || !r || static_cast<size_t>(i - 1) >= r->more.size()) return nullptr;
    return r->more[static_cast<size_t>(i - 1)].get();
}

// A copy is a shape of the common kind, which grows as any does.
OwnerPtr<IGraphicsElementShape> CompactPart::Clone() const {
    auto s = IGraphicsElementShape::Create(0);
    s->SetIsSnappable(IsSnappable());
    s->SetIsSelectable(IsSelectable());
    s->SetLineWidth(GetLineWidth());
    for (int i = 0; i < GetChildCount(); ++i) s->AddChild(GetChild(i)->CloneNode());
    return s;
}

Box2d CompactPart::ShapeBounds() const {
    Box2d b = NodeBounds();
    if (const RareParts* r = Rare())
        for (const auto& c : r->more) b.Add(c->GetBounds());
    return b;
}

double CompactPart::ShapeDistance(const Vector3d& p) const {
    double best = NodeDistance(p);
    if (const RareParts* r = Rare())
        for (const auto& c : r->more) best = std::min(best, c->DistanceInPlan(p));
    return best;
}

void CompactPart::ShapeTranslate(const Vector3d& v) {
    NodeTranslate(v);
    if (const RareParts* r = Rare())
        for (const auto& c : r->more) c->Translate(v);
}

}  // namespace vorm::detail
