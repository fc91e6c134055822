/*
 * Resolves a document element to the GUID of its road or axis, and an axis to its road, by going
 * from the element's external object to the database objects behind it. The road query picks a
 * route by entity kind; the axis query builds on it and then checks the result against the
 * database. Failure is false or null, and the output GUID then keeps its old value.
 */
#include "trel/RoadUtils.h"

#include "trel/AxisDbObject.h"
#include "trel/Entities.h"
#include "trel/RoadObjects.h"

using namespace trel;

namespace {

IqDatabase* Database() {
    IqSys* sys = IqSys::getSys();
    return sys ? dynamic_cast<IqDatabase*>(sys->queryService(QString::fromLatin1(IqSys::DatabaseServiceId())))
               : nullptr;
}

template <class T>
T* Lookup(const GUID& id) {
    // Null stands alike for no database, nothing found under the GUID and an object of another
    // type than T.
    IqDatabase* db = Database();
    return db ? dynamic_cast<T*>(db->FindObject(id)) : nullptr;
}

const vorm::IExternalObject* ExternalOf(vorm::IDocument* document, const vorm::ElementId& id) {
    if (!document) return nullptr;
    auto* generic = dynamic_cast<vorm::IGenericElement*>(document->GetElement(id));
    return generic ? generic->GetExternalObject() : nullptr;
}

template <class Entity>
const Entity* As(const vorm::IExternalObject* ext) {
    // The caller must have ruled out a null ext. The entity has to answer the kind and also be of
    // the C++ type.
    return ext->QueryObject(Entity::ClassType()) ? dynamic_cast<const Entity*>(ext) : nullptr;
}

GUID RoadOfBand(const RBDbObject* object) {
    // Null, an object that is no band and a band without a road all end in the null GUID.
    if (auto* band = dynamic_cast<const CRBZonalSubassemblyObj*>(object))
        if (RBDbObject* road = band->GetRoadObj()) return road->GetGUID();
    return vorm::GuidUtils::Null();
}

}  // namespace

bool RoadUtils::GetRoadObjGUID(vorm::IDocument* document, const vorm::ElementId& id, GUID& roadId) {
    const vorm::IExternalObject* ext = ExternalOf(document, id);
    if (!ext) return false;
    GUID found = vorm::GuidUtils::Null();
    if (auto* e = As<TrelEntity>(ext)) {
        found = e->DbObjectGUID();
    } else if (auto* e = As<TrelEntitySection>(ext)) {
        if (auto* seg = dynamic_cast<CRBRoadSegmentObj*>(e->GetDbObject())) found = seg->RoadId();
    } else if (auto* e = As<TrelEntityVerCurb>(ext)) {
        // A curb reaches its road through its band, one step more than the segment above, which
        // holds the road's GUID itself.
        if (auto* curb = dynamic_cast<CRBCurbObj*>(e->GetDbObject())) found = RoadOfBand(curb->GetBandObj());
    } else if (auto* e = As<TrelEntityFlushCurb>(ext)) {
        if (auto* curb = dynamic_cast<CRBCurbObj*>(e->GetDbObject())) found = RoadOfBand(curb->GetBandObj());
    } else if (auto* base = dynamic_cast<const TrelEntityBase*>(ext)) {
        // For these five kinds the database object is itself taken as the band; another kind on
        // this base leaves found null, so the query fails.
        if (As<TrelEntityXarriageWay>(ext) || As<TrelEntityCyclePath>(ext) || As<TrelEntitySideWalk>(ext) ||
            As<TrelEntitySoilShoulder>(ext) || As<TrelEntitySeparator>(ext))
            found = RoadOfBand(base->GetDbObject());
    }
    if (vorm::GuidUtils::IsNull(found)) return false;
    roadId = found;
    return true;
}

bool RoadUtils::GetRoadAxisObjGUID(vorm::IDocument* document, const vorm::ElementId& id, bool roadOnly, GUID& axisId) {
    const vorm::IExternalObject* ext = ExternalOf(document, id);
    if (!ext) return false;
    if (!roadOnly) {
        if (auto* axis = As<AxisEntity>(ext)) {
            // An axis entity whose axis is not in the database fails here and is not tried as part
            // of a road.
            if (!Lookup<AxisDbObject>(axis->DbObjectGUID())) return false;
            axisId = axis->DbObjectGUID();
            return true;
        }
    }
    GUID roadId;
    if (!GetRoadObjGUID(document, id, roadId)) return false;
    auto* road = Lookup<CRBRoadObj>(roadId);
    // The road's GUID may come straight from an entity without a lookup, so road and axis must
    // both be found before axisId is written.
    if (!road || !Lookup<AxisDbObject>(road->AxisId())) return false;
    axisId = road->AxisId();
    return true;
}

CRBRoadObj* RoadUtils::GetRoadFromAxis(const GUID& axisId) {
    IqDatabase* db = Database();
    // A null GUID is refused first, since it would otherwise match a road that has no axis set.
    if (!db || vorm::GuidUtils::IsNull(axisId)) return nullptr;
    for (const auto& object : db->GetObjects(QString::fromLatin1(CRBRoadObj::staticMetaObject.className())))
        if (auto* road = dynamic_cast<CRBRoadObj*>(object.get()); road && road->AxisId() == axisId) return road;
    return nullptr;
}

AxisDbObject* RoadUtils::GetAxis(const GUID& axisId) { return Lookup<AxisDbObject>(axisId); }
