#pragma once
// Draws the model, or an area of it, for a view: the same pixels whether the area is a tile on a
// worker thread or the whole view on the GUI thread. Reads only const data.
#include <QRect>
#include <memory>
#include <vector>

#include "LabelPlacement.h"
#include "StyleTable.h"
#include "vorm/Document.h"
#include "vorm/Overview.h"

class QPainter;

namespace vorm {

/// An element that may touch an area, with its plan bounds.
struct DrawCandidate {
    ElementId id;
    Box2d bounds;
};

/// What a drawing of the model depends on, fixed when its tiles are asked for.
struct DrawParams {
    const IDocument* doc = nullptr;
    Vector3d center;  // the view the pixels belong to
    double scale = 1.0;
    int width = 0, height = 0;
    std::shared_ptr<const StyleTable> styles;
    std::shared_ptr<const Overview> overview;  // set when the coarse picture is drawn
    const LabelPlacement* labels = nullptr;    // which labels show; none without it
    // The elements found once for areas drawn together, in id order: each area takes those
    // whose bounds meet it instead of asking the index again. Null: each area asks.
    const std::vector<DrawCandidate>* candidates = nullptr;
};

class ModelDrawer {
public:
    /// Draws `area` (view pixels) onto `painter`, whose device origin is the area's corner. With
    /// `part` (inside the area), only what reaches the part is drawn, each pixel of it as in a
    /// drawing of the whole area; the caller clips the painter to the part.
    static void Draw(QPainter& painter, const DrawParams& params, const QRect& area, const QRect& part = QRect());
    static const QColor& Background();
    /// What the detailed drawing of any part of `area` may draw, from one index query; empty
    /// when the coarse picture or nothing is drawn.
    static std::vector<DrawCandidate> Candidates(const DrawParams& params, const QRect& area);

private:
    /// Every element the area shows, or with `laterOnly` those added after the coarse picture was made.
    static void DrawDetail(QPainter& painter, const DrawParams& params, const QRect& area, const QRect& part, bool laterOnly);
};

}  // namespace vorm
