/*
 * Picks one element near a point in two stages: a box query gathers candidates, then each shape's
 * own distance in plan decides. Missing shapes, unselectable ones and hidden categories are passed
 * over.
 */
#include "ElementHitTest.h"

#include <vector>

#include "vorm/Document.h"
#include "vorm/ModelViewWidget.h"

namespace trelhost {

vorm::ElementId ElementHitTest::Nearest(const vorm::IDocument& document, const vorm::Vector3d& p, double tolerance) {
    vorm::Box2d box;
    box.Add(p);
    std::vector<vorm::ElementId> ids;
    document.QueryElements(box.Inflated(tolerance), ids);
    vorm::ElementId best = vorm::ElementId::InvalidID;
    // Starting at the tolerance with order -1 lets an element exactly at the limit still win
    // through the tie branch.
    double bestDistance = tolerance;
    int bestOrder = -1;
    for (const vorm::ElementId& id : ids) {
        const vorm::IElement* e = document.GetElement(id);
        const vorm::IGraphicsElementShape* shape = e ? e->GetElementShape() : nullptr;
        if (!shape || !shape->IsSelectable()) continue;
        if (!vorm::CategoryStyles::IsVisible(e->GetBasicInformation()->GetCategoryUid())) continue;
        const double d = shape->DistanceInPlan(p);
        if (d > tolerance) continue;
        // What is drawn on top wins among equally near elements, as the eye expects.
        const int order = vorm::CategoryStyles::Find(e->GetBasicInformation()->GetCategoryUid()).order;
        // The 1e-12 margin absorbs rounding: at distance 2.0 with order 3, an element replaces one
        // at 2.0 with order 1. Equal orders keep the earlier candidate.
        if (d < bestDistance - 1e-12 || (d <= bestDistance + 1e-12 && order > bestOrder)) {
            best = id;
            bestDistance = d;
            bestOrder = order;
        }
    }
    return best;
}

}  // namespace trelhost
