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
constexpr size_t kPartials = 32;      // more than the tiles along the edges of any view
constexpr int kT = TileRenderer::kTileSize;
constexpr int kCell = kT / 4;  // what a pan draws of a tile at a time
constexpr int kAheadCells = 4;  // drawn past the edge a pan moves towards, each step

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
    ClearTiles();
    m_last = QImage();  // a picture of the model as it was is no preview of the model as it is
    m_spare = QImage();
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

TiledPicture::Partial* TiledPicture::FindPartial(const TileKey& key) {
    auto it = m_partials.find(key);
    if (it == m_partials.end()) return nullptr;
    it->second.used = ++m_partialClock;
    return &it->second;
}

void TiledPicture::DropOldPartials() {
    while (m_partials.size() > kPartials) {
        auto oldest = m_partials.begin();
        for (auto it = m_partials.begin(); it != m_partials.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        m_partials.erase(oldest);
    }
}

bool TiledPicture::Paint(const View& view, bool preview, QImage& out, int& rendered, int& parts) {
    rendered = parts = 0;
    int ox = 0, oy = 0;
    Grid& grid = GridFor(view, ox, oy);
    const QRect inView(ox, oy, view.width, view.height);  // the view in its grid's pixels
    const int c0 = FloorDiv(ox, kT), c1 = FloorDiv(ox + view.width - 1, kT);
    const int r0 = FloorDiv(oy, kT), r1 = FloorDiv(oy + view.height - 1, kT);
    std::vector<TileKey> shown;
    std::vector<Work> work;
    QRect fresh;  // tiles of which nothing is drawn yet: their labels are still to decide
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const TileKey key{grid.id, c, r};
            shown.push_back(key);
            if (m_cache.Find(key)) continue;
            const QRect tile(c * kT, r * kT, kT, kT);
            const Partial* partial = FindPartial(key);
            QRegion need = QRegion(tile & inView);
            if (partial) need -= partial->drawn;
            if (need.isEmpty()) continue;
            if (!partial) fresh |= tile;
            if (!partial && need == QRegion(tile)) {
                work.push_back({key, tile, QRegion()});
                continue;
            }
            // What is in view, widened to whole cells so the next steps of a pan find it drawn.
            QRegion part;
            for (const QRect& n : need) {
                const int x0 = c * kT + FloorDiv(n.left() - c * kT, kCell) * kCell;
                const int y0 = r * kT + FloorDiv(n.top() - r * kT, kCell) * kCell;
                const int x1 = c * kT + (FloorDiv(n.right() - c * kT, kCell) + 1) * kCell;
                const int y1 = r * kT + (FloorDiv(n.bottom() - r * kT, kCell) + 1) * kCell;
                part |= QRect(x0, y0, x1 - x0, y1 - y0) & tile;
            }
            if (partial) part -= partial->drawn;
            work.push_back({key, tile, part});
        }
    // Two pictures take turns, the last one staying the preview's source: a new picture of the
    // view's size each pan step (or a copy of the shared one) costs more than what the step uncovers.
    if (!out.isNull() && !out.isDetached()) out = std::move(m_spare);
    const QSize size = QSize(view.width, view.height) * view.dpr;
    if (out.size() != size || out.format() != QImage::Format_ARGB32_Premultiplied)
        out = QImage(size, QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(view.dpr);
    const bool sharp = work.empty() || !preview;
    if (sharp) AddAhead(grid, inView, work, fresh);
    if (!sharp) {
        DrawPreview(view, out);
    } else if (!work.empty()) {
        if (!fresh.isEmpty()) PlaceLabels(grid, view, fresh);
        if (view.doc) view.doc->CountElements(Box2d().Inflated(0), 1);  // the index is packed before others read it
        std::vector<TileRenderer::Tile> jobs;
        for (const Work& w : work) {
            if (w.part.isEmpty()) {
                jobs.push_back({w.tile, QImage(), QRegion()});
                continue;
            }
            Partial& partial = m_partials[w.key];
            if (partial.image.isNull()) {
                partial.image = QImage(w.tile.size() * view.dpr, QImage::Format_ARGB32_Premultiplied);
                partial.image.setDevicePixelRatio(view.dpr);
                partial.image.fill(ModelDrawer::Background());
            }
            partial.used = ++m_partialClock;
            // Each cell is drawn on its own thread, straight into the tile's pixels: the cells
            // are apart, so no pixel is drawn by two painters.
            uchar* bits = partial.image.bits();
            for (const QRect& cell : w.part)
                for (int y = cell.top(); y <= cell.bottom(); y += kCell)
                    for (int x = cell.left(); x <= cell.right(); x += kCell) {
                        QImage onto(bits, partial.image.width(), partial.image.height(), partial.image.bytesPerLine(),
                                    partial.image.format());
                        onto.setDevicePixelRatio(view.dpr);
                        jobs.push_back({w.tile, std::move(onto), QRegion(QRect(x, y, kCell, kCell) & cell)});
                    }
        }
        TileRenderer::Render(ParamsOf(grid, view), jobs, view.dpr);
        size_t next = 0;
        for (const Work& w : work) {
            if (w.part.isEmpty()) {
                ++rendered;
                while (!jobs[next].part.isEmpty()) ++next;
                m_cache.Insert(w.key, std::move(jobs[next++].image));
                continue;
            }
            ++parts;
            auto it = m_partials.find(w.key);
            it->second.drawn |= w.part;
            if (QRegion(w.tile).subtracted(it->second.drawn).isEmpty()) {
                m_cache.Insert(w.key, std::move(it->second.image));
                m_partials.erase(it);
            }
        }
        DropOldPartials();
    }
    QPainter p(&out);
    if (sharp) p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const TileKey& key : shown) {
        const QImage* image = m_cache.Find(key);
        if (!image && sharp) {
            // A partial holds all of its tile that is in view; what it lacks is outside.
            const Partial* partial = FindPartial(key);
            if (partial) image = &partial->image;
        }
        if (image) p.drawImage(QPointF(key.col * kT - ox, key.row * kT - oy), *image);
    }
    p.end();
    if (sharp) {
        m_spare = std::move(m_last);
        m_last = out;
        m_lastView = view;
        m_paintedGrid = grid.id;
        m_paintedAt = inView.topLeft();
    }
    return sharp;
}

void TiledPicture::AddAhead(const Grid& grid, const QRect& inView, std::vector<Work>& work, QRect& fresh) {
    if (grid.id != m_paintedGrid) return;
    const QPoint moved = inView.topLeft() - m_paintedAt;
    // Steps of a pan; a jump is no pan.
    if (moved.isNull() || std::abs(moved.x()) > kCell || std::abs(moved.y()) > kCell) return;
    // The band of cells just past each edge the view moves towards.
    std::vector<QRect> bands;
    if (moved.x() > 0) bands.emplace_back(inView.right() + 1, inView.top(), kCell, inView.height());
    if (moved.x() < 0) bands.emplace_back(inView.left() - kCell, inView.top(), kCell, inView.height());
    if (moved.y() > 0) bands.emplace_back(inView.left(), inView.bottom() + 1, inView.width(), kCell);
    if (moved.y() < 0) bands.emplace_back(inView.left(), inView.top() - kCell, inView.width(), kCell);
    int budget = kAheadCells;
    for (const QRect& band : bands) {
        const int x0 = FloorDiv(band.left(), kCell), x1 = FloorDiv(band.right(), kCell);
        const int y0 = FloorDiv(band.top(), kCell), y1 = FloorDiv(band.bottom(), kCell);
        for (int cy = y0; cy <= y1 && budget > 0; ++cy)
            for (int cx = x0; cx <= x1 && budget > 0; ++cx) {
                const QRect cell(cx * kCell, cy * kCell, kCell, kCell);
                const TileKey key{grid.id, FloorDiv(cell.x(), kT), FloorDiv(cell.y(), kT)};
                if (m_cache.Find(key)) continue;
                const QRect tile(key.col * kT, key.row * kT, kT, kT);
                auto same = std::find_if(work.begin(), work.end(), [&](const Work& w) { return w.key == key; });
                if (same != work.end() && (same->part.isEmpty() || same->part.contains(cell))) continue;
                const Partial* partial = FindPartial(key);
                if (partial && partial->drawn.contains(cell)) continue;
                --budget;
                if (same != work.end()) {
                    same->part |= cell;
                    continue;
                }
                if (!partial) fresh |= tile;
                work.push_back({key, tile, QRegion(cell)});
            }
    }
}

void TiledPicture::DrawDirect(QPainter& painter, const View& view) {
    std::unique_ptr<Grid> grid = MakeGrid(view, 0);
    // Labels are decided over the tiles a fresh grid would draw, as the tiled picture decides them.
    PlaceLabels(*grid, view, QRect(0, 0, (view.width + kT - 1) / kT * kT, (view.height + kT - 1) / kT * kT));
    ModelDrawer::Draw(painter, ParamsOf(*grid, view), QRect(0, 0, view.width, view.height));
}

}  // namespace vorm
