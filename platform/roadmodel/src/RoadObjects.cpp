#include "trel/RoadObjects.h"

#include "trel/AxisDbObject.h"

namespace trel {
namespace {

template <class T>
T* Lookup(const GUID& id) {
    IqDatabase* db = IqSys::GetDatabase();
    return db ? dynamic_cast<T*>(db->FindObject(id)) : nullptr;
}

// Edge vertices are at most this far apart along the axis.
constexpr double kEdgeStep = 2.0;

}  // namespace

CRBRoadObj::CRBRoadObj(const GUID& id, const GUID& axisId, QString name)
    : RBDbObject(id), m_axisId(axisId), m_name(std::move(name)) {}

bool CRBRoadObj::GetRoadEdge(std::vector<CRd3dVertexAndBulge>& edge, bool left, bool outer, bool withElevation) const {
    edge.clear();
    const AxisDbObject* axis = Lookup<AxisDbObject>(m_axisId);
    if (!axis) return false;
    for (const GUID& segId : m_segments) {
        const CRBRoadSegmentObj* seg = Lookup<CRBRoadSegmentObj>(segId);
        if (!seg) continue;
        const auto& bands = seg->Side(left);
        double width = 0.0;
        if (outer)
            width = seg->SideWidth(left);
        else if (!bands.empty())
            width = bands.front().width;
        const double offset = left ? -width : width;
        for (double s : axis->SampleStakes(seg->StartStake(), seg->EndStake(), kEdgeStep)) {
            const vorm::Vector3d p = axis->PointAtOffset(s, offset, withElevation);
            edge.push_back({p.X(), p.Y(), p.Z(), 0.0});
        }
    }
    return !edge.empty();
}

CRBRoadSegmentObj::CRBRoadSegmentObj(const GUID& id, const GUID& roadId, double startStake, double endStake)
    : RBDbObject(id), m_roadId(roadId), m_start(startStake), m_end(endStake) {}

double CRBRoadSegmentObj::SideWidth(bool left) const {
    double w = 0.0;
    for (const BandLayout& b : Side(left)) w += b.width;
    return w;
}

namespace detail {

RoadPartOf::RoadPartOf(const CRBRoadSegmentObj& segment) : m_bits(reinterpret_cast<uintptr_t>(&segment)) {}

RoadPartOf::RoadPartOf(const GUID& road, const GUID& segment, const GUID& band)
    : m_bits(reinterpret_cast<uintptr_t>(new Ids{road, segment, band}) | 1u) {}

RoadPartOf::~RoadPartOf() {
    if (m_bits & 1u) delete reinterpret_cast<const Ids*>(m_bits & ~uintptr_t(1));
}

GUID RoadPartOf::Road() const {
    if (m_bits & 1u) return reinterpret_cast<const Ids*>(m_bits & ~uintptr_t(1))->road;
    return reinterpret_cast<const CRBRoadSegmentObj*>(m_bits)->RoadId();
}

GUID RoadPartOf::Segment() const {
    if (m_bits & 1u) return reinterpret_cast<const Ids*>(m_bits & ~uintptr_t(1))->segment;
    return reinterpret_cast<const CRBRoadSegmentObj*>(m_bits)->GetGUID();
}

GUID RoadPartOf::Band() const {
    return m_bits & 1u ? reinterpret_cast<const Ids*>(m_bits & ~uintptr_t(1))->band : vorm::GuidUtils::Null();
}

}  // namespace detail

CRBZonalSubassemblyObj::CRBZonalSubassemblyObj(const GUID& id, const GUID& roadId, const GUID& segmentId,
                                               BandKind kind, bool left, double innerOffset, double outerOffset)
    : RBDbObject(id), m_of(roadId, segmentId, vorm::GuidUtils::Null()), m_inner(innerOffset), m_outer(outerOffset),
      m_kind(static_cast<uint8_t>(kind)), m_left(left) {}

CRBZonalSubassemblyObj::CRBZonalSubassemblyObj(const GUID& id, const CRBRoadSegmentObj& segment, BandKind kind,
                                               bool left, double innerOffset, double outerOffset)
    : RBDbObject(id), m_of(segment), m_inner(innerOffset), m_outer(outerOffset), m_kind(static_cast<uint8_t>(kind)),
      m_left(left) {}

RBDbObject* CRBZonalSubassemblyObj::GetRoadObj() const { return Lookup<CRBRoadObj>(RoadId()); }

CRBCurbObj::CRBCurbObj(const GUID& id, const GUID& roadId, const GUID& segmentId, bool left, double innerOffset,
                       double outerOffset, const GUID& bandId)
    : RBDbObject(id), m_of(roadId, segmentId, bandId), m_inner(innerOffset), m_outer(outerOffset), m_left(left) {}

CRBCurbObj::CRBCurbObj(const GUID& id, const CRBRoadSegmentObj& segment, bool left, double innerOffset,
                       double outerOffset, const CRBZonalSubassemblyObj* band)
    : RBDbObject(id), m_of(segment), m_band(band), m_inner(innerOffset), m_outer(outerOffset), m_left(left) {}

GUID CRBCurbObj::BandId() const { return m_band ? m_band->GetGUID() : m_of.Band(); }

CRBZonalSubassemblyObj* CRBCurbObj::GetBandObj() const { return Lookup<CRBZonalSubassemblyObj>(BandId()); }

}  // namespace trel
