#include "TileRenderer.h"

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <atomic>

namespace vorm {
namespace {

// The views' own pool: a model opening on the shared pool must not queue a frame behind it.
QThreadPool& Pool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

void RenderOne(const DrawParams& params, TileRenderer::Tile& tile, qreal dpr) {
    tile.image = QImage(tile.area.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    tile.image.setDevicePixelRatio(dpr);
    QPainter painter(&tile.image);
    ModelDrawer::Draw(painter, params, tile.area);
}

}  // namespace

void TileRenderer::Render(const DrawParams& params, std::vector<Tile>& tiles, qreal dpr) {
    if (tiles.empty()) return;
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < tiles.size();) RenderOne(params, tiles[i], dpr);
    };
    const int helpers = static_cast<int>(std::min<size_t>(tiles.size() - 1, static_cast<size_t>(Pool().maxThreadCount())));
    QSemaphore done;
    for (int h = 0; h < helpers; ++h)
        Pool().start([&] {
            work();
            done.release();
        });
    work();
    done.acquire(helpers);
}

}  // namespace vorm
