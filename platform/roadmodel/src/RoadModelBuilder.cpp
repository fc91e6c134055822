#include "RoadModelBuilder.h"
#include "RoadOverview.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include <QHash>

#include "ObjectGuids.h"
#include "ParallelFor.h"
#include "RoadParts.h"
#include "RoadPieces.h"
#include "trel/Categories.h"
#include "trel/Entities.h"
#include "trel/ModelLine.h"
#include "trel/RoadObjects.h"
#include "vorm/BulkStorage.h"

namespace trel::file {
namespace {

constexpr double kStakeTolerance = 1e-6;

using vorm::OwnerPtr;
using vorm::Vector3d;
using namespace parts;


class Builder {
public:
    Builder(const RoadFileData& data, const std::vector<geo::Alignment>& alignments, QString source, QString landxml,
            const BuildOptions& options, ModelContent& out)
        : m_data(data), m_alignments(alignments), m_source(std::move(source)), m_landxml(std::move(landxml)),
          m_options(options), m_out(out) {}
    /// The readers' data is the builder's to take: alignments move into the axes, and each
    /// road's part of the file goes once its objects are in the database.
    void Consume(RoadFileData& data, std::vector<geo::Alignment>& alignments) { m_spentData = &data; m_ownAlignments = &alignments; }

    bool Run(QString& error) {
        if (Build()) return true;
        error = m_error;
        return false;
    }

private:
    bool Build() {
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

    // The objects and elements the file asks for, counted up front so that the containers of a
    // large model are allocated once.
    void Reserve() {
        size_t objects = m_alignments.size(), elements = 0;
        for (const geo::Alignment& a : m_alignments) elements += 2 + static_cast<size_t>(std::max(0, a.horizontal.elementCount()));
        for (const RoadSpec& r : m_data.roads) objects += ObjectCount(r);  // an element each too
        elements += objects - m_alignments.size();
        elements += m_data.grips.size() + m_data.modelLines.size() + m_data.multiSegments.size() + m_data.cadDrawings.size() +
                    m_data.areas.size();
        m_out.database.Reserve(objects);
        m_out.document->Reserve(elements);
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
        AddToOverview(*m_out.overview, m_out.document->GetElementCount(), *element);
        m_out.document->AddElement(std::move(element));
    }
    template <class T>
    void Add(OwnerPtr<T> element) { Add(OwnerPtr<vorm::IElement>(std::move(element))); }
    void Append(std::vector<OwnerPtr<vorm::IElement>>& elements) {
        for (auto& e : elements) Add(std::move(e));
        std::vector<OwnerPtr<vorm::IElement>>().swap(elements);
    }

    // `landxml`: the points an alignment's drawing needs passed the cap, an error of the LandXML.
    bool WithinPointCap(const QString& path, bool landxml = false) {
        if (m_points <= m_options.maxPoints) return true;
        const QString what = QStringLiteral("the model needs more than %1 points to draw (the drawn point limit); it is too large to open")
                                 .arg(m_options.maxPoints);
        m_error = QStringLiteral("%1: %2: %3").arg(landxml ? m_landxml : m_source, path, what);
        return false;
    }

    // The axes go into the database in file order; their drawings are made with the roads.
    bool AddAxes() {
        for (size_t i = 0; i < m_alignments.size(); ++i) {
            const GUID id = AlignmentGuid(m_alignments[i].name, m_alignmentRepeats[m_alignments[i].name]++);
            auto geometry = m_ownAlignments ? std::make_shared<const geo::Alignment>(std::move((*m_ownAlignments)[i]))
                                            : std::make_shared<const geo::Alignment>(m_alignments[i]);
            const geo::Alignment& a = *geometry;
            auto axis = std::make_shared<AxisDbObject>(id, std::move(geometry));
            m_out.database.AddObject(axis);
            m_out.adapters.Add(axis);
            CProfiles& profiles = m_out.profiles.Ensure(axis->GetGUID());
            if (axis->HasDesignProfile()) profiles.Add(std::make_unique<CProfile>(axis, true));
            m_axes.push_back(axis);
            if (!m_axisByName.contains(a.name)) m_axisByName.insert(a.name, axis);  // the first of a name is the one roads find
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
        vorm::SharedName axisName;
        for (int i = 0; i <= h.elementCount(); ++i) {
            const double stake = i < h.elementCount() ? h.elementStake(i) : h.endStake();
            Vector3d p, d;
            if (!axis.GetPointAtStake(stake, p, d, false)) continue;
            if (!axisName) axisName = vorm::SharedName(a.name.toStdWString());  // for all its joints
            out.elements.push_back(Named(Octagon(InterPoint_CATEGORY, axis.GetGUID(), QStringLiteral("joint"), p, 0.8), axisName, JointSuffix(i)));
        }
        out.points += 8 * (h.elementCount() + 1);
    }

    // Roads (and before them the axes' drawings) are built on any free thread and taken in file
    // order while the rest are built, into the database and the element list (which a failed
    // build throws away whole): the ids and the first error are those of a build one by one.
    // Past the drawn point cap no more roads are built; a skipped one is built when its turn
    // comes if the cap turns out to be reached later in file order.
    bool AddRoads() {
        const size_t axes = m_axes.size(), roads = m_data.roads.size();
        std::vector<AxisPiece> axisPieces(axes);
        std::vector<RoadPiece> roadPieces(roads);
        InOrder order(axes + roads);  // axes, then roads
        InOrder::Taker objects, elements;
        std::atomic<size_t> points{0}, done{0};
        std::atomic<bool> stop{false};
        std::mutex progressMutex;
        bool objectsAdded = true;
        auto addObjects = [&](size_t i) {
            if (stop.load()) return false;
            const InOrder::State now = order.Get(i);
            if (now == InOrder::Pending) return false;
            if (now == InOrder::Skipped) {
                if (Cancelled() || i < axes) {  // only roads are skipped for the cap
                    stop = true;
                    return false;
                }
                BuildRoad(m_data.roads[i - axes], roadPieces[i - axes]);
                order.Set(i, InOrder::Made);
            }
            if (i < axes ? CheckAxis(axisPieces[i], i) : CheckAndAddObjects(roadPieces, i - axes)) return true;
            objectsAdded = false;
            stop = true;
            return false;
        };
        auto addElements = [&](size_t i) {
            if (order.Get(i) != InOrder::Made) return false;
            Append(i < axes ? axisPieces[i].elements : roadPieces[i - axes].elements);
            if (i >= axes) {
                m_roadByName.insert(roadPieces[i - axes].record.name, m_roads.size());
                m_roads.push_back(std::move(roadPieces[i - axes].record));
            }
            return true;
        };
        ParallelFor(order.Size(), [&](size_t i) {
            vorm::BulkScope bulk;  // a model's parts side by side, to be freed together
            const bool axis = i < axes;
            if (Cancelled() || stop.load(std::memory_order_relaxed) ||
                (!axis && points.load(std::memory_order_relaxed) > m_options.maxPoints)) {
                order.Set(i, InOrder::Skipped);
                return;
            }
            if (axis) {
                MakeAxis(*m_axes[i], m_axes[i]->Geometry(), axisPieces[i]);
                order.Set(i, InOrder::Made);
                return;
            }
            BuildRoad(m_data.roads[i - axes], roadPieces[i - axes]);
            points += roadPieces[i - axes].points;
            order.Set(i, InOrder::Made);
            const size_t now = ++done;
            if (m_options.progress && (now % 256 == 0 || now == roads)) {
                std::lock_guard<std::mutex> lock(progressMutex);
                Progress(now, roads);
            }
            objects.TakeFrom(order, false, addObjects);
            elements.TakeFrom(order, false, addElements);
        });
        // Every piece is made or skipped now: what is left is taken here.
        objects.TakeFrom(order, true, addObjects);
        if (Cancelled()) return FailCancelled();
        if (!objectsAdded) return false;
        elements.TakeFrom(order, true, addElements);
        return true;
    }

    /// Counts axis i's drawn points against the cap: an error of the LandXML, naming the alignment.
    bool CheckAxis(const AxisPiece& piece, size_t i) {
        m_points += piece.points;
        return WithinPointCap(QStringLiteral("alignment \"%1\"").arg(m_axes[i]->Geometry().name), true);
    }

    /// Adds road i's objects and checks it as a build one by one would: its own fault, a GUID
    /// another holds (before a fault in file order, it is the one named), the drawn point cap.
    bool CheckAndAddObjects(std::vector<RoadPiece>& pieces, size_t i) {
        RoadPiece& piece = pieces[i];
        if (!piece.error.isEmpty()) {
            if (AddObjects(pieces, i)) m_error = piece.error;
            return false;
        }
        m_points += piece.points;
        if (!AddObjects(pieces, i)) return false;
        if (m_points > m_options.maxPoints) return WithinPointCap(m_data.roads[i].path);
        // Nothing after this names the road's place in the file: its part of the file may go.
        if (m_spentData) m_spentData->roads[i] = RoadSpec();
        return true;
    }

    /// The file's GUID where it gives one, else the one made from the object's place.
    static GUID Given(const GUID& given, const GUID& place) { return vorm::GuidUtils::IsNull(given) ? place : given; }

    /// Adds the objects of road `r`. Refuses the first whose GUID another holds: one the file
    /// gives, or one made like another it gives.
    bool AddObjects(std::vector<RoadPiece>& pieces, size_t r) {
        {
            for (PlacedObject& placed : pieces[r].objects) {
                const GUID id = placed.object->GetGUID();
                if (m_out.database.AddObject(pieces[r].pool, placed.object)) continue;
                const QString path = PlaceInFile(m_data.roads[r], placed.segment, placed.band, placed.left);
                return Fail(path, QStringLiteral("the GUID %1 is another object's").arg(QString::fromStdWString(vorm::GuidUtils::ToString(id))));
            }
            // The database holds the pool now; the list of where each object came from can go.
            std::vector<PlacedObject>().swap(pieces[r].objects);
            pieces[r].pool.reset();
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
        // The name is kept apart from the parsed file: a shared copy would hold the parse's heap
        // pages, among the file's freed text, for the model's life.
        const QString name(roadSpec.name.constData(), roadSpec.name.size());
        out.record = RoadRecord{name, axis, {}, {}};
        out.record.segments.reserve(roadSpec.segments.size());
        out.record.bands.reserve(ObjectCount(roadSpec) - 1 - roadSpec.segments.size());
        // Ids the file does not give come from the place alone, whatever it gives around them.
        const GUID roadPlace = RoadGuid(roadSpec.alignment, roadSpec.name);
        out.pool = std::make_shared<RBObjectPool>(PoolBytes(roadSpec), 1 + roadSpec.segments.size());  // bands own nothing
        out.objects.reserve(ObjectCount(roadSpec));
        CRBRoadObj* road = out.pool->Make<CRBRoadObj>(Given(roadSpec.guid, roadPlace), axis->GetGUID(), name);
        std::vector<vorm::OffsetRun> leftEdge, rightEdge;
        std::vector<OwnerPtr<vorm::IElement>> parts;
        for (size_t i = 0; i < roadSpec.segments.size(); ++i) {
            const SegmentSpec& s = roadSpec.segments[i];
            double from = 0, to = 0;
            if (!ToStake(*axis, s.from, s.path, ".from", from, what, where) || !ToStake(*axis, s.to, s.path, ".to", to, what, where))
                return false;
            const GUID segPlace = SegmentGuid(roadPlace, i);
            CRBRoadSegmentObj* seg = out.pool->Make<CRBRoadSegmentObj>(Given(s.guid, segPlace), road->GetGUID(), from, to);
            seg->SetSide(true, s.left);
            seg->SetSide(false, s.right);
            road->AddSegment(seg->GetGUID());
            out.objects.push_back({seg, static_cast<int>(i)});
            const vorm::SharedName segName(QStringLiteral("%1 segment %2").arg(roadSpec.name).arg(i + 1).toStdWString());
            const double leftWidth = seg->SideWidth(true), rightWidth = seg->SideWidth(false);
            const auto samples = SampleAxis(*axis, from, to, std::max(leftWidth, rightWidth));
            AddBands(samples, *seg, true, s, static_cast<int>(i), segPlace, segName, out, parts);
            AddBands(samples, *seg, false, s, static_cast<int>(i), segPlace, segName, out, parts);
            // The outline and the edges are the side lines of the same samples.
            out.points += 2 * samples->Size();
            leftEdge.push_back({samples, -leftWidth, false});
            rightEdge.push_back({samples, rightWidth, false});
            std::vector<vorm::OffsetLine> outline{vorm::OffsetLine{{{samples, -leftWidth, false}, {samples, rightWidth, true}}, true}};
            parts.push_back(Named(vorm::IGenericElement::CreateWithOffsetLines(SEGMENT_CATEGORY, InBlock<TrelEntitySection>(seg->GetGUID()),
                                                                            std::move(outline)),
                                  segName, nullptr));
            out.record.segments.push_back(seg);
        }
        out.objects.push_back({road});
        std::vector<GUID>().swap(out.bandIds);
        std::vector<vorm::OffsetLine> edges(2);
        edges[0] = {std::move(leftEdge), false};
        edges[1] = {std::move(rightEdge), false};
        out.elements.reserve(parts.size() + 1);
        out.elements.push_back(Named(vorm::IGenericElement::CreateWithOffsetLines(Road_CATEGORY, InBlock<TrelEntity>(road->GetGUID()),
                                                                               std::move(edges)),
                                     roadSpec.name));
        for (auto& p : parts) out.elements.push_back(std::move(p));
        return true;
    }

    // The bands are made before the curbs, which point at the bands they edge; the database
    // takes them all in the file's order.
    static void AddBands(const std::shared_ptr<const vorm::OffsetSamples>& samples, const CRBRoadSegmentObj& seg, bool left,
                         const SegmentSpec& segmentFromFile, int segIndex, const GUID& segPlace,
                         const vorm::SharedName& segName, RoadPiece& out,
                         std::vector<OwnerPtr<vorm::IElement>>& parts) {
        const std::vector<GUID>& given = left ? segmentFromFile.leftGuids : segmentFromFile.rightGuids;
        const auto& layout = seg.Side(left);
        const double sign = left ? -1.0 : 1.0;
        std::vector<GUID>& ids = out.bandIds;
        ids.resize(layout.size());
        for (size_t i = 0; i < ids.size(); ++i)
            ids[i] = Given(i < given.size() ? given[i] : GUID{}, BandGuid(segPlace, left, i));
        const size_t first = out.objects.size(), firstBand = out.record.bands.size();
        out.objects.resize(first + layout.size());
        out.record.bands.resize(firstBand + layout.size());
        auto bandAt = [&](size_t k) { return static_cast<const CRBZonalSubassemblyObj*>(out.objects[first + k].object); };
        for (const bool curbs : {false, true})
            for (size_t i = 0; i < layout.size(); ++i) {
                const BandKind kind = layout[i].kind;
                if (IsCurb(kind) != curbs) continue;
                RBDbObject* object = nullptr;
                if (curbs) {
                    // A curb edges the nearest band inside it, or else the nearest outside it.
                    const CRBZonalSubassemblyObj* band = nullptr;
                    for (size_t k = i; k-- > 0;)
                        if (!IsCurb(layout[k].kind)) { band = bandAt(k); break; }
                    if (!band)
                        for (size_t k = i + 1; k < layout.size(); ++k)
                            if (!IsCurb(layout[k].kind)) { band = bandAt(k); break; }
                    if (kind == BandKind::VerCurb)
                        object = out.pool->Make<CRBVerCurbObj>(ids[i], seg, left, i, band);
                    else
                        object = out.pool->Make<CRBFlushCurbObj>(ids[i], seg, left, i, band);
                } else {
                    object = out.pool->Make<CRBZonalSubassemblyObj>(ids[i], seg, left, i);
                }
                out.objects[first + i] = {object, segIndex, static_cast<int>(i), left};
                out.record.bands[firstBand + i] = object;
            }
        double inner = 0.0;
        for (size_t i = 0; i < layout.size(); ++i) {
            const BandLayout& b = layout[i];
            const double outer = inner + b.width;
            const BandKindInfo info = InfoOf(b.kind);
            // A band's ring: its inner line forward, its outer line back.
            out.points += 2 * samples->Size();
            const std::tuple<GUID> id(ids[i]);
            parts.push_back(Named(vorm::IGenericElement::CreateWithOffsetRing(*info.category, BandEntity(b.kind, id),
                                                                           {{samples, sign * inner, false}, {samples, sign * outer, true}}),
                                  segName, BandSuffix(b.kind, left)));
            inner = outer;
        }
    }

    bool AddGrip(const GripSpec& g) {
        // The last road of a name is the one a grip finds.
        const auto found = m_roadByName.constFind(g.road);
        const RoadRecord* road = found == m_roadByName.constEnd() ? nullptr : &m_roads[*found];
        if (!road) return Fail(g.path + ".road", QStringLiteral("no road \"%1\"").arg(g.road));
        double stake = 0;
        QString what, where;
        if (!ToStake(*road->axis, g.stake, g.path, ".stake", stake, what, where)) return Fail(where, what);
        for (size_t i = 0; i < road->segments.size(); ++i) {
            const CRBRoadSegmentObj& seg = *road->segments[i];
            if (stake < seg.StartStake() - kStakeTolerance || stake > seg.EndStake() + kStakeTolerance) continue;
            const auto& layout = seg.Side(g.left);
            if (g.band >= static_cast<int>(layout.size()))
                return Fail(g.path + ".band", QStringLiteral("the %1 side has %2 bands there").arg(g.left ? "left" : "right").arg(layout.size()));
            double offset = 0;
            for (int k = 0; k <= g.band; ++k) offset += layout[k].width;
            size_t at = g.left ? 0 : seg.Side(true).size();  // the bands of the segments before, then of this side
            for (size_t k = 0; k < i; ++k) at += road->segments[k]->Side(true).size() + road->segments[k]->Side(false).size();
            const GUID band = road->bands[at + static_cast<size_t>(g.band)]->GetGUID();
            const Vector3d p = road->axis->PointAtOffset(stake, g.left ? -offset : offset, false);
            Add(Named(Octagon(BANDGRIPPT_CATEGORY, band, QStringLiteral("grip"), p, 0.5), QStringLiteral("%1 grip").arg(g.road)));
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
        const auto entity = std::make_tuple(vorm::GuidUtils::Null(), area.name);
        Add(Named(vorm::IGenericElement::CreateWithRing(*category, vorm::ExternalInPlaceOf<TrelFeatureEntity>(entity), area.outline), area.name));
    }

    const RoadFileData& m_data;
    const std::vector<geo::Alignment>& m_alignments;
    RoadFileData* m_spentData = nullptr;               // m_data, when it may be emptied as it is used
    std::vector<geo::Alignment>* m_ownAlignments = nullptr;  // m_alignments, when they may be moved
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
    return b.Run(error);
}

bool BuildModel(RoadFileData&& data, std::vector<geo::Alignment>&& alignments, const QString& source,
                const QString& landxmlName, const BuildOptions& options, ModelContent& out, QString& error) {
    Builder b(data, alignments, source, landxmlName, options, out);
    b.Consume(data, alignments);
    return b.Run(error);
}

bool BuildModel(const RoadFileData& data, const std::vector<geo::Alignment>& alignments, const QString& source,
                const QString& landxmlName, size_t maxPoints, ModelContent& out, QString& error) {
    BuildOptions options;
    options.maxPoints = maxPoints;
    return BuildModel(data, alignments, source, landxmlName, options, out, error);
}

}  // namespace trel::file
