/*
 * Collects the elements that a box spanned by two corner points selects. The document's spatial
 * query proposes candidate ids, and each must then pass the exclusion list, selectability,
 * category visibility, the geometric test and the optional filter. Window mode asks whether the
 * box holds the whole shape, while the other mode goes through the shape's children until one
 * touches the box. The geometric helpers work in plan and read only X and Y.
 */
#include "vorm/BoxSelect.h"

#include <algorithm>
#include <cmath>

#include "vorm/Document.h"
#include "vorm/ModelViewWidget.h"
#include "vorm/Pick.h"

namespace vorm {
namespace {

// An empty inner box is never inside, whatever Holds would answer for it.
bool Inside(const Box2d& inner, const Box2d& outer) {
    return !inner.IsEmpty() && outer.Holds(inner);
}

bool PointIn(const Box2d& box, double x, double y) {
    return x >= box.minX && x <= box.maxX && y >= box.minY && y <= box.maxY;
}

// Whether the segment p-q meets the box: clipped against its four sides (Liang-Barsky).
bool SegmentMeets(const Box2d& box, const Vector3d& p, const Vector3d& q) {
    // [t0, t1] is the stretch of the segment not yet cut away, and each side narrows it. With a
    // box of 0..10 both ways, p = (-5, 5) and q = (5, 5), the left side raises t0 to 0.5, the
    // right gives 1.5 and leaves t1 at 1, so they meet.
    double t0 = 0.0, t1 = 1.0;
    const double dx = q.X() - p.X(), dy = q.Y() - p.Y();
    const double edges[4][2] = {{-dx, p.X() - box.minX}, {dx, box.maxX - p.X()}, {-dy, p.Y() - box.minY}, {dy, box.maxY - p.Y()}};
    for (const auto& e : edges) {
        // Parallel to this side, so there is no crossing to divide for: the segment lies wholly
        // beyond the side or is not cut by it. A zero-length segment becomes a plain point test
        // this way.
        if (e[0] == 0.0) {
            if (e[1] < 0.0) return false;
            continue;
        }
        const double t = e[1] / e[0];
        if (e[0] < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        // Equal values pass, so grazing a corner counts as meeting.
        if (t0 > t1) return false;
    }
    return true;
}

bool PolylineMeets(const Box2d& box, const std::vector<Vector3d>& points, bool closed) {
    if (points.size() == 1) return PointIn(box, points[0].X(), points[0].Y());
    for (size_t i = 1; i < points.size(); ++i)
        if (SegmentMeets(box, points[i - 1], points[i])) return true;
    return closed && points.size() > 2 && SegmentMeets(box, points.back(), points.front());
}

// Even-odd rule: whether (x, y) lies inside the ring.
bool RingContains(const std::vector<Vector3d>& ring, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vector3d& a = ring[i];
        const Vector3d& b = ring[j];
        // One end counts as above and the other not, so a vertex shared by two edges is not
        // counted twice, and the divisor cannot be zero.
        if ((a.Y() > y) != (b.Y() > y) && x < (b.X() - a.X()) * (y - a.Y()) / (b.Y() - a.Y()) + a.X()) in = !in;
    }
    return in;
}

// Whether a node the box does not hold whole still touches it.
bool NodeTouches(const IGraphicsNode& node, const Box2d& box, double tolerance) {
    const Box2d bounds = node.GetBounds();
    if (!bounds.Meets(box)) return false;
    if (Inside(bounds, box)) return true;
    // A curve's bounds can meet the box while the curve itself passes by, so its tessellated
    // points decide.
    if (const auto* curve = static_cast<const IGraphicsCurve3d*>(node.QueryObject(IGraphicsCurve3d::ClassType()))) {
        const ICurve3d* geometry = curve->GetGeometry();
        return geometry && PolylineMeets(box, geometry->Tessellate(tolerance), false);
    }
    if (const auto* polygon = static_cast<const IGraphicsPolygon*>(node.QueryObject(IGraphicsPolygon::ClassType()))) {
        // Testing one corner is enough: once no edge meets the box, the box lies wholly inside or
        // wholly outside the ring.
        const std::vector<Vector3d>& ring = polygon->GetRing();
        // A box inside the fill touches it though it meets no edge.
        return PolylineMeets(box, ring, true) || (ring.size() > 2 && RingContains(ring, box.minX, box.minY));
    }
    // Texts and the like: by their bounds.
    return true;
}

}  // namespace

std::vector<OwnerPtr<IGraphicsNodeReference>> BoxSelectElements(const IDocument* document, const Vector3d& a,
                                                                 const Vector3d& b, BoxSelectMode mode,
                                                                 const IPickFilter* filter, double tolerance,
                                                                 const std::vector<ElementId>* excluded) {
    std::vector<OwnerPtr<IGraphicsNodeReference>> out;
    if (!document || !std::isfinite(a.X()) || !std::isfinite(a.Y()) || !std::isfinite(b.X()) || !std::isfinite(b.Y()))
        return out;
    Box2d box;
    box.Add(a);
    box.Add(b);
    std::vector<ElementId> ids;
    document->QueryElements(box, ids);
    // Sorting by id makes the result's order independent of the order the query returns.
    std::sort(ids.begin(), ids.end(), [](const ElementId& x, const ElementId& y) { return x.AsInt64() < y.AsInt64(); });
    for (const ElementId& id : ids) {
        if (excluded && std::find(excluded->begin(), excluded->end(), id) != excluded->end()) continue;
        const IElement* element = document->GetElement(id);
        const IGraphicsElementShape* shape = element ? element->GetElementShape() : nullptr;
        if (!shape || !shape->IsSelectable()) continue;
        // What the designer hid is not there to take.
        if (element->GetBasicInformation() && !CategoryStyles::IsVisible(element->GetBasicInformation()->GetCategoryUid()))
            continue;
        bool taken = false;
        if (mode == BoxSelectMode::Window) {
            taken = Inside(shape->GetBounds(), box);
        } else {
            for (int i = 0; i < shape->GetChildCount() && !taken; ++i)
                taken = shape->GetChild(i) && NodeTouches(*shape->GetChild(i), box, tolerance);
        }
        // The filter is asked last, first about the id and then about the node reference, which is
        // built only for elements that got this far.
        if (!taken || (filter && !filter->AllowElement(id))) continue;
        OwnerPtr<IGraphicsNodeReference> node = IGraphicsNodeReference::CreateGraphicsElementShapeReference(id);
        if (filter && !filter->AllowGraphicsNode(*node)) continue;
        out.push_back(std::move(node));
    }
    return out;
}

}  // namespace vorm
