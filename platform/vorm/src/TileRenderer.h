#pragma once
// Draws tiles of a view on a pool of threads, each into its own image with its own painter.
#include <QImage>
#include <QRect>
#include <vector>

#include "ModelDrawer.h"

namespace vorm {

class TileRenderer {
public:
    static constexpr int kTileSize = 256;
    struct Tile {
        QRect area;  // view pixels
        QImage image;
    };
    /// Draws every tile and returns when all are drawn. The elements come from one index query
    /// over all the tiles (a pan's uncovered column asks once). The caller's thread draws too, and
    /// changes nothing the drawing reads until this returns.
    static void Render(const DrawParams& params, std::vector<Tile>& tiles, qreal devicePixelRatio);
};

}  // namespace vorm
