// An axis's shape: its line and thousands of stake ticks and labels, kept in a few blocks instead
// of one or two allocations a tick.
#include <memory>
#include <vector>

#include "GraphicsSupport.h"

namespace vorm {
namespace {

using detail::GraphicsCurve3d;
using detail::GraphicsText;
using detail::InlineGraphicsCurve3d;
using detail::Line3d;

using TickNode = InlineGraphicsCurve3d<Line3d>;

class AxisShape final : public IGraphicsElementShape {
public:
    AxisShape(OwnerPtr<ICurve3d> line, std::vector<AxisTick> ticks) {
        size_t labels = 0;
        for (const AxisTick& t : ticks) labels += t.labelled ? 1 : 0;
        // Reserved up front: the order below points into these blocks.
        m_ticks.reserve(ticks.size());
        m_labels.reserve(labels);
        m_order.reserve((line ? 1 : 0) + ticks.size() + labels);
        if (line) {
            m_line = std::make_unique<GraphicsCurve3d>(std::move(line));
            m_order.push_back(m_line.get());
        }
        for (AxisTick& t : ticks) {
            m_ticks.emplace_back(Line3d(t.start, t.end));
            m_order.push_back(&m_ticks.back());
            if (!t.labelled) continue;
            m_labels.emplace_back(t.labelAt, std::move(t.label), t.labelAngle);
            m_order.push_back(&m_labels.back());
        }
    }
    const char* ObjectKind() const override { return ClassType(); }
    void* QueryObject(const char* kind) const override { return QueryKinds<IGraphicsElementShape>(this, kind); }
    int GetRenderLayer() const override { return 0; }
    void AddChild(OwnerPtr<IGraphicsNode> child) override {
        if (!child) return;
        m_order.push_back(child.get());
        m_more.push_back(std::move(child));
    }
    int GetChildCount() const override { return static_cast<int>(m_order.size()); }
    const IGraphicsNode* GetChild(int i) const override { return i >= 0 && i < GetChildCount() ? m_order[static_cast<size_t>(i)] : nullptr; }
    void SetIsSnappable(bool on) override { m_snappable = on; }
    bool IsSnappable() const override { return m_snappable; }
    void SetIsSelectable(bool on) override { m_selectable = on; }
    bool IsSelectable() const override { return m_selectable; }
    void SetLineWidth(double px) override { m_lineWidth = std::isfinite(px) && px > 0 ? std::min(px, 64.0) : 0.0; }
    double GetLineWidth() const override { return m_lineWidth; }
    Box2d GetBounds() const override {
        Box2d b;
        for (const IGraphicsNode* c : m_order) b.Add(c->GetBounds());
        return b;
    }
    double DistanceInPlan(const Vector3d& p) const override {
        double best = 1e300;
        for (const IGraphicsNode* c : m_order) best = std::min(best, c->DistanceInPlan(p));
        return best;
    }
    void Translate(const Vector3d& v) override {
        if (m_line) m_line->Translate(v);
        for (TickNode& t : m_ticks) t.Translate(v);
        for (GraphicsText& t : m_labels) t.Translate(v);
        for (auto& c : m_more) c->Translate(v);
    }
    // A copy is a shape of the common kind.
    OwnerPtr<IGraphicsElementShape> Clone() const override {
        auto s = IGraphicsElementShape::Create(0);
        s->SetIsSnappable(m_snappable);
        s->SetIsSelectable(m_selectable);
        s->SetLineWidth(m_lineWidth);
        for (const IGraphicsNode* c : m_order) s->AddChild(c->CloneNode());
        return s;
    }
    OwnerPtr<IGraphicsNode> CloneNode() const override { return OwnerPtr<IGraphicsNode>(Clone().release()); }

private:
    std::unique_ptr<GraphicsCurve3d> m_line;
    std::vector<TickNode> m_ticks;
    std::vector<GraphicsText> m_labels;
    std::vector<OwnerPtr<IGraphicsNode>> m_more;  // children added later
    std::vector<const IGraphicsNode*> m_order;    // every child, in child order
    double m_lineWidth = 0.0;
    bool m_snappable = true;
    bool m_selectable = true;
};

}  // namespace

OwnerPtr<IGraphicsElementShape> IGraphicsElementShape::CreateAxis(OwnerPtr<ICurve3d> line, std::vector<AxisTick> ticks) {
    return OwnerPtr<IGraphicsElementShape>(new AxisShape(std::move(line), std::move(ticks)));
}

}  // namespace vorm
