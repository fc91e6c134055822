/*
 * Marks the road or axis being worked on by highlighting its elements and pointing the status
 * line's stake offset at its axis. Begin asks the document's spatial index for the elements around
 * the road's outline, or around the axis's start point when there is no road, and keeps those
 * whose GUID matches. It then remembers the highlight change count, which End compares before it
 * clears anything. Begin and End share the active flag, the axis GUID and that count.
 */
#include "ActionComponents/StakeFocus.h"

#include <algorithm>
#include <vector>

#include "ActionComponents/RoadDatabaseAccess.h"
#include "trel/AxisAdapter.h"
#include "trel/Entities.h"
#include "trel/RoadObjects.h"
#include "trel/RoadUi.h"
#include "trel/RoadUtils.h"
#include "trel/StakeInput.h"
#include "vorm/Document.h"
#include "vorm/Highlights.h"

namespace trel {
namespace detail {
namespace {

// The plan box of a road: both outer edges hold every band and curb of it.
bool RoadBox(const CRBRoadObj& road, vorm::Box2d& box) {
    // Fails as soon as one edge cannot be read, since a box of one edge would miss the other half
    // of the road.
    for (bool left : {true, false}) {
        std::vector<CRd3dVertexAndBulge> edge;
        if (!road.GetRoadEdge(edge, left, true, false)) return false;
        for (const CRd3dVertexAndBulge& v : edge) box.Add(v.Point());
    }
    return !box.IsEmpty();
}

// The elements near the road (or on the axis) that show it; only those the index finds there are
// looked at, never the whole document.
std::vector<vorm::ElementId> Showing(vorm::IDocument* document, const GUID& roadId, const GUID& axisId) {
    std::vector<vorm::ElementId> near, shown;
    // A road id that finds no object is treated like a null one: the axis branch below is used.
    const CRBRoadObj* road = vorm::GuidUtils::IsNull(roadId) ? nullptr : FindDbObject<CRBRoadObj>(roadId);
    vorm::Box2d box;
    if (road) {
        if (!RoadBox(*road, box)) return shown;
    } else {
        const AxisAdapterManager* manager = AxisAdapterManager::GetInstance();
        const AxisAdapter* axis = manager ? manager->Item(axisId) : nullptr;
        vorm::Vector3d start, dir;
        // The axis box is the single point at its start stake, so the query returns just what the
        // index finds there.
        if (!axis || !axis->GetPointAtStake(axis->StartStake(), start, dir, false)) return shown;
        box.Add(start);
    }
    document->QueryElements(box, near);
    for (const vorm::ElementId& id : near) {
        GUID found{};
        if (road) {
            // The box also catches neighbours and crossing roads, so being near is not enough: the
            // element's own road GUID decides.
            if (RoadUtils::GetRoadObjGUID(document, id, found) && found == roadId) shown.push_back(id);
        } else if (UiUtils::ExternalObjectIsKindOf(document, id, AxisEntity::ClassType()) &&
                   RoadUtils::GetRoadAxisObjGUID(document, id, false, found) && found == axisId) {
            shown.push_back(id);
        }
    }
    // Sorted by id, so the result does not depend on the order in which the index returns
    // elements.
    std::sort(shown.begin(), shown.end(), [](const vorm::ElementId& a, const vorm::ElementId& b) { return a.AsInt64() < b.AsInt64(); });
    return shown;
}

}  // namespace

void StakeFocus::Begin(vorm::IDocument* document, const GUID& roadId, const GUID& axisId) {
    // Drops the previous focus first, so a repeated step can call Begin again without leaving the
    // old highlight behind.
    End();
    m_active = true;
    m_axisId = axisId;
    // Set before the document test, so the readout follows the axis even when there is nothing to
    // highlight.
    SetStakeOffsetAxis(axisId);
    if (!document) return;
    std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>> nodes;
    for (const vorm::ElementId& id : Showing(document, roadId, axisId))
        nodes.push_back(vorm::IGraphicsNodeReference::CreateGraphicsElementShapeReference(id));
    vorm::IHighlights* highlights = vorm::IHighlights::Get();
    highlights->SetGraphicsNodeReferences(nodes);
    // Read after the highlight is set, so the count includes this change and a later difference
    // means someone else's.
    m_highlightChanges = highlights->GetChangeCount();
}

void StakeFocus::End() {
    if (!m_active) return;
    m_active = false;
    vorm::IHighlights* highlights = vorm::IHighlights::Get();
    // With 7 remembered, a count still at 7 clears the highlight, while 8 leaves it. The count
    // stays -1 when Begin had no document, and then the highlights are not touched.
    if (m_highlightChanges >= 0 && highlights->GetChangeCount() == m_highlightChanges) highlights->Clear();
    m_highlightChanges = -1;
    // Another owner may have pointed the readout at a different axis since Begin; that one stays.
    if (StakeOffsetAxis() == m_axisId) SetStakeOffsetAxis(GUID{});
}

}  // namespace detail
}  // namespace trel
