/*
 * Builds the whole document in one QString and returns it as UTF-8. The elements first go into a
 * list of pieces, where a clothoid that turns both ways is cut in two; then each piece is written
 * in order as a Line, Curve or Spiral. Radii are written as magnitudes and the turning side goes
 * into rot alone, so both must come from the same curvature.
 */
#include "LandXmlWriter.h"

#include <cmath>

namespace trel::geo {

namespace {

QString pt(Vec2 p)
{
    // Fixed notation keeps large coordinates free of an exponent.
    return QStringLiteral("%1 %2").arg(p.y, 0, 'f', 10).arg(p.x, 0, 'f', 10);
}

QString radius(double k)
{
    // Only an exact zero counts as straight; a curvature of -0.004 gives 250.
    return k == 0.0 ? QStringLiteral("INF") : QString::number(1.0 / std::fabs(k), 'g', 17);
}

QString xmlEscaped(const QString& s)
{
    // Double quotes are escaped too, which the name needs inside a quoted attribute.
    return s.toHtmlEscaped();
}

} // namespace

QByteArray LandXmlWriter::write(const QString& name, double staStart, const std::vector<HorizontalElement>& elements,
                                const QString& extra)
{
    QString x = QStringLiteral("<?xml version=\"1.0\"?>\n"
                               "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\" version=\"1.2\">\n"
                               "<Alignments>\n<Alignment name=\"%1\" staStart=\"%2\">\n<CoordGeom>\n")
                    .arg(xmlEscaped(name))
                    .arg(staStart, 0, 'g', 17);
    x.reserve(static_cast<int>(elements.size()) * 200 + 256);
    // One rot per spiral: a clothoid whose curvature changes sign goes out as two.
    std::vector<HorizontalElement> pieces;
    pieces.reserve(elements.size());
    for (const HorizontalElement& e : elements) {
        const double k0 = e.startCurvature();
        const double k1 = e.endCurvature();
        if (e.kind() == ElementKind::Clothoid && k0 * k1 < 0.0) {
            // Curvature changes linearly along a clothoid, so it is zero at s0: for length 100, k0
            // = 0.01 and k1 = -0.03 that is 100 * 0.01 / 0.04 = 25. Both pieces get a literal 0.0
            // there, so that radius() writes INF.
            const double s0 = e.length() * k0 / (k0 - k1);
            pieces.push_back(HorizontalElement::clothoid(e.start(), e.startDir(), s0, k0, 0.0));
            pieces.push_back(HorizontalElement::clothoid(e.pointAt(s0), e.dirAt(s0), e.length() - s0, 0.0, k1));
        } else {
            pieces.push_back(e);
        }
    }
    for (const HorizontalElement& e : pieces) {
        const Vec2 s = e.start();
        const Vec2 t = e.end();
        switch (e.kind()) {
        case ElementKind::Line:
            x += QStringLiteral("<Line><Start>%1</Start><End>%2</End></Line>\n").arg(pt(s), pt(t));
            break;
        case ElementKind::Arc: {
            const double k = e.startCurvature();
            // The left normal times the signed radius: heading 0 with k = -0.01 puts the centre
            // 100 to the right of the start.
            const Vec2 c = s + Vec2(-std::sin(e.startDir()), std::cos(e.startDir())) * (1.0 / k);
            x += QStringLiteral("<Curve rot=\"%1\" radius=\"%2\"><Start>%3</Start><Center>%4</Center>"
                                "<End>%5</End></Curve>\n")
                     .arg(k > 0 ? QStringLiteral("ccw") : QStringLiteral("cw"), radius(k), pt(s), pt(c), pt(t));
            break;
        }
        case ElementKind::Clothoid: {
            // The end with the stronger curvature decides rot, because the other may be zero and
            // then has no side.
            const double k = std::fabs(e.startCurvature()) > std::fabs(e.endCurvature()) ? e.startCurvature()
                                                                                          : e.endCurvature();
            // The PI is where the start and end tangents cross.
            const Vec2 d0 = Vec2::fromAngle(e.startDir());
            const Vec2 d1 = Vec2::fromAngle(e.dirAt(e.length()));
            // Solves s + d0 * u on the end tangent: with s = (0, 0), t = (3, 1), d0 = (1, 0) and
            // d1 = (0.6, 0.8), u = 1.8 / 0.8 = 2.25.
            const double u = (t - s).cross(d1) / d0.cross(d1);
            x += QStringLiteral("<Spiral spiType=\"clothoid\" rot=\"%1\" length=\"%2\" radiusStart=\"%3\" "
                                "radiusEnd=\"%4\"><Start>%5</Start><PI>%6</PI><End>%7</End></Spiral>\n")
                     .arg(k > 0 ? QStringLiteral("ccw") : QStringLiteral("cw"))
                     .arg(e.length(), 0, 'g', 17)
                     .arg(radius(e.startCurvature()), radius(e.endCurvature()), pt(s), pt(s + d0 * u), pt(t));
            break;
        }
        }
    }
    x += QStringLiteral("</CoordGeom>\n%1</Alignment>\n</Alignments>\n</LandXML>\n").arg(extra);
    return x.toUtf8();
}

} // namespace trel::geo
