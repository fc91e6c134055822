#include "HorizontalElement.h"

#include "HeadingIntegral.h"

#include <algorithm>
#include <cmath>

namespace trel::geo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// sin(x)/x without the loss near 0.
double sinc(double x)
{
    if (std::fabs(x) < 1e-4)
        return 1.0 - x * x / 6.0;
    return std::sin(x) / x;
}

Vec2 leftNormal(double dir)
{
    return {-std::sin(dir), std::cos(dir)};
}

} // namespace

HorizontalElement::HorizontalElement(ElementKind kind, Vec2 start, double dir, double length, double k0,
                                     double dk)
    : m_kind(kind), m_start(start), m_dir(dir), m_length(length), m_k0(k0), m_dk(dk)
{
    m_end = pointAt(length);
}

HorizontalElement HorizontalElement::line(Vec2 start, double dir, double length)
{
    return {ElementKind::Line, start, dir, length, 0.0, 0.0};
}

HorizontalElement HorizontalElement::arc(Vec2 start, double dir, double length, double curvature)
{
    if (curvature == 0.0)
        return line(start, dir, length);
    return {ElementKind::Arc, start, dir, length, curvature, 0.0};
}

HorizontalElement HorizontalElement::clothoid(Vec2 start, double dir, double length, double k0, double k1)
{
    if (k0 == k1 || length <= 0.0)
        return arc(start, dir, length, k0);
    return {ElementKind::Clothoid, start, dir, length, k0, (k1 - k0) / length};
}

Vec2 HorizontalElement::pointAt(double s) const
{
    switch (m_kind) {
    case ElementKind::Line:
        return m_start + Vec2::fromAngle(m_dir) * s;
    case ElementKind::Arc: {
        // The chord from the start, at half the turned angle.
        const double half = 0.5 * m_k0 * s;
        return m_start + Vec2::fromAngle(m_dir + half) * (s * sinc(half));
    }
    case ElementKind::Clothoid:
        break;
    }
    return m_start + integrateHeading(m_dir, m_k0, m_dk, s);
}

Vec2 HorizontalElement::pointFrom(double a, Vec2 pa, double s) const
{
    return pa + integrateHeading(dirAt(a), curvatureAt(a), m_dk, s - a);
}

Box HorizontalElement::bounds() const
{
    Box box;
    box.add(m_start);
    box.add(m_end);
    if (m_kind == ElementKind::Line)
        return box;
    // Samples, widened by how far a curve of this curvature can leave its chord.
    const double kMax = std::max(std::fabs(m_k0), std::fabs(endCurvature()));
    const int samples = std::max(4, static_cast<int>(std::ceil(kMax * m_length / 0.1)));
    const double h = m_length / samples;
    Vec2 p = m_start;
    for (int i = 1; i < samples; ++i) {
        p = pointFrom((i - 1) * h, p, i * h);
        box.add(p);
    }
    box.inflate(kMax * h * h / 8.0 + 1e-7);
    return box;
}

HorizontalElement::Foot HorizontalElement::project(Vec2 p) const
{
    switch (m_kind) {
    case ElementKind::Line:
        return projectLine(p);
    case ElementKind::Arc:
        return projectArc(p);
    case ElementKind::Clothoid:
        break;
    }
    return projectClothoid(p);
}

HorizontalElement::Foot HorizontalElement::projectLine(Vec2 p) const
{
    const double s = std::clamp((p - m_start).dot(Vec2::fromAngle(m_dir)), 0.0, m_length);
    const Vec2 foot = pointAt(s);
    return {s, foot, (p - foot).dot(p - foot)};
}

HorizontalElement::Foot HorizontalElement::projectArc(Vec2 p) const
{
    const double radius = 1.0 / std::fabs(m_k0);
    const Vec2 centre = m_start + leftNormal(m_dir) * (1.0 / m_k0);
    const Vec2 v = p - centre;
    const Vec2 r0 = m_start - centre;
    double s = 0.0;
    if (v.length() > 1e-12 * radius) {
        // Angle from the start radius to p, in the direction of travel, in [0, 2 pi).
        double psi = std::atan2(r0.cross(v), r0.dot(v));
        if (m_k0 < 0.0)
            psi = -psi;
        if (psi < 0.0)
            psi += 2.0 * kPi;
        s = psi * radius;
    }
    if (s > m_length) {
        // Outside the swept angle: one of the ends is nearest.
        const double dStart = (p - m_start).dot(p - m_start);
        const double dEnd = (p - m_end).dot(p - m_end);
        return dEnd < dStart ? Foot{m_length, m_end, dEnd} : Foot{0.0, m_start, dStart};
    }
    const Vec2 foot = pointAt(s);
    return {s, foot, (p - foot).dot(p - foot)};
}

HorizontalElement::Foot HorizontalElement::projectClothoid(Vec2 p) const
{
    // Pieces short enough in turning that the distance has one minimum on each.
    const double turn = std::max(std::fabs(m_k0), std::fabs(endCurvature())) * m_length;
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::min(turn, 1e4) / 0.25)));
    const double h = m_length / pieces;
    Foot best;
    best.distance2 = -1.0;
    Vec2 pa = m_start;
    for (int j = 0; j < pieces; ++j) {
        const double a = j * h;
        const double b = j + 1 == pieces ? m_length : (j + 1) * h;
        const Vec2 pb = j + 1 == pieces ? m_end : pointFrom(a, pa, b);
        const Foot f = projectPiece(p, a, pa, b, pb);
        if (best.distance2 < 0.0 || f.distance2 < best.distance2)
            best = f;
        pa = pb;
    }
    return best;
}

HorizontalElement::Foot HorizontalElement::projectPiece(Vec2 p, double a, Vec2 pa, double b, Vec2 pb) const
{
    // g(s) = (P(s) - p) . T(s) is half the derivative of the squared distance.
    const double ga = (pa - p).dot(Vec2::fromAngle(dirAt(a)));
    const double gb = (pb - p).dot(Vec2::fromAngle(dirAt(b)));
    if (!(ga < 0.0 && gb > 0.0)) {
        const double da = (p - pa).dot(p - pa);
        const double db = (p - pb).dot(p - pb);
        return db < da ? Foot{b, pb, db} : Foot{a, pa, da};
    }
    // Newton, kept inside the bracket [lo, hi] where g changes sign. Positions are
    // taken relative to the point so that large coordinates cost no digits; each
    // step integrates on from the last iterate, a short way that needs few nodes.
    double lo = a;
    double hi = b;
    double s = a + (b - a) * (-ga / (gb - ga));
    Vec2 d = integrateHeading(dirAt(a), curvatureAt(a), m_dk, s - a) + (pa - p);
    for (int it = 0; it < 60; ++it) {
        const Vec2 t = Vec2::fromAngle(dirAt(s));
        const double k = curvatureAt(s);
        const double g = d.dot(t);
        const double gp = 1.0 + k * d.dot(Vec2(-t.y, t.x));
        if (g == 0.0)
            break; // on the foot; a bisection step would only leave it
        if (g < 0.0)
            lo = s;
        else
            hi = s;
        double next = s - g / gp;
        if (!(gp > 0.0) || !(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        const double step = std::fabs(next - s);
        d = d + integrateHeading(t, k, m_dk, next - s);
        s = next;
        if (step <= 1e-13 * (1.0 + m_length) || hi - lo <= 1e-13 * (1.0 + m_length))
            break;
    }
    return {s, p + d, d.dot(d)};
}

} // namespace trel::geo
