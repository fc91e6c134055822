/*
 * Answers which axis a road lies on, which road lies on an axis, and which road or axis a document
 * element shows. The database lookups go through FindDbObject or scan the roads the database
 * lists. The element lookups first get the element's external object, then ask for its kind and
 * follow the matching route: directly, through its segment, through its band, or from a curb to
 * its band. Failed steps on those routes mostly leave a debug warning and return false with the
 * caller's GUID unwritten.
 */
#include "ActionComponents/ToolUtils.h"

#include <mutex>

#include "ActionComponents/RoadDatabaseAccess.h"
#include "TrelDebugWarn.h"
#include "trel/AxisDbObject.h"
#include "trel/Entities.h"
#include "trel/RoadObjects.h"
#include "vorm/Document.h"
#include "vorm/Object.h"

namespace trel {
namespace {

// Kind names the road model does not export: interned once, kept for the process.
struct KindNames {
    const char* section;
    const char* xarriageWay;
    const char* verCurb;
    const char* flushCurb;
};

// Under call_once the first caller fills the table while concurrent callers wait, so nobody reads
// a half-filled set of names.
const KindNames& Kinds() {
    static std::once_flag s_once;
    static KindNames s_kinds{};
    std::call_once(s_once, [] {
        s_kinds.section = vorm::UniqueString::Find("trel::TrelEntitySection", true)->c_str();
        s_kinds.xarriageWay = vorm::UniqueString::Find("trel::TrelEntityXarriageWay", true)->c_str();
        s_kinds.verCurb = vorm::UniqueString::Find("trel::TrelEntityVerCurb", true)->c_str();
        s_kinds.flushCurb = vorm::UniqueString::Find("trel::TrelEntityFlushCurb", true)->c_str();
    });
    return s_kinds;
}

const char kRoadFunction[] = "trel::ToolUtils::GetRoadObjGUID";
const char kAxisFunction[] = "trel::ToolUtils::GetAxisObjGUID";

// Null when the document is null, when the element is missing or not a generic element, or when it
// carries no external object. `function` is the name the warning is logged under, so road and axis
// lookups can be told apart.
vorm::IExternalObject* ExternalObjectOf(vorm::IDocument* document, const vorm::ElementId& id, const char* function) {
    // Callers test the document first; a null one still must not crash.
    if (!document) {
        TREL_DEBUG_WARN(function, L"pDocument 为空");
        return nullptr;
    }
    auto* generic = dynamic_cast<vorm::IGenericElement*>(document->GetElement(id));
    if (!generic) {
        TREL_DEBUG_WARN(function, L"pGenericElement为空");
        return nullptr;
    }
    vorm::IExternalObject* external = generic->GetExternalObject();
    if (!external) TREL_DEBUG_WARN(function, L"pExternalObject为空");
    return external;
}

// The road of a band; no band is a plain "not a road part", a band without its road is a fault.
bool RoadOfBand(CRBZonalSubassemblyObj* band, GUID& roadId) {
    // A null band also arrives here from a failed cast in RoadOfBandEntity, so a database object
    // that is not a band ends in false without a warning.
    if (!band) return false;
    RBDbObject* road = band->GetRoadObj();
    if (!road) {
        TREL_DEBUG_WARN(kRoadFunction, L"pRoadObj为空");
        return false;
    }
    // Written after the last check, which keeps the caller's value intact on failure.
    roadId = road->GetGUID();
    return true;
}

// A band entity of kind T: its database object, taken as a band.
template <class T>
bool RoadOfBandEntity(vorm::IExternalObject* external, const wchar_t* castMessage, GUID& roadId) {
    // The caller has already matched the kind by name, so a failed cast means that the name and
    // the C++ type disagree. That is why it warns instead of quietly returning false.
    auto* entity = dynamic_cast<T*>(external);
    if (!entity) {
        TREL_DEBUG_WARN(kRoadFunction, castMessage);
        return false;
    }
    RBDbObject* object = entity->GetDbObject();
    if (!object) {
        TREL_DEBUG_WARN(kRoadFunction, L"pRBDbObject为空");
        return false;
    }
    return RoadOfBand(dynamic_cast<CRBZonalSubassemblyObj*>(object), roadId);
}

// A curb entity of kind T whose database object is a Curb: the band it edges.
template <class T, class Curb>
bool RoadOfCurbEntity(vorm::IExternalObject* external, const wchar_t* castMessage, const wchar_t* curbMessage,
                      GUID& roadId) {
    auto* entity = dynamic_cast<T*>(external);
    if (!entity) {
        TREL_DEBUG_WARN(kRoadFunction, castMessage);
        return false;
    }
    // dynamic_cast passes a null pointer through as null, so this one test covers both a missing
    // database object and one of another type.
    auto* curb = dynamic_cast<Curb*>(entity->GetDbObject());
    if (!curb) {
        TREL_DEBUG_WARN(kRoadFunction, curbMessage);
        return false;
    }
    // A curb stores no road of its own here; the road is reached through the band. A curb without
    // a band gives false without a warning.
    return RoadOfBand(curb->GetBandObj(), roadId);
}

}  // namespace

GUID ToolUtils::GetAxisIdByRoadId(const GUID& roadId) {
    auto* road = detail::FindDbObject<CRBRoadObj>(roadId);
    if (!road) return GUID{};
    auto* axis = detail::FindDbObject<AxisDbObject>(road->AxisId());
    // The GUID comes from the axis object found, not from road->AxisId(), so an id whose axis is
    // no longer in the database comes back as null.
    return axis ? axis->GetGUID() : GUID{};
}

GUID ToolUtils::GetRoadIdByAxisId(const GUID& axisId) {
    IqDatabase* database = detail::RoadDatabase();
    if (!database) return GUID{};
    // The database lists objects by class name, here the one Qt's meta-object holds, so renaming
    // or moving the class changes this key too.
    const auto roads = database->GetObjects(QString::fromLatin1(CRBRoadObj::staticMetaObject.className()));
    for (const std::shared_ptr<RBDbObject>& object : roads) {
        auto* road = dynamic_cast<CRBRoadObj*>(object.get());
        // Stops at the first match, so with several roads on one axis the answer depends on the
        // database's listing order. Use GetRoadObjectByAxisStake where the position matters.
        if (road && road->AxisId() == axisId) return road->GetGUID();
    }
    return GUID{};
}

CRBRoadObj* ToolUtils::GetRoadObjectByAxisId(const GUID& axisId) {
    return detail::FindDbObject<CRBRoadObj>(GetRoadIdByAxisId(axisId));
}

CRBRoadObj* ToolUtils::GetRoadObjectByAxisStake(const GUID& axisId, double stake) {
    IqDatabase* database = detail::RoadDatabase();
    if (!database) return nullptr;
    // The fallback for a stake that no segment covers. With road A over 0 to 100 and road B over
    // 100 to 250, listed in that order, stake 180 gives B and stake 300 gives A.
    CRBRoadObj* first = nullptr;
    const auto roads = database->GetObjects(QString::fromLatin1(CRBRoadObj::staticMetaObject.className()));
    for (const std::shared_ptr<RBDbObject>& object : roads) {
        auto* road = dynamic_cast<CRBRoadObj*>(object.get());
        if (!road || road->AxisId() != axisId) continue;
        if (!first) first = road;
        for (const GUID& segmentId : road->SegmentIds()) {
            const auto* segment = detail::FindDbObject<CRBRoadSegmentObj>(segmentId);
            // Both ends count, so a stake shared by two roads goes to the one listed first: 100
            // gives A in the example above. Segment ids without an object in the database are
            // passed over.
            if (segment && segment->StartStake() <= stake && stake <= segment->EndStake()) return road;
        }
    }
    return first;
}

AxisDbObject* ToolUtils::GetAxisDbObjectByRoadId(const GUID& roadId) {
    // Two steps, road to axis GUID to axis object; a missing road or axis reaches the second
    // lookup as a null GUID.
    return detail::FindDbObject<AxisDbObject>(GetAxisIdByRoadId(roadId));
}

// Tries the kinds in turn, and the first one that QueryObject confirms decides: its branch returns
// even when it fails, and later kinds are not tried. A new road part needs its own branch here, or
// its elements will count as not belonging to a road.
bool ToolUtils::GetRoadObjGUID(vorm::IDocument* pDocument, const vorm::ElementId& id, GUID& roadId) {
    vorm::IExternalObject* external = ExternalObjectOf(pDocument, id, kRoadFunction);
    if (!external) return false;
    const KindNames& kinds = Kinds();
    if (external->QueryObject(TrelEntity::ClassType())) {
        auto* entity = dynamic_cast<TrelEntity*>(external);
        if (!entity) {
            TREL_DEBUG_WARN(kRoadFunction, L"pRoadEntity为空");
            return false;
        }
        // The road entity carries the road's GUID itself, so no database object is visited.
        entity->GetDbObjectGUID(roadId);
        return true;
    }
    if (external->QueryObject(kinds.section)) {
        auto* entity = dynamic_cast<TrelEntitySection*>(external);
        if (!entity) {
            TREL_DEBUG_WARN(kRoadFunction, L"pRoadSegment为空");
            return false;
        }
        RBDbObject* object = entity->GetDbObject();
        if (!object) {
            TREL_DEBUG_WARN(kRoadFunction, L"pRBDbObject为空");
            return false;
        }
        auto* segment = dynamic_cast<CRBRoadSegmentObj*>(object);
        if (!segment) {
            TREL_DEBUG_WARN(kRoadFunction, L"pRoadSegmentObj为空");
            return false;
        }
        // The segment stores its road's id, which is passed on without checking that the road is
        // still in the database.
        roadId = segment->RoadId();
        return true;
    }
    // Carriageway, cycle path, sidewalk, soil shoulder and separator share one route: entity,
    // database object, band, road.
    if (external->QueryObject(kinds.xarriageWay))
        return RoadOfBandEntity<TrelEntityXarriageWay>(external, L"pRoadEntityXarriageWay为空", roadId);
    if (external->QueryObject(TrelEntityCyclePath::ClassType()))
        return RoadOfBandEntity<TrelEntityCyclePath>(external, L"pRoadEntityCyclePath为空", roadId);
    if (external->QueryObject(TrelEntitySideWalk::ClassType()))
        return RoadOfBandEntity<TrelEntitySideWalk>(external, L"pRoadEntitySideWalk为空", roadId);
    if (external->QueryObject(TrelEntitySoilShoulder::ClassType()))
        return RoadOfBandEntity<TrelEntitySoilShoulder>(external, L"pRoadEntitySoilShoulder为空", roadId);
    if (external->QueryObject(TrelEntitySeparator::ClassType()))
        return RoadOfBandEntity<TrelEntitySeparator>(external, L"pRoadEntitySeparator为空", roadId);
    // Curbs need one step more than bands, since their database object leads to the band they
    // edge.
    if (external->QueryObject(kinds.verCurb))
        return RoadOfCurbEntity<TrelEntityVerCurb, CRBVerCurbObj>(external, L"pRoadEntityVerCurb为空",
                                                                   L"pVerCurbObj为空", roadId);
    if (external->QueryObject(kinds.flushCurb))
        return RoadOfCurbEntity<TrelEntityFlushCurb, CRBFlushCurbObj>(external, L"pRoadEntityFlushCurb为空",
                                                                       L"pFlushCurbObj为空", roadId);
    // Another kind of external object is an ordinary answer, not a fault, so there is no warning.
    return false;
}

bool ToolUtils::GetAxisObjGUID(vorm::IDocument* pDocument, const vorm::ElementId& id, GUID& axisId) {
    vorm::IExternalObject* external = ExternalObjectOf(pDocument, id, kAxisFunction);
    if (!external) return false;
    // Asked before the cast, so elements of other kinds give false quietly and a warning is left
    // for an axis entity that fails the cast.
    if (!external->QueryObject(AxisEntity::ClassType())) return false;
    auto* entity = dynamic_cast<AxisEntity*>(external);
    if (!entity) {
        TREL_DEBUG_WARN(kAxisFunction, L"pRoadEntity为空");
        return false;
    }
    entity->GetDbObjectGUID(axisId);
    return true;
}

}  // namespace trel
