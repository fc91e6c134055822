#include "ViewPainter.h"

#include "ViewClip.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace vorm {
namespace {

constexpr double kMarginPixels = 16.0;  // wider than any pen
constexpr double kClipPixels = 100000.0;  // where geometry is cut; far inside the painter's range
constexpr double kSimplifyPixels = 0.35;
// Lines and rings of fewer points are drawn whole: cut, their few edges would cost the painter
// more calls than the walk saves.
constexpr size_t kCutPoints = 32;
constexpr double kTextReachPixels = 120.0;  // farther than any label's text runs from its anchor
// Below this zoom (pixels per unit) labels a hundred metres apart would pile into one another.
constexpr double kMinLabelScale = 0.25;

// Liang-Barsky: the part of a to b inside the box, as parameters along it.
bool ClipSegment(const Box2d& box, double ax, double ay, double bx, double by, double& t0, double& t1) {
    t0 = 0.0;
    t1 = 1.0;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    // Distance from the start to each side, positive when inside. A point at parameter t satisfies
    // side i when t * p[i] <= q[i].
    const double q[4] = {ax - box.minX, box.maxX - ax, ay - box.minY, box.maxY - ay};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this side never crosses it, so only its start decides, and the
        // division below is avoided. A zero-length segment takes this path for all four sides.
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        // A negative p enters through the side and a positive one leaves. For x from -5 to 15 in a
        // box 0 to 10, the left side gives -5 / -20 = 0.25 for t0 and the right gives 15 / 20 =
        // 0.75 for t1.
        if (p[i] < 0.0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    return true;
}

// Sutherland-Hodgman against one side of the box.
template <class InsideFn, class CrossFn>
std::vector<Vector3d> ClipSide(const std::vector<Vector3d>& in, InsideFn inside, CrossFn cross) {
    std::vector<Vector3d> out;
    if (in.empty()) return out;
    out.reserve(in.size() + 4);
    // Starting from the last vertex puts the closing edge through the same test as the others.
    Vector3d prev = in.back();
    bool prevIn = inside(prev);
    for (const Vector3d& cur : in) {
        const bool curIn = inside(cur);
        // The crossing goes in before the current vertex to keep ring order. It is computed only
        // when the two ends lie on opposite sides, which is why the divisors in atX and atY cannot
        // be zero.
        if (curIn != prevIn) out.push_back(cross(prev, cur));
        if (curIn) out.push_back(cur);
        prev = cur;
        prevIn = curIn;
    }
    return out;
}

// Runs the ring through the four sides in turn, each pass taking the last one's output. A ring
// wholly beyond one side comes out empty and stays empty; a concave ring cut in several places
// stays one ring, joined along the box edge.
std::vector<Vector3d> ClipRing(std::vector<Vector3d> ring, const Box2d& b) {
    auto atX = [](const Vector3d& p, const Vector3d& q, double x) {
        const double t = (x - p.X()) / (q.X() - p.X());
        return Vector3d(x, p.Y() + (q.Y() - p.Y()) * t, 0);
    };
    auto atY = [](const Vector3d& p, const Vector3d& q, double y) {
        const double t = (y - p.Y()) / (q.Y() - p.Y());
        return Vector3d(p.X() + (q.X() - p.X()) * t, y, 0);
    };
    ring = ClipSide(ring, [&](const Vector3d& p) { return p.X() >= b.minX; },
                    [&](const Vector3d& p, const Vector3d& q) { return atX(p, q, b.minX); });
    ring = ClipSide(ring, [&](const Vector3d& p) { return p.X() <= b.maxX; },
                    [&](const Vector3d& p, const Vector3d& q) { return atX(p, q, b.maxX); });
    ring = ClipSide(ring, [&](const Vector3d& p) { return p.Y() >= b.minY; },
                    [&](const Vector3d& p, const Vector3d& q) { return atY(p, q, b.minY); });
    ring = ClipSide(ring, [&](const Vector3d& p) { return p.Y() <= b.maxY; },
                    [&](const Vector3d& p, const Vector3d& q) { return atY(p, q, b.maxY); });
    return ring;
}

}  // namespace

ViewPainter::ViewPainter(QPainter& painter, const Vector3d& center, double scale, int width, int height)
    : m_painter(painter), m_cx(center.X()), m_cy(center.Y()), m_scale(scale), m_halfW(width / 2.0),
      m_halfH(height / 2.0), m_deviceW(width), m_deviceH(height) {
    const double mx = (m_halfW + kMarginPixels) / m_scale, my = (m_halfH + kMarginPixels) / m_scale;
    m_cull.Add(m_cx - mx, m_cy - my);
    m_cull.Add(m_cx + mx, m_cy + my);
    const double cx = (m_halfW + kClipPixels) / m_scale, cy = (m_halfH + kClipPixels) / m_scale;
    m_clip.Add(m_cx - cx, m_cy - cy);
    m_clip.Add(m_cx + cx, m_cy + cy);
}

void ViewPainter::SetArea(const QRect& area, const QRect& part) {
    FlushDots();
    m_offX = area.x();
    m_offY = area.y();
    m_deviceW = area.width();
    m_deviceH = area.height();
    // Culled to the area (or its part); cut (far outside) as the whole view would, so strokes
    // come out the same.
    const QRect& c = part.isEmpty() ? area : part;
    const double x0 = m_cx + (c.left() - kMarginPixels - m_halfW) / m_scale;
    const double x1 = m_cx + (c.left() + c.width() + kMarginPixels - m_halfW) / m_scale;
    const double y0 = m_cy - (c.top() + c.height() + kMarginPixels - m_halfH) / m_scale;
    const double y1 = m_cy - (c.top() - kMarginPixels - m_halfH) / m_scale;
    m_cull = Box2d();
    m_cull.Add(x0, y0);
    m_cull.Add(x1, y1);
}

bool ViewPainter::DrawsLabels() const { return !m_simplify || m_scale >= kMinLabelScale; }
bool ViewPainter::DrawsLabelsAt(double scale) { return scale >= kMinLabelScale; }

bool ViewPainter::Visible(const Box2d& b) const {
    return b.Meets(m_cull);
}

// Both sides must be under a pixel, so a long thin shape is still drawn in full: at scale 0.5 a
// box of 1.5 by 1.5 becomes a dot, one of 1.5 by 40 does not.
bool ViewPainter::SubPixel(const Box2d& b) const {
    return m_simplify && (b.maxX - b.minX) * m_scale < 1.0 && (b.maxY - b.minY) * m_scale < 1.0;
}

void ViewPainter::PaintDot(const Box2d& b, const QColor& color) {
    // What a sub-pixel element leaves on the screen: one pixel of its colour.
    const QPointF c = ToScreen((b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2);
    // A batch has one colour, so a new colour first draws the dots already waiting.
    if (!m_dots.empty() && color != m_dotColor) FlushDots();
    m_dotColor = color;
    // Floor, not a plain cast: a cast would round -0.4 to 0 and pull a dot from the margin into
    // the view.
    m_dots.emplace_back(static_cast<int>(std::floor(c.x())), static_cast<int>(std::floor(c.y())), 1, 1);
}

void ViewPainter::FlushDots() {
    if (m_dots.empty()) return;
    if (m_dotColor.alpha() == 255) {
        // An opaque pixel drawn twice is the same pixel: each is drawn once.
        const int w = m_deviceW, h = m_deviceH;
        const size_t pixels = static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0));
        if (m_seen.size() != pixels) m_seen.assign(pixels, false);
        size_t kept = 0;
        for (const QRect& r : m_dots) {
            if (r.x() >= 0 && r.y() >= 0 && r.x() < w && r.y() < h) {
                const size_t at = static_cast<size_t>(r.y()) * static_cast<size_t>(w) + static_cast<size_t>(r.x());
                if (m_seen[at]) continue;
                m_seen[at] = true;
            }
            m_dots[kept++] = r;
        }
        m_dots.resize(kept);
        // Only the marks this batch made are cleared, so short batches stay cheap.
        for (const QRect& r : m_dots)
            if (r.x() >= 0 && r.y() >= 0 && r.x() < w && r.y() < h)
                m_seen[static_cast<size_t>(r.y()) * static_cast<size_t>(w) + static_cast<size_t>(r.x())] = false;
    }
    m_painter.save();
    m_painter.setPen(Qt::NoPen);
    m_painter.setBrush(m_dotColor);
    m_painter.drawRects(m_dots.data(), static_cast<int>(m_dots.size()));
    m_painter.restore();
    m_dots.clear();
}

void ViewPainter::PaintPolyline(const std::vector<Vector3d>& pts, const Box2d& bounds, const QPen& pen) {
    if (pts.size() < 2) return;
    if (!Visible(bounds)) return;
    if (SubPixel(bounds)) { PaintDot(bounds, pen.color()); return; }
    // Vertices a fraction of a pixel from the last one kept draw the same picture. Which are kept
    // depends on the zoom alone, never on where the view is, so panned pictures match.
    const std::vector<Vector3d>* source = &pts;
    std::vector<Vector3d> kept;
    if (m_simplify) {
        const double step = kSimplifyPixels / m_scale;
        kept.reserve(pts.size());
        kept.push_back(pts.front());
        for (size_t i = 1; i + 1 < pts.size(); ++i)
            if (std::fabs(pts[i].X() - kept.back().X()) >= step || std::fabs(pts[i].Y() - kept.back().Y()) >= step)
                kept.push_back(pts[i]);
        kept.push_back(pts.back());
        source = &kept;
    }
    const std::vector<Vector3d>& line = *source;
    FlushDots();
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    const bool whole = m_clip.Holds(bounds);
    // Edges that miss the area, pen and all, are left out: the painter would walk them for nothing.
    const bool cull = line.size() >= kCutPoints && !m_cull.Holds(bounds);
    QPolygonF& run = m_run;
    run.clear();
    bool cutStart = false;  // whether the run starts where an edge was left out
    auto flush = [&](bool cutEnd = false) {
        if (run.size() >= 2) {
            if (cutStart || cutEnd) ExtendCutRun(run, cutStart, cutEnd);
            m_painter.drawPolyline(run);
        }
        run.clear();
    };
    if (whole && !cull) {
        run.reserve(static_cast<int>(line.size()));
        for (const Vector3d& p : line) run << ToScreen(p.X(), p.Y());
        flush();
        return;
    }
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vector3d& a = line[i];
        const Vector3d& b = line[i + 1];
        if (cull && !ViewClip::Meets(m_cull, a, b)) {
            flush(true);
            cutStart = true;
            continue;
        }
        if (whole) {
            if (run.isEmpty()) run << ToScreen(a.X(), a.Y());
            run << ToScreen(b.X(), b.Y());
            continue;
        }
        double t0 = 0.0, t1 = 1.0;
        if (!ClipSegment(m_clip, a.X(), a.Y(), b.X(), b.Y(), t0, t1)) { flush(); continue; }
        const double dx = b.X() - a.X(), dy = b.Y() - a.Y();
        if (run.isEmpty() || t0 > 0.0) {
            flush();
            cutStart = cutStart && t0 == 0.0;
            run << ToScreen(a.X() + dx * t0, a.Y() + dy * t0);
        }
        run << ToScreen(a.X() + dx * t1, a.Y() + dy * t1);
        if (t1 < 1.0) {
            flush();
            cutStart = false;
        }
    }
    flush();
}

void ViewPainter::PaintPolygon(const std::vector<Vector3d>& ring, const Box2d& bounds, const QPen& pen, const QBrush& brush) {
    if (ring.size() < 3) return;
    if (!Visible(bounds)) return;
    if (SubPixel(bounds)) { PaintDot(bounds, brush.style() != Qt::NoBrush && brush.color().alpha() > 0 ? brush.color() : pen.color()); return; }
    // Vertices a fraction of a pixel from the last one kept are dropped as on polylines: a long
    // band seen whole holds thousands of them on a few pixels.
    const std::vector<Vector3d>* source = &ring;
    std::vector<Vector3d> kept;
    if (m_simplify) {
        const double step = kSimplifyPixels / m_scale;
        kept.reserve(ring.size());
        kept.push_back(ring.front());
        for (size_t i = 1; i < ring.size(); ++i)
            if (std::fabs(ring[i].X() - kept.back().X()) >= step || std::fabs(ring[i].Y() - kept.back().Y()) >= step)
                kept.push_back(ring[i]);
        if (kept.size() >= 3) source = &kept;
    }
    std::vector<Vector3d> farCut;
    if (!m_clip.Holds(bounds)) {
        // Cut to the margin box: the new edges run outside the view, where their stroke is not seen.
        farCut = ClipRing(*source, m_clip);
        if (farCut.size() < 3) return;
        source = &farCut;
    }
    // A ring reaching out of the area is filled from its edges near it and a way round the area in
    // place of the rest, and outlined along its own edges near it only.
    if (source->size() >= kCutPoints && !m_cull.Holds(bounds) && ViewClip::CutRing(*source, m_cull, 1.0 / m_scale, m_fill, m_runs)) {
        PaintCutPolygon(*source, pen, brush);
        return;
    }
    QPolygonF& poly = m_run;
    poly.clear();
    poly.reserve(static_cast<int>(source->size()));
    for (const Vector3d& p : *source) poly << ToScreen(p.X(), p.Y());
    FlushDots();
    // A fill under a visible pen is smoothed by the pen's stroke along its edge: filled without
    // smoothing it looks the same and costs less.
    const bool stroked = pen.style() != Qt::NoPen && pen.color().alpha() == 255;
    if (stroked && brush.style() != Qt::NoBrush && m_painter.testRenderHint(QPainter::Antialiasing)) {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(brush);
        m_painter.drawPolygon(poly);
        m_painter.setRenderHint(QPainter::Antialiasing, true);
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPolygon(poly);
        return;
    }
    m_painter.setPen(pen);
    m_painter.setBrush(brush);
    m_painter.drawPolygon(poly);
}

void ViewPainter::PaintCutPolygon(const std::vector<Vector3d>& ring, const QPen& pen, const QBrush& brush) {
    FlushDots();
    const bool smooth = m_painter.testRenderHint(QPainter::Antialiasing);
    const bool stroked = pen.style() != Qt::NoPen && pen.color().alpha() > 0;
    if (brush.style() != Qt::NoBrush && m_fill.size() >= 3) {
        // As a whole ring draws: a fill under an opaque pen without smoothing.
        const bool rough = smooth && stroked && pen.color().alpha() == 255;
        if (rough) m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_run.clear();
        m_run.reserve(static_cast<int>(m_fill.size()));
        for (const Vector3d& p : m_fill) m_run << ToScreen(p.X(), p.Y());
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(brush);
        m_painter.drawPolygon(m_run);
        if (rough) m_painter.setRenderHint(QPainter::Antialiasing, true);
    }
    if (!stroked) return;
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    const size_t n = ring.size();
    for (const ViewClip::Run& r : m_runs) {
        m_run.clear();
        for (size_t k = 0; k <= r.second; ++k) {
            const Vector3d& p = ring[(r.first + k) % n];
            m_run << ToScreen(p.X(), p.Y());
        }
        if (m_run.size() < 2) continue;
        ExtendCutRun(m_run, true, true);
        m_painter.drawPolyline(m_run);
    }
}

void ViewPainter::ExtendCutRun(QPolygonF& run, bool start, bool end) {
    // The painter strokes a line's first and last edges with caps, from which it steps along
    // them: an edge that was inside the line would come out a little aside. A pixel more in line
    // with the cut edge, outside the area as the cut point is, takes the cap instead.
    auto beyond = [](const QPointF& from, const QPointF& at) {
        const QPointF d = at - from;
        const double length = std::hypot(d.x(), d.y());
        return length > 0 ? at + d / length : at;
    };
    if (end) run << beyond(run[run.size() - 2], run.back());
    if (start) run.prepend(beyond(run[1], run[0]));
}

void ViewPainter::PaintSegment(const Vector3d& a, const Vector3d& b, const QPen& pen) {
    Box2d bounds;
    bounds.Add(a);
    bounds.Add(b);
    PaintPolyline({a, b}, bounds, pen);
}

void ViewPainter::PaintLabel(const Vector3d& at, const QString& text, const QPen& pen) {
    Box2d b;
    b.Add(at);
    if (!Visible(b)) return;
    FlushDots();
    m_painter.setPen(pen.color());
    m_painter.drawText(ToScreen(at.X(), at.Y()), text);
}

void ViewPainter::PaintNode(const IGraphicsNode* node, const QPen& pen, const QBrush& brush) {
    if (!node) return;
    if (auto* shape = static_cast<const IGraphicsElementShape*>(node->QueryObject(IGraphicsElementShape::ClassType()))) {
        // Each child is culled on its own bounds.
        for (int i = 0; i < shape->GetChildCount(); ++i) PaintNode(shape->GetChild(i), pen, brush);
        return;
    }
    if (auto* curve = static_cast<const IGraphicsCurve3d*>(node->QueryObject(IGraphicsCurve3d::ClassType()))) {
        const ICurve3d* geometry = curve->GetGeometry();
        if (!geometry) return;
        const Box2d bounds = geometry->GetBounds();
        if (!Visible(bounds)) return;
        // Sub-pixel curves need no points; polylines (made from shared samples) into one buffer.
        if (SubPixel(bounds)) { PaintDot(bounds, pen.color()); return; }
        if (auto* polyline = static_cast<const IPolyline3d*>(geometry->QueryObject(IPolyline3d::ClassType()))) {
            polyline->CopyPointsTo(m_points);
            PaintPolyline(m_points, bounds, pen);
        } else
            PaintPolyline(geometry->Tessellate(0.5 / m_scale), bounds, pen);
        return;
    }
    if (auto* polygon = static_cast<const IGraphicsPolygon*>(node->QueryObject(IGraphicsPolygon::ClassType()))) {
        // Rings are made from shared samples: only for what is in view, into one buffer.
        const Box2d bounds = polygon->GetBounds();
        if (!Visible(bounds)) return;
        polygon->CopyRingTo(m_points);
        PaintPolygon(m_points, bounds, pen, brush);
        return;
    }
    if (auto* text = static_cast<const IGraphicsText*>(node->QueryObject(IGraphicsText::ClassType()))) {
        if (!DrawsLabels()) return;
        // A text runs on beside its anchor: one anchored outside a tile may still reach into it.
        Box2d b;
        b.Add(text->GetPosition());
        if (!Visible(b.Inflated(kTextReachPixels / m_scale))) return;
        FlushDots();
        m_painter.save();
        m_painter.setPen(pen.color());
        m_painter.translate(ToScreen(text->GetPosition().X(), text->GetPosition().Y()));
        m_painter.rotate(-text->GetAngle() * 180.0 / 3.14159265358979323846);
        m_painter.drawText(QPointF(2, -2), QString::fromStdWString(text->GetText()));
        m_painter.restore();
    }
}

}  // namespace vorm
