#include "RoadOverview.h"

#include "trel/Categories.h"

namespace trel::file {
namespace {

// A polyline's points are made when asked (edges beside an axis keep none): empty for another node.
std::vector<vorm::Vector3d> PolylineOf(const vorm::IGraphicsNode* node) {
    auto* curve = node ? static_cast<const vorm::IGraphicsCurve3d*>(node->QueryObject(vorm::IGraphicsCurve3d::ClassType())) : nullptr;
    const vorm::ICurve3d* g = curve ? curve->GetGeometry() : nullptr;
    auto* line = g ? static_cast<const vorm::IPolyline3d*>(g->QueryObject(vorm::IPolyline3d::ClassType())) : nullptr;
    return line ? line->GetPoints() : std::vector<vorm::Vector3d>();
}

}  // namespace

void AddToOverview(vorm::Overview& overview, size_t index, const vorm::IElement& element) {
    const vorm::IGraphicsElementShape* shape = element.GetElementShape();
    if (!shape || shape->GetChildCount() == 0) return;
    const vorm::UniIdentity& category = element.GetBasicInformation()->GetCategoryUid();
    if (category == Road_CATEGORY && shape->GetChildCount() == 2) {
        // The left edge out and the right edge back: the road's whole width as one fill.
        std::vector<vorm::Vector3d> ring = PolylineOf(shape->GetChild(0));
        const std::vector<vorm::Vector3d> right = PolylineOf(shape->GetChild(1));
        if (ring.empty() || right.empty()) return;
        ring.insert(ring.end(), right.rbegin(), right.rend());
        overview.AddOutline(index, category, FAST_MODEL_CATEGORY, ring);
    } else if (category == Axis_CATEGORY) {
        // The first child is the axis line; ticks and labels follow it.
        const std::vector<vorm::Vector3d> line = PolylineOf(shape->GetChild(0));
        if (!line.empty()) overview.AddLine(index, category, line);
    }
}

}  // namespace trel::file
