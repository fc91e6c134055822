#pragma once
// The JSON road file as plain data, checked for shape and ranges but not yet against the axes.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

#include "trel/RoadObjects.h"
#include "vorm/Values.h"

namespace trel::file {

using Points = std::vector<vorm::Vector3d>;

struct CurveSpec {
    enum class Type { Line, Arc, Polyline };
    Type type = Type::Line;
    Points points;            // line: two; polyline: two or more
    vorm::Vector3d center;    // arc
    double radius = 0.0;      // arc
    double startAngle = 0.0;  // arc, radians
    double sweep = 0.0;       // arc, radians, positive counter-clockwise
    QString path;
};

struct SegmentSpec {
    double from = 0.0;  // axis stakes: stations before equations
    double to = 0.0;
    std::vector<BandLayout> left;
    std::vector<BandLayout> right;
    GUID guid{};  // given by the file, or null
    // A side's band GUIDs, one per band (null where none is given), when any band gives one.
    std::vector<GUID> leftGuids, rightGuids;
    QString path;
};

struct RoadSpec {
    QString name;
    QString alignment;
    std::vector<SegmentSpec> segments;
    GUID guid{};  // given by the file, or null
    QString path;
};

struct CadSpec {
    QString name;
    std::vector<CurveSpec> curves;
};

struct AreaSpec {
    enum class Kind { Intersection, Nose, ConnectionLane, AuxiliaryLane };
    Kind kind = Kind::Intersection;
    QString name;
    Points outline;
};

struct GripSpec {
    QString road;
    double stake = 0.0;  // axis stake: station before equations
    bool left = false;
    int band = 0;        // index on that side, from the centre
    QString path;
};

struct RoadFileData {
    QString landxml;
    std::vector<RoadSpec> roads;
    std::vector<CurveSpec> modelLines;
    std::vector<Points> multiSegments;
    std::vector<CadSpec> cadDrawings;
    std::vector<AreaSpec> areas;
    std::vector<GripSpec> grips;
};

/// Readable bytes a text handed to the parser must have after its end (the parser reads ahead in blocks).
constexpr size_t kRoadFilePadding = 64;

struct RoadFileOptions {
    /// Called once the file's "landxml" text is read, while the rest is still being parsed.
    std::function<void(const QString& landxml)> onLandXml;
    /// Set from another thread to stop the parse; it then fails with "cancelled".
    const std::atomic<bool>* cancel = nullptr;
};

/// Parses a road file in one pass, checking each value as it is read; on failure `error` reads
/// "source:line:column: what" for syntax (and a key given twice in one object, with its path) and
/// "source: json.path: what" for content (and for a GUID given twice, both places). The first problem in reading order is the one reported.
bool ReadRoadFile(const QByteArray& json, const QString& source, RoadFileData& out, QString& error);
/// The same on `size` bytes at `json`, followed by at least kRoadFilePadding readable bytes (not parsed).
bool ReadRoadFile(const char* json, size_t size, const QString& source, RoadFileData& out, QString& error,
                  const RoadFileOptions& options = {});

}  // namespace trel::file
