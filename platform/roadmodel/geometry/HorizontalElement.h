#pragma once

#include "Box.h"
#include "Vec2.h"

namespace trel::geo {

enum class ElementKind { Line, Arc, Clothoid };

/// One piece of a horizontal alignment: a line, a circular arc or a clothoid, given
/// by its start point, start direction, length and signed curvature at both ends
/// (positive turns left, counter-clockwise). Distances s run from 0 to length().
class HorizontalElement
{
public:
    /// The nearest point of the element to some point.
    struct Foot
    {
        double s = 0.0;
        Vec2 point;
        double distance2 = 0.0;
    };

    static HorizontalElement line(Vec2 start, double dir, double length);
    static HorizontalElement arc(Vec2 start, double dir, double length, double curvature);
    /// A clothoid whose curvature runs linearly from k0 to k1; equal ends give an arc.
    static HorizontalElement clothoid(Vec2 start, double dir, double length, double k0, double k1);

    ElementKind kind() const { return m_kind; }
    Vec2 start() const { return m_start; }
    Vec2 end() const { return m_end; }
    double startDir() const { return m_dir; }
    double length() const { return m_length; }
    double startCurvature() const { return m_k0; }
    double endCurvature() const { return m_k0 + m_dk * m_length; }

    double curvatureAt(double s) const { return m_k0 + m_dk * s; }
    /// Tangent angle counter-clockwise from east, not wrapped.
    double dirAt(double s) const { return m_dir + s * (m_k0 + 0.5 * m_dk * s); }
    Vec2 pointAt(double s) const;
    /// Bounds that contain every point of the element.
    Box bounds() const;
    /// The nearest point with s in [0, length()]; ties go to the smaller s.
    Foot project(Vec2 p) const;

private:
    HorizontalElement(ElementKind kind, Vec2 start, double dir, double length, double k0, double dk);
    Foot projectLine(Vec2 p) const;
    Foot projectArc(Vec2 p) const;
    Foot projectClothoid(Vec2 p) const;
    Foot projectPiece(Vec2 p, double a, Vec2 pa, double b, Vec2 pb) const;
    Vec2 pointFrom(double a, Vec2 pa, double s) const;

    ElementKind m_kind;
    Vec2 m_start;
    Vec2 m_end;
    double m_dir;
    double m_length;
    double m_k0;
    double m_dk;
};

} // namespace trel::geo
