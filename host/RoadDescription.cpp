/*
 * Turns one drawing element into (label, value) text rows. It goes from the element to its
 * external object and on to the database object behind that, whose dynamic type decides which rows
 * apply. Segments, bands and curbs give only ids, which are looked up in the database for the
 * road's name, its axis and the stakes. Without the road-object header at compile time, a variant
 * that returns no rows is built instead.
 */
#include "RoadDescription.h"

#include <QCoreApplication>

#include "vorm/Document.h"

#if __has_include("trel/RoadObjects.h")
#include "trel/AxisAdapter.h"
#include "trel/AxisDbObject.h"
#include "trel/Database.h"
#include "trel/Entities.h"
#include "trel/RoadObjects.h"
#define TRELHOST_ROAD_MODEL_OBJECTS 1
#endif

namespace trelhost {

#ifdef TRELHOST_ROAD_MODEL_OBJECTS
namespace {

// Free functions have no tr() of their own, so the translation context is spelled out here;
// translations are found only under this exact context.
QString Tr(const char* text) { return QCoreApplication::translate("trelhost::RoadDescription", text); }

QString BandName(trel::BandKind kind) {
    switch (kind) {
    case trel::BandKind::Separator: return Tr("separator");
    case trel::BandKind::FastLane: return Tr("fast lane");
    case trel::BandKind::SlowLane: return Tr("slow lane");
    case trel::BandKind::GreenBand: return Tr("green band");
    case trel::BandKind::CyclePath: return Tr("cycle path");
    case trel::BandKind::SideWalk: return Tr("side walk");
    case trel::BandKind::SoilShoulder: return Tr("soil shoulder");
    case trel::BandKind::VerCurb: return Tr("raised curb");
    case trel::BandKind::FlushCurb: return Tr("flush curb");
    }
    return QString();
}

// Null means either no database or an object that is not a T, so callers need just one test.
template <class T>
std::shared_ptr<T> Lookup(const GUID& id) {
    trel::IqDatabase* db = trel::IqSys::GetDatabase();
    return db ? std::dynamic_pointer_cast<T>(db->GetObject(id)) : nullptr;
}

QString Side(bool left) { return left ? Tr("left") : Tr("right"); }

}  // namespace

std::vector<std::pair<QString, QString>> RoadDescription::Rows(const vorm::IElement& element) {
    std::vector<std::pair<QString, QString>> rows;
    auto* generic = static_cast<const vorm::IGenericElement*>(element.QueryObject(vorm::IGenericElement::ClassType()));
    const auto* entity = generic ? dynamic_cast<const trel::TrelEntityBase*>(generic->GetExternalObject()) : nullptr;
    trel::RBDbObject* object = entity ? entity->GetDbObject() : nullptr;
    // A null at any of the steps above ends here with no rows.
    if (!object) return rows;

    GUID roadId{}, segmentId{};
    bool haveRoad = false, haveSegment = false;
    // An axis belongs to no single road, so its name is the only row.
    if (auto* axis = dynamic_cast<trel::AxisDbObject*>(object)) {
        rows.emplace_back(Tr("Axis"), axis->Name());
        return rows;
    }
    if (auto* road = dynamic_cast<trel::CRBRoadObj*>(object)) {
        roadId = road->GetGUID();
        haveRoad = true;
    } else if (auto* segment = dynamic_cast<trel::CRBRoadSegmentObj*>(object)) {
        roadId = segment->RoadId();
        segmentId = segment->GetGUID();
        haveRoad = haveSegment = true;
    } else if (auto* band = dynamic_cast<trel::CRBZonalSubassemblyObj*>(object)) {
        roadId = band->RoadId();
        segmentId = band->SegmentId();
        haveRoad = haveSegment = true;
        rows.emplace_back(Tr("Band"), QStringLiteral("%1, %2").arg(BandName(band->Kind()), Side(band->IsLeft())));
        // Three fixed decimals: offsets 0 and 3.5 read "0.000 .. 3.500 m".
        rows.emplace_back(Tr("Offsets"), QStringLiteral("%1 .. %2 m").arg(band->InnerOffset(), 0, 'f', 3).arg(band->OuterOffset(), 0, 'f', 3));
    } else if (auto* curb = dynamic_cast<trel::CRBCurbObj*>(object)) {
        roadId = curb->RoadId();
        segmentId = curb->SegmentId();
        haveRoad = haveSegment = true;
        // Any curb that is not a CRBVerCurbObj is named as flush.
        const QString kind = dynamic_cast<trel::CRBVerCurbObj*>(object) ? BandName(trel::BandKind::VerCurb)
                                                                       : BandName(trel::BandKind::FlushCurb);
        rows.emplace_back(Tr("Band"), QStringLiteral("%1, %2").arg(kind, Side(curb->IsLeft())));
    }
    if (!haveRoad) return rows;
    auto road = Lookup<trel::CRBRoadObj>(roadId);
    // Band rows already added are still returned when the road is not found.
    if (!road) return rows;
    // Put in front because band rows may already be there: a band reads Road, Band, Offsets, Axis,
    // Stakes.
    rows.insert(rows.begin(), {Tr("Road"), road->Name()});
    trel::AxisAdapter* axis = trel::AxisAdapterManager::GetInstance() ? trel::AxisAdapterManager::GetInstance()->Item(road->AxisId()) : nullptr;
    if (axis) rows.emplace_back(Tr("Axis"), QString::fromStdWString(axis->GetName()));
    // The axis formats the stakes, so without one there is no such row; a road itself has no
    // segment and gets none either.
    if (haveSegment && axis)
        if (auto segment = Lookup<trel::CRBRoadSegmentObj>(segmentId))
            rows.emplace_back(Tr("Stakes"), QStringLiteral("%1 .. %2").arg(
                                                 QString::fromStdWString(axis->GetRealStakeDimStr(segment->StartStake(), L"", nullptr, true)),
                                                 QString::fromStdWString(axis->GetRealStakeDimStr(segment->EndStake(), L"", nullptr, true))));
    return rows;
}
#else
// Same signature as the full variant, so callers build unchanged.
std::vector<std::pair<QString, QString>> RoadDescription::Rows(const vorm::IElement&) { return {}; }
#endif

}  // namespace trelhost
