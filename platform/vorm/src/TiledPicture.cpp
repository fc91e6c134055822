#include "TiledPicture.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "LevelOfDetail.h"
#include "ViewPainter.h"

namespace vorm {
namespace {

constexpr size_t kGrids = 4;
constexpr size_t kCachedTiles = 192;  // 48 MB of 256-pixel tiles
constexpr int kT = TileRenderer::kTileSize;

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

Box2d WorldBox(const Vector3d& c, double s, int w, int h) {
    Box2d b;
    b.Add(c.X() - w / 2.0 / s, c.Y() - h / 2.0 / s);
    b.Add(c.X() + w / 2.0 / s, c.Y() + h / 2.0 / s);
    return b;
}

}  // namespace

struct TiledPicture::Grid {
    uint64_t id;
    Vector3d center;  // the view whose pixels the grid's are
    double scale;
    int width, height;
    std::shared_ptr<const Overview> overview;  // the coarse picture is drawn
    std::shared_ptr<const StyleTable> styles;
    LabelPlacement labels;
};

TiledPicture::TiledPicture() : m_cache(kCachedTiles) {}
TiledPicture::~TiledPicture() = default;

void TiledPicture::Clear() {
    m_grids.clear();
    m_cache.Clear();
    m_last = QImage();  // a picture of the model as it was is no preview of the model as it is
}

std::unique_ptr<TiledPicture::Grid> TiledPicture::MakeGrid(const View& view, uint64_t id) {
    auto overview = view.doc ? LevelOfDetail::Choose(*view.doc, WorldBox(view.center, view.scale, view.width, view.height),
                                                     view.detailLimit)
                             : nullptr;
    return std::unique_ptr<Grid>(new Grid{id, view.center, view.scale, view.width, view.height, std::move(overview),
                                          StyleTable::Current(),
                                          LabelPlacement(view.center, view.scale, view.width, view.height)});
}

TiledPicture::Grid& TiledPicture::GridFor(const View& view, int& ox, int& oy) {
    for (size_t i = 0; i < m_grids.size(); ++i) {
        Grid& g = *m_grids[i];
        if (g.scale != view.scale || g.width != view.width || g.height != view.height) continue;
        const double dx = (view.center.X() - g.center.X()) * view.scale, dy = -(view.center.Y() - g.center.Y()) * view.scale;
        if (std::fabs(dx) > 1e8 || std::fabs(dy) > 1e8 || std::fabs(dx - std::round(dx)) > 1e-6 || std::fabs(dy - std::round(dy)) > 1e-6)
            continue;
        ox = static_cast<int>(std::round(dx));
        oy = static_cast<int>(std::round(dy));
        std::rotate(m_grids.begin(), m_grids.begin() + static_cast<std::ptrdiff_t>(i), m_grids.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        return *m_grids.front();
    }
    ox = oy = 0;
    m_grids.insert(m_grids.begin(), MakeGrid(view, m_nextGrid++));
    if (m_grids.size() > kGrids) m_grids.pop_back();
    return *m_grids.front();
}

DrawParams TiledPicture::ParamsOf(const Grid& grid, const View& view) {
    DrawParams p;
    p.doc = view.doc;
    p.center = grid.center;
    p.scale = grid.scale;
    p.width = grid.width;
    p.height = grid.height;
    p.styles = grid.styles;
    p.overview = grid.overview;
    p.labels = &grid.labels;
    return p;
}

void TiledPicture::PlaceLabels(Grid& grid, const View& view, const QRect& tiles) {
    // Every label that can reach into the tiles is decided before any of them is drawn.
    if (view.doc && !grid.overview && ViewPainter::DrawsLabelsAt(grid.scale)) {
        const int reach = static_cast<int>(std::ceil(LabelPlacement::kReachPixels));
        grid.labels.Place(*view.doc, *grid.styles, tiles.adjusted(-reach, -reach, reach, reach));
    }
}

bool TiledPicture::IsCoarse(const View& view) {
    int ox = 0, oy = 0;
    return GridFor(view, ox, oy).overview != nullptr;
}

void TiledPicture::DrawPreview(const View& view, QImage& out) const {
    QPainter p(&out);
    p.fillRect(QRect(0, 0, view.width, view.height), ModelDrawer::Background());
    if (m_last.isNull()) return;
    const View& l = m_lastView;
    const double k = view.scale / l.scale;
    QTransform t;
    t.translate(view.width / 2.0 + (l.center.X() - view.center.X()) * view.scale,
                view.height / 2.0 - (l.center.Y() - view.center.Y()) * view.scale);
    t.scale(k, k);
    t.translate(-l.width / 2.0, -l.height / 2.0);
    p.setTransform(t);
    p.drawImage(QPointF(0, 0), m_last);
}

bool TiledPicture::Paint(const View& view, bool preview, QImage& out, int& rendered) {
    rendered = 0;
    int ox = 0, oy = 0;
    Grid& grid = GridFor(view, ox, oy);
    const int c0 = FloorDiv(ox, kT), c1 = FloorDiv(ox + view.width - 1, kT);
    const int r0 = FloorDiv(oy, kT), r1 = FloorDiv(oy + view.height - 1, kT);
    struct Shown {
        TileKey key;
        const QImage* image;
    };
    std::vector<Shown> shown;
    std::vector<TileRenderer::Tile> missing;
    QRect missingArea;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const TileKey key{grid.id, c, r};
            const QImage* image = m_cache.Find(key);
            shown.push_back({key, image});
            if (!image) {
                missing.push_back({QRect(c * kT, r * kT, kT, kT), QImage()});
                missingArea |= missing.back().area;
            }
        }
    out = QImage(QSize(view.width, view.height) * view.dpr, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(view.dpr);
    const bool sharp = missing.empty() || !preview;
    if (!sharp) {
        DrawPreview(view, out);
    } else if (!missing.empty()) {
        PlaceLabels(grid, view, missingArea);
        if (view.doc) view.doc->CountElements(Box2d().Inflated(0), 1);  // the index is packed before others read it
        TileRenderer::Render(ParamsOf(grid, view), missing, view.dpr);
        rendered = static_cast<int>(missing.size());
        for (TileRenderer::Tile& t : missing) m_cache.Insert({grid.id, t.area.x() / kT, t.area.y() / kT}, std::move(t.image));
        // Inserting may have dropped older ones; look the shown ones up again.
        for (Shown& s : shown) s.image = m_cache.Find(s.key);
    }
    QPainter p(&out);
    if (sharp) p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const Shown& s : shown)
        if (s.image) p.drawImage(QPointF(s.key.col * kT - ox, s.key.row * kT - oy), *s.image);
    p.end();
    if (sharp) {
        m_last = out;
        m_lastView = view;
    }
    return sharp;
}

void TiledPicture::DrawDirect(QPainter& painter, const View& view) {
    std::unique_ptr<Grid> grid = MakeGrid(view, 0);
    // Labels are decided over the tiles a fresh grid would draw, as the tiled picture decides them.
    PlaceLabels(*grid, view, QRect(0, 0, (view.width + kT - 1) / kT * kT, (view.height + kT - 1) / kT * kT));
    ModelDrawer::Draw(painter, ParamsOf(*grid, view), QRect(0, 0, view.width, view.height));
}

}  // namespace vorm
