#pragma once
// Draws graphics nodes for a view: clipped to what the view shows before anything becomes a
// screen coordinate, so far-away or huge geometry never reaches the painter, and simplified where
// elements shrink under a pixel.
#include <QBrush>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <vector>

#include "vorm/Graphics.h"

class QPainter;

namespace vorm {

/// A plan-to-screen transform with the world box worth drawing.
class ViewPainter {
public:
    /// `center` and `scale` (pixels per unit) of a view `width` by `height` pixels.
    ViewPainter(QPainter& painter, const Vector3d& center, double scale, int width, int height);
    ~ViewPainter() { FlushDots(); }
    ViewPainter(const ViewPainter&) = delete;
    ViewPainter& operator=(const ViewPainter&) = delete;

    /// Draws only `area` of the view (its pixels), into a device whose origin is the area's corner:
    /// a tile. Each pixel comes out as in a drawing of the whole view. With `part` (view pixels,
    /// inside the area), only what can reach the part is drawn: the painter is clipped to it.
    void SetArea(const QRect& area, const QRect& part = QRect());
    void PaintNode(const IGraphicsNode* node, const QPen& pen, const QBrush& brush);
    /// A straight line, clipped like any curve.
    void PaintSegment(const Vector3d& a, const Vector3d& b, const QPen& pen);
    /// Text at a world point, only when the point is in view.
    void PaintLabel(const Vector3d& at, const QString& text, const QPen& pen);
    /// Drop vertices closer than a fraction of a pixel and draw sub-pixel elements as a dot.
    void SetSimplify(bool on) { m_simplify = on; }
    /// The world box worth drawing: the view (or its area) and a margin wider than any pen.
    const Box2d& Clip() const { return m_cull; }
    /// Whether a box lies under a pixel on the screen, so it is drawn as one.
    bool SubPixel(const Box2d& b) const;
    /// A world point on the device.
    QPointF ToDevice(double x, double y) const { return ToScreen(x, y); }
    /// Whether labels are drawn at this zoom (pixels per unit).
    bool DrawsLabels() const;
    static bool DrawsLabelsAt(double scale);

private:
    // The area's corner is whole pixels, so taking it off is exact: a tile's pixels are the view's.
    QPointF ToScreen(double x, double y) const {
        return {((x - m_cx) * m_scale + m_halfW) - m_offX, (m_halfH - (y - m_cy) * m_scale) - m_offY};
    }
    bool Visible(const Box2d& b) const;
    void PaintDot(const Box2d& b, const QColor& color);
    /// Draws the dots gathered so far; anything else drawn must come after them.
    void FlushDots();
    void PaintPolyline(const std::vector<Vector3d>& pts, const Box2d& bounds, const QPen& pen);
    void PaintPolygon(const std::vector<Vector3d>& ring, const Box2d& bounds, const QPen& pen, const QBrush& brush);
    /// A ring cut to the area by ViewClip::CutRing into m_fill and m_runs.
    /// One pixel more at the ends of a line where edges were left out.
    static void ExtendCutRun(QPolygonF& run, bool start, bool end);
    void PaintCutPolygon(const std::vector<Vector3d>& ring, const QPen& pen, const QBrush& brush);

    QPainter& m_painter;
    double m_cx, m_cy, m_scale, m_halfW, m_halfH;
    double m_offX = 0, m_offY = 0;
    int m_deviceW, m_deviceH;
    Box2d m_cull;  // the view and a margin wider than any pen, in world units
    // Geometry is cut only far outside the view, so a pan by whole pixels draws what a whole
    // drawing would, while screen coordinates stay well inside what the painter can take.
    Box2d m_clip;
    bool m_simplify = true;
    // Sub-pixel elements in a row of one colour become one batch of pixels, drawn at once.
    std::vector<QRect> m_dots;
    std::vector<Vector3d> m_points;  // the line or ring being drawn
    std::vector<Vector3d> m_fill;    // a ring cut to the area
    std::vector<std::pair<size_t, size_t>> m_runs;  // its edges kept, to outline
    QPolygonF m_run;  // screen points for the painter
    QColor m_dotColor;
    std::vector<bool> m_seen;  // pixels of the view a batch has drawn
};

}  // namespace vorm
