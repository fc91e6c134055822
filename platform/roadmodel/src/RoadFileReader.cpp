/*
 * Turns the text of a road file into RoadFileData in one forward pass, stopping at the first
 * problem. ReadRoadFile sets up the parser and hands the root to ReadRoot, which sends each list
 * item to the reader for its kind; these nest as the file does, from road to segment to side to
 * band. The readers share a shape: Members delivers the keys in whatever order they come, and
 * checks that need several keys, or a missing one, run once the object is closed. One JsonReader
 * is passed through all of them and holds the error, so a false result just travels up.
 */
#include "RoadFileReader.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <simdjson.h>
#include <string_view>

#include "JsonReader.h"

namespace trel::file {
namespace {

static_assert(kRoadFilePadding >= simdjson::SIMDJSON_PADDING, "the parser reads this far past the text");

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxWidth = 200.0;
constexpr double kMaxRadius = 1e7;
// Shorter curves are degenerate: nothing a survey draws, and no direction to pick along.
constexpr double kMinCurveLength = 1e-6;

using Path = JsonPath;
using Value = JsonValue;
using Json = JsonReader;

// Empty lists and single points give 0, and repeated points add nothing, so a polyline of three
// equal points has length 0 and is refused by the callers' minimum.
double PolylineLength(const Points& points) {
    double length = 0.0;
    for (size_t i = 1; i < points.size(); ++i) length += points[i - 1].Distance(points[i]);
    return length;
}

// Copies the bytes, so the result stays valid after the parser's buffers, which the view points
// into, are gone.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// Reads a line, an arc or, where allowed, a polyline. The type in `out` is set only after the
// checks for it pass, but points, center or radius may already be filled when this returns false,
// so callers drop the curve then.
bool ReadCurve(Json& r, Value& v, const Path& path, bool allowPolyline, CurveSpec& out) {
    // Which keys belong depends on the type, which may come last: read what is there, judge after.
    static constexpr std::array<std::string_view, 6> kKeys{"type", "points", "center", "radius", "startAngle", "sweep"};
    // Members passes a key's index in kKeys, so these must stay in the same order as that array.
    enum { Type, PointsKey, Center, Radius, StartAngle, Sweep };
    std::string_view type;
    double a0 = 0, sweep = 0;
    JsonSeen seen;
    const bool read = r.Members(v, path, kKeys, seen, [&](int key, Value& value, const Path& p) {
        switch (key) {
        case Type: return r.Text(value, p, type);
        case PointsKey: return r.PointList(value, p, out.points, 2);
        case Center: return r.Point(value, p, out.center);
        case Radius: return r.Number(value, p, out.radius, 1e-6, kMaxRadius);
        case StartAngle: return r.Number(value, p, a0, -360.0, 360.0);
        default: return r.Number(value, p, sweep, -360.0, 360.0);
        }
    });
    if (!read) return false;
    // The path is a chain of pointers into the callers' stack frames; it has to become text here
    // to outlive the call.
    out.path = path.Text();
    if (!seen.Has(Type)) return r.Fail(Path::Member(path, "type"), "expected a non-empty text");
    // Refuses a key that is known but belongs to another type, naming the first such key in file
    // order: a line with "radius" and then "sweep" fails at its "radius".
    const auto only = [&](std::initializer_list<int> allowed) {
        const int stray = seen.FirstOutside(allowed);
        return stray < 0 || r.Fail(Path::Member(path, kKeys[stray].data()), "unknown key");
    };
    const Path points = Path::Member(path, "points");
    if (type == "line") {
        if (!only({Type, PointsKey})) return false;
        if (!seen.Has(PointsKey)) return r.Fail(points, "expected an array");
        if (out.points.size() != 2) return r.Fail(points, "a line has exactly two points");
        // Negated rather than written with <, so that a length that is not a number would be
        // refused too.
        if (!(out.points[0].Distance(out.points[1]) >= kMinCurveLength)) return r.Fail(points, "the line has no length");
        out.type = CurveSpec::Type::Line;
        return true;
    }
    if (type == "arc") {
        if (!only({Type, Center, Radius, StartAngle, Sweep})) return false;
        if (!seen.Has(Center)) return r.Fail(Path::Member(path, "center"), kExpectedPoint);
        for (const int k : {Radius, StartAngle, Sweep})
            if (!seen.Has(k)) return r.Fail(Path::Member(path, kKeys[k].data()), "expected a number");
        const Path sweepPath = Path::Member(path, "sweep");
        if (sweep == 0.0) return r.Fail(sweepPath, "the arc has no sweep");
        // Arc length is the radius times the sweep in radians. With a sweep of 0.00001 degrees,
        // radius 1 gives about 1.7e-7 and is refused, while radius 10 gives about 1.7e-6 and
        // passes.
        if (!(out.radius * std::fabs(sweep) * kPi / 180.0 >= kMinCurveLength))
            return r.Fail(sweepPath, QStringLiteral("the arc is shorter than %1 m").arg(kMinCurveLength));
        // The file has degrees, CurveSpec radians: 90 becomes about 1.5708. The sign of the sweep
        // is kept, so -90 still turns the other way.
        out.startAngle = a0 * kPi / 180.0;
        out.sweep = sweep * kPi / 180.0;
        out.type = CurveSpec::Type::Arc;
        return true;
    }
    if (type == "polyline" && allowPolyline) {
        if (!only({Type, PointsKey})) return false;
        if (!seen.Has(PointsKey)) return r.Fail(points, "expected an array");
        if (!(PolylineLength(out.points) >= kMinCurveLength)) return r.Fail(points, "the polyline has no length");
        out.type = CurveSpec::Type::Polyline;
        return true;
    }
    // Reached by an unknown type and also by "polyline" where it is not allowed; the message lists
    // just the types this caller takes.
    return r.Fail(Path::Member(path, "type"), QStringLiteral("\"%1\" is not %2")
                                                  .arg(Printable(FromUtf8(type)),
                                                       allowPolyline ? "line, arc or polyline" : "line or arc"));
}

// The match is exact, including case: "verCurb" is found, "vercurb" is not. Without a match `kind`
// keeps the value it had.
bool BandKindOf(std::string_view text, BandKind& kind) {
    static constexpr std::pair<std::string_view, BandKind> kKinds[] = {
        {"separator", BandKind::Separator}, {"fast", BandKind::FastLane},       {"slow", BandKind::SlowLane},
        {"green", BandKind::GreenBand},     {"cycle", BandKind::CyclePath},     {"sidewalk", BandKind::SideWalk},
        {"shoulder", BandKind::SoilShoulder}, {"verCurb", BandKind::VerCurb},   {"flushCurb", BandKind::FlushCurb},
    };
    for (const auto& k : kKinds)
        if (text == k.first) { kind = k.second; return true; }
    return false;
}

// Kind and width are required, the GUID is not: without that key `guid` keeps the null the caller
// put in, which is how ReadSide tells that none was given.
bool ReadBand(Json& r, Value& v, const Path& path, BandLayout& band, GUID& guid) {
    static constexpr std::array<std::string_view, 3> kKeys{"kind", "width", "guid"};
    JsonSeen seen;
    const bool read = r.Members(v, path, kKeys, seen, [&](int key, Value& value, const Path& p) {
        if (key == 1) return r.Number(value, p, band.width, 0.01, kMaxWidth);
        if (key == 2) return r.Guid(value, p, guid);
        std::string_view kind;
        if (!r.Text(value, p, kind)) return false;
        if (BandKindOf(kind, band.kind)) return true;
        return r.Fail(p, QStringLiteral("\"%1\" is no band kind (separator, fast, slow, green, cycle, sidewalk, "
                                        "shoulder, verCurb, flushCurb)").arg(Printable(FromUtf8(kind))));
    });
    if (!read) return false;
    if (!seen.Has(0)) return r.Fail(Path::Member(path, "kind"), "expected a non-empty text");
    if (!seen.Has(1)) return r.Fail(Path::Member(path, "width"), "expected a number");
    return true;
}

// On success `guids` is either empty or exactly as long as `out`, index for index. If only the
// second of three bands has a GUID, it holds null, that GUID, null; if no band has one, nothing is
// stored.
bool ReadSide(Json& r, Value& v, const Path& path, std::vector<BandLayout>& out, std::vector<GUID>& guids) {
    // Read into buffers kept across sides, then stored in one allocation of the size they need.
    static thread_local std::vector<BandLayout> bands;
    static thread_local std::vector<GUID> given;
    // The buffers outlive the call and still hold the side this thread read before; without
    // clearing, its bands would be added to this one. Clearing keeps their memory for reuse.
    bands.clear();
    given.clear();
    bool anyGiven = false;
    const bool read = r.Items(v, path, [&](Value& item, const Path& p, qsizetype) {
        BandLayout band;
        GUID guid{};
        if (!ReadBand(r, item, p, band, guid)) return false;
        bands.push_back(band);
        given.push_back(guid);
        anyGiven = anyGiven || !vorm::GuidUtils::IsNull(guid);
        return true;
    });
    out.assign(bands.begin(), bands.end());
    if (anyGiven) guids.assign(given.begin(), given.end());
    return read;
}

// `road` holds the segments accepted so far and not yet this one, which the caller appends after
// success; its last segment is therefore the one just before in the file.
bool ReadSegment(Json& r, Value& v, const Path& path, const RoadSpec& road, SegmentSpec& seg) {
    static constexpr std::array<std::string_view, 5> kKeys{"from", "to", "left", "right", "guid"};
    JsonSeen seen;
    const bool read = r.Members(v, path, kKeys, seen, [&](int key, Value& value, const Path& p) {
        switch (key) {
        case 0: return r.Number(value, p, seg.from, -kMaxCoordinate, kMaxCoordinate);
        case 1: return r.Number(value, p, seg.to, -kMaxCoordinate, kMaxCoordinate);
        case 2: return ReadSide(r, value, p, seg.left, seg.leftGuids);
        case 3: return ReadSide(r, value, p, seg.right, seg.rightGuids);
        default: return r.Guid(value, p, seg.guid);
        }
    });
    if (!read) return false;
    for (const int k : {0, 1})
        if (!seen.Has(k)) return r.Fail(Path::Member(path, kKeys[k].data()), "expected a number");
    if (!(seg.to > seg.from)) return r.Fail(Path::Member(path, "to"), "the segment must end after it starts");
    // Segments must come in ascending order. After one from 0 to 100, a start at 100 is fine
    // because touching is no overlap, and so is 120, which leaves a gap; 99.5 is refused.
    if (!road.segments.empty() && seg.from < road.segments.back().to)
        return r.Fail(Path::Member(path, "from"), "the segment overlaps the one before");
    // One side is enough. A side that is missing and one given as an empty array count the same
    // here.
    if (seg.left.empty() && seg.right.empty()) return r.Fail(path, "the segment has no bands");
    seg.path = path.Text();
    return true;
}

bool ReadRoad(Json& r, Value& v, const Path& path, RoadSpec& road) {
    static constexpr std::array<std::string_view, 4> kKeys{"name", "alignment", "segments", "guid"};
    JsonSeen seen;
    const bool read = r.Members(v, path, kKeys, seen, [&](int key, Value& value, const Path& p) {
        std::string_view text;
        switch (key) {
        // The comma expression stores the name only when Text succeeded and then yields true, so
        // the whole line is the result Members expects. The same form is used for the other names.
        case 0: return r.Text(value, p, text) && (road.name = FromUtf8(text), true);
        case 1: return r.Text(value, p, text) && (road.alignment = FromUtf8(text), true);
        case 3: return r.Guid(value, p, road.guid);
        default:
            return r.Items(value, p, [&](Value& item, const Path& sp, qsizetype) {
                SegmentSpec seg;
                if (!ReadSegment(r, item, sp, road, seg)) return false;
                // Appended only once it has passed, since ReadSegment compares the next segment
                // with the last one in this list.
                road.segments.push_back(std::move(seg));
                return true;
            });
        }
    });
    if (!read) return false;
    for (const int k : {0, 1})
        if (!seen.Has(k)) return r.Fail(Path::Member(path, kKeys[k].data()), "expected a non-empty text");
    if (!seen.Has(2)) return r.Fail(Path::Member(path, "segments"), "expected an array");
    // Separate from the check above because an empty array does count as a seen key.
    if (road.segments.empty()) return r.Fail(Path::Member(path, "segments"), "a road needs at least one segment");
    road.path = path.Text();
    return true;
}

// Serves both area lists. `interchange` decides about "kind": required for an interchange, refused
// for an intersection. The outline needs at least three points, and the name may be left out.
bool ReadArea(Json& r, Value& v, const Path& path, bool interchange, AreaSpec& area) {
    static constexpr std::array<std::string_view, 3> kKeys{"name", "kind", "outline"};
    JsonSeen seen;
    const bool read = r.Members(v, path, kKeys, seen, [&](int key, Value& value, const Path& p) {
        std::string_view text;
        if (key == 0) return r.Text(value, p, text) && (area.name = FromUtf8(text), true);
        if (key == 2) return r.PointList(value, p, area.outline, 3);
        // The shared key list contains "kind", so Members lets it through; for an intersection it
        // has to be refused here, with the same words as any unknown key.
        if (!interchange) return r.Fail(p, "unknown key");
        if (!r.Text(value, p, text)) return false;
        if (text == "nose") area.kind = AreaSpec::Kind::Nose;
        else if (text == "connectionLane") area.kind = AreaSpec::Kind::ConnectionLane;
        else if (text == "auxiliaryLane") area.kind = AreaSpec::Kind::AuxiliaryLane;
        else return r.Fail(p, QStringLiteral("\"%1\" is not nose, connectionLane or auxiliaryLane").arg(Printable(FromUtf8(text))));
        return true;
    });
    if (!read) return false;
    if (interchange && !seen.Has(1)) return r.Fail(Path::Member(path, "kind"), "expected a non-empty text");
    if (!seen.Has(2)) return r.Fail(Path::Member(path, "outline"), "expected an array");
    return true;
}

// Keeps the road by its name without looking it up, since the grips may stand before the roads in
// the file.
bool ReadGrip(Json& r, Value& v, const Path& path, GripSpec& g) {
    static constexpr std::array<std::string_view, 4> kKeys{"road", "stake", "side", "band"};
    JsonSeen seen;
    double band = 0;
    std::string_view side;
    const bool read = r.Members(v, path, kKeys, seen, [&](int key, Value& value, const Path& p) {
        std::string_view text;
        switch (key) {
        case 0: return r.Text(value, p, text) && (g.road = FromUtf8(text), true);
        case 1: return r.Number(value, p, g.stake, -kMaxCoordinate, kMaxCoordinate);
        case 2: return r.Text(value, p, side);
        default: return r.Number(value, p, band, 0, 1000);
        }
    });
    if (!read) return false;
    for (const int k : {0, 2})
        if (!seen.Has(k)) return r.Fail(Path::Member(path, kKeys[k].data()), "expected a non-empty text");
    for (const int k : {1, 3})
        if (!seen.Has(k)) return r.Fail(Path::Member(path, kKeys[k].data()), "expected a number");
    if (side != "left" && side != "right") return r.Fail(Path::Member(path, "side"), "expected \"left\" or \"right\"");
    // Read as a double between 0 and 1000, so after this check the cast to int loses nothing: 3.0
    // becomes 3, while 2.5 is refused.
    if (band != std::floor(band)) return r.Fail(Path::Member(path, "band"), "expected a whole number");
    g.left = side == "left";
    g.band = static_cast<int>(band);
    g.path = path.Text();
    return true;
}

bool ReadMultiSegment(Json& r, Value& v, const Path& path, Points& points) {
    static constexpr std::array<std::string_view, 1> kKeys{"points"};
    JsonSeen seen;
    if (!r.Members(v, path, kKeys, seen, [&](int, Value& value, const Path& p) { return r.PointList(value, p, points, 2); }))
        return false;
    if (!seen.Has(0)) return r.Fail(Path::Member(path, "points"), "expected an array");
    // Two points are enough for PointList, but they may coincide; this catches lines whose points
    // all lie in one place.
    if (!(PolylineLength(points) >= kMinCurveLength)) return r.Fail(Path::Member(path, "points"), "the line has no length");
    return true;
}

// Unlike the model lines in ReadRoot, the curves of a drawing may be polylines. The name is
// optional, but at least one curve is required.
bool ReadCad(Json& r, Value& v, const Path& path, CadSpec& cad) {
    static constexpr std::array<std::string_view, 2> kKeys{"name", "curves"};
    JsonSeen seen;
    const bool read = r.Members(v, path, kKeys, seen, [&](int key, Value& value, const Path& p) {
        std::string_view text;
        if (key == 0) return r.Text(value, p, text) && (cad.name = FromUtf8(text), true);
        return r.Items(value, p, [&](Value& item, const Path& cp, qsizetype) {
            CurveSpec c;
            if (!ReadCurve(r, item, cp, true, c)) return false;
            cad.curves.push_back(std::move(c));
            return true;
        });
    });
    if (!read) return false;
    if (!seen.Has(1)) return r.Fail(Path::Member(path, "curves"), "expected an array");
    if (cad.curves.empty()) return r.Fail(Path::Member(path, "curves"), "a drawing needs at least one curve");
    return true;
}

/// Reads the root object into `out`; `doc` is the parsed file.
bool ReadRoot(Json& r, simdjson::ondemand::document& doc, RoadFileData& out, const RoadFileOptions& options) {
    static constexpr std::array<std::string_view, 10> kKeys{"format", "version", "landxml", "roads", "modelLines",
                                                             "multiSegments", "cadDrawings", "intersections",
                                                             "interchanges", "bandGrips"};
    // The order must match kKeys, as the switch below works on the indices Members passes.
    enum { Format, Version, LandXml, Roads, ModelLines, MultiSegments, CadDrawings, Intersections, Interchanges, Grips };
    Value root;
    if (auto e = doc.get_value().get(root)) return r.Syntax(e);
    const Path top;
    JsonSeen seen;
    QSet<QString> roadNames;
    std::vector<AreaSpec> interchanges;  // after the intersections, wherever the file has them
    const bool read = r.Members(root, top, kKeys, seen, [&](int key, Value& value, const Path& p) {
        std::string_view text;
        switch (key) {
        case Format:
            // ExactText is also false after a syntax error. The reader keeps its first problem, so
            // the Fail that follows does not hide that error.
            return r.ExactText(value, "trel-road") || r.Fail(p, "expected \"trel-road\"");
        case Version:
            return r.ExactNumber(value, 1.0) || r.Fail(p, "only version 1 is known");
        case LandXml:
            if (!r.Text(value, p, text)) return false;
            out.landxml = FromUtf8(text);
            // Called in the middle of parsing, so the LandXML can be read while the roads that
            // follow are still parsed. The road file may yet turn out wrong, so the callee must be
            // ready to have its work thrown away.
            if (options.onLandXml) options.onLandXml(out.landxml);
            return true;
        case Roads:
            return r.Items(value, p, [&](Value& item, const Path& ip, qsizetype) {
                // Polled once per road, so a cancel takes effect at the next road. Relaxed order
                // is enough because no other data is read on the strength of the flag.
                if (options.cancel && options.cancel->load(std::memory_order_relaxed)) return r.Cancelled();
                RoadSpec road;
                if (!ReadRoad(r, item, ip, road)) return false;
                // ReadRoad has made sure there is a name. The second road of a name is the one
                // refused, with the path of its own "name" key.
                if (roadNames.contains(road.name)) return r.Fail(Path::Member(ip, "name"), "a road of this name exists");
                roadNames.insert(road.name);
                out.roads.push_back(std::move(road));
                return true;
            });
        case ModelLines:
            return r.Items(value, p, [&](Value& item, const Path& ip, qsizetype) {
                CurveSpec c;
                if (!ReadCurve(r, item, ip, false, c)) return false;
                out.modelLines.push_back(std::move(c));
                return true;
            });
        case MultiSegments:
            return r.Items(value, p, [&](Value& item, const Path& ip, qsizetype) {
                Points points;
                if (!ReadMultiSegment(r, item, ip, points)) return false;
                out.multiSegments.push_back(std::move(points));
                return true;
            });
        case CadDrawings:
            return r.Items(value, p, [&](Value& item, const Path& ip, qsizetype) {
                CadSpec cad;
                if (!ReadCad(r, item, ip, cad)) return false;
                out.cadDrawings.push_back(std::move(cad));
                return true;
            });
        case Intersections:
        case Interchanges: {
            // Interchanges are held back in their own list: if the file gives interchange X before
            // intersections A and B, the areas still end up as A, B, X.
            std::vector<AreaSpec>& into = key == Intersections ? out.areas : interchanges;
            return r.Items(value, p, [&](Value& item, const Path& ip, qsizetype) {
                AreaSpec area;
                if (!ReadArea(r, item, ip, key == Interchanges, area)) return false;
                into.push_back(std::move(area));
                return true;
            });
        }
        default:
            return r.Items(value, p, [&](Value& item, const Path& ip, qsizetype) {
                GripSpec g;
                if (!ReadGrip(r, item, ip, g)) return false;
                out.grips.push_back(std::move(g));
                return true;
            });
        }
    });
    if (!read) return false;
    // The parser checks the text only as far as it is walked, so anything after the root's closing
    // brace would go unnoticed without this. It comes before the missing keys, so stray text is
    // reported first.
    if (!r.AtEnd(doc)) return false;
    if (!seen.Has(Format)) return r.Fail(Path::Member(top, "format"), "expected \"trel-road\"");
    if (!seen.Has(Version)) return r.Fail(Path::Member(top, "version"), "only version 1 is known");
    if (!seen.Has(LandXml)) return r.Fail(Path::Member(top, "landxml"), "expected a non-empty text");
    for (AreaSpec& area : interchanges) out.areas.push_back(std::move(area));
    return true;
}

}  // namespace

// The caller must provide kRoadFilePadding readable bytes after `size`. On success `out` is
// complete; on failure it is empty and `error` tells the first problem.
bool ReadRoadFile(const char* json, size_t size, const QString& source, RoadFileData& out, QString& error,
                  const RoadFileOptions& options) {
    out = RoadFileData();
    Json r(source, json, size);  // places count from the file's first byte
    // Editors on some systems start UTF-8 with a byte-order mark; the parser takes none.
    const size_t bom = size >= 3 && std::memcmp(json, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    // The document and the texts read from it point into the parser's buffers, so the parser is
    // declared first and destroyed last.
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document doc;
    bool ok = false;
    // Length and capacity both shrink by the skipped mark: for 103 bytes with a mark, the parser
    // gets 100 bytes of text plus the padding, which ends where the caller's buffer does.
    if (auto e = parser.iterate(json + bom, size - bom, size - bom + kRoadFilePadding).get(doc)) {
        ok = r.Syntax(e);
    } else {
        r.SetDocument(&doc);
        ok = ReadRoot(r, doc, out, options);
    }
    // Items are stored as they are read, so a late failure leaves earlier roads in `out`; they are
    // dropped so that no half-read file is used.
    if (!ok) {
        error = r.Error();
        out = RoadFileData();
    }
    return ok;
}

bool ReadRoadFile(const QByteArray& json, const QString& source, RoadFileData& out, QString& error) {
    // The parser reads past the end: give it a padded copy.
    std::vector<char> padded(static_cast<size_t>(json.size()) + kRoadFilePadding, '\0');
    // The vector was filled with zeros, so the bytes after the copied text stay zero. The size
    // passed on is that of the text alone, without the padding.
    std::memcpy(padded.data(), json.constData(), static_cast<size_t>(json.size()));
    return ReadRoadFile(padded.data(), static_cast<size_t>(json.size()), source, out, error);
}

}  // namespace trel::file
