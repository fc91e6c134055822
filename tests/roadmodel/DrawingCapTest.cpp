// How much a loaded model draws: curves sampled by chord error with caps, and a model too large to
// draw refused before it exhausts memory.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "RoadFixture.h"
#include "trel/AxisAdapter.h"
#include "trel/RoadModelFile.h"

using namespace trel;

namespace {

class DrawingCapTest : public RoadFixture {
protected:
    void TearDown() override {
        RoadModelFile::SetMaxDrawPoints(m_defaultCap);
        RoadFixture::TearDown();
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile f(m_dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QString Model(const QByteArray& landxml, const QByteArray& roads) {
        Write(QStringLiteral("a.xml"), landxml);
        return Write(QStringLiteral("a.road.json"),
                     R"({"format": "trel-road", "version": 1, "landxml": "a.xml", "roads": [)" + roads + "]}");
    }
    // Every point the document's shapes hold.
    size_t DrawnPoints() const {
        size_t n = 0;
        for (const vorm::ElementId& id : Doc()->GetElementIds()) {
            const vorm::IGraphicsElementShape* shape = Doc()->GetElement(id)->GetElementShape();
            for (int i = 0; shape && i < shape->GetChildCount(); ++i) {
                const vorm::IGraphicsNode* node = shape->GetChild(i);
                if (auto* c = static_cast<const vorm::IGraphicsCurve3d*>(node->QueryObject(vorm::IGraphicsCurve3d::ClassType())))
                    if (auto* p = static_cast<const vorm::IPolyline3d*>(c->GetGeometry()->QueryObject(vorm::IPolyline3d::ClassType())))
                        n += p->GetPoints().size();
                if (auto* g = static_cast<const vorm::IGraphicsPolygon*>(node->QueryObject(vorm::IGraphicsPolygon::ClassType())))
                    n += g->GetRing().size();
                n += 1;
            }
        }
        return n;
    }
    QTemporaryDir m_dir;
    const size_t m_defaultCap = RoadModelFile::GetMaxDrawPoints();
};

const char kHeader[] = "<?xml version=\"1.0\"?><LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\"><Alignments>";
const char kFooter[] = "</Alignments></LandXML>";

// One straight of 10^8 m with a road along all of it: a few points, not one every two metres (the
// host once allocated 13 GB for it), with its stake ticks spread so that they stay a few thousand.
TEST_F(DrawingCapTest, AHundredThousandKilometreStraightDrawsWithAFewThousandPoints) {
    const QString path = Model(
        QByteArray(kHeader) +
            "<Alignment name=\"Long\" staStart=\"0\"><CoordGeom><Line><Start>0 0</Start><End>0 100000000</End></Line>"
            "</CoordGeom></Alignment>" + kFooter,
        R"({"name": "R", "alignment": "Long", "segments": [{"from": 0, "to": 100000000, "left": [{"kind": "sidewalk", "width": 3}], "right": [{"kind": "fast", "width": 3.5}, {"kind": "green", "width": 2}]}]})");
    QString error;
    ASSERT_TRUE(RoadModelFile::Load(path, Doc(), &error)) << error.toStdString();
    EXPECT_LT(DrawnPoints(), 50000u);
    ASSERT_EQ(AxisAdapterManager::GetInstance()->Count(), 1);
}

// Curves: close enough to the true curve at every offset, and no more points than an element may have.
TEST_F(DrawingCapTest, ArcsAreSampledByChordErrorAndCappedPerElement) {
    // A quarter circle of radius 100 and a half circle of radius 10^6 (far more chords than the cap).
    const QString path = Model(
        QByteArray(kHeader) +
            "<Alignment name=\"Bend\" staStart=\"0\"><CoordGeom>"
            "<Curve rot=\"ccw\" radius=\"100\"><Start>0 0</Start><Center>100 0</Center><End>100 100</End></Curve>"
            "</CoordGeom></Alignment>"
            "<Alignment name=\"Huge\" staStart=\"0\"><CoordGeom>"
            "<Curve rot=\"ccw\" radius=\"1000000\"><Start>0 5000</Start><Center>1000000 5000</Center><End>2000000 5000</End></Curve>"
            "</CoordGeom></Alignment>" + kFooter,
        R"({"name": "R", "alignment": "Bend", "segments": [{"from": 0, "to": 157, "left": [{"kind": "fast", "width": 10}], "right": [{"kind": "fast", "width": 10}]}]})");
    QString error;
    ASSERT_TRUE(RoadModelFile::Load(path, Doc(), &error)) << error.toStdString();
    const AxisDbObject* bend = AxisAdapterManager::GetInstance()->Item(0)->GetAxisDbObject();
    const AxisDbObject* huge = AxisAdapterManager::GetInstance()->Item(1)->GetAxisDbObject();
    for (double offset : {-10.0, 0.0, 10.0}) {
        const std::vector<double> s = bend->SampleStakesForDrawing(0, bend->AxisLength(), offset, 0.01);
        ASSERT_GE(s.size(), 3u);
        // The middle of each chord lies within the chord error of the offset curve (radius 100 - offset
        // about the centre (northing 0, easting 100) as LandXML writes it: x = 0, y = 100).
        double worst = 0;
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            const vorm::Vector3d a = bend->PointAtOffset(s[i], offset, false), b = bend->PointAtOffset(s[i + 1], offset, false);
            const vorm::Vector3d mid = (a + b) * 0.5;
            const vorm::Vector3d onCurve = bend->PointAtOffset(0.5 * (s[i] + s[i + 1]), offset, false);
            worst = std::max(worst, std::hypot(mid.X() - onCurve.X(), mid.Y() - onCurve.Y()));
        }
        EXPECT_LE(worst, 0.0101) << "offset " << offset;
        EXPECT_LT(s.size(), 200u) << "offset " << offset;
    }
    const std::vector<double> many = huge->SampleStakesForDrawing(0, huge->AxisLength(), 0, 0.01);
    EXPECT_LE(many.size(), static_cast<size_t>(AxisDbObject::kMaxSamplesPerElement) + 1);
    EXPECT_LE(huge->SampleStakes(0, huge->AxisLength(), 2.0).size(), static_cast<size_t>(AxisDbObject::kMaxSamplesPerElement) + 1);
}

TEST_F(DrawingCapTest, AModelTooLargeToDrawIsRefusedAndTheDocumentKeepsWhatItHad) {
    RoadModelFile::SetMaxDrawPoints(3000);
    QByteArray xml = kHeader;
    for (int i = 0; i < 40; ++i)
        xml += QStringLiteral("<Alignment name=\"A%1\" staStart=\"0\"><CoordGeom><Curve rot=\"ccw\" radius=\"1000000\">"
                              "<Start>%2 0</Start><Center>%2 1000000</Center><End>%2 2000000</End></Curve></CoordGeom></Alignment>")
                   .arg(i).arg(i * 10.0).toUtf8();
    const QString path = Model(xml + kFooter, "");
    const vorm::ElementId kept = AddLine(vorm::UniIdentity(), {0, 0, 0}, {1, 1, 0});
    QString error;
    EXPECT_FALSE(RoadModelFile::Load(path, Doc(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("more than 3000 points to draw"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("a.xml"))) << error.toStdString();
    EXPECT_EQ(Doc()->GetElementCount(), 1u);
    EXPECT_TRUE(Doc()->GetElement(kept));
    EXPECT_EQ(AxisAdapterManager::GetInstance()->Count(), 0);
}

}  // namespace
