#pragma once
// The JSON road file as plain data, checked for shape and ranges but not yet against the axes.
#include <QByteArray>
#include <QString>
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
    QString path;
};

struct RoadSpec {
    QString name;
    QString alignment;
    std::vector<SegmentSpec> segments;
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

/// Parses a road file; on failure `error` reads "source:line:column: what" for syntax and
/// "source: json.path: what" for content.
bool ReadRoadFile(const QByteArray& json, const QString& source, RoadFileData& out, QString& error);

}  // namespace trel::file
