#include "RoadModelBuilder.h"
#include "RoadOverview.h"

#include <algorithm>
#include <cmath>

#include <QHash>

#include "ObjectGuids.h"
#include "trel/Categories.h"
#include "trel/Entities.h"
#include "trel/ModelLine.h"
#include "trel/RoadObjects.h"

namespace trel::file {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kChordError = 0.02;     // metres a drawn chord may stray from the curve (a pixel at 50 px/m)
constexpr double kTickSpacing = 20.0;    // stake ticks
constexpr double kLabelSpacing = 100.0;  // stake labels
constexpr double kMaxTicksPerAxis = 5000;  // longer axes get ticks (and labels) ten times farther apart
constexpr double kStakeTolerance = 1e-6;

using vorm::OwnerPtr;
using vorm::Vector3d;

OwnerPtr<vorm::IElement> Generic(const vorm::UniIdentity& category, OwnerPtr<vorm::IExternalObject> external,
                                 OwnerPtr<vorm::IGraphicsElementShape> shape, const QString& name) {
    auto element = vorm::IGenericElement::Create(category, std::move(external));
    element->SetElementShape(std::move(shape));
    element->GetBasicInformation()->SetName(name.toStdWString());
    return OwnerPtr<vorm::IElement>(std::move(element));
}

OwnerPtr<vorm::IGraphicsElementShape> PolygonShape(std::vector<Vector3d> ring) {
    auto shape = vorm::IGraphicsElementShape::Create(0);
    shape->AddChild(vorm::IGraphicsPolygon::Create(std::move(ring)));
    return shape;
}

std::vector<Vector3d> Octagon(const Vector3d& c, double r) {
    std::vector<Vector3d> ring;
    for (int i = 0; i < 8; ++i) ring.emplace_back(c.X() + r * std::cos(i * kPi / 4), c.Y() + r * std::sin(i * kPi / 4), 0);
    return ring;
}

/// Axis points and right-hand normals along a stake range, sampled once for every line drawn
/// beside the axis there (fine enough for the farthest of them).
struct AxisSamples {
    std::vector<Vector3d> points, normals;
};

AxisSamples SampleAxis(const AxisDbObject& axis, double from, double to, double farthest) {
    AxisSamples out;
    for (double s : axis.SampleStakesForDrawing(from, to, farthest, kChordError)) {
        Vector3d p, d;
        if (!axis.GetPointAtStake(s, p, d, false)) continue;
        out.points.push_back(p);
        // The right-hand normal of the direction (dx, dy) is (dy, -dx).
        out.normals.emplace_back(d.Y(), -d.X(), 0.0);
    }
    return out;
}

// Every drawn point is counted, so a model too large to draw is refused instead of exhausting memory.
std::vector<Vector3d> OffsetLine(const AxisSamples& axis, double offset, size_t& points) {
    std::vector<Vector3d> out;
    out.reserve(axis.points.size());
    for (size_t i = 0; i < axis.points.size(); ++i) out.push_back(axis.points[i] + axis.normals[i] * offset);
    points += out.size();
    return out;
}

std::vector<Vector3d> BandRing(const AxisSamples& axis, double inner, double outer, size_t& points) {
    std::vector<Vector3d> ring = OffsetLine(axis, inner, points);
    std::vector<Vector3d> back = OffsetLine(axis, outer, points);
    ring.insert(ring.end(), back.rbegin(), back.rend());
    return ring;
}

OwnerPtr<vorm::IGraphicsElementShape> AxisShape(const AxisDbObject& axis, size_t& points) {
    auto shape = vorm::IGraphicsElementShape::Create(0);
    const double start = axis.StartStake(), end = axis.StartStake() + axis.AxisLength();
    const std::vector<Vector3d> line = OffsetLine(SampleAxis(axis, start, end, 0.0), 0.0, points);
    if (line.size() >= 2) shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::IPolyline3d::Create(line)));
    // Ticks at whole stations as the designer reads them (after station equations), longer and
    // labelled every label spacing; stations a forward jump skips have no tick.
    std::wstring unused;
    const double realStart = axis.AdjustStake(start, unused), realEnd = axis.AdjustStake(end, unused);
    double tickSpacing = kTickSpacing, labelSpacing = kLabelSpacing;
    while ((realEnd - realStart) / tickSpacing > kMaxTicksPerAxis) {
        tickSpacing *= 10.0;
        labelSpacing *= 10.0;
    }
    for (double t = std::ceil(realStart / tickSpacing) * tickSpacing; t <= realEnd + kStakeTolerance; t += tickSpacing) {
        double stake = 0.0;
        if (!axis.StakeFromStation(std::min(t, realEnd), stake)) continue;
        Vector3d p, d;
        if (!axis.GetPointAtStake(std::clamp(stake, start, end), p, d, false)) continue;
        const Vector3d right(d.Y(), -d.X(), 0);
        const bool labelled = std::fabs(std::remainder(t, labelSpacing)) < kStakeTolerance;
        points += labelled ? 3 : 2;
        const double half = labelled ? 3.0 : 1.5;
        shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::ILine3d::Create(p - right * half, p + right * half)));
        if (labelled)
            shape->AddChild(vorm::IGraphicsText::Create(p - right * 5.0, axis.GetStakeDimStr(t, L"", nullptr, false),
                                                        std::atan2(d.Y(), d.X())));
    }
    return shape;
}

OwnerPtr<vorm::ICurve3d> MakeCurve(const CurveSpec& c) {
    switch (c.type) {
    case CurveSpec::Type::Line: return vorm::ILine3d::Create(c.points[0], c.points[1]);
    case CurveSpec::Type::Arc: return vorm::IArc3d::Create(c.center, c.radius, c.startAngle, c.sweep);
    case CurveSpec::Type::Polyline: return vorm::IPolyline3d::Create(c.points);
    }
    return nullptr;
}

struct BandKindInfo {
    const vorm::UniIdentity* category;
    const char* label;
};

// Separators and cycle paths have no category of their own: they show as green bands and as the
// non-motorised lane, so that every part of a cross-section is one a road pick offers.
BandKindInfo InfoOf(BandKind kind) {
    switch (kind) {
    case BandKind::Separator: return {&GREENBAND_MODEL_CATEGORY, "separator"};
    case BandKind::FastLane: return {&FAST_MODEL_CATEGORY, "fast lane"};
    case BandKind::SlowLane: return {&SLOW_MODEL_CATEGORY, "slow lane"};
    case BandKind::GreenBand: return {&GREENBAND_MODEL_CATEGORY, "green band"};
    case BandKind::CyclePath: return {&SLOW_MODEL_CATEGORY, "cycle path"};
    case BandKind::SideWalk: return {&SIDEWALK_MODEL_CATEGORY, "side walk"};
    case BandKind::SoilShoulder: return {&SOILSHOULDER_MODEL_CATEGORY, "soil shoulder"};
    case BandKind::VerCurb: return {&VER_CURB_CATEGORY, "vertical curb"};
    case BandKind::FlushCurb: return {&FLUSH_CURB_CATEGORY, "flush curb"};
    }
    return {&FAST_MODEL_CATEGORY, "band"};
}

OwnerPtr<vorm::IExternalObject> BandEntity(BandKind kind, const GUID& id) {
    switch (kind) {
    case BandKind::Separator: return vorm::NewObject<TrelEntitySeparator>(id);
    case BandKind::CyclePath: return vorm::NewObject<TrelEntityCyclePath>(id);
    case BandKind::SideWalk: return vorm::NewObject<TrelEntitySideWalk>(id);
    case BandKind::SoilShoulder: return vorm::NewObject<TrelEntitySoilShoulder>(id);
    case BandKind::VerCurb: return vorm::NewObject<TrelEntityVerCurb>(id);
    case BandKind::FlushCurb: return vorm::NewObject<TrelEntityFlushCurb>(id);
    default: return vorm::NewObject<TrelEntityXarriageWay>(id);  // carriageways and green bands
    }
}

bool IsCurb(BandKind k) { return k == BandKind::VerCurb || k == BandKind::FlushCurb; }

class Builder {
public:
    Builder(const RoadFileData& data, const std::vector<geo::Alignment>& alignments, QString source, QString landxml,
            size_t maxPoints, ModelContent& out)
        : m_data(data), m_alignments(alignments), m_source(std::move(source)), m_landxml(std::move(landxml)),
          m_maxPoints(maxPoints), m_out(out) {}

    bool Run() {
        Reserve();
        for (const geo::Alignment& a : m_alignments)
            if (!AddAxis(a)) return false;
        for (const RoadSpec& r : m_data.roads)
            if (!AddRoad(r) || !WithinPointCap(r.path)) return false;
        for (const GripSpec& g : m_data.grips)
            if (!AddGrip(g)) return false;
        for (const CurveSpec& c : m_data.modelLines) Add(ModelLine::MakeElement(MakeCurve(c)));
        for (const Points& p : m_data.multiSegments) Add(ModelLine::MakeMultiSegmentsElement(p));
        for (const CadSpec& cad : m_data.cadDrawings) {
            std::vector<OwnerPtr<vorm::ICurve3d>> curves;
            for (const CurveSpec& c : cad.curves) curves.push_back(MakeCurve(c));
            auto element = vorm::IImportCADElement::Create(ROADMODEL_IMPORT_CAD_CATEGORY, std::move(curves));
            element->GetBasicInformation()->SetName(cad.name.toStdWString());
            Add(std::move(element));
        }
        for (const AreaSpec& area : m_data.areas) AddArea(area);
        return true;
    }
    const QString& Error() const { return m_error; }

private:
    struct AxisRecord {
        QString name;
        std::shared_ptr<AxisDbObject> axis;
    };
    struct RoadRecord {
        QString name;
        std::shared_ptr<AxisDbObject> axis;
        std::vector<std::shared_ptr<CRBRoadSegmentObj>> segments;
        std::vector<std::vector<GUID>> leftBands, rightBands;  // per segment, per band
    };

    // The objects and elements the file asks for, counted up front so that the containers of a
    // large model are allocated once.
    void Reserve() {
        size_t objects = m_alignments.size(), elements = 0;
        for (const geo::Alignment& a : m_alignments) elements += 2 + static_cast<size_t>(std::max(0, a.horizontal.elementCount()));
        for (const RoadSpec& r : m_data.roads) {
            objects += 1 + r.segments.size();
            elements += 1 + r.segments.size();
            for (const SegmentSpec& seg : r.segments) {
                objects += seg.left.size() + seg.right.size();
                elements += seg.left.size() + seg.right.size();
            }
        }
        elements += m_data.grips.size() + m_data.modelLines.size() + m_data.multiSegments.size() + m_data.cadDrawings.size() +
                    m_data.areas.size();
        m_out.database.Reserve(objects);
        m_out.elements.reserve(elements);
        m_axes.reserve(m_alignments.size());
        m_axisByName.reserve(static_cast<int>(m_alignments.size()));
        m_roads.reserve(m_data.roads.size());
        m_roadByName.reserve(static_cast<int>(m_data.roads.size()));
    }

    bool Fail(const QString& path, const QString& what) {
        m_error = QStringLiteral("%1: %2: %3").arg(m_source, path, what);
        return false;
    }
    void Add(OwnerPtr<vorm::IElement> element) {
        if (!element) return;
        AddToOverview(*m_out.overview, m_out.elements.size(), *element);
        m_out.elements.push_back(std::move(element));
    }
    template <class T>
    void Add(OwnerPtr<T> element) { Add(OwnerPtr<vorm::IElement>(std::move(element))); }

    /// The file's GUID where it gives one, else the one made from the object's place.
    static GUID Given(const GUID& given, const GUID& place) { return vorm::GuidUtils::IsNull(given) ? place : given; }
    /// Refuses an object whose GUID another holds: one the file gives, or one made like another it gives.
    bool AddObject(std::shared_ptr<RBDbObject> object, const QString& path, const GUID& given) {
        const GUID id = object->GetGUID();
        if (m_out.database.AddObject(std::move(object))) return true;
        return Fail(vorm::GuidUtils::IsNull(given) ? path : path + QStringLiteral(".guid"), QStringLiteral("the GUID %1 is another object's").arg(QString::fromStdWString(vorm::GuidUtils::ToString(id))));
    }

    bool WithinPointCap(const QString& path) {
        if (m_points <= m_maxPoints) return true;
        return Fail(path, QStringLiteral("the model needs more than %1 points to draw; it is too large to open").arg(m_maxPoints));
    }

    bool AddAxis(const geo::Alignment& a) {
        auto axis = std::make_shared<AxisDbObject>(AlignmentGuid(a.name, m_alignmentRepeats[a.name]++),
                                                   std::make_shared<const geo::Alignment>(a));
        m_out.database.AddObject(axis);
        m_out.adapters.Add(axis);
        CProfiles& profiles = m_out.profiles.Ensure(axis->GetGUID());
        if (axis->HasDesignProfile()) profiles.Add(std::make_unique<CProfile>(axis, true));
        m_axes.push_back({a.name, axis});
        if (!m_axisByName.contains(a.name)) m_axisByName.insert(a.name, axis);  // the first of a name is the one roads find
        Add(Generic(Axis_CATEGORY, vorm::NewObject<AxisEntity>(axis->GetGUID()), AxisShape(*axis, m_points), a.name));
        const auto& h = a.horizontal;
        for (int i = 0; i <= h.elementCount(); ++i) {
            const double stake = i < h.elementCount() ? h.elementStake(i) : h.endStake();
            Vector3d p, d;
            if (!axis->GetPointAtStake(stake, p, d, false)) continue;
            Add(Generic(InterPoint_CATEGORY, vorm::NewObject<TrelFeatureEntity>(axis->GetGUID(), QStringLiteral("joint")),
                        PolygonShape(Octagon(p, 0.8)), QStringLiteral("%1 joint %2").arg(a.name).arg(i)));
        }
        m_points += 8 * (h.elementCount() + 1);
        if (m_points <= m_maxPoints) return true;
        m_source = m_landxml;
        return WithinPointCap(QStringLiteral("alignment \"%1\"").arg(a.name));
    }

    // File stakes are the axis's own stakes (stations before equations); they must lie on the axis.
    bool ToStake(const AxisDbObject& axis, double station, const QString& path, double& stake) {
        const double start = axis.StartStake(), end = axis.StartStake() + axis.AxisLength();
        if (station < start - kStakeTolerance || station > end + kStakeTolerance)
            return Fail(path, QStringLiteral("stake %1 lies outside the axis \"%2\" (%3 to %4)")
                                  .arg(station).arg(axis.Name()).arg(start).arg(end));
        stake = std::clamp(station, start, end);
        return true;
    }

    bool AddRoad(const RoadSpec& roadSpec) {
        const std::shared_ptr<AxisDbObject> axis = m_axisByName.value(roadSpec.alignment);
        if (!axis) return Fail(roadSpec.path + ".alignment", QStringLiteral("no alignment \"%1\" in %2").arg(roadSpec.alignment, m_landxml));
        RoadRecord rec{roadSpec.name, axis, {}, {}, {}};
        // Ids the file does not give come from the place alone, whatever it gives around them.
        const GUID roadPlace = RoadGuid(roadSpec.alignment, roadSpec.name);
        auto road = std::make_shared<CRBRoadObj>(Given(roadSpec.guid, roadPlace), axis->GetGUID(), roadSpec.name);
        std::vector<Vector3d> leftEdge, rightEdge;
        std::vector<OwnerPtr<vorm::IElement>> parts;
        for (size_t i = 0; i < roadSpec.segments.size(); ++i) {
            const SegmentSpec& s = roadSpec.segments[i];
            double from = 0, to = 0;
            if (!ToStake(*axis, s.from, s.path + ".from", from) || !ToStake(*axis, s.to, s.path + ".to", to)) return false;
            const GUID segPlace = SegmentGuid(roadPlace, i);
            auto seg = std::make_shared<CRBRoadSegmentObj>(Given(s.guid, segPlace), road->GetGUID(), from, to);
            seg->SetSide(true, s.left);
            seg->SetSide(false, s.right);
            road->AddSegment(seg->GetGUID());
            if (!AddObject(seg, s.path, s.guid)) return false;
            const QString segName = QStringLiteral("%1 segment %2").arg(roadSpec.name).arg(i + 1);
            const AxisSamples samples = SampleAxis(*axis, from, to, std::max(seg->SideWidth(true), seg->SideWidth(false)));
            rec.leftBands.push_back(AddBands(samples, *road, *seg, true, s, segPlace, segName, parts));
            rec.rightBands.push_back(AddBands(samples, *road, *seg, false, s, segPlace, segName, parts));
            if (!m_error.isEmpty()) return false;
            const auto l = OffsetLine(samples, -seg->SideWidth(true), m_points);
            const auto r = OffsetLine(samples, seg->SideWidth(false), m_points);
            leftEdge.insert(leftEdge.end(), l.begin(), l.end());
            rightEdge.insert(rightEdge.end(), r.begin(), r.end());
            std::vector<Vector3d> outline;
            outline.reserve(l.size() + r.size() + 1);
            outline.insert(outline.end(), l.begin(), l.end());
            outline.insert(outline.end(), r.rbegin(), r.rend());
            outline.push_back(outline.front());
            auto shape = vorm::IGraphicsElementShape::Create(0);
            shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::IPolyline3d::Create(outline)));
            parts.push_back(Generic(SEGMENT_CATEGORY, vorm::NewObject<TrelEntitySection>(seg->GetGUID()), std::move(shape), segName));
            rec.segments.push_back(seg);
        }
        if (!AddObject(road, roadSpec.path, roadSpec.guid)) return false;
        auto shape = vorm::IGraphicsElementShape::Create(0);
        shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::IPolyline3d::Create(leftEdge)));
        shape->AddChild(vorm::IGraphicsCurve3d::Create(*vorm::IPolyline3d::Create(rightEdge)));
        Add(Generic(Road_CATEGORY, vorm::NewObject<TrelEntity>(road->GetGUID()), std::move(shape), roadSpec.name));
        for (auto& p : parts) Add(std::move(p));
        m_roadByName.insert(rec.name, m_roads.size());
        m_roads.push_back(std::move(rec));
        return true;
    }

    std::vector<GUID> AddBands(const AxisSamples& axis, const CRBRoadObj& road, const CRBRoadSegmentObj& seg, bool left,
                               const SegmentSpec& spec, const GUID& segPlace, const QString& segName, std::vector<OwnerPtr<vorm::IElement>>& parts) {
        const std::vector<GUID>& given = left ? spec.leftGuids : spec.rightGuids;
        const auto& layout = seg.Side(left);
        const double sign = left ? -1.0 : 1.0;
        std::vector<GUID> ids(layout.size());
        for (size_t i = 0; i < ids.size(); ++i)
            ids[i] = Given(i < given.size() ? given[i] : GUID{}, BandGuid(segPlace, left, i));
        double inner = 0.0;
        for (size_t i = 0; i < layout.size(); ++i) {
            const BandLayout& b = layout[i];
            const double outer = inner + b.width;
            std::shared_ptr<RBDbObject> object;
            if (IsCurb(b.kind)) {
                // A curb edges the nearest band inside it, or else the nearest outside it.
                GUID band = vorm::GuidUtils::Null();
                for (size_t k = i; k-- > 0;)
                    if (!IsCurb(layout[k].kind)) { band = ids[k]; break; }
                if (vorm::GuidUtils::IsNull(band))
                    for (size_t k = i + 1; k < layout.size(); ++k)
                        if (!IsCurb(layout[k].kind)) { band = ids[k]; break; }
                if (b.kind == BandKind::VerCurb)
                    object = std::make_shared<CRBVerCurbObj>(ids[i], road.GetGUID(), seg.GetGUID(), left, sign * inner, sign * outer, band);
                else
                    object = std::make_shared<CRBFlushCurbObj>(ids[i], road.GetGUID(), seg.GetGUID(), left, sign * inner, sign * outer, band);
            } else {
                object = std::make_shared<CRBZonalSubassemblyObj>(ids[i], road.GetGUID(), seg.GetGUID(), b.kind, left,
                                                                  sign * inner, sign * outer);
            }
            if (!AddObject(object, QStringLiteral("%1.%2[%3]").arg(spec.path, left ? "left" : "right").arg(i),
                           i < given.size() ? given[i] : GUID{}))
                return ids;
            const BandKindInfo info = InfoOf(b.kind);
            parts.push_back(Generic(*info.category, BandEntity(b.kind, ids[i]),
                                    PolygonShape(BandRing(axis, sign * inner, sign * outer, m_points)),
                                    QStringLiteral("%1 %2 %3").arg(segName, left ? "left" : "right", info.label)));
            inner = outer;
        }
        return ids;
    }

    bool AddGrip(const GripSpec& g) {
        // The last road of a name is the one a grip finds.
        const auto found = m_roadByName.constFind(g.road);
        const RoadRecord* road = found == m_roadByName.constEnd() ? nullptr : &m_roads[*found];
        if (!road) return Fail(g.path + ".road", QStringLiteral("no road \"%1\"").arg(g.road));
        double stake = 0;
        if (!ToStake(*road->axis, g.stake, g.path + ".stake", stake)) return false;
        for (size_t i = 0; i < road->segments.size(); ++i) {
            const CRBRoadSegmentObj& seg = *road->segments[i];
            if (stake < seg.StartStake() - kStakeTolerance || stake > seg.EndStake() + kStakeTolerance) continue;
            const auto& layout = seg.Side(g.left);
            if (g.band >= static_cast<int>(layout.size()))
                return Fail(g.path + ".band", QStringLiteral("the %1 side has %2 bands there").arg(g.left ? "left" : "right").arg(layout.size()));
            double offset = 0;
            for (int k = 0; k <= g.band; ++k) offset += layout[k].width;
            const GUID band = (g.left ? road->leftBands : road->rightBands)[i][g.band];
            const Vector3d p = road->axis->PointAtOffset(stake, g.left ? -offset : offset, false);
            Add(Generic(BANDGRIPPT_CATEGORY, vorm::NewObject<TrelFeatureEntity>(band, QStringLiteral("grip")),
                        PolygonShape(Octagon(p, 0.5)), QStringLiteral("%1 grip").arg(g.road)));
            return true;
        }
        return Fail(g.path + ".stake", QStringLiteral("the road \"%1\" has no segment at stake %2").arg(g.road).arg(g.stake));
    }

    void AddArea(const AreaSpec& area) {
        const vorm::UniIdentity* category = &INTERSECTION_CATEGORY;
        switch (area.kind) {
        case AreaSpec::Kind::Intersection: category = &INTERSECTION_CATEGORY; break;
        case AreaSpec::Kind::Nose: category = &INTERCHANGE_NOSE_CATEGORY; break;
        case AreaSpec::Kind::ConnectionLane: category = &INTERCHANGE_CONNECTIONLANE_CATEGORY; break;
        case AreaSpec::Kind::AuxiliaryLane: category = &INTERCHANGE_AUXILIARYLANE_CATEGORY; break;
        }
        Add(Generic(*category, vorm::NewObject<TrelFeatureEntity>(vorm::GuidUtils::Null(), area.name),
                    PolygonShape(area.outline), area.name));
    }

    const RoadFileData& m_data;
    const std::vector<geo::Alignment>& m_alignments;
    QString m_source;
    QString m_landxml;
    size_t m_maxPoints;
    ModelContent& m_out;
    QString m_error;
    std::vector<AxisRecord> m_axes;
    size_t m_points = 0;
    std::vector<RoadRecord> m_roads;
    QHash<QString, std::shared_ptr<AxisDbObject>> m_axisByName;
    QHash<QString, size_t> m_roadByName;
    QHash<QString, int> m_alignmentRepeats;  // alignments of each name so far
};

}  // namespace

bool BuildModel(const RoadFileData& data, const std::vector<geo::Alignment>& alignments, const QString& source,
                const QString& landxmlName, size_t maxPoints, ModelContent& out, QString& error) {
    Builder b(data, alignments, source, landxmlName, maxPoints, out);
    if (b.Run()) return true;
    error = b.Error();
    return false;
}

}  // namespace trel::file
