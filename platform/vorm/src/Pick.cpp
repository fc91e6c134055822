#include "vorm/Pick.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "vorm/ActionManager.h"
#include "vorm/CategoryNames.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/PickCycle.h"
#include "vorm/Services.h"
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

double Area(const Box2d& b) { return b.IsEmpty() ? 0.0 : (b.maxX - b.minX) * (b.maxY - b.minY); }

/// The best hit of one kind so far. Lines, curves and point-sized fills (what is drawn on top)
/// beat the inside of a fill; among insides the smallest fill wins, so a mark lying on a band can
/// be picked; the edges of fills the cursor is not inside come last. Equal keys go to the smaller id.
struct KindBest {
    bool found = false;
    double key = 0;  // distance, or area for insides
    double distance = 0;
    int64_t id = 0;
    int child = -1;  // the curve that is the node, or -1 for the whole shape
    bool Beats(double k, int64_t i) const { return !found || k < key || (k == key && i < id); }
};

enum HitKind { kDrawnOnTop, kInsideFill, kFillEdge, kKinds };

/// One element's best node of each kind.
struct ElementHits {
    bool found[kKinds] = {false, false, false};
    double key[kKinds] = {0, 0, 0};
    double distance[kKinds] = {0, 0, 0};
    int child[kKinds] = {-1, -1, -1};  // the curve that is the node, or -1 for the whole shape
};

std::vector<int> PathOf(int child) { return child < 0 ? std::vector<int>{} : std::vector<int>{child}; }

/// Fills `hits` with the best node of each kind of element `id` within `tol` of `pos`; false
/// when the element is excluded, hidden, not selectable or refused by the filter.
bool CollectElementHits(const IDocument* document, const ElementId& id, const Vector3d& pos, double tol,
                        const IPickFilter* filter, const IPickTarget& target, const std::vector<ElementId>* excluded,
                        ElementHits& hits) {
    if (excluded && std::find(excluded->begin(), excluded->end(), id) != excluded->end()) return false;
    const IElement* element = document->GetElement(id);
    const IGraphicsElementShape* shape = element ? element->GetElementShape() : nullptr;
    if (!shape || !shape->IsSelectable()) return false;
    // What the designer hid is not there to pick.
    if (element->GetBasicInformation() && !CategoryStyles::IsVisible(element->GetBasicInformation()->GetCategoryUid()))
        return false;
    if (filter && !filter->AllowElement(id)) return false;
    const bool curves = target.IsCurveEnabled();
    const bool shapes = target.IsGraphicsElementShapeEnabled();
    for (int i = 0; i < shape->GetChildCount(); ++i) {
        const IGraphicsNode* node = shape->GetChild(i);
        const bool isCurve = node->QueryObject(IGraphicsCurve3d::ClassType()) != nullptr;
        if (!(isCurve ? (curves || shapes) : shapes || target.IsAllEnabled())) continue;
        const double d = node->DistanceInPlan(pos);
        if (!(d <= tol)) continue;
        int kind = kDrawnOnTop;
        double key = d;
        if (!isCurve) {
            // A fill no larger than the tolerance is a point on the screen.
            const Box2d b = node->GetBounds();
            const bool pointSized = !b.IsEmpty() && std::max(b.maxX - b.minX, b.maxY - b.minY) <= tol;
            if (!pointSized) {
                kind = d == 0.0 ? kInsideFill : kFillEdge;
                if (kind == kInsideFill) key = Area(b);
            }
        }
        if (hits.found[kind] && !(key < hits.key[kind])) continue;
        hits.found[kind] = true;
        hits.key[kind] = key;
        hits.distance[kind] = d;
        // Curves are their own nodes when curves may be picked; everything else is the whole shape.
        hits.child[kind] = isCurve && curves ? i : -1;
    }
    return true;
}

}  // namespace

PickHit IPickNodeReferenceAction::HitTest(const IDocument* document, const Vector3d& pos, double tol,
                                          const IPickFilter* filter, const IPickTarget& target,
                                          const std::vector<ElementId>* excluded) {
    PickHit best;
    if (!document || !(tol >= 0) || !std::isfinite(pos.X()) || !std::isfinite(pos.Y())) return best;
    KindBest kinds[kKinds];
    // Candidates come nearest bounds first: an element is never nearer than its bounds, so the
    // search stops as soon as no later element could change the answer.
    document->VisitElementsNearest(pos, tol, [&](const ElementId& id, double boundsDistance) {
        if (boundsDistance > 0) {
            // Every element whose bounds hold the cursor has been seen, so any inside hit is known.
            double limit = tol;
            if (kinds[kInsideFill].found) {
                if (kinds[kDrawnOnTop].found) limit = kinds[kDrawnOnTop].key;
            } else {
                if (kinds[kDrawnOnTop].found) limit = std::min(limit, kinds[kDrawnOnTop].key);
                if (kinds[kFillEdge].found) limit = std::min(limit, kinds[kFillEdge].key);
            }
            if (boundsDistance > limit) return false;
        }
        ElementHits hits;
        if (!CollectElementHits(document, id, pos, tol, filter, target, excluded, hits)) return true;
        for (int k = 0; k < kKinds; ++k) {
            if (!hits.found[k] || !kinds[k].Beats(hits.key[k], id.AsInt64())) continue;
            // The filter looks at the node on the stack; only the winner is made to keep.
            if (filter && !filter->AllowGraphicsNode(IGraphicsNodeReference(id, PathOf(hits.child[k])))) continue;
            kinds[k].found = true;
            kinds[k].key = hits.key[k];
            kinds[k].distance = hits.distance[k];
            kinds[k].id = id.AsInt64();
            kinds[k].child = hits.child[k];
        }
        return true;
    });
    KindBest* winner = nullptr;
    if (kinds[kInsideFill].found) {
        winner = kinds[kDrawnOnTop].found ? &kinds[kDrawnOnTop] : &kinds[kInsideFill];
    } else {
        // Outside every fill the nearest wins; at the same distance a line beats a fill's edge.
        const KindBest& a = kinds[kDrawnOnTop];
        const KindBest& c = kinds[kFillEdge];
        if (a.found && c.found) winner = c.distance < a.distance ? &kinds[kFillEdge] : &kinds[kDrawnOnTop];
        else if (a.found) winner = &kinds[kDrawnOnTop];
        else if (c.found) winner = &kinds[kFillEdge];
    }
    if (winner) {
        best.node = IGraphicsNodeReference::Create(ElementId(winner->id), PathOf(winner->child));
        best.distance = winner->distance;
    }
    return best;
}

std::vector<PickHit> IPickNodeReferenceAction::HitCandidates(const IDocument* document, const Vector3d& pos, double tol,
                                                             const IPickFilter* filter, const IPickTarget& target,
                                                             const std::vector<ElementId>* excluded) {
    if (!document || !(tol >= 0) || !std::isfinite(pos.X()) || !std::isfinite(pos.Y())) return {};
    // Each element's best node of each kind the filter allows, sorted below the way HitTest ranks.
    struct Entry {
        int64_t id;
        ElementHits hits;
    };
    std::vector<Entry> entries;
    bool anyInside = false;
    // Every element within the tolerance is a candidate, so the box query is enough: it costs
    // O(log n) plus the candidates, where a nearest-first visit would order what is sorted below.
    Box2d box;
    box.Add(pos);
    std::vector<ElementId> ids;
    document->QueryElements(box.Inflated(tol), ids);
    auto visit = [&](const ElementId& id) {
        Entry e{id.AsInt64(), {}};
        if (!CollectElementHits(document, id, pos, tol, filter, target, excluded, e.hits)) return true;
        for (int k = 0; k < kKinds; ++k)
            if (e.hits.found[k] && filter && !filter->AllowGraphicsNode(IGraphicsNodeReference(id, PathOf(e.hits.child[k]))))
                e.hits.found[k] = false;
        if (!e.hits.found[kDrawnOnTop] && !e.hits.found[kInsideFill] && !e.hits.found[kFillEdge]) return true;
        anyInside = anyInside || e.hits.found[kInsideFill];
        entries.push_back(std::move(e));
        return true;
    };
    for (const ElementId& id : ids) visit(id);
    // Inside some fill: what is drawn on top by distance, then the fills by size, then the edges
    // of the others. Outside every fill: nearest first, a line before a fill's edge at a tie.
    struct Rank {
        int group;
        double key;
        int kind;
        int64_t id;
        bool operator<(const Rank& o) const {
            if (group != o.group) return group < o.group;
            if (key != o.key) return key < o.key;
            if (kind != o.kind) return kind < o.kind;
            return id < o.id;
        }
    };
    auto rankOf = [&](const Entry& e, int k) {
        const int group = !anyInside ? 0 : k == kDrawnOnTop ? 0 : k == kInsideFill ? 1 : 2;
        return Rank{group, e.hits.key[k], k, e.id};
    };
    std::vector<std::pair<Rank, PickHit>> ranked;
    for (Entry& e : entries) {
        int bestKind = -1;
        for (int k = 0; k < kKinds; ++k)
            if (e.hits.found[k] && (bestKind < 0 || rankOf(e, k) < rankOf(e, bestKind))) bestKind = k;
        PickHit hit;
        hit.node = IGraphicsNodeReference::Create(ElementId(e.id), PathOf(e.hits.child[bestKind]));
        hit.distance = e.hits.distance[bestKind];
        ranked.emplace_back(rankOf(e, bestKind), std::move(hit));
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PickHit> out;
    out.reserve(ranked.size());
    for (auto& r : ranked) out.push_back(std::move(r.second));
    return out;
}

namespace {

std::wstring Tr(const wchar_t* text) {
    return TranslatorManager::Get()->Translate(std::wstring(L"TrelBaseInteraction"), std::wstring(text));
}

// "category name" of an element, for the status line.
std::wstring Describe(const IDocument* doc, const ElementId& id) {
    const IElement* e = doc ? doc->GetElement(id) : nullptr;
    const IElementBasicInformation* info = e ? e->GetBasicInformation() : nullptr;
    if (!info) return std::wstring();
    std::wstring text = CategoryNames::OfElement(e);
    if (!info->GetName().empty()) text += (text.empty() ? L"" : L" ") + info->GetName();
    return text;
}

class PickNodeReferenceAction final : public ActionBase {
public:
    PickNodeReferenceAction(const PickNodeReferenceExchangeData& data, OwnerPtr<IPickFilter> filter,
                            const PickNodeReferenceOption& option, bool highlightOnFinish)
        : m_data(data), m_filter(std::move(filter)), m_option(option), m_highlightOnFinish(highlightOnFinish) {
        if (m_filter) m_filter->SetPickTargetOption(&m_target);
    }
    ~PickNodeReferenceAction() override { IPreHighlights::Get()->Clear(); }
    // A cancelled pick may live on a little (until a modal loop returns); its pre-highlight goes
    // now, and so does its status text when it still stands (a parent ending it, as for a list,
    // may have said something since).
    void ActionCancelled() override {
        IPreHighlights::Get()->Clear();
        if (m_saidStatus && m_statusSaid == IMainWindow::StatusShownCount()) IMainWindow::ShowStatus(std::wstring());
    }

    void InitAction(IUiView* view) override {
        m_view = view;
        // Tab before any move cycles at the view's cursor.
        if (auto* widget = dynamic_cast<ModelViewWidget*>(view)) m_cursor = widget->GetCursorWorld();
        SetPickBoxSize(m_option.GetPickPixelTolerance());
        SetCursorType(m_option.GetCursorType());
    }

    bool OnMovePoint(IUiView* view, const Vector3d& pos) override {
        m_cursor = pos;
        if (!m_option.IsMoveAllowed()) return false;
        // While the cursor stays on the spot, the candidate Tab chose stays pre-highlighted.
        bool same = true;
        if (!m_cycle.Follow(pos, Tolerance(view))) {
            PickHit hit = Hit(view, pos);
            IPreHighlights* pre = IPreHighlights::Get();
            const auto& current = pre->GetGraphicsNodeReferences();
            same = hit.node ? current.size() == 1 && current[0]->IsEqual(*hit.node) : current.empty();
            if (!same) {
                // Say what a click would take, or nothing when it would take nothing.
                IMainWindow::ShowStatus(hit.node ? StringUtil::FormatWString(Tr(L"单击拾取: %s").c_str(),
                                                                             Describe(DocumentOf(view), hit.node->GetElementId()).c_str())
                                                 : std::wstring());
                SaidStatus();
                pre->Clear();
                if (hit.node) pre->Add(std::move(hit.node));
            }
        }
        if (const auto& cb = m_option.GetMoveCallback()) cb(view, pos);
        // A move that leaves the pre-highlight as it was has nothing new to show.
        if (view && !same) view->RefreshDisplay(false);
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
    bool OnKeyDown(IUiView* view, int key) override {
        // Ctrl+Tab is left to the view, which moves the focus on.
        if (key == VK_Tab && !KeyboardState::Get().ctrl) {
            Cycle(view, !KeyboardState::Get().shift);
            return true;
        }
        if (key != VK_Escape) return false;
        Cancel();
        return true;
    }

private:
    // An ended pick shows nothing under the cursor any more, though it may be destroyed later.
    void Finish(ActionFinishStatus status) {
        IPreHighlights::Get()->Clear();
        // What a click would take is no news once the pick is over (the next step has its own prompt).
        IMainWindow::ShowStatus(std::wstring());
        MarkFinishStatus(status);
    }

    void SaidStatus() {
        m_saidStatus = true;
        m_statusSaid = IMainWindow::StatusShownCount();
    }

    static IDocument* DocumentOf(IUiView* view) {
        return view && view->GetUiDocument() ? view->GetUiDocument()->GetDbDocument() : nullptr;
    }

    double Tolerance(IUiView* view) const { return m_option.GetPickPixelTolerance() * (view ? view->GetWorldPerPixel() : 1.0); }

    PickHit Hit(IUiView* view, const Vector3d& pos) const {
        PickHit hit = IPickNodeReferenceAction::HitTest(DocumentOf(view), pos, Tolerance(view), m_filter.get(), m_target,
                                                        m_data.ExcludedElements);
        if (hit.node && m_option.IsPickingHighlightOnlyGraphicsNodeAllowed() && !IHighlights::Get()->Contains(*hit.node))
            hit.node = nullptr;
        return hit;
    }

    // One Tab: one candidate query at the spot the cycle began, then a step through it.
    void Cycle(IUiView* view, bool forward) {
        const Vector3d at = m_cycle.IsActive() ? m_cycle.Anchor() : m_cursor;
        std::vector<PickHit> candidates = IPickNodeReferenceAction::HitCandidates(
            DocumentOf(view), at, Tolerance(view), m_filter.get(), m_target, m_data.ExcludedElements);
        if (m_option.IsPickingHighlightOnlyGraphicsNodeAllowed())
            candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                            [](const PickHit& h) { return !IHighlights::Get()->Contains(*h.node); }),
                             candidates.end());
        IPreHighlights* pre = IPreHighlights::Get();
        pre->Clear();
        if (const IGraphicsNodeReference* chosen = m_cycle.Step(std::move(candidates), at, forward)) pre->Add(chosen->Clone());
        PickCycle::Report(m_cycle.Describe(DocumentOf(view)));
        SaidStatus();
        if (view) view->RefreshDisplay(false);
    }

    void Pick(IUiView* view, const Vector3d& pos) {
        // A click on the spot takes the candidate Tab chose.
        PickHit hit;
        if (m_cycle.Follow(pos, Tolerance(view)) && m_cycle.Current()) hit.node = m_cycle.Current()->Clone();
        else hit = Hit(view, pos);
        if (!hit.node) {
            if (!m_option.IsPickNullReturnPos()) {
                ReportMiss(view, pos);
                return;
            }
            if (Vector3d* target = m_option.GetPickNullReturnPos()) *target = pos;
            if (m_data.PickedPoint) *m_data.PickedPoint = pos;
            if (m_data.PickedNodes && !m_data.AppendToPicked) m_data.PickedNodes->clear();
            if (m_data.IsUserCancelled) *m_data.IsUserCancelled = false;
            Finish(ActionFinishStatus::Successful);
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
        Finish(ActionFinishStatus::Successful);
    }

    // A click that takes nothing says why: nothing there, or something this pick refuses.
    void ReportMiss(IUiView* view, const Vector3d& pos) const {
        PickTarget any;
        any.EnableAll();
        const PickHit refused =
            IPickNodeReferenceAction::HitTest(DocumentOf(view), pos, Tolerance(view), nullptr, any, m_data.ExcludedElements);
        if (!refused.node) {
            IMainWindow::ShowStatus(Tr(L"此处没有可拾取的元素"));
            return;
        }
        IMainWindow::ShowStatus(StringUtil::FormatWString(Tr(L"此处的元素不能被拾取: %s").c_str(),
                                                          Describe(DocumentOf(view), refused.node->GetElementId()).c_str()));
    }

    void Cancel() {
        if (m_data.IsUserCancelled) *m_data.IsUserCancelled = true;
        Finish(ActionFinishStatus::Cancelled);
    }

    PickNodeReferenceExchangeData m_data;
    OwnerPtr<IPickFilter> m_filter;
    PickNodeReferenceOption m_option;
    PickTarget m_target;
    PickCycle m_cycle;
    bool m_highlightOnFinish;
    IUiView* m_view = nullptr;
    Vector3d m_cursor;
    // Whether this pick has shown a hover or Tab text, and the status count right after it.
    bool m_saidStatus = false;
    unsigned m_statusSaid = 0;
};

}  // namespace

OwnerPtr<IAction> IPickNodeReferenceAction::Create(const PickNodeReferenceExchangeData& data, OwnerPtr<IPickFilter> filter,
                                                   const PickNodeReferenceOption& option, bool highlightOnFinish) {
    return OwnerPtr<IAction>(new PickNodeReferenceAction(data, std::move(filter), option, highlightOnFinish));
}

}  // namespace vorm
