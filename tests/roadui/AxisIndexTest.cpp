// The stake and offset under the cursor come from an index over the axes; it must name what a
// projection onto every axis names, and follow a model that is opened in place of another.
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <random>

#include "RoadFixture.h"
#include "trel/AxisAdapter.h"
#include "trel/RoadModelFile.h"
#include "trel/StakeInput.h"

using namespace trel;

namespace {

// Every axis looked at: the nearest one abreast of the point, the first on a tie.
QString EveryAxis(const vorm::Vector3d& point, double maxDistance) {
    const AxisAdapterManager* manager = AxisAdapterManager::GetInstance();
    const AxisAdapter* best = nullptr;
    double bestDistance = 0, bestStake = 0, bestOffset = 0;
    for (int i = 0; i < manager->Count(); ++i) {
        const AxisAdapter* a = manager->Item(i);
        double stake = 0;
        vorm::Vector3d foot;
        int side = 0;
        if (!a || !a->GetStakeAtPoint(point, stake, foot, nullptr, nullptr, &side, true)) continue;
        const double d = std::hypot(point.X() - foot.X(), point.Y() - foot.Y());
        if (!best || d < bestDistance) {
            best = a;
            bestDistance = d;
            bestStake = stake;
            bestOffset = side < 0 ? -d : d;
        }
    }
    if (!best || (maxDistance >= 0 && bestDistance > maxDistance)) return QString();
    return QStringLiteral("%1  %2  偏距 %3")
        .arg(QString::fromStdWString(best->GetName()), QString::fromStdWString(best->GetRealStakeDimStr(bestStake, L"", nullptr, true)))
        .arg(bestOffset, 0, 'f', 3);
}

class AxisIndexTest : public RoadFixture {
protected:
    // `count` axes of a straight and an arc each, scattered and crossing over a square of `side` metres.
    QString Network(int count, double side, unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(0, 1);
        QByteArray xml = "<?xml version=\"1.0\"?><LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\"><Alignments>";
        for (int i = 0; i < count; ++i) {
            const double x = u(rng) * side, y = u(rng) * side, a = u(rng) * 6.283185307179586, len = 50 + 200 * u(rng);
            const double ex = x + len * std::cos(a), ey = y + len * std::sin(a), r = 80 + 300 * u(rng);
            // A left turn: the centre lies r to the left of the end of the straight.
            const double cx = ex - r * std::sin(a), cy = ey + r * std::cos(a), b = a + 1.0;
            const double fx = cx + r * std::sin(b), fy = cy - r * std::cos(b);
            xml += QStringLiteral("<Alignment name=\"A%1\" staStart=\"%2\"><CoordGeom><Line><Start>%4 %3</Start><End>%6 %5</End></Line>"
                                  "<Curve rot=\"ccw\" radius=\"%7\"><Start>%6 %5</Start><Center>%9 %8</Center><End>%11 %10</End></Curve>"
                                  "</CoordGeom></Alignment>")
                       .arg(i).arg(i * 1000).arg(x, 0, 'f', 6).arg(y, 0, 'f', 6).arg(ex, 0, 'f', 6).arg(ey, 0, 'f', 6)
                       .arg(r, 0, 'f', 6).arg(cx, 0, 'f', 6).arg(cy, 0, 'f', 6).arg(fx, 0, 'f', 6).arg(fy, 0, 'f', 6)
                       .toUtf8();
        }
        xml += "</Alignments></LandXML>";
        const QString name = QStringLiteral("n%1").arg(seed);
        QFile x(m_dir.filePath(name + QStringLiteral(".xml")));
        EXPECT_TRUE(x.open(QIODevice::WriteOnly));
        x.write(xml);
        QFile j(m_dir.filePath(name + QStringLiteral(".road.json")));
        EXPECT_TRUE(j.open(QIODevice::WriteOnly));
        j.write(QStringLiteral(R"({"format": "trel-road", "version": 1, "landxml": "%1.xml"})").arg(name).toUtf8());
        return j.fileName();
    }
    void ExpectAgreement(double side, unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(-0.2 * side, 1.2 * side);
        for (int q = 0; q < 400; ++q) {
            const vorm::Vector3d p(u(rng), u(rng), 0);
            for (double maxDistance : {-1.0, 20.0}) {
                ASSERT_EQ(StakeOffsetInfo(p, maxDistance).toStdString(), EveryAxis(p, maxDistance).toStdString())
                    << "at " << p.X() << ", " << p.Y() << " within " << maxDistance;
            }
        }
    }
    QTemporaryDir m_dir;
};

TEST_F(AxisIndexTest, StatusLineStakeMatchesEveryAxisAndFollowsTheOpenedModel) {
    QString error;
    ASSERT_TRUE(RoadModelFile::Load(Network(150, 2000, 1), Doc(), &error)) << error.toStdString();
    ASSERT_EQ(AxisAdapterManager::GetInstance()->Count(), 150);
    ExpectAgreement(2000, 11);
    // Another model in its place: the index must not answer with the old axes.
    ASSERT_TRUE(RoadModelFile::Load(Network(20, 600, 2), Doc(), &error)) << error.toStdString();
    ASSERT_EQ(AxisAdapterManager::GetInstance()->Count(), 20);
    ExpectAgreement(600, 12);
    AxisAdapterManager::GetInstance()->Clear();
    EXPECT_TRUE(StakeOffsetInfo({100, 100, 0}).isEmpty());
}

}  // namespace
