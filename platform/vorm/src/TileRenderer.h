#pragma once
// Draws tiles of a view on a pool of threads, each into its own image with its own painter.
#include <QImage>
#include <QRect>
#include <QRegion>
#include <vector>

#include "ModelDrawer.h"

namespace vorm {

class TileRenderer {
public:
    static constexpr int kTileSize = 256;
    struct Tile {
        QRect area;  // view pixels
        QImage image;
        // Empty: the whole tile, into a new image. Otherwise only this part (view pixels, inside
        // the area) is drawn, into the image the tile has; the rest of it is kept.
        QRegion part;
    };
    /// Draws every tile (or its part) and returns when all are drawn. The elements come from one
    /// index query over all of them (a pan's uncovered strip asks once). The caller's thread draws
    /// too, and changes nothing the drawing reads until this returns.
    static void Render(const DrawParams& params, std::vector<Tile>& tiles, qreal devicePixelRatio);
};

}  // namespace vorm
