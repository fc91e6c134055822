#pragma once
// Draws the model, or an area of it, for a view: the same pixels whether the area is a tile on a
// worker thread or the whole view on the GUI thread. Reads only const data.
#include <QRect>
#include <memory>

#include "LabelPlacement.h"
#include "StyleTable.h"
#include "vorm/Document.h"
#include "vorm/Overview.h"

class QPainter;

namespace vorm {

/// What a drawing of the model depends on, fixed when its tiles are asked for.
struct DrawParams {
    const IDocument* doc = nullptr;
    Vector3d center;  // the view the pixels belong to
    double scale = 1.0;
    int width = 0, height = 0;
    std::shared_ptr<const StyleTable> styles;
    std::shared_ptr<const Overview> overview;  // set when the coarse picture is drawn
    const LabelPlacement* labels = nullptr;    // which labels show; none without it
};

class ModelDrawer {
public:
    /// Draws `area` (view pixels) onto `painter`, whose device origin is the area's corner.
    static void Draw(QPainter& painter, const DrawParams& params, const QRect& area);
    static const QColor& Background();

private:
    /// Every element the area shows, or with `laterOnly` those added after the coarse picture was made.
    static void DrawDetail(QPainter& painter, const DrawParams& params, const QRect& area, bool laterOnly);
};

}  // namespace vorm
