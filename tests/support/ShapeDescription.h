/*
 * Flattens a shape into one string, so a test can compare two shapes with a single equality and
 * read the difference in the text. DescribeShape writes the shape's own answers, then a line for
 * each child from DescribeNode, which adds the details of polygons, curves and texts. Distances
 * and points are printed in full and must match to the last bit; only bounds are rounded.
 */
#pragma once
// What a caller can read of shapes and nodes, as text: two shapes that answer alike describe alike.
// Bounds are given rounded outward to floats, as compact kinds hold them, so those and exact ones compare.
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

#include "vorm/Document.h"
#include "vorm/Graphics.h"

namespace trel_test {

using vorm::Vector3d;

inline std::string Num(double v) {
    // 17 significant digits tell any two different doubles apart: 0.1 prints as
    // 0.10000000000000001. Zero and negative zero also print differently.
    std::ostringstream s;
    s << std::setprecision(17) << v;
    return s.str();
}
inline std::string Pt(const Vector3d& p) { return "(" + Num(p.X()) + "," + Num(p.Y()) + "," + Num(p.Z()) + ")"; }
// The cast rounds to the nearest float, which may fall on the wrong side, so it is then moved one
// float outward. For 0.1 the nearest float is about 0.1000000015: rounding up keeps it, rounding
// down gives about 0.0999999940. A value that is already a float, such as 0.5, stays as it is
// either way.
inline double Outward(double v, bool up) {
    const float f = static_cast<float>(v);
    if (up) return static_cast<double>(f) < v ? std::nextafter(f, HUGE_VALF) : f;
    return static_cast<double>(f) > v ? std::nextafter(f, -HUGE_VALF) : f;
}
inline std::string BoxText(const vorm::Box2d& b) {
    return "[" + Num(Outward(b.minX, false)) + " " + Num(Outward(b.minY, false)) + " " + Num(Outward(b.maxX, true)) + " " +
           Num(Outward(b.maxY, true)) + "]";
}

// Only kinds listed here show up after "answers", in this order, so a new interface has to be
// added to be compared.
inline const char* const kKinds[] = {"vorm::IElement", "vorm::IGenericElement", "vorm::IPlainElement", "vorm::IGraphicsElementShape",
                              "vorm::IGraphicsNode", "vorm::IGraphicsCurve3d", "vorm::IGraphicsPolygon", "vorm::ICurve3d",
                              "vorm::ILine3d", "vorm::IPolyline3d"};

// The object's own kind name comes first, so two objects with different names never describe
// alike, even if they answer the same queries.
inline std::string Kinds(const vorm::IObject& o) {
    std::string s = std::string(o.ObjectKind()) + " answers";
    for (const char* k : kKinds)
        if (o.QueryObject(k)) s += std::string(" ") + k;
    return s;
}

// Everything a caller can read of a node, probed at a few points.
inline std::string DescribeNode(const vorm::IGraphicsNode& n) {
    std::string s = Kinds(n) + " bounds " + BoxText(n.GetBounds());
    // The last point is far out on purpose of precision: near x = 100005 neighbouring floats are
    // 0.0078125 apart, so a distance worked out in floats can show there.
    for (const Vector3d& p : {Vector3d(0, 0, 0), Vector3d(5, -3, 0), Vector3d(15, 1, 0), Vector3d(1e5 + 5, -2, 0)})
        s += " d" + Num(n.DistanceInPlan(p));
    if (auto* poly = static_cast<const vorm::IGraphicsPolygon*>(n.QueryObject(vorm::IGraphicsPolygon::ClassType()))) {
        s += " ring " + std::to_string(poly->GetPointCount());
        for (const Vector3d& p : poly->GetRing()) s += Pt(p);
    }
    if (auto* c = static_cast<const vorm::IGraphicsCurve3d*>(n.QueryObject(vorm::IGraphicsCurve3d::ClassType()))) {
        const vorm::ICurve3d* g = c->GetGeometry();
        s += " curve " + Kinds(*g) + " from " + Pt(g->GetStartPoint()) + " to " + Pt(g->GetEndPoint()) + " bounds " + BoxText(g->GetBounds());
        // Asks by IsKindOf as well, a separate route from the QueryObject answers in Kinds.
        s += std::string(" line ") + (g->IsKindOf(vorm::UniqueString::Find("vorm::ILine3d", true)) ? "yes" : "no");
        // The number and order of the points count too, not just the path they follow.
        for (const Vector3d& p : g->Tessellate(0.01)) s += Pt(p);
        Vector3d nearest;
        s += " near " + Num(g->DistanceInPlan({12, -4, 0}, &nearest)) + Pt(nearest);
    }
    if (auto* t = static_cast<const vorm::IGraphicsText*>(n.QueryObject(vorm::IGraphicsText::ClassType()))) {
        s += " text at " + Pt(t->GetPosition()) + " angle " + Num(t->GetAngle()) + " ";
        for (wchar_t c : t->GetText()) s += static_cast<char>(c);
    }
    return s;
}

inline std::string DescribeShape(const vorm::IGraphicsElementShape* shape) {
    if (!shape) return "no shape";
    std::string s = Kinds(*shape) + " layer " + std::to_string(shape->GetRenderLayer()) + " bounds " + BoxText(shape->GetBounds()) +
                    " snap " + std::to_string(shape->IsSnappable()) + " select " + std::to_string(shape->IsSelectable()) + " width " +
                    Num(shape->GetLineWidth()) + " d" + Num(shape->DistanceInPlan({5, -3, 0})) + " children " +
                    std::to_string(shape->GetChildCount());
    for (int i = 0; i < shape->GetChildCount(); ++i) s += "\n  " + DescribeNode(*shape->GetChild(i));
    // Asks just past both ends: with 3 children, indices -1 and 3. It says "null" only when both
    // give nothing.
    s += std::string("\n  out of range ") + (shape->GetChild(-1) || shape->GetChild(shape->GetChildCount()) ? "found" : "null");
    return s;
}

}  // namespace trel_test
