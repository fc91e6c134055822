#include "RoadModelBuilder.h"
#include "RoadOverview.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>
#include <thread>

#include <QHash>

#include "ObjectGuids.h"
#include "ParallelFor.h"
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

// Road parts, joints and grips are made with their shapes (one allocation each), then named.
OwnerPtr<vorm::IElement> Named(OwnerPtr<vorm::IGenericElement> element, const QString& name) {
    element->GetBasicInformation()->SetName(name.toStdWString());
    return OwnerPtr<vorm::IElement>(std::move(element));
}

/// A road part's name: the segment's name, shared, then what the part is.
OwnerPtr<vorm::IElement> Named(OwnerPtr<vorm::IGenericElement> element, std::shared_ptr<const std::wstring> prefix,
                               const wchar_t* suffix) {
    element->GetBasicInformation()->SetNameParts(std::move(prefix), suffix);
    return OwnerPtr<vorm::IElement>(std::move(element));
}

std::vector<Vector3d> Octagon(const Vector3d& c, double r) {
    std::vector<Vector3d> ring;
    for (int i = 0; i < 8; ++i) ring.emplace_back(c.X() + r * std::cos(i * kPi / 4), c.Y() + r * std::sin(i * kPi / 4), 0);
    return ring;
}

/// The axis points and right-hand normals along a stake range, sampled once for every line
/// drawn beside the axis there (fine enough for the farthest of them), shared by those lines.
std::shared_ptr<const vorm::OffsetSamples> SampleAxis(const AxisDbObject& axis, double from, double to, double farthest) {
    std::vector<Vector3d> points, normals;
    for (double s : axis.SampleStakesForDrawing(from, to, farthest, kChordError)) {
        Vector3d p, d;
        if (!axis.GetPointAtStake(s, p, d, false)) continue;
        points.push_back(p);
        // The right-hand normal of the direction (dx, dy) is (dy, -dx).
        normals.emplace_back(d.Y(), -d.X(), 0.0);
    }
    return std::make_shared<const vorm::OffsetSamples>(points, normals);
}

// Every drawn point is counted, so a model too large to draw is refused instead of exhausting memory.
OwnerPtr<vorm::IGraphicsElementShape> AxisShape(const AxisDbObject& axis, size_t& points) {
    const double start = axis.StartStake(), end = axis.StartStake() + axis.AxisLength();
    const std::vector<double> stakes = axis.SampleStakesForDrawing(start, end, 0.0, kChordError);
    std::vector<Vector3d> line;
    line.reserve(stakes.size());  // the polyline keeps the vector as it is, room and all
    for (double s : stakes) {
        Vector3d p, d;
        if (axis.GetPointAtStake(s, p, d, false)) line.push_back(p);
    }
    points += line.size();
    OwnerPtr<vorm::ICurve3d> axisLine;
    if (line.size() >= 2) axisLine = vorm::IPolyline3d::Create(std::move(line));
    std::vector<vorm::AxisTick> ticks;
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
        ticks.push_back({p - right * half, p + right * half, labelled, p - right * 5.0,
                         labelled ? axis.GetStakeDimStr(t, L"", nullptr, false) : std::wstring(), std::atan2(d.Y(), d.X())});
    }
    return vorm::IGraphicsElementShape::CreateAxis(std::move(axisLine), std::move(ticks));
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

// " left fast lane" and the like, made once: band names point at them.
const wchar_t* BandSuffix(BandKind kind, bool left) {
    static const std::vector<std::wstring> suffixes = [] {
        std::vector<std::wstring> all;
        for (int k = 0; k <= static_cast<int>(BandKind::FlushCurb); ++k)
            for (const char* side : {"right", "left"})
                all.push_back(QStringLiteral(" %1 %2").arg(QLatin1String(side), QLatin1String(InfoOf(static_cast<BandKind>(k)).label)).toStdWString());
        return all;
    }();
    return suffixes[2 * static_cast<size_t>(kind) + (left ? 1 : 0)].c_str();
}

// " joint 7" and the like, made once for the process: joint names point at them.
const wchar_t* JointSuffix(int index) {
    static std::mutex mutex;
    static std::deque<std::wstring> made;  // never shrinks
    std::lock_guard<std::mutex> lock(mutex);
    while (made.size() <= static_cast<size_t>(index)) made.push_back(QStringLiteral(" joint %1").arg(made.size()).toStdWString());
    return made[static_cast<size_t>(index)].c_str();
}

bool IsCurb(BandKind k) { return k == BandKind::VerCurb || k == BandKind::FlushCurb; }

/// What one road makes, built apart from the others (on any thread) and added in file order.
struct RoadRecord {
    QString name;
    std::shared_ptr<AxisDbObject> axis;
    std::vector<std::shared_ptr<CRBRoadSegmentObj>> segments;
    std::vector<std::vector<GUID>> leftBands, rightBands;  // per segment, per band
};

/// An object of a road and where the file has it, for naming it when its GUID is another's.
struct PlacedObject {
    std::shared_ptr<RBDbObject> object;
    int segment = -1;  // -1: the road itself
    int band = -1;     // -1: the segment itself
    bool left = false;
};

struct RoadPiece {
    bool built = false;
    QString error;
    size_t points = 0;
    RoadRecord record;
    std::vector<PlacedObject> objects;  // in the order the database takes them
    std::vector<OwnerPtr<vorm::IElement>> elements;
};

struct AxisPiece {
    size_t points = 0;
    std::vector<OwnerPtr<vorm::IElement>> elements;
};

// File stakes are the axis's own stakes (stations before equations); they must lie on the axis.
bool ToStake(const AxisDbObject& axis, double station, const QString& path, double& stake, QString& what, QString& where) {
    const double start = axis.StartStake(), end = axis.StartStake() + axis.AxisLength();
    if (station < start - kStakeTolerance || station > end + kStakeTolerance) {
        where = path;
        what = QStringLiteral("stake %1 lies outside the axis \"%2\" (%3 to %4)").arg(station).arg(axis.Name()).arg(start).arg(end);
        return false;
    }
    stake = std::clamp(station, start, end);
    return true;
}

class Builder {
public:
    Builder(const RoadFileData& data, const std::vector<geo::Alignment>& alignments, QString source, QString landxml,
            const BuildOptions& options, ModelContent& out)
        : m_data(data), m_alignments(alignments), m_source(std::move(source)), m_landxml(std::move(landxml)),
          m_options(options), m_out(out) {}

    bool Run() {
        Reserve();
        if (!AddAxes() || !AddRoads()) return false;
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
    bool Cancelled() const { return m_options.cancel && m_options.cancel->load(std::memory_order_relaxed); }
    bool FailCancelled() {
        m_error = QStringLiteral("%1: opening was cancelled").arg(m_source);
        return false;
    }
    void Progress(size_t done, size_t total) {
        if (m_options.progress) m_options.progress(done, total);
    }
    void Add(OwnerPtr<vorm::IElement> element) {
        if (!element) return;
        AddToOverview(*m_out.overview, m_out.elements.size(), *element);
        m_out.elements.push_back(std::move(element));
    }
    template <class T>
    void Add(OwnerPtr<T> element) { Add(OwnerPtr<vorm::IElement>(std::move(element))); }
    void Append(std::vector<OwnerPtr<vorm::IElement>>& elements) {
        for (auto& e : elements) Add(std::move(e));
        std::vector<OwnerPtr<vorm::IElement>>().swap(elements);
    }

    bool WithinPointCap(const QString& path) {
        if (m_points <= m_options.maxPoints) return true;
        return Fail(path, QStringLiteral("the model needs more than %1 points to draw (the drawn point limit); it is too large to open")
                              .arg(m_options.maxPoints));
    }

    // The axes go into the database in file order; their drawings are made on every free thread.
    bool AddAxes() {
        for (const geo::Alignment& a : m_alignments) {
            auto axis = std::make_shared<AxisDbObject>(AlignmentGuid(a.name, m_alignmentRepeats[a.name]++),
                                                       std::make_shared<const geo::Alignment>(a));
            m_out.database.AddObject(axis);
            m_out.adapters.Add(axis);
            CProfiles& profiles = m_out.profiles.Ensure(axis->GetGUID());
            if (axis->HasDesignProfile()) profiles.Add(std::make_unique<CProfile>(axis, true));
            m_axes.push_back(axis);
            if (!m_axisByName.contains(a.name)) m_axisByName.insert(a.name, axis);  // the first of a name is the one roads find
        }
        std::vector<AxisPiece> pieces(m_axes.size());
        ParallelFor(m_axes.size(), [&](size_t i) {
            if (!Cancelled()) MakeAxis(*m_axes[i], m_alignments[i], pieces[i]);
        });
        if (Cancelled()) return FailCancelled();
        for (size_t i = 0; i < pieces.size(); ++i) {
            m_points += pieces[i].points;
            if (m_points > m_options.maxPoints) {
                m_source = m_landxml;
                return WithinPointCap(QStringLiteral("alignment \"%1\"").arg(m_alignments[i].name));
            }
            Append(pieces[i].elements);
        }
        return true;
    }

    static void MakeAxis(AxisDbObject& axis, const geo::Alignment& a, AxisPiece& out) {
        auto shape = AxisShape(axis, out.points);
        if (shape->GetChildCount() > 0) {
            const vorm::Box2d b = shape->GetChild(0)->GetBounds();  // the axis line
            axis.SetPlanBounds(b.minX, b.minY, b.maxX, b.maxY);
        }
        out.elements.push_back(Generic(Axis_CATEGORY, vorm::NewObject<AxisEntity>(axis.GetGUID()), std::move(shape), a.name));
        const auto& h = a.horizontal;
        std::shared_ptr<const std::wstring> axisName;
        for (int i = 0; i <= h.elementCount(); ++i) {
            const double stake = i < h.elementCount() ? h.elementStake(i) : h.endStake();
            Vector3d p, d;
            if (!axis.GetPointAtStake(stake, p, d, false)) continue;
            if (!axisName) axisName = std::make_shared<const std::wstring>(a.name.toStdWString());  // for all its joints
            out.elements.push_back(Named(vorm::IGenericElement::CreateWithRing(
                                             InterPoint_CATEGORY, vorm::NewObject<TrelFeatureEntity>(axis.GetGUID(), QStringLiteral("joint")),
                                             Octagon(p, 0.8)),
                                         axisName, JointSuffix(i)));
        }
        out.points += 8 * (h.elementCount() + 1);
    }

    // Roads are independent of one another: each is built on any free thread, then added in file
    // order, so the database, the ids and the first error are those of a build one by one. Once
    // the drawn points pass the cap no more roads are built; the ones skipped are built here if
    // the cap turns out to be reached later in file order.
    bool AddRoads() {
        const size_t n = m_data.roads.size();
        std::vector<RoadPiece> pieces(n);
        std::atomic<size_t> points{0}, done{0};
        std::mutex progressMutex;
        ParallelFor(n, [&](size_t i) {
            if (Cancelled() || points.load(std::memory_order_relaxed) > m_options.maxPoints) return;
            BuildRoad(m_data.roads[i], pieces[i]);
            points += pieces[i].points;
            const size_t now = ++done;
            if (m_options.progress && (now % 256 == 0 || now == n)) {
                std::lock_guard<std::mutex> lock(progressMutex);
                Progress(now, n);
            }
        });
        if (Cancelled()) return FailCancelled();
        for (size_t i = 0; i < n; ++i) {
            RoadPiece& piece = pieces[i];
            if (!piece.built) BuildRoad(m_data.roads[i], piece);
            if (!piece.error.isEmpty()) {
                // A GUID clash before the fault in file order is the one named.
                if (AddObjects(pieces, i + 1)) m_error = piece.error;
                return false;
            }
            m_points += piece.points;
            if (m_points > m_options.maxPoints) {
                if (AddObjects(pieces, i + 1)) WithinPointCap(m_data.roads[i].path);
                return false;
            }
        }
        // The database and the element list are apart: filled side by side, each in file order.
        bool objectsAdded = true;
        std::thread objects([&] { objectsAdded = AddObjects(pieces, n); });
        for (RoadPiece& piece : pieces) {
            Append(piece.elements);
            m_roadByName.insert(piece.record.name, m_roads.size());
            m_roads.push_back(std::move(piece.record));
        }
        objects.join();
        return objectsAdded;
    }

    /// The file's GUID where it gives one, else the one made from the object's place.
    static GUID Given(const GUID& given, const GUID& place) { return vorm::GuidUtils::IsNull(given) ? place : given; }

    /// Adds the objects of the first `count` roads in file order. Refuses the first whose GUID
    /// another holds: one the file gives, or one made like another it gives.
    bool AddObjects(std::vector<RoadPiece>& pieces, size_t count) {
        for (size_t r = 0; r < count; ++r)
            for (PlacedObject& placed : pieces[r].objects) {
                const GUID id = placed.object->GetGUID();
                if (m_out.database.AddObject(std::move(placed.object))) continue;
                const RoadSpec& road = m_data.roads[r];
                QString path = road.path;
                GUID given = road.guid;
                if (placed.segment >= 0) {
                    const SegmentSpec& seg = road.segments[static_cast<size_t>(placed.segment)];
                    path = seg.path;
                    given = seg.guid;
                    if (placed.band >= 0) {
                        const size_t b = static_cast<size_t>(placed.band);
                        const std::vector<GUID>& bands = placed.left ? seg.leftGuids : seg.rightGuids;
                        path = QStringLiteral("%1.%2[%3]").arg(seg.path, placed.left ? "left" : "right").arg(b);
                        given = b < bands.size() ? bands[b] : GUID{};
                    }
                }
                if (!vorm::GuidUtils::IsNull(given)) path += QStringLiteral(".guid");
                return Fail(path, QStringLiteral("the GUID %1 is another object's").arg(QString::fromStdWString(vorm::GuidUtils::ToString(id))));
            }
        return true;
    }

    void BuildRoad(const RoadSpec& roadSpec, RoadPiece& out) const {
        out.built = true;
        QString what, where;
        if (!MakeRoad(roadSpec, out, what, where)) {
            out.error = QStringLiteral("%1: %2: %3").arg(m_source, where, what);
            out.elements.clear();  // the objects made before the fault stay, for a GUID clash among them
        }
    }

    bool MakeRoad(const RoadSpec& roadSpec, RoadPiece& out, QString& what, QString& where) const {
        const std::shared_ptr<AxisDbObject> axis = m_axisByName.value(roadSpec.alignment);
        if (!axis) {
            where = roadSpec.path + ".alignment";
            what = QStringLiteral("no alignment \"%1\" in %2").arg(roadSpec.alignment, m_landxml);
            return false;
        }
        out.record = RoadRecord{roadSpec.name, axis, {}, {}, {}};
        // Ids the file does not give come from the place alone, whatever it gives around them.
        const GUID roadPlace = RoadGuid(roadSpec.alignment, roadSpec.name);
        auto road = std::make_shared<CRBRoadObj>(Given(roadSpec.guid, roadPlace), axis->GetGUID(), roadSpec.name);
        std::vector<vorm::OffsetRun> leftEdge, rightEdge;
        std::vector<OwnerPtr<vorm::IElement>> parts;
        for (size_t i = 0; i < roadSpec.segments.size(); ++i) {
            const SegmentSpec& s = roadSpec.segments[i];
            double from = 0, to = 0;
            if (!ToStake(*axis, s.from, s.path + ".from", from, what, where) || !ToStake(*axis, s.to, s.path + ".to", to, what, where))
                return false;
            const GUID segPlace = SegmentGuid(roadPlace, i);
            auto seg = std::make_shared<CRBRoadSegmentObj>(Given(s.guid, segPlace), road->GetGUID(), from, to);
            seg->SetSide(true, s.left);
            seg->SetSide(false, s.right);
            road->AddSegment(seg->GetGUID());
            out.objects.push_back({seg, static_cast<int>(i)});
            const auto segName = std::make_shared<const std::wstring>(QStringLiteral("%1 segment %2").arg(roadSpec.name).arg(i + 1).toStdWString());
            const double leftWidth = seg->SideWidth(true), rightWidth = seg->SideWidth(false);
            const auto samples = SampleAxis(*axis, from, to, std::max(leftWidth, rightWidth));
            out.record.leftBands.push_back(AddBands(samples, *road, *seg, true, s, static_cast<int>(i), segPlace, segName, out, parts));
            out.record.rightBands.push_back(AddBands(samples, *road, *seg, false, s, static_cast<int>(i), segPlace, segName, out, parts));
            // The outline and the edges are the side lines of the same samples.
            out.points += 2 * samples->Size();
            leftEdge.push_back({samples, -leftWidth, false});
            rightEdge.push_back({samples, rightWidth, false});
            std::vector<vorm::OffsetLine> outline{vorm::OffsetLine{{{samples, -leftWidth, false}, {samples, rightWidth, true}}, true}};
            parts.push_back(Named(vorm::IGenericElement::CreateWithOffsetLines(SEGMENT_CATEGORY, vorm::NewObject<TrelEntitySection>(seg->GetGUID()),
                                                                            std::move(outline)),
                                  segName, nullptr));
            out.record.segments.push_back(seg);
        }
        out.objects.push_back({road});
        std::vector<vorm::OffsetLine> edges(2);
        edges[0] = {std::move(leftEdge), false};
        edges[1] = {std::move(rightEdge), false};
        out.elements.reserve(parts.size() + 1);
        out.elements.push_back(Named(vorm::IGenericElement::CreateWithOffsetLines(Road_CATEGORY, vorm::NewObject<TrelEntity>(road->GetGUID()),
                                                                               std::move(edges)),
                                     roadSpec.name));
        for (auto& p : parts) out.elements.push_back(std::move(p));
        return true;
    }

    static std::vector<GUID> AddBands(const std::shared_ptr<const vorm::OffsetSamples>& samples, const CRBRoadObj& road,
                                      const CRBRoadSegmentObj& seg, bool left, const SegmentSpec& segmentFromFile, int segIndex, const GUID& segPlace,
                                      const std::shared_ptr<const std::wstring>& segName, RoadPiece& out,
                                      std::vector<OwnerPtr<vorm::IElement>>& parts) {
        const std::vector<GUID>& given = left ? segmentFromFile.leftGuids : segmentFromFile.rightGuids;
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
            out.objects.push_back({std::move(object), segIndex, static_cast<int>(i), left});
            const BandKindInfo info = InfoOf(b.kind);
            // A band's ring: its inner line forward, its outer line back.
            out.points += 2 * samples->Size();
            parts.push_back(Named(vorm::IGenericElement::CreateWithOffsetRing(*info.category, BandEntity(b.kind, ids[i]),
                                                                           {{samples, sign * inner, false}, {samples, sign * outer, true}}),
                                  segName, BandSuffix(b.kind, left)));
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
        QString what, where;
        if (!ToStake(*road->axis, g.stake, g.path + ".stake", stake, what, where)) return Fail(where, what);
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
            Add(Named(vorm::IGenericElement::CreateWithRing(BANDGRIPPT_CATEGORY, vorm::NewObject<TrelFeatureEntity>(band, QStringLiteral("grip")),
                                                            Octagon(p, 0.5)),
                      QStringLiteral("%1 grip").arg(g.road)));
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
        Add(Named(vorm::IGenericElement::CreateWithRing(*category, vorm::NewObject<TrelFeatureEntity>(vorm::GuidUtils::Null(), area.name),
                                                        area.outline),
                  area.name));
    }

    const RoadFileData& m_data;
    const std::vector<geo::Alignment>& m_alignments;
    QString m_source;
    QString m_landxml;
    const BuildOptions& m_options;
    ModelContent& m_out;
    QString m_error;
    std::vector<std::shared_ptr<AxisDbObject>> m_axes;
    size_t m_points = 0;
    std::vector<RoadRecord> m_roads;
    QHash<QString, std::shared_ptr<AxisDbObject>> m_axisByName;
    QHash<QString, size_t> m_roadByName;
    QHash<QString, int> m_alignmentRepeats;  // alignments of each name so far
};

}  // namespace

bool BuildModel(const RoadFileData& data, const std::vector<geo::Alignment>& alignments, const QString& source,
                const QString& landxmlName, const BuildOptions& options, ModelContent& out, QString& error) {
    Builder b(data, alignments, source, landxmlName, options, out);
    if (b.Run()) return true;
    error = b.Error();
    return false;
}

bool BuildModel(const RoadFileData& data, const std::vector<geo::Alignment>& alignments, const QString& source,
                const QString& landxmlName, size_t maxPoints, ModelContent& out, QString& error) {
    BuildOptions options;
    options.maxPoints = maxPoints;
    return BuildModel(data, alignments, source, landxmlName, options, out, error);
}

}  // namespace trel::file
