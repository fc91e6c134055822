#include "vorm/Pick.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "vorm/ActionManager.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/Ui.h"

namespace vorm {

int PickNodeReferenceOption::DefaultPixelTolerance() {
    // 2 mm in logical pixels; logical pixels already follow the screen's scale.
    double dpi = 96.0;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
        dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    return std::max(3, static_cast<int>(std::lround(dpi * 2.0 / 25.4)));
}

PickNodeReferenceOption::PickNodeReferenceOption() : m_tolerance(DefaultPixelTolerance()) {}

namespace {

/// How good a hit is; smaller is better. Nearest wins; at the same distance a line beats the
/// inside of a fill, and of two fills the smaller one wins, so a mark lying on a band can be picked.
struct HitRank {
    double distance = 1e300;
    bool inside = false;
    double area = 0;
    bool operator<(const HitRank& o) const {
        if (distance != o.distance) return distance < o.distance;
        if (inside != o.inside) return !inside;
        return inside && area < o.area;
    }
};

double Area(const Box2d& b) { return b.IsEmpty() ? 0.0 : (b.maxX - b.minX) * (b.maxY - b.minY); }

}  // namespace

PickHit IPickNodeReferenceAction::HitTest(const IDocument* document, const Vector3d& pos, double tol,
                                          const IPickFilter* filter, const IPickTarget& target,
                                          const std::vector<ElementId>* excluded) {
    PickHit best;
    if (!document) return best;
    Box2d box;
    box.Add(pos);
    std::vector<ElementId> candidates;
    document->QueryElements(box.Inflated(tol), candidates);
    const bool curves = target.IsCurveEnabled();
    const bool shapes = target.IsGraphicsElementShapeEnabled();
    HitRank bestRank;
    bool found = false;
    for (const ElementId& id : candidates) {
        if (excluded && std::find(excluded->begin(), excluded->end(), id) != excluded->end()) continue;
        const IElement* element = document->GetElement(id);
        const IGraphicsElementShape* shape = element ? element->GetElementShape() : nullptr;
        if (!shape || !shape->IsSelectable()) continue;
        if (filter && !filter->AllowElement(id)) continue;
        // The best pickable node of this element.
        HitRank elementRank;
        double elementDistance = 0;
        std::vector<int> path;
        bool any = false;
        for (int i = 0; i < shape->GetChildCount(); ++i) {
            const IGraphicsNode* node = shape->GetChild(i);
            const bool isCurve = node->QueryObject(IGraphicsCurve3d::ClassType()) != nullptr;
            if (!(isCurve ? (curves || shapes) : shapes || target.IsAllEnabled())) continue;
            const double d = node->DistanceInPlan(pos);
            if (d > tol) continue;
            HitRank rank;
            rank.distance = d;
            rank.inside = !isCurve && d == 0.0;
            if (rank.inside) rank.area = Area(node->GetBounds());
            if (!any || rank < elementRank) {
                elementRank = rank;
                elementDistance = d;
                any = true;
                // Curves are their own nodes when curves may be picked; everything else is the whole shape.
                path = isCurve && curves ? std::vector<int>{i} : std::vector<int>{};
            }
        }
        if (!any) continue;
        // Candidates come in id order: on a tie the earlier element (smaller id) keeps it.
        if (found && !(elementRank < bestRank)) continue;
        OwnerPtr<IGraphicsNodeReference> ref = IGraphicsNodeReference::Create(id, path);
        if (filter && !filter->AllowGraphicsNode(*ref)) continue;
        best.node = std::move(ref);
        best.distance = elementDistance;
        bestRank = elementRank;
        found = true;
    }
    return best;
}

namespace {

class PickNodeReferenceAction final : public ActionBase {
public:
    PickNodeReferenceAction(const PickNodeReferenceExchangeData& data, OwnerPtr<IPickFilter> filter,
                            const PickNodeReferenceOption& option, bool highlightOnFinish)
        : m_data(data), m_filter(std::move(filter)), m_option(option), m_highlightOnFinish(highlightOnFinish) {
        if (m_filter) m_filter->SetPickTargetOption(&m_target);
    }
    ~PickNodeReferenceAction() override { IPreHighlights::Get()->Clear(); }

    void InitAction(IUiView* view) override {
        m_view = view;
        SetCursorType(m_option.GetCursorType());
    }

    bool OnMovePoint(IUiView* view, const Vector3d& pos) override {
        if (!m_option.IsMoveAllowed()) return false;
        PickHit hit = Hit(view, pos);
        IPreHighlights* pre = IPreHighlights::Get();
        const auto& current = pre->GetGraphicsNodeReferences();
        const bool same = hit.node ? current.size() == 1 && current[0]->IsEqual(*hit.node) : current.empty();
        if (!same) {
            pre->Clear();
            if (hit.node) pre->Add(std::move(hit.node));
        }
        if (const auto& cb = m_option.GetMoveCallback()) cb(view, pos);
        if (view) view->RefreshDisplay(false);
        return true;
    }

    bool OnLButtonDown(IUiView* view, const Vector3d& pos) override {
        if (m_option.GetFinishedMode() == 0) Pick(view, pos);
        return true;
    }
    bool OnLButtonUp(IUiView* view, const Vector3d& pos) override {
        if (m_option.GetFinishedMode() == 1) Pick(view, pos);
        return true;
    }
    bool OnRButtonDown(IUiView*, const Vector3d&) override { Cancel(); return true; }
    bool OnKeyDown(IUiView*, int key) override {
        if (key != VK_Escape) return false;
        Cancel();
        return true;
    }

private:
    PickHit Hit(IUiView* view, const Vector3d& pos) const {
        IDocument* doc = view && view->GetUiDocument() ? view->GetUiDocument()->GetDbDocument() : nullptr;
        const double tol = m_option.GetPickPixelTolerance() * (view ? view->GetWorldPerPixel() : 1.0);
        PickHit hit = IPickNodeReferenceAction::HitTest(doc, pos, tol, m_filter.get(), m_target, m_data.ExcludedElements);
        if (hit.node && m_option.IsPickingHighlightOnlyGraphicsNodeAllowed() && !IHighlights::Get()->Contains(*hit.node))
            hit.node = nullptr;
        return hit;
    }

    void Pick(IUiView* view, const Vector3d& pos) {
        PickHit hit = Hit(view, pos);
        if (!hit.node) {
            if (!m_option.IsPickNullReturnPos()) return;
            if (Vector3d* target = m_option.GetPickNullReturnPos()) *target = pos;
            if (m_data.PickedPoint) *m_data.PickedPoint = pos;
            if (m_data.PickedNodes && !m_data.AppendToPicked) m_data.PickedNodes->clear();
            if (m_data.IsUserCancelled) *m_data.IsUserCancelled = false;
            MarkFinishStatus(ActionFinishStatus::Successful);
            return;
        }
        if (m_data.PickedNodes) {
            if (!m_data.AppendToPicked) m_data.PickedNodes->clear();
            m_data.PickedNodes->push_back(hit.node->Clone());
        }
        if (m_data.PickedPoint) *m_data.PickedPoint = pos;
        if (m_data.IsUserCancelled) *m_data.IsUserCancelled = false;
        if (m_highlightOnFinish) IHighlights::Get()->Add(hit.node->Clone());
        if (IPickEventHandler* h = m_option.GetPostEventHandler()) {
            std::vector<OwnerPtr<IGraphicsNodeReference>> picked;
            picked.push_back(std::move(hit.node));
            h->OnPicked(view, picked);
        }
        MarkFinishStatus(ActionFinishStatus::Successful);
    }

    void Cancel() {
        if (m_data.IsUserCancelled) *m_data.IsUserCancelled = true;
        MarkFinishStatus(ActionFinishStatus::Cancelled);
    }

    PickNodeReferenceExchangeData m_data;
    OwnerPtr<IPickFilter> m_filter;
    PickNodeReferenceOption m_option;
    PickTarget m_target;
    bool m_highlightOnFinish;
    IUiView* m_view = nullptr;
};

}  // namespace

OwnerPtr<IAction> IPickNodeReferenceAction::Create(const PickNodeReferenceExchangeData& data, OwnerPtr<IPickFilter> filter,
                                                   const PickNodeReferenceOption& option, bool highlightOnFinish) {
    return OwnerPtr<IAction>(new PickNodeReferenceAction(data, std::move(filter), option, highlightOnFinish));
}

}  // namespace vorm
