#include "ModelDrawer.h"

#include <QPainter>
#include <algorithm>

#include "CoarsePicture.h"
#include "ViewPainter.h"

namespace vorm {
namespace {
constexpr double kPenReachPixels = 8.0;
constexpr double kTextBleedPixels = 2.0;  // smoothing beyond a text's measured box

// The elements whose geometry can touch the area: its world box, widened by more than any pen.
// Those whose labels reach in from farther are found from where the labels were placed.
Box2d ReachBox(const ViewPainter& vp, const DrawParams& params) { return vp.Clip().Inflated(kPenReachPixels / params.scale); }

bool ById(const ElementId& a, const ElementId& b) { return a.AsInt64() < b.AsInt64(); }

}  // namespace

std::vector<DrawCandidate> ModelDrawer::Candidates(const DrawParams& params, const QRect& area) {
    std::vector<DrawCandidate> out;
    if (!params.doc || !params.styles || params.overview) return out;
    QPainter unused;  // the view's geometry only: nothing is painted
    ViewPainter vp(unused, params.center, params.scale, params.width, params.height);
    vp.SetArea(area);
    std::vector<ElementId> ids;
    params.doc->QueryElements(ReachBox(vp, params), ids);
    out.reserve(ids.size());
    for (const ElementId& id : ids) {
        const IElement* e = params.doc->GetElement(id);
        const IGraphicsElementShape* shape = e ? e->GetElementShape() : nullptr;
        if (shape) out.push_back({id, shape->GetBounds()});
    }
    return out;
}

const QColor& ModelDrawer::Background() {
    static const QColor color(250, 250, 247);
    return color;
}

void ModelDrawer::Draw(QPainter& painter, const DrawParams& params, const QRect& area, const QRect& part) {
    painter.fillRect(QRect(QPoint(0, 0), area.size()), Background());
    if (!params.doc || !params.styles) return;
    if (!params.overview) {
        DrawDetail(painter, params, area, part, false);
        return;
    }
    CoarsePicture::Draw(painter, params, area, part);
    // What was added after the coarse picture was made is not in it: drawn over it in detail.
    DrawDetail(painter, params, area, part, true);
}

void ModelDrawer::DrawDetail(QPainter& painter, const DrawParams& params, const QRect& area, const QRect& part,
                             bool laterOnly) {
    std::vector<ElementId> ids;
    if (laterOnly) {
        params.doc->GetElementIdsAfter(params.overview->GetLastBoundId(), ids);
        if (ids.empty()) return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    ViewPainter vp(painter, params.center, params.scale, params.width, params.height);
    vp.SetArea(area, part);
    const bool labels = vp.DrawsLabels() && params.labels;
    const Box2d box = ReachBox(vp, params);
    if (laterOnly) {
        ids.erase(std::remove_if(ids.begin(), ids.end(),
                                 [&](const ElementId& id) {
                                     const IElement* e = params.doc->GetElement(id);
                                     const IGraphicsElementShape* shape = e ? e->GetElementShape() : nullptr;
                                     return !shape || !shape->GetBounds().Meets(box);
                                 }),
                  ids.end());
    } else if (params.candidates) {
        // The index's answer for the box but for elements a float's step outside, which draw
        // nothing here.
        for (const DrawCandidate& c : *params.candidates)
            if (c.bounds.Meets(box)) ids.push_back(c.id);
    } else {
        params.doc->QueryElements(box, ids);
    }
    const QRectF drawn(part.isEmpty() ? area : part);
    std::vector<ElementId> labelled;  // elements with a label whose text reaches what is drawn
    if (labels) {
        params.labels->ShownIn(drawn.adjusted(-kTextBleedPixels, -kTextBleedPixels, kTextBleedPixels, kTextBleedPixels), labelled);
        std::sort(labelled.begin(), labelled.end(), ById);
        labelled.erase(std::unique(labelled.begin(), labelled.end()), labelled.end());
        if (!labelled.empty()) {
            std::vector<ElementId> both;
            both.reserve(ids.size() + labelled.size());
            std::set_union(ids.begin(), ids.end(), labelled.begin(), labelled.end(), std::back_inserter(both), ById);
            ids.swap(both);
        }
    }
    // Draw by category order, then by id, so fills sit under lines.
    struct Entry {
        int order;
        const IGraphicsElementShape* shape;
        const Look* look;
        ElementId id;
    };
    std::vector<Entry> order;
    order.reserve(ids.size());
    const GUID* lastCategory = nullptr;
    const Look* lastLook = nullptr;
    for (const ElementId& id : ids) {
        const IElement* e = params.doc->GetElement(id);
        const IGraphicsElementShape* shape = e ? e->GetElementShape() : nullptr;
        if (!shape) continue;
        const UniIdentity& category = e->GetBasicInformation()->GetCategoryUid();
        if (!lastCategory || *lastCategory != category.GetGuid()) {
            lastLook = &params.styles->Find(category);
            lastCategory = &category.GetGuid();
        }
        if (!lastLook->visible) continue;
        order.push_back({lastLook->order, shape, lastLook, id});
    }
    std::stable_sort(order.begin(), order.end(), [](const Entry& x, const Entry& y) { return x.order < y.order; });
    // Beyond the cull box an element can only reach in by a label's text.
    const Box2d& cull = vp.Clip();
    for (const Entry& entry : order) {
        // Parts under a pixel of a shape that is not (the ticks along an axis seen from afar) add
        // nothing legible and are left out; a shape under a pixel is one dot. Labels show where placed.
        const int children = entry.shape->GetChildCount();
        const Box2d bounds = entry.shape->GetBounds();
        const bool near = bounds.Meets(cull);
        const bool tiny = children > 1 && vp.SubPixel(bounds);
        const bool texts = std::binary_search(labelled.begin(), labelled.end(), entry.id, ById);
        for (int i = 0; i < children; ++i) {
            const IGraphicsNode* child = entry.shape->GetChild(i);
            // A long axis has hundreds of ticks and labels: those that cannot reach the area are
            // passed over first (a text only reaches in when its element was found by its labels).
            if (children > 1 && !texts && !child->GetBounds().Meets(box)) continue;
            if (child->QueryObject(IGraphicsText::ClassType())) {
                // Only where its text reaches what is drawn.
                const QRectF* at = labels ? params.labels->ShownAt(entry.id, i) : nullptr;
                if (at && at->adjusted(-kTextBleedPixels, -kTextBleedPixels, kTextBleedPixels, kTextBleedPixels).intersects(drawn))
                    vp.PaintNode(child, entry.look->pen, entry.look->brush);
                continue;
            }
            if (!near || (children > 1 && !tiny && vp.SubPixel(child->GetBounds()))) continue;
            vp.PaintNode(child, entry.look->pen, entry.look->brush);
        }
    }
}

}  // namespace vorm
