#include "CompactBand.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace vorm::detail {

namespace {

// The bands that have rare parts (a name asked for, a shape set, children added), by address:
// a few among a million, so a pointer in each would cost more than a table of them.
struct RareTable {
    std::shared_mutex mutex;
    std::unordered_map<const void*, std::unique_ptr<RareParts>> parts;
};
RareTable& Rares() {
    static RareTable* table = new RareTable;  // bands may outlive the statics
    return *table;
}

}  // namespace

CompactBand::~CompactBand() {
    m_slot.Destroy(this);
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

const RareParts* CompactBand::FindRare() const {
    RareTable& table = Rares();
    std::shared_lock<std::shared_mutex> lock(table.mutex);
    auto it = table.parts.find(this);
    return it == table.parts.end() ? nullptr : it->second.get();
}

RareParts& CompactBand::MakeRare() const {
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

const std::wstring& CompactBand::GetName() const {
    static const std::wstring empty;
    if (!m_label->suffix) return m_prefix ? *m_prefix.Text() : empty;
    return JoinOnce(MakeRare().joined, m_prefix, m_label->suffix);
}

void CompactBand::SetNameParts(const SharedName& prefix, const wchar_t* suffix) {
    if (Has(kHasRare)) delete MakeRare().joined.exchange(nullptr);
    m_prefix = prefix;
    m_label = InternLabel(m_label->category, suffix && *suffix ? suffix : nullptr);
}

const IGraphicsNode* CompactBand::GetChild(int i) const {
    if (i == 0) return static_cast<const BandRingFace*>(this);
    const RareParts* r = Rare();
    if (i < 0 || !r || static_cast<size_t>(i - 1) >= r->more.size()) return nullptr;
    return r->more[static_cast<size_t>(i - 1)].get();
}

// A copy is a shape of the common kind, which grows as any does.
OwnerPtr<IGraphicsElementShape> CompactBand::Clone() const {
    auto s = IGraphicsElementShape::Create(0);
    s->SetIsSnappable(IsSnappable());
    s->SetIsSelectable(IsSelectable());
    s->SetLineWidth(GetLineWidth());
    for (int i = 0; i < GetChildCount(); ++i) s->AddChild(GetChild(i)->CloneNode());
    return s;
}

Box2d CompactBand::ShapeBounds() const {
    Box2d b = RingBounds();
    if (const RareParts* r = Rare())
        for (const auto& c : r->more) b.Add(c->GetBounds());
    return b;
}

double CompactBand::ShapeDistance(const Vector3d& p) const {
    double best = RingDistance(p);
    if (const RareParts* r = Rare())
        for (const auto& c : r->more) best = std::min(best, c->DistanceInPlan(p));
    return best;
}

void CompactBand::ShapeTranslate(const Vector3d& v) {
    RingTranslate(v);
    if (const RareParts* r = Rare())
        for (const auto& c : r->more) c->Translate(v);
}

double CompactBand::RingDistance(const Vector3d& p) const {
    const RareParts* r = Rare();
    const Vector3d first = m_samples->At(0, m_outer);
    const Vector3d last(first.X() + (r ? r->dx : 0.0), first.Y() + (r ? r->dy : 0.0), 0.0);
    return detail::RingDistance(p, last, [this](auto&& f) { ForEach(f); });
}

void CompactBand::TakeBounds() {
    Box2d b;
    ForEach([&b](const Vector3d& p) { b.Add(p); });
    m_bounds = FloatBox(b);
}

void CompactBand::RingTranslate(const Vector3d& v) {
    RareParts& r = MakeRare();
    r.dx += v.X();
    r.dy += v.Y();
    TakeBounds();
}

// A copy is a ring of the common kind beside the same samples, moved as this one was.
OwnerPtr<IGraphicsNode> CompactBand::RingClone() const {
    auto copy = IGraphicsPolygon::CreateOffset({{m_samples, m_inner, false}, {m_samples, m_outer, true}});
    if (const RareParts* r = Rare())
        if (r->dx != 0.0 || r->dy != 0.0) copy->Translate({r->dx, r->dy, 0.0});
    return OwnerPtr<IGraphicsNode>(copy.release());
}

}  // namespace vorm::detail
