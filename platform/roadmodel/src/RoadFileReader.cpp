/*
 * Reads a road file from JSON into RoadFileData and stops at the first problem, reported with its
 * source and JSON path. ReadRoadFile checks the header and then goes through the sections in a
 * fixed order, handing roads, curves and areas to their own functions. They all share one Reader,
 * which checks types and ranges and holds the error. Unknown keys are errors, so a misspelled
 * optional key is not silently ignored. Stakes are checked for range and order only, not against
 * the alignment, which is not loaded here.
 */
#include "RoadFileReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace trel::file {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Coordinates beyond this are no survey data; they also keep the drawing arithmetic finite.
constexpr double kMaxCoordinate = 1e8;
// Both the quick and the detailed check in ReadSide use this limit, and they must agree.
constexpr double kMaxWidth = 200.0;
constexpr double kMaxRadius = 1e7;
// Shorter curves are degenerate: nothing a survey draws, and no direction to pick along.
constexpr double kMinCurveLength = 1e-6;

// Text as it can be shown: control characters (a NUL would end the message
// wherever it is printed) written as \uXXXX.
QString Printable(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Zero for an empty list or a single point, so the callers' length checks refuse those as well.
double PolylineLength(const Points& points) {
    double length = 0.0;
    for (size_t i = 1; i < points.size(); ++i) length += points[i - 1].Distance(points[i]);
    return length;
}

/// Reads one value at a JSON path and reports the first problem.
class Reader {
public:
    explicit Reader(QString source) : m_source(std::move(source)) {}
    // Returns false so that a check can report and return in one statement. Only the first message
    // is kept, because it names the innermost cause; later calls cannot replace it. A message
    // reads like "a.json: roads[0].name: expected a non-empty text".
    bool Fail(const QString& path, const QString& what) {
        if (m_error.isEmpty()) m_error = QStringLiteral("%1: %2: %3").arg(m_source, path, what);
        return false;
    }
    const QString& Error() const { return m_error; }

    // Catches keys that do not belong, not keys that are missing; a missing required key fails
    // when its value is read as undefined.
    bool Keys(const QJsonObject& o, const QString& path, std::initializer_list<const char*> allowed) {
        // A handful of keys: comparing them beats building a set for each of a large file's objects.
        for (auto it = o.begin(); it != o.end(); ++it) {
            const QString key = it.key();
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return key == QLatin1String(k); }))
                return Fail(Join(path, Printable(key)), QStringLiteral("unknown key"));
        }
        return true;
    }
    bool Object(const QJsonValue& v, const QString& path, QJsonObject& out) {
        if (!v.isObject()) return Fail(path, QStringLiteral("expected an object"));
        out = v.toObject();
        return true;
    }
    // Only a key that is absent counts as missing. An explicit null is still an error, even where
    // the array is optional.
    bool Array(const QJsonValue& v, const QString& path, QJsonArray& out, bool optional) {
        if (v.isUndefined() && optional) { out = QJsonArray(); return true; }
        if (!v.isArray()) return Fail(path, QStringLiteral("expected an array"));
        out = v.toArray();
        return true;
    }
    // Trimming serves only to detect blank text; the value is stored as written, with any outer
    // spaces. If an optional text is absent, out keeps what it had.
    bool String(const QJsonValue& v, const QString& path, QString& out, bool optional = false) {
        if (v.isUndefined() && optional) return true;
        if (!v.isString() || v.toString().trimmed().isEmpty()) return Fail(path, QStringLiteral("expected a non-empty text"));
        out = v.toString();
        return true;
    }
    // Both limits are inclusive, and out is written only when the value passes.
    bool Number(const QJsonValue& v, const QString& path, double& out, double lo, double hi) {
        if (!v.isDouble()) return Fail(path, QStringLiteral("expected a number"));
        const double d = v.toDouble();
        if (!std::isfinite(d) || d < lo || d > hi)
            return Fail(path, QStringLiteral("%1 is outside %2 to %3").arg(d).arg(lo).arg(hi));
        out = d;
        return true;
    }
    // Accepts two or three coordinates; with two, the height stays 0.
    bool Point(const QJsonValue& v, const QString& path, vorm::Vector3d& out) {
        if (!v.isArray() || (v.toArray().size() != 2 && v.toArray().size() != 3))
            return Fail(path, QStringLiteral("expected a point [x, y] or [x, y, z]"));
        const QJsonArray a = v.toArray();
        double c[3] = {0, 0, 0};
        for (int i = 0; i < a.size(); ++i)
            if (!Number(a[i], Index(path, i), c[i], -kMaxCoordinate, kMaxCoordinate)) return false;
        out = vorm::Vector3d(c[0], c[1], c[2]);
        return true;
    }
    // On failure out may already hold the points before the bad one, so callers must drop it.
    bool PointList(const QJsonValue& v, const QString& path, Points& out, int minimum) {
        QJsonArray a;
        if (!Array(v, path, a, false)) return false;
        if (a.size() < minimum) return Fail(path, QStringLiteral("needs at least %1 points").arg(minimum));
        out.clear();
        for (int i = 0; i < a.size(); ++i) {
            vorm::Vector3d p;
            if (!Point(a[i], Index(path, i), p)) return false;
            out.push_back(p);
        }
        return true;
    }

    // At the top level the path is empty, and the key then stands alone without a leading dot.
    static QString Join(const QString& path, const QString& key) { return path.isEmpty() ? key : path + '.' + key; }
    static QString Index(const QString& path, int i) { return QStringLiteral("%1[%2]").arg(path).arg(i); }

private:
    QString m_source;
    QString m_error;
};

// Reads the type first, because it decides which other keys are allowed: a radius in a line is an
// unknown key. out should be a fresh CurveSpec, since only the fields of the chosen type are
// written and a failure can leave some of them set.
bool ReadCurve(Reader& r, const QJsonValue& v, const QString& path, bool allowPolyline, CurveSpec& out) {
    QJsonObject o;
    if (!r.Object(v, path, o)) return false;
    QString type;
    if (!r.String(o.value("type"), Reader::Join(path, "type"), type)) return false;
    out.path = path;
    if (type == "line") {
        if (!r.Keys(o, path, {"type", "points"})) return false;
        if (!r.PointList(o.value("points"), Reader::Join(path, "points"), out.points, 2)) return false;
        // PointList checks only a minimum, so a third point has to be refused here.
        if (out.points.size() != 2) return r.Fail(Reader::Join(path, "points"), "a line has exactly two points");
        // Measures the distance instead of comparing points, so two points that differ by less
        // than kMinCurveLength are refused too.
        if (!(out.points[0].Distance(out.points[1]) >= kMinCurveLength))
            return r.Fail(Reader::Join(path, "points"), "the line has no length");
        out.type = CurveSpec::Type::Line;
        return true;
    }
    if (type == "arc") {
        if (!r.Keys(o, path, {"type", "center", "radius", "startAngle", "sweep"})) return false;
        double a0 = 0, sweep = 0;
        // The file gives angles in degrees; up to one full turn in either direction is allowed.
        if (!r.Point(o.value("center"), Reader::Join(path, "center"), out.center) ||
            !r.Number(o.value("radius"), Reader::Join(path, "radius"), out.radius, 1e-6, kMaxRadius) ||
            !r.Number(o.value("startAngle"), Reader::Join(path, "startAngle"), a0, -360.0, 360.0) ||
            !r.Number(o.value("sweep"), Reader::Join(path, "sweep"), sweep, -360.0, 360.0))
            return false;
        if (sweep == 0.0) return r.Fail(Reader::Join(path, "sweep"), "the arc has no sweep");
        // Arc length is radius times sweep in radians. At the smallest radius of 1e-6, a sweep of
        // 90 degrees gives about 1.57e-6 and passes, while 45 degrees gives about 0.79e-6 and
        // fails.
        if (!(out.radius * std::fabs(sweep) * kPi / 180.0 >= kMinCurveLength))
            return r.Fail(Reader::Join(path, "sweep"), QStringLiteral("the arc is shorter than %1 m").arg(kMinCurveLength));
        // From here on angles are radians: 90 becomes about 1.571. The sign of the sweep survives
        // and carries the direction of the arc.
        out.startAngle = a0 * kPi / 180.0;
        out.sweep = sweep * kPi / 180.0;
        out.type = CurveSpec::Type::Arc;
        return true;
    }
    // Where polylines are not allowed, the type falls through to the last error, whose text then
    // lists only line and arc.
    if (type == "polyline" && allowPolyline) {
        if (!r.Keys(o, path, {"type", "points"})) return false;
        out.type = CurveSpec::Type::Polyline;
        if (!r.PointList(o.value("points"), Reader::Join(path, "points"), out.points, 2)) return false;
        // Repeated points are accepted as long as the whole polyline has some length.
        if (!(PolylineLength(out.points) >= kMinCurveLength))
            return r.Fail(Reader::Join(path, "points"), "the polyline has no length");
        return true;
    }
    return r.Fail(Reader::Join(path, "type"),
                  QStringLiteral("\"%1\" is not %2").arg(Printable(type), allowPolyline ? "line, arc or polyline" : "line or arc"));
}

// Matches exactly, including case, and leaves kind unchanged when the text is unknown. A new band
// kind also needs adding to the message in ReadSide that lists them.
bool BandKindOf(const QString& text, BandKind& kind) {
    static const std::pair<const char*, BandKind> kKinds[] = {
        {"separator", BandKind::Separator}, {"fast", BandKind::FastLane},       {"slow", BandKind::SlowLane},
        {"green", BandKind::GreenBand},     {"cycle", BandKind::CyclePath},     {"sidewalk", BandKind::SideWalk},
        {"shoulder", BandKind::SoilShoulder}, {"verCurb", BandKind::VerCurb},   {"flushCurb", BandKind::FlushCurb},
    };
    for (const auto& k : kKinds)
        if (text == QLatin1String(k.first)) { kind = k.second; return true; }
    return false;
}

// Reads the bands of one side in file order. A side that is absent gives an empty list; ReadRoad
// then checks that the other side has bands. Each band first goes through a quick test, and only
// one that fails it takes the detailed path, which builds the path text and finds the exact error.
bool ReadSide(Reader& r, const QJsonValue& v, const QString& path, std::vector<BandLayout>& out) {
    QJsonArray a;
    if (!r.Array(v, path, a, true)) return false;
    out.reserve(a.size());
    for (int i = 0; i < a.size(); ++i) {
        // A large network has millions of bands: a band that reads well builds no path text.
        const QJsonValue item = a[i];
        if (item.isObject()) {
            const QJsonObject o = item.toObject();
            const QJsonValue kind = o.value(QLatin1String("kind")), width = o.value(QLatin1String("width"));
            BandLayout band;
            // Two entries in all, with both kind and width present, leave no room for an unknown
            // key, so Keys is not needed here. The limits must stay equal to those of the detailed
            // check below; otherwise a band could pass one and fail the other.
            if (o.size() == 2 && kind.isString() && width.isDouble() && BandKindOf(kind.toString(), band.kind) &&
                std::isfinite(width.toDouble()) && width.toDouble() >= 0.01 && width.toDouble() <= kMaxWidth) {
                band.width = width.toDouble();
                out.push_back(band);
                continue;
            }
        }
        const QString p = Reader::Index(path, i);
        QJsonObject o;
        QString kind;
        // A fresh band, since the quick test may have set the kind before the width failed.
        BandLayout band;
        if (!r.Object(item, p, o) || !r.Keys(o, p, {"kind", "width"}) ||
            !r.String(o.value("kind"), Reader::Join(p, "kind"), kind))
            return false;
        if (!BandKindOf(kind, band.kind))
            return r.Fail(Reader::Join(p, "kind"), QStringLiteral("\"%1\" is no band kind (separator, fast, slow, green, "
                                                                  "cycle, sidewalk, shoulder, verCurb, flushCurb)").arg(Printable(kind)));
        if (!r.Number(o.value("width"), Reader::Join(p, "width"), band.width, 0.01, kMaxWidth)) return false;
        out.push_back(band);
    }
    return true;
}

// Fills one road with its segments, which the file must list in ascending stake order. Each
// segment is checked fully before it is added, so the next one can be compared with the last entry
// alone.
bool ReadRoad(Reader& r, const QJsonValue& v, const QString& path, RoadSpec& road) {
    QJsonObject o;
    QJsonArray segs;
    if (!r.Object(v, path, o) || !r.Keys(o, path, {"name", "alignment", "segments"}) ||
        !r.String(o.value("name"), Reader::Join(path, "name"), road.name) ||
        !r.String(o.value("alignment"), Reader::Join(path, "alignment"), road.alignment) ||
        !r.Array(o.value("segments"), Reader::Join(path, "segments"), segs, false))
        return false;
    road.path = path;
    if (segs.isEmpty()) return r.Fail(Reader::Join(path, "segments"), "a road needs at least one segment");
    for (int i = 0; i < segs.size(); ++i) {
        const QString p = Reader::Index(Reader::Join(path, "segments"), i);
        QJsonObject so;
        SegmentSpec seg;
        seg.path = p;
        if (!r.Object(segs[i], p, so) || !r.Keys(so, p, {"from", "to", "left", "right"}) ||
            !r.Number(so.value("from"), Reader::Join(p, "from"), seg.from, -kMaxCoordinate, kMaxCoordinate) ||
            !r.Number(so.value("to"), Reader::Join(p, "to"), seg.to, -kMaxCoordinate, kMaxCoordinate) ||
            !ReadSide(r, so.value("left"), Reader::Join(p, "left"), seg.left) ||
            !ReadSide(r, so.value("right"), Reader::Join(p, "right"), seg.right))
            return false;
        // Refuses empty and reversed segments, which also lets the overlap test below rely on each
        // segment's end being its highest stake.
        if (!(seg.to > seg.from)) return r.Fail(Reader::Join(p, "to"), "the segment must end after it starts");
        // Segments may touch or leave a gap: after 0 to 100, a start at 100 or 120 is fine, while
        // 90 fails. A segment listed out of order is reported as an overlap too.
        if (!road.segments.empty() && seg.from < road.segments.back().to)
            return r.Fail(Reader::Join(p, "from"), "the segment overlaps the one before");
        // One side may be empty, as for a road with bands on the left only, but not both.
        if (seg.left.empty() && seg.right.empty()) return r.Fail(p, "the segment has no bands");
        road.segments.push_back(std::move(seg));
    }
    return true;
}

// Serves intersections and interchanges alike. An interchange area must state its kind; an
// intersection may not have one, and area.kind then keeps its default.
bool ReadArea(Reader& r, const QJsonValue& v, const QString& path, bool interchange, AreaSpec& area) {
    QJsonObject o;
    if (!r.Object(v, path, o)) return false;
    // The shared key list lets kind through for both, so the branch below refuses it for
    // intersections with the same message Keys would give.
    if (!r.Keys(o, path, {"name", "kind", "outline"})) return false;
    if (!r.String(o.value("name"), Reader::Join(path, "name"), area.name, true)) return false;
    if (interchange) {
        QString kind;
        if (!r.String(o.value("kind"), Reader::Join(path, "kind"), kind)) return false;
        if (kind == "nose") area.kind = AreaSpec::Kind::Nose;
        else if (kind == "connectionLane") area.kind = AreaSpec::Kind::ConnectionLane;
        else if (kind == "auxiliaryLane") area.kind = AreaSpec::Kind::AuxiliaryLane;
        else return r.Fail(Reader::Join(path, "kind"), QStringLiteral("\"%1\" is not nose, connectionLane or auxiliaryLane").arg(Printable(kind)));
    } else if (o.contains("kind")) {
        return r.Fail(Reader::Join(path, "kind"), "unknown key");
    }
    // Three points are the fewest that can enclose an area.
    return r.PointList(o.value("outline"), Reader::Join(path, "outline"), area.outline, 3);
}

}  // namespace

// Returns true only if the whole file reads well. out is reset at the start, so nothing from an
// earlier call remains, but after a failure it can hold the sections read before the error. error
// is written only on failure.
bool ReadRoadFile(const QByteArray& json, const QString& source, RoadFileData& out, QString& error) {
    out = RoadFileData();
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError) {
        int line = 1, column = 1;
        for (int i = 0; i < pe.offset && i < json.size(); ++i) {
            if (json[i] == '\n') { ++line; column = 1; } else { ++column; }
        }
        error = QStringLiteral("%1:%2:%3: %4").arg(source).arg(line).arg(column).arg(pe.errorString());
        return false;
    }
    Reader r(source);
    // Each exit after parsing passes through here, so a failure hands the Reader's message to the
    // caller.
    auto done = [&](bool ok) { if (!ok) error = r.Error(); return ok; };
    if (!doc.isObject()) return done(r.Fail("(root)", "expected an object"));
    const QJsonObject root = doc.object();
    if (!r.Keys(root, QString(), {"format", "version", "landxml", "roads", "modelLines", "multiSegments",
                                  "cadDrawings", "intersections", "interchanges", "bandGrips"}))
        return done(false);
    // A missing or non-text format reads as an empty string and fails the same comparison.
    if (root.value("format").toString() != QLatin1String("trel-road"))
        return done(r.Fail("format", "expected \"trel-road\""));
    // The default of -1 makes a missing or non-numeric version fail like an unknown one.
    if (root.value("version").toDouble(-1) != 1.0) return done(r.Fail("version", "only version 1 is known"));
    if (!r.String(root.value("landxml"), "landxml", out.landxml)) return done(false);

    // One array serves every section in turn. Array replaces its content each time, with an empty
    // one if the section is absent, so no entries carry over into the next loop.
    QJsonArray a;
    if (!r.Array(root.value("roads"), "roads", a, true)) return done(false);
    for (int i = 0; i < a.size(); ++i) {
        RoadSpec road;
        if (!ReadRoad(r, a[i], Reader::Index("roads", i), road)) return done(false);
        // Grips refer to a road by its name, so a name may occur only once. The comparison is
        // exact, and each new road is checked against all those before it.
        for (const RoadSpec& other : out.roads)
            if (other.name == road.name) return done(r.Fail(Reader::Index("roads", i) + ".name", "a road of this name exists"));
        out.roads.push_back(std::move(road));
    }
    if (!r.Array(root.value("modelLines"), "modelLines", a, true)) return done(false);
    for (int i = 0; i < a.size(); ++i) {
        CurveSpec c;
        // Polylines are refused here; they have their own section, multiSegments.
        if (!ReadCurve(r, a[i], Reader::Index("modelLines", i), false, c)) return done(false);
        out.modelLines.push_back(std::move(c));
    }
    if (!r.Array(root.value("multiSegments"), "multiSegments", a, true)) return done(false);
    for (int i = 0; i < a.size(); ++i) {
        const QString p = Reader::Index("multiSegments", i);
        QJsonObject o;
        Points pts;
        if (!r.Object(a[i], p, o) || !r.Keys(o, p, {"points"}) || !r.PointList(o.value("points"), p + ".points", pts, 2))
            return done(false);
        // Two or more points can still coincide, so the total length is checked as well.
        if (!(PolylineLength(pts) >= kMinCurveLength)) return done(r.Fail(p + ".points", "the line has no length"));
        out.multiSegments.push_back(std::move(pts));
    }
    if (!r.Array(root.value("cadDrawings"), "cadDrawings", a, true)) return done(false);
    for (int i = 0; i < a.size(); ++i) {
        const QString p = Reader::Index("cadDrawings", i);
        QJsonObject o;
        QJsonArray curves;
        CadSpec cad;
        // The name of a drawing may be left out; its curves may not.
        if (!r.Object(a[i], p, o) || !r.Keys(o, p, {"name", "curves"}) ||
            !r.String(o.value("name"), p + ".name", cad.name, true) ||
            !r.Array(o.value("curves"), p + ".curves", curves, false))
            return done(false);
        if (curves.isEmpty()) return done(r.Fail(p + ".curves", "a drawing needs at least one curve"));
        for (int k = 0; k < curves.size(); ++k) {
            CurveSpec c;
            if (!ReadCurve(r, curves[k], Reader::Index(p + ".curves", k), true, c)) return done(false);
            cad.curves.push_back(std::move(c));
        }
        out.cadDrawings.push_back(std::move(cad));
    }
    // Both sections end up in out.areas, intersections first, so areas keep that order whichever
    // section comes first in the file.
    for (const char* key : {"intersections", "interchanges"}) {
        const bool interchange = QLatin1String(key) == QLatin1String("interchanges");
        if (!r.Array(root.value(key), key, a, true)) return done(false);
        for (int i = 0; i < a.size(); ++i) {
            AreaSpec area;
            if (!ReadArea(r, a[i], Reader::Index(key, i), interchange, area)) return done(false);
            out.areas.push_back(std::move(area));
        }
    }
    if (!r.Array(root.value("bandGrips"), "bandGrips", a, true)) return done(false);
    for (int i = 0; i < a.size(); ++i) {
        const QString p = Reader::Index("bandGrips", i);
        QJsonObject o;
        GripSpec g;
        QString side;
        // JSON numbers arrive as doubles, so the index is read as one and converted after the
        // checks.
        double band = 0;
        g.path = p;
        // Road and band are taken as written; they are not matched against out.roads here.
        if (!r.Object(a[i], p, o) || !r.Keys(o, p, {"road", "stake", "side", "band"}) ||
            !r.String(o.value("road"), p + ".road", g.road) ||
            !r.Number(o.value("stake"), p + ".stake", g.stake, -kMaxCoordinate, kMaxCoordinate) ||
            !r.String(o.value("side"), p + ".side", side) || !r.Number(o.value("band"), p + ".band", band, 0, 1000))
            return done(false);
        if (side != "left" && side != "right") return done(r.Fail(p + ".side", "expected \"left\" or \"right\""));
        // 2.0 passes and 2.5 fails. Together with the range of 0 to 1000 this makes the cast to
        // int below exact.
        if (band != std::floor(band)) return done(r.Fail(p + ".band", "expected a whole number"));
        g.left = side == "left";
        g.band = static_cast<int>(band);
        out.grips.push_back(std::move(g));
    }
    return true;
}

}  // namespace trel::file
