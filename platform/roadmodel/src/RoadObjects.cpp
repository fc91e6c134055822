/*
 * Works out where roads and their bands lie from the records, on request. A road finds its axis
 * and segments by GUID in the live database, and a segment's band widths, summed outward from the
 * centre, give offsets from the axis, negative on the left. Bands and curbs each hold a BandPlace,
 * which either refers back to the segment record or owns a copy of the same facts; its readers
 * branch on the form, so callers need not know which it is.
 */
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

// The widths of a side's first `n` bands, summed from the centre outward as the loader sums them.
double WidthOfFirst(const std::vector<BandLayout>& side, size_t n) {
    double w = 0.0;
    for (size_t i = 0; i < n; ++i) w += side[i].width;
    return w;
}

}  // namespace

CRBRoadObj::CRBRoadObj(const GUID& id, const GUID& axisId, QString name)
    : RBDbObject(id), m_axisId(axisId), m_name(std::move(name)) {}

// Vertices are appended in the order of m_segments, and ids that find no segment record are
// skipped. The result is false, with `edge` empty, if the axis is not found or no vertex was made.
bool CRBRoadObj::GetRoadEdge(std::vector<CRd3dVertexAndBulge>& edge, bool left, bool outer, bool withElevation) const {
    edge.clear();
    const AxisDbObject* axis = Lookup<AxisDbObject>(m_axisId);
    if (!axis) return false;
    for (const GUID& segId : m_segments) {
        const CRBRoadSegmentObj* seg = Lookup<CRBRoadSegmentObj>(segId);
        if (!seg) continue;
        const auto& bands = seg->Side(left);
        // The inner edge is the far side of the innermost band: left bands 0.5 and 7.5 wide give
        // -0.5 for inner and -8.0 for outer. A side without bands keeps 0, on the axis itself.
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

double CRBRoadSegmentObj::SideWidth(bool left) const { return WidthOfFirst(Side(left), Side(left).size()); }

namespace detail {

// Given holds doubles, so its address is even and bit 0 is free to mark this form. The destructor
// frees the copy.
uint64_t BandPlace::Copied(const GUID& road, const GUID& segment, const GUID& band, BandKind kind, bool left,
                           double inner, double outer) {
    return reinterpret_cast<uintptr_t>(new Given{road, segment, band, inner, outer, kind, left}) | 1u;
}

// Keeps the distance from the segment record to this object, so neither may move afterwards and
// the segment must outlive it.
BandPlace::BandPlace(const CRBRoadSegmentObj& segment, bool left, size_t index) {
    const BandLayout& band = segment.Side(left).at(index);
    const int64_t back = static_cast<int64_t>(reinterpret_cast<uintptr_t>(this) - reinterpret_cast<uintptr_t>(&segment));
    // The distance must fit a signed 32-bit number and the index 16 bits; otherwise the facts are
    // copied, offsets included.
    if (back != static_cast<int32_t>(back) || index > 0xffffu) {
        const double inner = WidthOfFirst(segment.Side(left), index);
        const double sign = left ? -1.0 : 1.0;
        m_bits = Copied(segment.RoadId(), segment.GetGUID(), vorm::GuidUtils::Null(), band.kind, left, sign * inner,
                        sign * (inner + band.width));
        return;
    }
    // Bit 0 stays clear to mark this form. A place 1024 bytes after its segment, at index 2 on the
    // left, has 0x400 in the top 32 bits, 0x0002 in the next 16, then the kind, and 2 in the
    // lowest byte.
    m_bits = static_cast<uint64_t>(static_cast<uint32_t>(static_cast<int32_t>(back))) << 32 | uint64_t(index) << 16 |
             uint64_t(static_cast<uint8_t>(band.kind)) << 8 | (left ? 2u : 0u);
}

BandPlace::BandPlace(const GUID& road, const GUID& segment, const GUID& band, BandKind kind, bool left, double inner,
                     double outer)
    : m_bits(Copied(road, segment, band, kind, left, inner, outer)) {}

BandPlace::~BandPlace() {
    if (!WithSegment()) delete &Copy();
}

const CRBRoadSegmentObj& BandPlace::SegmentRecord() const {
    // The cast to int32_t restores the sign for a segment at a higher address: a stored 0xFFFFFFC0
    // reads as -64, and subtracting it adds 64.
    const int64_t back = static_cast<int32_t>(static_cast<uint32_t>(m_bits >> 32));
    return *reinterpret_cast<const CRBRoadSegmentObj*>(reinterpret_cast<uintptr_t>(this) - static_cast<uintptr_t>(back));
}

GUID BandPlace::Road() const { return WithSegment() ? SegmentRecord().RoadId() : Copy().road; }

GUID BandPlace::Segment() const { return WithSegment() ? SegmentRecord().GetGUID() : Copy().segment; }

GUID BandPlace::Band() const { return WithSegment() ? vorm::GuidUtils::Null() : Copy().band; }

BandKind BandPlace::Kind() const { return WithSegment() ? static_cast<BandKind>((m_bits >> 8) & 0xffu) : Copy().kind; }

bool BandPlace::IsLeft() const { return WithSegment() ? (m_bits & 2u) != 0 : Copy().left; }

double BandPlace::Offset(bool outer) const {
    if (!WithSegment()) return outer ? Copy().outer : Copy().inner;
    // Summed from the centre outward as the loader sums them, so these are the offsets it drew.
    const bool left = IsLeft();
    // Widths 0.5 and 3.75 at index 1 on the left give -0.5 for the inner edge, one width summed,
    // and -4.25 for the outer, two summed.
    const double offset = WidthOfFirst(SegmentRecord().Side(left), Index() + (outer ? 1 : 0));
    return left ? -offset : offset;
}

}  // namespace detail

CRBZonalSubassemblyObj::CRBZonalSubassemblyObj(const GUID& id, const GUID& roadId, const GUID& segmentId,
                                               BandKind kind, bool left, double innerOffset, double outerOffset)
    : RBDbObject(id), m_place(roadId, segmentId, vorm::GuidUtils::Null(), kind, left, innerOffset, outerOffset) {}

CRBZonalSubassemblyObj::CRBZonalSubassemblyObj(const GUID& id, const CRBRoadSegmentObj& segment, bool left,
                                               size_t index)
    : RBDbObject(id), m_place(segment, left, index) {}

RBDbObject* CRBZonalSubassemblyObj::GetRoadObj() const { return Lookup<CRBRoadObj>(RoadId()); }

CRBCurbObj::CRBCurbObj(const GUID& id, const GUID& roadId, const GUID& segmentId, bool left, double innerOffset,
                       double outerOffset, const GUID& bandId)
    : RBDbObject(id), m_place(roadId, segmentId, bandId, BandKind::VerCurb, left, innerOffset, outerOffset) {}

// The kind comes from the segment's layout at `index`. BandId asks `band` for its GUID at each
// call, so the band must outlive this curb.
CRBCurbObj::CRBCurbObj(const GUID& id, const CRBRoadSegmentObj& segment, bool left, size_t index,
                       const CRBZonalSubassemblyObj* band)
    : RBDbObject(id), m_place(segment, left, index), m_band(band) {}

GUID CRBCurbObj::BandId() const { return m_band ? m_band->GetGUID() : m_place.Band(); }

CRBZonalSubassemblyObj* CRBCurbObj::GetBandObj() const { return Lookup<CRBZonalSubassemblyObj>(BandId()); }

}  // namespace trel
