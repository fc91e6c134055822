#pragma once
// The model picture of a view made of tiles: tiles of one zoom and pixel phase form a grid, kept
// while the view pans by whole pixels; rendered tiles stay in a cache. A zoom may first show the
// last picture scaled while the sharp tiles are still to come.
#include <QImage>
#include <QRegion>
#include <unordered_map>
#include <memory>
#include <vector>

#include "LabelPlacement.h"
#include "TileCache.h"
#include "TileRenderer.h"

class QPainter;

namespace vorm {

class TiledPicture {
public:
    struct View {
        const IDocument* doc = nullptr;
        Vector3d center;
        double scale = 1.0;
        int width = 0, height = 0;
        qreal dpr = 1.0;
        size_t detailLimit = 0;
    };
    TiledPicture();
    ~TiledPicture();
    /// The model or the styles changed: no tile, grid, label decision or last picture holds.
    void Clear();
    /// Drops the rendered tiles only.
    void ClearTiles() {
        m_cache.Clear();
        m_partials.clear();
    }
    /// The view's model picture into `out`. With `preview`, missing tiles are not drawn: the last
    /// picture is shown scaled under the tiles there are, and false says the picture is not sharp.
    /// `rendered` counts the tiles drawn whole, `parts` the tiles of which only a part in view was
    /// drawn (a pan's uncovered strip).
    bool Paint(const View& view, bool preview, QImage& out, int& rendered, int& parts);
    /// Whether the view's picture is the coarse one.
    bool IsCoarse(const View& view);
    /// The picture drawn at once onto `painter`, without tiles or cache: what the tiles must match.
    static void DrawDirect(QPainter& painter, const View& view);

private:
    struct Grid;
    Grid& GridFor(const View& view, int& ox, int& oy);
    static std::unique_ptr<Grid> MakeGrid(const View& view, uint64_t id);
    static DrawParams ParamsOf(const Grid& grid, const View& view);
    static void PlaceLabels(Grid& grid, const View& view, const QRect& tiles);
    void DrawPreview(const View& view, QImage& out) const;
    // A tile of which only what came into view is drawn: it joins the cache once drawn whole.
    struct Partial {
        QImage image;
        QRegion drawn;  // view pixels of the tile's grid
        uint64_t used;
    };
    // What a frame draws of one tile.
    struct Work {
        TileKey key;
        QRect tile;
        QRegion part;  // empty: the whole tile
    };
    /// A pan draws a few cells past the edge it moves towards, so the next column or row of
    /// cells is drawn before it shows, a little each step, instead of at once when it does.
    void AddAhead(const Grid& grid, const QRect& inView, std::vector<Work>& work, QRect& fresh);
    Partial* FindPartial(const TileKey& key);
    void DropOldPartials();
    std::vector<std::unique_ptr<Grid>> m_grids;  // most recent first
    std::unordered_map<TileKey, Partial, TileKey::Hash> m_partials;
    uint64_t m_partialClock = 0;
    uint64_t m_paintedGrid = 0;  // the grid and place of the last sharp frame
    QPoint m_paintedAt;
    uint64_t m_nextGrid = 1;
    TileCache m_cache;
    QImage m_last;  // the last sharp picture, and the view it shows
    QImage m_spare;  // the one before it: the next picture is drawn into its pixels
    View m_lastView;
};

}  // namespace vorm
