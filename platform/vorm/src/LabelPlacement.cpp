/*
 * Decides which text labels of a document are shown on screen so that shown ones do not overlap.
 * Place gathers the labels anchored in one screen area, takes them in drawing order and shows each
 * whose rectangle is still free. Shown rectangles go into a grid of square cells, which Overlaps
 * and ShownIn search by cell. Decisions persist between calls, so labels placed by an earlier call
 * hold their room against later ones.
 */
#include "LabelPlacement.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace vorm {
namespace {

// Packs the column into the high half and the row into the low half. Without the mask a negative
// row would sign-extend over the column: (1, -1) must give 0x1ffffffff.
uint64_t CellKey(int64_t cx, int64_t cy) { return (static_cast<uint64_t>(cx) << 32) ^ static_cast<uint64_t>(cy & 0xffffffff); }

}  // namespace

bool LabelPlacement::Overlaps(const QRectF& r) const {
    // floor, not truncation, so that -0.5 falls in cell -1 rather than sharing cell 0 with 0.5.
    for (int64_t cy = static_cast<int64_t>(std::floor(r.top() / kCell)); cy <= static_cast<int64_t>(std::floor(r.bottom() / kCell)); ++cy)
        for (int64_t cx = static_cast<int64_t>(std::floor(r.left() / kCell)); cx <= static_cast<int64_t>(std::floor(r.right() / kCell)); ++cx) {
            auto it = m_cells.find(CellKey(cx, cy));
            if (it == m_cells.end()) continue;
            for (const Shown& o : it->second)
                if (o.rect.intersects(r)) return true;
        }
    return false;
}

// Appends without clearing `out`. An id can come more than once, since a rectangle is stored in
// each cell it touches.
void LabelPlacement::ShownIn(const QRectF& r, std::vector<ElementId>& out) const {
    for (int64_t cy = static_cast<int64_t>(std::floor(r.top() / kCell)); cy <= static_cast<int64_t>(std::floor(r.bottom() / kCell)); ++cy)
        for (int64_t cx = static_cast<int64_t>(std::floor(r.left() / kCell)); cx <= static_cast<int64_t>(std::floor(r.right() / kCell)); ++cx) {
            auto it = m_cells.find(CellKey(cx, cy));
            if (it == m_cells.end()) continue;
            for (const Shown& o : it->second)
                if (o.rect.intersects(r)) out.push_back(o.id);
        }
}

// Stores the rectangle in every cell it touches, so two overlapping rectangles share at least one
// cell and a search needs only its own cells.
void LabelPlacement::Keep(const QRectF& r, const ElementId& id) {
    for (int64_t cy = static_cast<int64_t>(std::floor(r.top() / kCell)); cy <= static_cast<int64_t>(std::floor(r.bottom() / kCell)); ++cy)
        for (int64_t cx = static_cast<int64_t>(std::floor(r.left() / kCell)); cx <= static_cast<int64_t>(std::floor(r.right() / kCell)); ++cx)
            m_cells[CellKey(cx, cy)].push_back({r, id});
}

// The centre, scale and half sizes must be set first, with a scale other than zero.
void LabelPlacement::Place(const IDocument& doc, const StyleTable& styles, const QRect& area) {
    auto toScreen = [&](const Vector3d& p) {
        return QPointF((p.X() - m_center.X()) * m_scale + m_halfW, m_halfH - (p.Y() - m_center.Y()) * m_scale);
    };
    // The inverse of toScreen, with Y flipped. QRect's right() and bottom() name the last pixel,
    // hence the + 1: an area 256 wide from 0 has right() 255 but ends at 256.
    Box2d box;
    box.Add(m_center.X() + (area.left() - m_halfW) / m_scale, m_center.Y() - (area.bottom() + 1 - m_halfH) / m_scale);
    box.Add(m_center.X() + (area.right() + 1 - m_halfW) / m_scale, m_center.Y() - (area.top() - m_halfH) / m_scale);
    std::vector<ElementId> ids;
    doc.QueryElements(box, ids);
    struct Label {
        int order;
        size_t rank;
        ElementId id;
        int child;
        const IGraphicsText* text;
    };
    std::vector<Label> labels;
    for (size_t rank = 0; rank < ids.size(); ++rank) {
        const IElement* e = doc.GetElement(ids[rank]);
        const IGraphicsElementShape* shape = e ? e->GetElementShape() : nullptr;
        if (!shape) continue;
        const Look& look = styles.Find(e->GetBasicInformation()->GetCategoryUid());
        if (!look.visible) continue;
        for (int i = 0; i < shape->GetChildCount(); ++i) {
            const IGraphicsNode* node = shape->GetChild(i);
            auto* text = static_cast<const IGraphicsText*>(node->QueryObject(IGraphicsText::ClassType()));
            // A label already decided, shown or hidden, keeps its decision.
            if (!text || m_shown.count(Key(ids[rank], i))) continue;
            const QPointF at = toScreen(text->GetPosition());
            // Half-open on the right and bottom, so an anchor on the border of two adjoining areas
            // belongs to just one.
            if (at.x() < area.left() || at.x() >= area.right() + 1 || at.y() < area.top() || at.y() >= area.bottom() + 1) continue;
            labels.push_back({look.order, rank, ids[rank], i, text});
        }
    }
    // The drawing order: by category order, then as the query gave them (by id), then by child.
    std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.order < b.order; });
    // Measured as the tiles draw it: the default font on an image, not on the screen.
    static const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QFontMetricsF metrics(QFont(), &device);
    for (const Label& l : labels) {
        // The text as the view draws it: two pixels right of and above its anchor, turned with it.
        const QRectF local = metrics.boundingRect(QString::fromStdWString(l.text->GetText())).translated(2, -2);
        // Qt applies the later call first: the text turns about its anchor, then moves there. The
        // angle is negated because screen Y runs down.
        QTransform turn;
        turn.translate(toScreen(l.text->GetPosition()).x(), toScreen(l.text->GetPosition()).y());
        turn.rotate(-l.text->GetAngle() * 180.0 / 3.14159265358979323846);
        // The upright box around the turned text: 100 by 10 at 45 degrees claims about 78 by 78.
        const QRectF onScreen = turn.mapRect(local);
        const bool shown = !Overlaps(onScreen);
        // Only shown labels take up room; a hidden one is recorded below but blocks nothing.
        if (shown) Keep(onScreen, l.id);
        m_shown.emplace(Key(l.id, l.child), Decision{shown, onScreen});
    }
}

}  // namespace vorm
