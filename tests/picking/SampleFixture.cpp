/*
 * Loads the sample road model into a fresh platform document, sorts its elements by category and
 * shape, and finds world points where a real hit test returns a chosen element. SetUp fills
 * m_elements in document order, and the lookups scan that table. Probing turns an element's child
 * nodes into candidate points and keeps the first one that HitTest answers with the wanted
 * element. MoveAt and ClickAt then set the view to the scale the probe assumed, so that the live
 * pick agrees with it.
 */
#include "SampleFixture.h"

#include <QString>
#include <algorithm>

#include "trel/ModelLine.h"
#include "trel/RoadModel.h"
#include "trel/RoadModelFile.h"
#include "trel/RoadUi.h"
#include "vorm/Document.h"

namespace picking_test {
namespace {

// Points on and inside a node where a click would land on it.
void Candidates(const vorm::IGraphicsNode& node, std::vector<vorm::Vector3d>& out) {
    // Tries positions inside a segment before its ends, because ends are often shared with a
    // neighbour that could win the pick. A segment from x = 0 to x = 10 gives 5, 2.5, 7.5, 1 and
    // 9; the vertices follow after all segments.
    auto along = [&out](const std::vector<vorm::Vector3d>& pts) {
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            for (double t : {0.5, 0.25, 0.75, 0.1, 0.9}) out.push_back(pts[i] + (pts[i + 1] - pts[i]) * t);
        out.insert(out.end(), pts.begin(), pts.end());
    };
    if (const auto* curve = dynamic_cast<const vorm::IGraphicsCurve3d*>(&node)) {
        along(curve->GetGeometry()->Tessellate(0.05));
    } else if (const auto* polygon = dynamic_cast<const vorm::IGraphicsPolygon*>(&node)) {
        const std::vector<vorm::Vector3d>& ring = polygon->GetRing();
        if (ring.empty()) return;
        // This is the mean of the vertices, which can fall outside a bent ring. That does no harm,
        // since candidates are only proposals for the hit test.
        vorm::Vector3d centre;
        for (const vorm::Vector3d& p : ring) centre = centre + p * (1.0 / static_cast<double>(ring.size()));
        out.push_back(centre);
        // Band rings run out along one edge and back along the other: across the ring is inside.
        const size_t n = ring.size();
        // Pairs vertices from both ends of the ring. With six vertices the first midpoints join
        // 0-5, 1-4 and 2-3; the second set joins 0-4 and 1-3, which helps when the ring repeats or
        // adds a closing vertex.
        for (size_t i = 0; i < n / 2; ++i) {
            out.push_back((ring[i] + ring[n - 1 - i]) * 0.5);
            if (i + 2 < n) out.push_back((ring[i] + ring[n - 2 - i]) * 0.5);
        }
        for (const vorm::Vector3d& p : ring) out.push_back(p + (centre - p) * 0.25);
    }
}

}  // namespace

std::string ShapeName(Shape shape) {
    switch (shape) {
    case Shape::Line: return "model line (line)";
    case Shape::Arc: return "model line (arc)";
    case Shape::OtherCurve: return "model line (other curve)";
    case Shape::MultiSegments: return "multi-segment line";
    case Shape::Cad: return "imported CAD drawing";
    case Shape::OtherGeneric: return "generic element";
    case Shape::Plain: return "plain element";
    }
    return "?";
}

void SampleFixture::SetUp() {
    // The model is reached through static calls, so it outlives a fixture and has to be emptied
    // before the next load.
    trel::RoadModel::Reset();
    PlatformFixture::SetUp();
    // The library's actions take the document through the main window.
    InstallMainWindow(true);
    trel::ResetEditorCommandCounts();
    QString error;
    // A failed load returns from here with m_elements still empty, so a derived SetUp has to check
    // what it found before indexing.
    ASSERT_TRUE(trel::RoadModelFile::Load(trel::RoadModelFile::DefaultSamplePath(), Doc(), &error))
        << error.toStdString();
    for (const vorm::ElementId& id : Doc()->GetElementIds()) m_elements.push_back(Describe(id));
    Manager()->SetActionEndListener([this](vorm::ActionBase* a, vorm::ActionFinishStatus status) {
        ended.push_back({static_cast<int>(a->GetTempGraphics().size()), status});
    });
}

void SampleFixture::TearDown() {
    // The listener captures this fixture, so it is detached before the platform is torn down and
    // can no longer append to `ended`.
    Manager()->SetActionEndListener(nullptr);
    PlatformFixture::TearDown();
    trel::RoadModel::Reset();
}

ElementInfo SampleFixture::Describe(const vorm::ElementId& id) const {
    const vorm::IElement* element = Doc()->GetElement(id);
    ElementInfo info{id, element->GetBasicInformation()->GetCategoryUid(), Shape::Plain,
                     element->GetBasicInformation()->GetName()};
    // The order of the casts decides the shape: an import is reported as Cad even if it were a
    // generic element too.
    if (dynamic_cast<const vorm::IImportCADElement*>(element)) {
        info.shape = Shape::Cad;
    } else if (const auto* generic = dynamic_cast<const vorm::IGenericElement*>(element)) {
        const vorm::IExternalObject* external = generic->GetExternalObject();
        // Stays in force when the external object is null or of another type, because dynamic_cast
        // then yields null in both branches below.
        info.shape = Shape::OtherGeneric;
        if (const auto* line = dynamic_cast<const trel::IModelLine*>(external)) {
            const vorm::ICurve3d* curve = line->GetGeometryCurve();
            info.shape = dynamic_cast<const vorm::ILine3d*>(curve)  ? Shape::Line
                         : dynamic_cast<const vorm::IArc3d*>(curve) ? Shape::Arc
                                                                    : Shape::OtherCurve;
        } else if (dynamic_cast<const trel::IMultiSegments*>(external)) {
            info.shape = Shape::MultiSegments;
        }
    }
    return info;
}

// The reference points into m_elements, so AddExtra may invalidate it. An unknown id fails the
// test and yields the first entry, which needs a non-empty table.
const ElementInfo& SampleFixture::Info(const vorm::ElementId& id) const {
    for (const ElementInfo& e : m_elements)
        if (e.id == id) return e;
    ADD_FAILURE() << "no element " << id.AsInt64();
    return m_elements.front();
}

std::vector<vorm::ElementId> SampleFixture::OfCategory(const vorm::UniIdentity& category) const {
    std::vector<vorm::ElementId> ids;
    for (const ElementInfo& e : m_elements)
        if (e.category.GetGuid() == category.GetGuid()) ids.push_back(e.id);
    return ids;
}

// Elements form the outer loop, so the result keeps document order whatever the order of
// `categories`, and the break lists an element once even if a category is repeated.
std::vector<vorm::ElementId> SampleFixture::OfCategories(const std::vector<vorm::UniIdentity>& categories) const {
    std::vector<vorm::ElementId> ids;
    for (const ElementInfo& e : m_elements)
        for (const vorm::UniIdentity& c : categories)
            if (e.category.GetGuid() == c.GetGuid()) { ids.push_back(e.id); break; }
    return ids;
}

std::vector<vorm::ElementId> SampleFixture::OfShape(Shape shape) const {
    std::vector<vorm::ElementId> ids;
    for (const ElementInfo& e : m_elements)
        if (e.shape == shape) ids.push_back(e.id);
    return ids;
}

double SampleFixture::WorldTolerance() const {
    // Pixels divided by pixels per world unit: a tolerance of 10 pixels would give 0.5 units at a
    // scale of 20.
    return vorm::PickNodeReferenceOption().GetPickPixelTolerance() / kScale;
}

bool SampleFixture::FindProbe(const vorm::ElementId& id, const std::function<bool(const vorm::ElementId&)>& allowed,
                              const vorm::IPickTarget& target, vorm::Vector3d& point, const std::vector<int>* path) const {
    const vorm::IElement* element = Doc()->GetElement(id);
    if (!element || !element->GetElementShape()) return false;
    const vorm::IGraphicsElementShape& shape = *element->GetElementShape();
    // The wanted element is admitted even when `allowed` rejects it, so callers may pass an empty
    // candidate list.
    PredicateFilter filter([&](const vorm::ElementId& e) { return e == id || allowed(e); });
    for (int i = 0; i < shape.GetChildCount(); ++i) {
        // Only the first path index is compared here, to skip children early; the full path is
        // checked against the hit below.
        if (path && !path->empty() && (*path)[0] != i) continue;
        std::vector<vorm::Vector3d> candidates;
        Candidates(*shape.GetChild(i), candidates);
        for (const vorm::Vector3d& p : candidates) {
            const vorm::PickHit hit = vorm::IPickNodeReferenceAction::HitTest(Doc(), p, WorldTolerance(), &filter, target);
            // A point on the element's own geometry still fails when another admitted element wins
            // there.
            if (!hit.node || hit.node->GetElementId() != id) continue;
            if (path && hit.node->GetPath() != *path) continue;
            point = p;
            return true;
        }
    }
    return false;
}

vorm::Vector3d SampleFixture::ProbeAmong(const vorm::ElementId& id, const std::vector<vorm::ElementId>& candidates,
                                         bool curves, const std::vector<int>* path) const {
    vorm::PickTarget target;
    target.DisableAll();
    if (curves) target.EnableCurve();
    else target.EnableGraphicsElementShape();
    vorm::Vector3d p;
    const bool found = FindProbe(
        id, [&](const vorm::ElementId& e) { return std::find(candidates.begin(), candidates.end(), e) != candidates.end(); },
        target, p, path);
    // Not fatal: the caller gets a default point back and carries on with the test marked as
    // failed.
    EXPECT_TRUE(found) << "no point where a pick returns element " << id.AsInt64();
    return p;
}

vorm::Vector3d SampleFixture::PointOnSegment(const vorm::ElementId& id, int segment) const {
    const auto* generic = dynamic_cast<const vorm::IGenericElement*>(Doc()->GetElement(id));
    const auto* multi = generic ? dynamic_cast<const trel::IMultiSegments*>(generic->GetExternalObject()) : nullptr;
    // Four points make segments 0 to 2, so segment 3 is refused because 3 + 1 reaches the size.
    if (!multi || segment + 1 >= static_cast<int>(multi->GetGeometry()->GetPoints().size())) {
        ADD_FAILURE() << "element " << id.AsInt64() << " has no segment " << segment;
        return vorm::Vector3d();
    }
    const auto& pts = multi->GetGeometry()->GetPoints();
    const vorm::Vector3d p = (pts[segment] + pts[segment + 1]) * 0.5;
    // Nothing else may be within reach there, or the click proves nothing about this line.
    PredicateFilter others([&](const vorm::ElementId& e) { return e != id; });
    vorm::PickTarget all;
    all.EnableAll();
    EXPECT_FALSE(vorm::IPickNodeReferenceAction::HitTest(Doc(), p, WorldTolerance(), &others, all).node);
    return p;
}

void SampleFixture::MoveAt(const vorm::Vector3d& p, unsigned mods) {
    // The transform has to come first, since the pick's reach in world units follows from the
    // scale.
    View()->SetTransform(p, kScale);
    Move(p.X(), p.Y(), mods);
}

void SampleFixture::ClickAt(const vorm::Vector3d& p, unsigned mods) {
    View()->SetTransform(p, kScale);
    Click(p.X(), p.Y(), mods);
}

vorm::ElementId SampleFixture::AddExtra(vorm::OwnerPtr<vorm::IElement> element) {
    const vorm::ElementId id = Doc()->AddElement(std::move(element));
    // Describe looks the element up in the document, so it can run only after AddElement. The new
    // entry makes the element visible to the category and shape lookups.
    m_elements.push_back(Describe(id));
    return id;
}

PickActionFixture::Refs PickActionFixture::RefsOf(const std::vector<vorm::OwnerPtr<vorm::IGraphicsNodeReference>>& nodes) {
    Refs refs;
    for (const auto& n : nodes)
        if (n) refs.emplace_back(n->GetElementId().AsInt64(), n->GetPath());
    return refs;
}

}  // namespace picking_test
