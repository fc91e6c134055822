#pragma once
// Which stake labels a view shows: a label that would overlap one shown before it (in drawing
// order) is left out, so texts never pile up. Decided once per label on the GUI thread, for the
// tiles about to be drawn and the labels that can reach into them; tiles drawn later on other
// threads read the decisions, so a label is the same in every tile it crosses.
#include <QRectF>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "StyleTable.h"
#include "vorm/Document.h"

namespace vorm {

class LabelPlacement {
public:
    /// Labels are decided for a view `width` x `height` at `center` and `scale`.
    LabelPlacement(const Vector3d& center, double scale, int width, int height)
        : m_center(center), m_scale(scale), m_halfW(width / 2.0), m_halfH(height / 2.0) {}
    /// Decides every label anchored within `area` (view pixels) not decided yet.
    void Place(const IDocument& doc, const StyleTable& styles, const QRect& area);
    /// Whether the text child `child` of element `id` is shown; undecided ones are not.
    bool Shows(const ElementId& id, int child) const { return ShownAt(id, child) != nullptr; }
    /// Where a shown label's text lies in the view (pixels; covers every pixel it draws); null
    /// for one not shown.
    const QRectF* ShownAt(const ElementId& id, int child) const {
        auto it = m_shown.find(Key(id, child));
        return it != m_shown.end() && it->second.shown ? &it->second.rect : nullptr;
    }
    /// Adds the elements with a shown label whose text meets `area` (view pixels), unsorted and
    /// perhaps more than once: the drawing finds them here rather than by their anchors.
    void ShownIn(const QRectF& area, std::vector<ElementId>& out) const;
    /// How far from its anchor a label's text may reach, in pixels.
    static constexpr double kReachPixels = 120.0;

private:
    static uint64_t Key(const ElementId& id, int child) {
        return (static_cast<uint64_t>(id.AsInt64()) << 16) ^ static_cast<uint64_t>(child);
    }
    bool Overlaps(const QRectF& r) const;
    void Keep(const QRectF& r, const ElementId& id);
    Vector3d m_center;
    double m_scale, m_halfW, m_halfH;
    struct Decision {
        bool shown;
        QRectF rect;
    };
    std::unordered_map<uint64_t, Decision> m_shown;
    // Shown labels' boxes by cells of kCell pixels.
    static constexpr double kCell = 64.0;
    struct Shown {
        QRectF rect;
        ElementId id;
    };
    std::unordered_map<uint64_t, std::vector<Shown>> m_cells;
};

}  // namespace vorm
