// An axis's shape: its line and thousands of stake ticks and labels. The ticks and labels are kept
// as float records, the labels' texts pooled; their nodes are made in one block of equal slots
// the first time one is asked for, with no heap parts of their own.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <unordered_set>
#include <vector>

#include "GraphicsSupport.h"

namespace vorm {
namespace {

using detail::CurveImpl;
using detail::GraphicsCurve3d;
using detail::SegmentDistance;
using detail::ShapeFlags;

// Stake texts repeat from axis to axis ("0+100" on every one of them): each is kept once, for the
// life of the process, and never changed, so any thread may read it.
const std::wstring* PooledText(std::wstring text) {
    static std::mutex mutex;
    static std::unordered_set<std::wstring> pool;  // nodes stay put as the set grows
    std::lock_guard<std::mutex> lock(mutex);
    return &*pool.insert(std::move(text)).first;
}

// A tick is a curve node and its line at once. The two interfaces answer for themselves through
// their own parts; the rest, alike for both, the tick answers once.
class TickNodePart : public IGraphicsCurve3d {
public:
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<IGraphicsCurve3d>(this, kind); }
};

class TickNode final : public TickNodePart, public CurveImpl<ILine3d> {
public:
    // Plan points only: a tick with height is a node of the common kind.
    TickNode(const Vector3d& a, const Vector3d& b) : m_ax(a.X()), m_ay(a.Y()), m_bx(b.X()), m_by(b.Y()) {}
    const ICurve3d* GetGeometry() const override { return static_cast<const ILine3d*>(this); }
    Vector3d GetStartPoint() const override { return Vector3d(m_ax, m_ay, 0.0); }
    Vector3d GetEndPoint() const override { return Vector3d(m_bx, m_by, 0.0); }
    std::vector<Vector3d> Tessellate(double) const override { return {GetStartPoint(), GetEndPoint()}; }
    double DistanceInPlan(const Vector3d& p, Vector3d* nearest) const override {
        return SegmentDistance(p, GetStartPoint(), GetEndPoint(), nearest);
    }
    double DistanceInPlan(const Vector3d& p) const override { return DistanceInPlan(p, nullptr); }
    Box2d GetBounds() const override {
        Box2d b;
        b.Add(m_ax, m_ay);
        b.Add(m_bx, m_by);
        return b;
    }
    // The node and its line are one: moving either moves both. Heights are not kept.
    void Translate(const Vector3d& v) override {
        m_ax += v.X();
        m_ay += v.Y();
        m_bx += v.X();
        m_by += v.Y();
    }
    OwnerPtr<ICurve3d> Clone() const override { return ILine3d::Create(GetStartPoint(), GetEndPoint()); }
    OwnerPtr<IGraphicsNode> CloneNode() const override { return IGraphicsCurve3d::CreateLine(GetStartPoint(), GetEndPoint()); }

private:
    double m_ax, m_ay, m_bx, m_by;
};

class LabelNode final : public IGraphicsText {
public:
    LabelNode(const Vector3d& at, const std::wstring* text, double angle) : m_at(at), m_text(text), m_angle(angle) {}
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<IGraphicsText>(this, kind); }
    const Vector3d& GetPosition() const override { return m_at; }
    const std::wstring& GetText() const override { return *m_text; }
    double GetAngle() const override { return m_angle; }
    Box2d GetBounds() const override { Box2d b; b.Add(m_at); return b; }
    // Labels are never pick targets.
    double DistanceInPlan(const Vector3d&) const override { return 1e300; }
    void Translate(const Vector3d& v) override { m_at += v; }
    OwnerPtr<IGraphicsNode> CloneNode() const override { return IGraphicsText::Create(m_at, *m_text, m_angle); }

private:
    Vector3d m_at;
    const std::wstring* m_text;
    double m_angle;
};

// One child after the line: a tick or a label, in place.
union Slot {
    TickNode tick;
    LabelNode label;
    Slot() {}
    ~Slot() {}
};

// What a tick and a label are until their nodes are asked for: plan points as floats about the
// shape's origin.
struct TickRecord {
    float ax, ay, bx, by;
};
struct LabelRecord {
    float x, y;
    const std::wstring* text;
    double angle;
};

class AxisShape final : public ShapeFlags {
public:
    AxisShape(OwnerPtr<ICurve3d> line, std::vector<AxisTick>& ticks) {
        if (line) m_line.emplace(std::move(line));
        Box2d b;
        size_t labels = 0;
        for (const AxisTick& t : ticks) {
            b.Add(t.start);
            b.Add(t.end);
            if (t.labelled) b.Add(t.labelAt);
            labels += t.labelled ? 1 : 0;
        }
        if (!b.IsEmpty()) {
            m_ox = 0.5 * (b.minX + b.maxX);
            m_oy = 0.5 * (b.minY + b.maxY);
        }
        m_count = ticks.size() + labels;
        m_labelCount = labels;
        m_ticks.reset(new TickRecord[ticks.size()]);
        m_labels.reset(new LabelRecord[labels]);
        m_labelled.reset(new uint64_t[(m_count + 63) / 64]());
        size_t slot = 0, tick = 0, label = 0;
        for (AxisTick& t : ticks) {
            m_ticks[tick++] = {X(t.start), Y(t.start), X(t.end), Y(t.end)};
            ++slot;
            if (!t.labelled) continue;
            m_labelled[slot / 64] |= uint64_t{1} << (slot % 64);
            m_labels[label++] = {X(t.labelAt), Y(t.labelAt), PooledText(std::move(t.label)), t.labelAngle};
            ++slot;
        }
    }
    ~AxisShape() override {
        if (!Made()) return;
        for (size_t i = 0; i < m_count; ++i) Slotted(i)->~IGraphicsNode();
        delete[] m_slots.load();
    }
    AxisShape(const AxisShape&) = delete;
    AxisShape& operator=(const AxisShape&) = delete;

    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<IGraphicsElementShape>(this, kind); }
    int GetRenderLayer() const override { return 0; }
    void AddChild(OwnerPtr<IGraphicsNode> child) override {
        if (child) m_more.push_back(std::move(child));
    }
    int GetChildCount() const override { return static_cast<int>((m_line ? 1 : 0) + m_count + m_more.size()); }
    // Child order: the line, then the ticks, each followed by its label.
    const IGraphicsNode* GetChild(int i) const override {
        if (i < 0) return nullptr;
        size_t k = static_cast<size_t>(i);
        if (m_line) {
            if (k == 0) return &*m_line;
            --k;
        }
        if (k < m_count) {
            MakeNodes();
            return Slotted(k);
        }
        k -= m_count;
        return k < m_more.size() ? m_more[k].get() : nullptr;
    }
    // Bounds and distances come from the records while no node is made: the document's index
    // and the coarse picture ask them of every axis.
    Box2d GetBounds() const override {
        Box2d b;
        if (m_line) b.Add(m_line->GetBounds());
        if (Made()) {
            for (size_t i = 0; i < m_count; ++i) b.Add(Slotted(i)->GetBounds());
        } else {
            for (size_t i = 0; i < TickCount(); ++i) {
                b.Add(TickStart(i));
                b.Add(TickEnd(i));
            }
            for (size_t i = 0; i < LabelCount(); ++i) b.Add(LabelAt(i));
        }
        for (const auto& c : m_more) b.Add(c->GetBounds());
        return b;
    }
    double DistanceInPlan(const Vector3d& p) const override {
        double best = m_line ? m_line->DistanceInPlan(p) : 1e300;
        if (Made()) {
            for (size_t i = 0; i < m_count; ++i) best = std::min(best, Slotted(i)->DistanceInPlan(p));
        } else {
            // Labels are never pick targets.
            for (size_t i = 0; i < TickCount(); ++i) best = std::min(best, SegmentDistance(p, TickStart(i), TickEnd(i), nullptr));
        }
        for (const auto& c : m_more) best = std::min(best, c->DistanceInPlan(p));
        return best;
    }
    // Not while another thread reads the shape, as for every shape.
    void Translate(const Vector3d& v) override {
        if (m_line) m_line->Translate(v);
        m_ox += v.X();
        m_oy += v.Y();
        if (Made())
            for (size_t i = 0; i < m_count; ++i) Slotted(i)->Translate(v);
        for (auto& c : m_more) c->Translate(v);
    }
    // A copy is a shape of the common kind; the nodes of this one are not made for it.
    OwnerPtr<IGraphicsElementShape> Clone() const override {
        auto s = IGraphicsElementShape::Create(0);
        CopyFlagsTo(*s);
        if (m_line) s->AddChild(m_line->CloneNode());
        size_t tick = 0, label = 0;
        for (size_t i = 0; i < m_count; ++i) {
            if (Made()) {
                s->AddChild(Slotted(i)->CloneNode());
            } else if (IsLabel(i)) {
                s->AddChild(IGraphicsText::Create(LabelAt(label), *m_labels[label].text, m_labels[label].angle));
                ++label;
            } else {
                s->AddChild(IGraphicsCurve3d::CreateLine(TickStart(tick), TickEnd(tick)));
                ++tick;
            }
        }
        for (const auto& c : m_more) s->AddChild(c->CloneNode());
        return s;
    }
    OwnerPtr<IGraphicsNode> CloneNode() const override { return OwnerPtr<IGraphicsNode>(Clone().release()); }

private:
    float X(const Vector3d& p) const { return static_cast<float>(p.X() - m_ox); }
    float Y(const Vector3d& p) const { return static_cast<float>(p.Y() - m_oy); }
    size_t TickCount() const { return m_count - LabelCount(); }
    size_t LabelCount() const { return m_labelCount; }
    Vector3d TickStart(size_t i) const { return Vector3d(m_ox + m_ticks[i].ax, m_oy + m_ticks[i].ay, 0.0); }
    Vector3d TickEnd(size_t i) const { return Vector3d(m_ox + m_ticks[i].bx, m_oy + m_ticks[i].by, 0.0); }
    Vector3d LabelAt(size_t i) const { return Vector3d(m_ox + m_labels[i].x, m_oy + m_labels[i].y, 0.0); }
    bool IsLabel(size_t i) const { return (m_labelled[i / 64] >> (i % 64)) & 1; }
    IGraphicsNode* Slotted(size_t i) const {
        Slot& s = m_slots.load(std::memory_order_acquire)[i];
        return IsLabel(i) ? static_cast<IGraphicsNode*>(&s.label) : static_cast<IGraphicsNode*>(&s.tick);
    }
    // The nodes of an axis are made the first time any of them is asked for (most axes of a
    // large model are never seen close enough), once, whichever thread asks first.
    void MakeNodes() const {
        std::call_once(m_made, [this] {
            std::unique_ptr<Slot[]> slots(new Slot[m_count]);
            size_t tick = 0, label = 0;
            for (size_t i = 0; i < m_count; ++i) {
                if (IsLabel(i)) {
                    const LabelRecord& l = m_labels[label];
                    new (&slots[i].label) LabelNode(LabelAt(label), l.text, l.angle);
                    ++label;
                } else {
                    new (&slots[i].tick) TickNode(TickStart(tick), TickEnd(tick));
                    ++tick;
                }
            }
            m_slots.store(slots.release(), std::memory_order_release);
        });
    }
    // Whether the nodes are made, asked without waiting: a thread that sees them made sees them whole.
    bool Made() const { return m_slots.load(std::memory_order_acquire) != nullptr; }

    std::optional<GraphicsCurve3d> m_line;
    double m_ox = 0, m_oy = 0;  // of the records
    std::unique_ptr<TickRecord[]> m_ticks;
    std::unique_ptr<LabelRecord[]> m_labels;
    std::unique_ptr<uint64_t[]> m_labelled;  // a bit a child after the line: set for a label
    size_t m_count = 0;                      // ticks and labels
    size_t m_labelCount = 0;
    mutable std::once_flag m_made;
    mutable std::atomic<Slot*> m_slots{nullptr};  // their nodes, in child order, owned once made
    std::vector<OwnerPtr<IGraphicsNode>> m_more;  // children added later
};

bool InPlan(const AxisTick& t) { return t.start.Z() == 0.0 && t.end.Z() == 0.0 && (!t.labelled || t.labelAt.Z() == 0.0); }

// Ticks and labels that floats keep to the millimetre.
bool Compact(const std::vector<AxisTick>& ticks) {
    if (!std::all_of(ticks.begin(), ticks.end(), InPlan)) return false;
    Box2d b;
    for (const AxisTick& t : ticks) {
        b.Add(t.start);
        b.Add(t.end);
        if (t.labelled) b.Add(t.labelAt);
    }
    return detail::FloatsKeepMillimetres(b);
}

}  // namespace

OwnerPtr<IGraphicsElementShape> IGraphicsElementShape::CreateAxis(OwnerPtr<ICurve3d> line, std::vector<AxisTick> ticks) {
    if (Compact(ticks)) return OwnerPtr<IGraphicsElementShape>(new AxisShape(std::move(line), ticks));
    // Ticks or labels with heights, or spread too far for floats: the nodes one by one.
    auto shape = IGraphicsElementShape::Create(0);
    if (line) shape->AddChild(IGraphicsCurve3d::Create(std::move(line)));
    for (AxisTick& t : ticks) {
        shape->AddChild(IGraphicsCurve3d::CreateLine(t.start, t.end));
        if (t.labelled) shape->AddChild(IGraphicsText::Create(t.labelAt, std::move(t.label), t.labelAngle));
    }
    return shape;
}

}  // namespace vorm
