#include "CoarsePicture.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace vorm {
namespace {
constexpr double kMarginPixels = 4.0;  // wider than a coarse pen
}  // namespace

void CoarsePicture::Draw(QPainter& painter, const DrawParams& params, const QRect& area, const QRect& part) {
    const Overview& overview = *params.overview;
    const double s = params.scale;
    const double halfW = params.width / 2.0, halfH = params.height / 2.0;
    const QRect& c = part.isEmpty() ? area : part;
    Box2d box;
    box.Add(params.center.X() + (c.left() - kMarginPixels - halfW) / s,
            params.center.Y() - (c.top() + c.height() + kMarginPixels - halfH) / s);
    box.Add(params.center.X() + (c.left() + c.width() + kMarginPixels - halfW) / s,
            params.center.Y() - (c.top() - kMarginPixels - halfH) / s);
    std::vector<size_t> items;
    overview.Query(box, items);
    struct Entry {
        int order;
        size_t item;
        const Look* look;
    };
    std::vector<Entry> order;
    order.reserve(items.size());
    for (size_t i : items) {
        const Overview::Item& item = overview.GetItem(i);
        const Look& shown = params.styles->Find(item.category);
        if (!shown.visible || !params.doc->GetElement(item.element)) continue;
        const Look& look = item.closed ? params.styles->Find(item.fillCategory) : shown;
        // Outlines under lines, whatever their categories' order says about the detailed picture.
        order.push_back({look.order + (item.closed ? 0 : 1 << 20), i, &look});
    }
    // By order, and within one order by look, so the painter's state changes once per look.
    std::stable_sort(order.begin(), order.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order || (a.order == b.order && a.look < b.look); });
    const Overview::Level& level = overview.LevelFor(s);
    QPolygonF poly;
    // The entries come by look: the painter's state is set once per look, not once per item.
    const Look* current = nullptr;
    int currentKind = -1;
    for (const Entry& e : order) {
        const Overview::Item& item = overview.GetItem(e.item);
        // The item's origin on the device; its points are offsets from it.
        const double ox = (item.origin.X() - params.center.X()) * s + halfW - area.x();
        const double oy = halfH - (item.origin.Y() - params.center.Y()) * s - area.y();
        if ((item.bounds.maxX - item.bounds.minX) * s < 1.0 && (item.bounds.maxY - item.bounds.minY) * s < 1.0) {
            painter.fillRect(QRect(static_cast<int>(std::floor(ox)), static_cast<int>(std::floor(oy)), 1, 1),
                             item.closed ? e.look->fill : e.look->pen.color());
            continue;
        }
        // An outline under two pixels wide is all pen: its fill would change no pixel.
        const int kind = !item.closed ? 0 : item.width * s < 2.0 ? 1 : 2;
        if (e.look != current || kind != currentKind) {
            current = e.look;
            currentKind = kind;
            if (item.closed) {
                // A fill a pixel or two wide needs its pen to show; neither needs smoothing.
                painter.setRenderHint(QPainter::Antialiasing, false);
                QPen pen(e.look->fill, 0);
                pen.setCosmetic(true);
                painter.setPen(pen);
                painter.setBrush(kind == 2 ? e.look->brush : QBrush());
            } else {
                painter.setRenderHint(QPainter::Antialiasing, true);
                // Seen from afar an axis runs down the middle of its road, a pixel or two wide: at
                // full strength the axes would hide the roads.
                QColor color = e.look->pen.color();
                color.setAlpha(color.alpha() * 2 / 5);
                QPen pen(color, 0);
                pen.setCosmetic(true);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
            }
        }
        const auto& pts = level.points[e.item];
        poly.resize(static_cast<int>(pts.size()));
        for (size_t k = 0; k < pts.size(); ++k) poly[static_cast<int>(k)] = QPointF(ox + pts[k].x() * s, oy - pts[k].y() * s);
        if (item.closed) painter.drawPolygon(poly);
        else painter.drawPolyline(poly);
    }
}

}  // namespace vorm
