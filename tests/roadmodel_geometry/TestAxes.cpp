#include "TestAxes.h"

#include <cmath>

namespace trel::geo::test {

std::vector<HorizontalElement> chain(Vec2 start, double dir, const std::vector<Piece>& pieces)
{
    std::vector<HorizontalElement> out;
    for (const Piece& p : pieces) {
        out.push_back(p.k0 == 0.0 && p.k1 == 0.0 ? HorizontalElement::line(start, dir, p.length)
                                                 : HorizontalElement::clothoid(start, dir, p.length, p.k0, p.k1));
        start = out.back().end();
        dir = out.back().dirAt(p.length);
    }
    return out;
}

std::vector<HorizontalElement> mixedElements()
{
    return chain({1000.0, 2000.0}, 0.3,
                 {{100, 0, 0},
                  {60, 0, 1 / 200.0},
                  {80, 1 / 200.0, 1 / 200.0},
                  {60, 1 / 200.0, 0},
                  {100, 0, 0},
                  {50, 0, -1 / 150.0},
                  {70, -1 / 150.0, -1 / 150.0},
                  {40, -1 / 150.0, -1 / 400.0},
                  {50, 0, 0}});
}

std::vector<HorizontalElement> windingElements(int n)
{
    const std::vector<Piece> cycle = {{120, 0, 0},           {50, 0, 1 / 300.0},   {90, 1 / 300.0, 1 / 300.0},
                                      {50, 1 / 300.0, 0},    {80, 0, 0},           {40, 0, -1 / 250.0},
                                      {70, -1 / 250.0, -1 / 250.0}, {40, -1 / 250.0, 0}};
    std::vector<Piece> pieces;
    for (int i = 0; i < n; ++i)
        pieces.push_back(cycle[i % cycle.size()]);
    return chain({500000.0, 4000000.0}, 0.2, pieces);
}

namespace {

QString pt(Vec2 p)
{
    return QStringLiteral("%1 %2").arg(p.y, 0, 'f', 10).arg(p.x, 0, 'f', 10);
}

QString radius(double k)
{
    return k == 0.0 ? QStringLiteral("INF") : QString::number(1.0 / std::fabs(k), 'g', 17);
}

} // namespace

QByteArray landXml(const QString& name, double staStart, const std::vector<HorizontalElement>& elements,
                   const QString& extra)
{
    QString x = QStringLiteral("<?xml version=\"1.0\"?>\n"
                               "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\">\n"
                               "<Alignments>\n<Alignment name=\"%1\" staStart=\"%2\">\n<CoordGeom>\n")
                    .arg(name)
                    .arg(staStart, 0, 'g', 17);
    for (const HorizontalElement& e : elements) {
        const Vec2 s = e.start();
        const Vec2 t = e.end();
        switch (e.kind()) {
        case ElementKind::Line:
            x += QStringLiteral("<Line><Start>%1</Start><End>%2</End></Line>\n").arg(pt(s), pt(t));
            break;
        case ElementKind::Arc: {
            const double k = e.startCurvature();
            const Vec2 c = s + Vec2(-std::sin(e.startDir()), std::cos(e.startDir())) * (1.0 / k);
            x += QStringLiteral("<Curve rot=\"%1\" radius=\"%2\"><Start>%3</Start><Center>%4</Center>"
                                "<End>%5</End></Curve>\n")
                     .arg(k > 0 ? "ccw" : "cw", radius(k), pt(s), pt(c), pt(t));
            break;
        }
        case ElementKind::Clothoid: {
            const double k = std::fabs(e.startCurvature()) > std::fabs(e.endCurvature()) ? e.startCurvature()
                                                                                          : e.endCurvature();
            // The PI is where the start and end tangents cross.
            const Vec2 d0 = Vec2::fromAngle(e.startDir());
            const Vec2 d1 = Vec2::fromAngle(e.dirAt(e.length()));
            const double u = (t - s).cross(d1) / d0.cross(d1);
            x += QStringLiteral("<Spiral spiType=\"clothoid\" rot=\"%1\" length=\"%2\" radiusStart=\"%3\" "
                                "radiusEnd=\"%4\"><Start>%5</Start><PI>%6</PI><End>%7</End></Spiral>\n")
                     .arg(k > 0 ? "ccw" : "cw")
                     .arg(e.length(), 0, 'g', 17)
                     .arg(radius(e.startCurvature()), radius(e.endCurvature()), pt(s), pt(s + d0 * u), pt(t));
            break;
        }
        }
    }
    x += QStringLiteral("</CoordGeom>\n%1</Alignment>\n</Alignments>\n</LandXML>\n").arg(extra);
    return x.toUtf8();
}

} // namespace trel::geo::test
