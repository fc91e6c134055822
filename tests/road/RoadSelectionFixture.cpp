/*
 * Lets the road-selection tests speak in names and stakes while the code under test works with
 * ids, GUIDs and points. Name lookups scan the sample's elements, the database or the axis
 * adapters, and a failed one records a test failure and returns an invalid or null id, so the test
 * runs on. Clicks go the other way: an id or stake becomes a point where a pick among road and
 * axis categories gives the wanted element. List answers are queued before the key that opens the
 * dialog.
 */
#include "RoadSelectionFixture.h"

#include <QDialog>
#include <algorithm>

#include "trel/AxisAdapter.h"
#include "trel/Categories.h"
#include "trel/Database.h"
#include "trel/RoadObjects.h"

namespace road_test {
namespace {

// PointOn and AxisPointAt both take their candidates from this one list, so a point found by
// either is tested against the same competing elements.
const std::vector<vorm::UniIdentity>& AxisAndRoadCategories() {
    static const std::vector<vorm::UniIdentity> c{
        trel::Axis_CATEGORY,           trel::Road_CATEGORY,         trel::SEGMENT_CATEGORY,
        trel::FAST_MODEL_CATEGORY,     trel::SLOW_MODEL_CATEGORY,   trel::SIDEWALK_MODEL_CATEGORY,
        trel::SOILSHOULDER_MODEL_CATEGORY, trel::GREENBAND_MODEL_CATEGORY, trel::VER_CURB_CATEGORY,
        trel::FLUSH_CURB_CATEGORY};
    return c;
}

// The first match wins. The pointer is borrowed from the database object, so use it at once and
// don't keep it.
const trel::CRBRoadObj* RoadNamed(const QString& name) {
    for (const auto& o : trel::IqSys::GetDatabase()->GetObjects(QStringLiteral("trel::CRBRoadObj"))) {
        const auto* road = dynamic_cast<const trel::CRBRoadObj*>(o.get());
        if (road && road->Name() == name) return road;
    }
    return nullptr;
}

}  // namespace

vorm::ElementId RoadSelectionFixture::Element(const QString& name) const {
    for (const picking_test::ElementInfo& e : Elements())
        if (QString::fromStdWString(e.name) == name) return e.id;
    ADD_FAILURE() << "no element named " << name.toStdString();
    return vorm::ElementId::InvalidID;
}

// Ring Road names both an axis and a road, so a search by name alone would return whichever comes
// first in Elements().
vorm::ElementId RoadSelectionFixture::Element(const QString& name, const vorm::UniIdentity& category) const {
    for (const picking_test::ElementInfo& e : Elements())
        if (QString::fromStdWString(e.name) == name && e.category.GetGuid() == category.GetGuid()) return e.id;
    ADD_FAILURE() << "no element named " << name.toStdString() << " in its category";
    return vorm::ElementId::InvalidID;
}

vorm::ElementId RoadSelectionFixture::AxisElement(const QString& name) const { return Element(name, trel::Axis_CATEGORY); }

vorm::ElementId RoadSelectionFixture::RoadElement(const QString& name) const { return Element(name, trel::Road_CATEGORY); }

GUID RoadSelectionFixture::RoadId(const QString& name) const {
    if (name.isEmpty()) return GUID{};
    const trel::CRBRoadObj* road = RoadNamed(name);
    EXPECT_TRUE(road) << "no road " << name.toStdString();
    return road ? road->GetGUID() : GUID{};
}

// Searches the adapters, not the database, so an axis already removed from the database still
// gives its GUID. The null test is needed because the manager can hold empty entries.
GUID RoadSelectionFixture::AxisId(const QString& name) const {
    trel::AxisAdapterManager& m = trel::AxisAdapterManager::Storage();
    for (int i = 0; i < m.Count(); ++i)
        if (m.Item(i) && QString::fromStdWString(m.Item(i)->GetName()) == name) return m.Item(i)->GetAxisGUID();
    ADD_FAILURE() << "no axis " << name.toStdString();
    return GUID{};
}

std::string RoadSelectionFixture::RoadName(const GUID& id) const {
    if (vorm::GuidUtils::IsNull(id)) return "";
    // The cast also gives null for an object of another type, so an axis GUID passed here yields
    // "?" as well.
    const auto* road = dynamic_cast<const trel::CRBRoadObj*>(trel::IqSys::GetDatabase()->GetObject(id).get());
    return road ? road->Name().toStdString() : "?";
}

std::string RoadSelectionFixture::AxisName(const GUID& id) const {
    if (vorm::GuidUtils::IsNull(id)) return "";
    const auto* axis = dynamic_cast<const trel::AxisDbObject*>(trel::IqSys::GetDatabase()->GetObject(id).get());
    return axis ? axis->Name().toStdString() : "?";
}

vorm::Vector3d RoadSelectionFixture::PointOn(const vorm::ElementId& id) const {
    return ProbeAmong(id, OfCategories(AxisAndRoadCategories()), false);
}

vorm::Vector3d RoadSelectionFixture::AxisPointAt(const QString& axis, double stake) const {
    vorm::Vector3d point, dir;
    const trel::AxisAdapter* adapter = trel::AxisAdapterManager::Storage().Item(AxisId(axis));
    EXPECT_TRUE(adapter && adapter->GetPointAtStake(stake, point, dir, false)) << axis.toStdString() << " " << stake;
    const std::vector<vorm::ElementId> candidates = OfCategories(AxisAndRoadCategories());
    picking_test::PredicateFilter filter([&](const vorm::ElementId& e) {
        return std::find(candidates.begin(), candidates.end(), e) != candidates.end();
    });
    vorm::PickTarget target;
    target.DisableAll();
    target.EnableGraphicsElementShape();
    // A lane or curb at the same point could win the pick, so the hit is compared with the axis
    // before a test relies on the point.
    const vorm::PickHit hit = vorm::IPickNodeReferenceAction::HitTest(Doc(), point, WorldTolerance(), &filter, target);
    EXPECT_TRUE(hit.node && hit.node->GetElementId() == AxisElement(axis))
        << "a click at " << axis.toStdString() << " " << stake << " does not pick the axis";
    return point;
}

void RoadSelectionFixture::ClickElement(const vorm::ElementId& id) { ClickAt(PointOn(id)); }

InteractiveForm* RoadSelectionFixture::VisibleForm() const {
    for (InteractiveForm* form : View()->findChildren<InteractiveForm*>())
        if (form->isVisible()) return form;
    return nullptr;
}

void RoadSelectionFixture::AnswerList(std::function<void(QWidget*)> steps) {
    // The steps are copied because they run after this call returns. Title and items are read
    // first, since the steps may close the dialog or filter its list.
    OnNextDialog([this, steps](QWidget* dialog) {
        ++dialogsOpened;
        dialogTitle = dialog->windowTitle();
        dialogItems = trel_test::ListItems(dialog);
        steps(dialog);
    });
}

}  // namespace road_test
