// libFuzzer target: any bytes as a road file, read and built against a small fixed alignment file.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "../src/RoadFileReader.h"
#include "../src/RoadModelBuilder.h"
#include "roadmodel/geometry/LandXmlReader.h"

namespace {

// By its coordinates the first axis is a 100 long line and a quarter circle of radius 100, about
// 257.08 in all from stake 0. The second is a 300 long line starting at stake 1000, so inputs can
// meet a curve and a non-zero start.
const char kLandXml[] = R"(<?xml version="1.0"?>
<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2"><Alignments>
<Alignment name="Main Avenue" staStart="0"><CoordGeom>
<Line><Start>0 0</Start><End>0 100</End></Line>
<Curve rot="ccw" radius="100"><Start>0 100</Start><Center>100 100</Center><End>100 200</End></Curve>
</CoordGeom></Alignment>
<Alignment name="Ring Road" staStart="1000"><CoordGeom>
<Line><Start>50 0</Start><End>50 300</End></Line>
</CoordGeom></Alignment>
</Alignments></LandXML>)";

// The reader is built on the first call and kept for the life of the process, so the returned
// reference stays valid and later inputs skip the XML parsing.
const std::vector<trel::geo::Alignment>& Alignments() {
    static trel::geo::LandXmlReader* reader = [] {
        auto* r = new trel::geo::LandXmlReader;
        r->readData(QByteArray(kLandXml), QStringLiteral("fixed.xml"));
        return r;
    }();
    return reader->alignments();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    trel::file::RoadFileData parsed;
    QString error;
    // Rejected input is a normal outcome, and a failed build below ends the same way.
    if (!trel::file::ReadRoadFile(bytes, QStringLiteral("fuzz.json"), parsed, error)) return 0;
    trel::file::ModelContent content;
    trel::file::BuildModel(parsed, Alignments(), QStringLiteral("fuzz.json"), QStringLiteral("fixed.xml"),
                           trel::file::kDefaultMaxDrawPoints, content, error);
    return 0;
}
