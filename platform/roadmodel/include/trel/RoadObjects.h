#pragma once
/// Road database objects: roads, segments along stake ranges, cross-section bands and curbs.
#include <QMetaObject>
#include <cstdint>
#include <vector>

#include "trel/Database.h"
#include "vorm/Values.h"

namespace trel {

/// One vertex of an edge polyline: a point and the bulge of the piece that starts there.
struct CRd3dVertexAndBulge {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double bulge = 0.0;
    vorm::Vector3d Point() const { return {x, y, z}; }
};

/// What a cross-section band is, from the centre outward as they usually come.
enum class BandKind {
    Separator,
    FastLane,
    SlowLane,
    GreenBand,
    CyclePath,
    SideWalk,
    SoilShoulder,
    VerCurb,
    FlushCurb,
};

/// The widths of one side of a segment, from the centre outward.
struct BandLayout {
    BandKind kind = BandKind::FastLane;
    double width = 0.0;
};

class CRBRoadSegmentObj;

/// A road built along an axis. Stakes here are the axis's own stakes, as in the whole axis API.
class CRBRoadObj : public RBDbObject {
    Q_GADGET
public:
    CRBRoadObj(const GUID& id, const GUID& axisId, QString name = QString());
    QString ClassName() const override { return QString::fromLatin1(staticMetaObject.className()); }

    GUID AxisId() const { return m_axisId; }
    const QString& Name() const { return m_name; }
    /// Segment GUIDs in stake order.
    const std::vector<GUID>& SegmentIds() const { return m_segments; }
    void AddSegment(const GUID& segmentId) { m_segments.push_back(segmentId); }

    /// The outer edge of one side, walked in the direction of increasing stake. With `outer` false
    /// the edge of the innermost band (the side's first band) is given instead. With `withElevation`
    /// the points take the axis's design elevation where there is one. False when the road has no
    /// axis or no segment in the database.
    bool GetRoadEdge(std::vector<CRd3dVertexAndBulge>& edge, bool left, bool outer = true,
                     bool withElevation = false) const;

private:
    GUID m_axisId;
    QString m_name;
    std::vector<GUID> m_segments;
};

/// A part of a road over a stake range of its axis with its bands on each side.
class CRBRoadSegmentObj : public RBDbObject {
    Q_GADGET
public:
    CRBRoadSegmentObj(const GUID& id, const GUID& roadId, double startStake, double endStake);
    QString ClassName() const override { return QString::fromLatin1(staticMetaObject.className()); }

    GUID RoadId() const { return m_roadId; }
    double StartStake() const { return m_start; }
    double EndStake() const { return m_end; }
    const std::vector<BandLayout>& Side(bool left) const { return left ? m_left : m_right; }
    void SetSide(bool left, std::vector<BandLayout> bands) { (left ? m_left : m_right) = std::move(bands); }
    /// The summed width of one side.
    double SideWidth(bool left) const;

private:
    GUID m_roadId;
    double m_start;
    double m_end;
    std::vector<BandLayout> m_left;
    std::vector<BandLayout> m_right;
};

namespace detail {

/// Where a band or curb lies. One a road's loader makes points at its segment record (one pool
/// holds both, so the segment lives as long as the band) and reads its GUIDs, kind and offsets
/// from there; one made alone owns a copy of what it was given.
class BandPlace {
public:
    BandPlace(const CRBRoadSegmentObj& segment, bool left, size_t index);
    BandPlace(const GUID& road, const GUID& segment, const GUID& band, BandKind kind, bool left, double inner,
              double outer);
    ~BandPlace();
    BandPlace(const BandPlace&) = delete;  // where it lies is part of what it holds
    BandPlace& operator=(const BandPlace&) = delete;

    GUID Road() const;
    GUID Segment() const;
    /// The band GUID given to one made alone; null for one made with its segment.
    GUID Band() const;
    BandKind Kind() const;
    bool IsLeft() const;
    double Offset(bool outer) const;
    /// Whether it points at its segment and so holds nothing to free.
    bool WithSegment() const { return (m_bits & 1u) == 0; }

private:
    struct Given {
        GUID road, segment, band;
        double inner, outer;
        BandKind kind;
        bool left;
    };
    static uint64_t Copied(const GUID& road, const GUID& segment, const GUID& band, BandKind kind, bool left,
                           double inner, double outer);
    const CRBRoadSegmentObj& SegmentRecord() const;
    const Given& Copy() const { return *reinterpret_cast<const Given*>(m_bits & ~uint64_t(1)); }
    size_t Index() const { return (m_bits >> 16) & 0xffffu; }

    // With its segment: from the top, how far the segment lies before this (32 bits, signed),
    // the band's place from the centre outward (16), its kind (8) and side (bit 1); the lowest
    // bit clear. Alone, or too far from its segment to say so: the owned copy (aligned to 8) with
    // the lowest bit set.
    uint64_t m_bits;
};

}  // namespace detail

/// A cross-section band of a segment, between two offsets (positive to the right of the axis).
class CRBZonalSubassemblyObj : public RBDbObject {
    Q_GADGET
public:
    CRBZonalSubassemblyObj(const GUID& id, const GUID& roadId, const GUID& segmentId, BandKind kind, bool left,
                           double innerOffset, double outerOffset);
    /// Band `index` from the centre outward of one side of `segment`, which must outlive it (one
    /// pool holds both): its GUIDs, kind and offsets are read from the segment, which keeps its
    /// layout from then on.
    CRBZonalSubassemblyObj(const GUID& id, const CRBRoadSegmentObj& segment, bool left, size_t index);
    QString ClassName() const override { return QString::fromLatin1(staticMetaObject.className()); }

    GUID RoadId() const { return m_place.Road(); }
    GUID SegmentId() const { return m_place.Segment(); }
    /// The road this band belongs to, looked up in the database; null when it is gone.
    RBDbObject* GetRoadObj() const;
    BandKind Kind() const { return m_place.Kind(); }
    bool IsLeft() const { return m_place.IsLeft(); }
    double InnerOffset() const { return m_place.Offset(false); }
    double OuterOffset() const { return m_place.Offset(true); }
    /// Whether it holds nothing to free (made with its segment), so a pool need not destroy it.
    bool OwnsNothing() const { return m_place.WithSegment(); }

private:
    detail::BandPlace m_place;
};

/// What both curb kinds share: the band they edge (may be none) and where they lie.
class CRBCurbObj : public RBDbObject {
public:
    CRBCurbObj(const GUID& id, const GUID& roadId, const GUID& segmentId, bool left, double innerOffset,
               double outerOffset, const GUID& bandId);
    /// Curb `index` of one side of `segment`, edging `band` (or none): both must outlive it, as in
    /// one pool, and the segment keeps its layout.
    CRBCurbObj(const GUID& id, const CRBRoadSegmentObj& segment, bool left, size_t index,
               const CRBZonalSubassemblyObj* band);
    GUID RoadId() const { return m_place.Road(); }
    GUID SegmentId() const { return m_place.Segment(); }
    GUID BandId() const;
    bool IsLeft() const { return m_place.IsLeft(); }
    double InnerOffset() const { return m_place.Offset(false); }
    double OuterOffset() const { return m_place.Offset(true); }
    /// The band the curb edges, looked up in the database; null when it has none.
    CRBZonalSubassemblyObj* GetBandObj() const;
    /// Whether it holds nothing to free (made with its segment), so a pool need not destroy it.
    bool OwnsNothing() const { return m_place.WithSegment(); }

private:
    detail::BandPlace m_place;
    const CRBZonalSubassemblyObj* m_band = nullptr;  // made with its segment: the band it edges
};

/// A raised curb.
class CRBVerCurbObj : public CRBCurbObj {
    Q_GADGET
public:
    CRBVerCurbObj(const GUID& id, const GUID& roadId, const GUID& segmentId, bool left, double inner, double outer,
                  const GUID& bandId)
        : CRBCurbObj(id, roadId, segmentId, left, inner, outer, bandId) {}
    CRBVerCurbObj(const GUID& id, const CRBRoadSegmentObj& segment, bool left, size_t index,
                  const CRBZonalSubassemblyObj* band)
        : CRBCurbObj(id, segment, left, index, band) {}
    QString ClassName() const override { return QString::fromLatin1(staticMetaObject.className()); }
};

/// A curb flush with the surface.
class CRBFlushCurbObj : public CRBCurbObj {
    Q_GADGET
public:
    CRBFlushCurbObj(const GUID& id, const GUID& roadId, const GUID& segmentId, bool left, double inner, double outer,
                    const GUID& bandId)
        : CRBCurbObj(id, roadId, segmentId, left, inner, outer, bandId) {}
    CRBFlushCurbObj(const GUID& id, const CRBRoadSegmentObj& segment, bool left, size_t index,
                    const CRBZonalSubassemblyObj* band)
        : CRBCurbObj(id, segment, left, index, band) {}
    QString ClassName() const override { return QString::fromLatin1(staticMetaObject.className()); }
};

}  // namespace trel
