#include "TileRenderer.h"

#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace vorm {
namespace {

// Qt's pool and semaphore lock inside Qt, out of the thread sanitizer's sight: their hand-offs are
// told to it, or every tile's reads look like races with what the GUI thread did before.
char s_startToken;
#if defined(__SANITIZE_THREAD__)
void HandOff(void* token) { __tsan_release(token); }
void TakeOver(void* token) { __tsan_acquire(token); }
#else
void HandOff(void*) {}
void TakeOver(void*) {}
#endif

// The views' own pool: a model opening on the shared pool must not queue a frame behind it.
// Each thread's first text loads its own fonts, a few milliseconds, several threads in turn: done
// once when the pool starts, on each of its threads, rather than in whichever frame first shows a
// label on them. A job per thread, held until all are running, so no thread takes two.
class FontWarmer final : public QRunnable {
public:
    FontWarmer(std::shared_ptr<std::atomic<int>> waiting, std::shared_ptr<QSemaphore> gate, int count)
        : m_waiting(std::move(waiting)), m_gate(std::move(gate)), m_count(count) {}
    void run() override {
        {
            QImage image(64, 16, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawText(QPointF(2, 12), QStringLiteral("K0+123.456789"));
            painter.rotate(30);
            painter.drawText(QPointF(2, 12), QStringLiteral("K0+123.456789"));
        }
        if (m_waiting->fetch_sub(1) == 1) m_gate->release(m_count);
        m_gate->acquire();
    }

private:
    std::shared_ptr<std::atomic<int>> m_waiting;
    std::shared_ptr<QSemaphore> m_gate;
    int m_count;
};

QThreadPool& Pool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        p->setExpiryTimeout(-1);
        const int threads = p->maxThreadCount();
        auto waiting = std::make_shared<std::atomic<int>>(threads);
        auto gate = std::make_shared<QSemaphore>();
        for (int i = 0; i < threads; ++i) p->start(new FontWarmer(waiting, gate, threads));
        return p;
    }();
    return *pool;
}

void RenderOne(const DrawParams& params, TileRenderer::Tile& tile, qreal dpr) {
    if (tile.part.isEmpty()) {
        tile.image = QImage(tile.area.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        tile.image.setDevicePixelRatio(dpr);
        QPainter painter(&tile.image);
        ModelDrawer::Draw(painter, params, tile.area);
        return;
    }
    // The same device and transform as the whole tile, clipped: the part's pixels are the tile's.
    QPainter painter(&tile.image);
    painter.setClipRegion(tile.part.translated(-tile.area.topLeft()));
    ModelDrawer::Draw(painter, params, tile.area, tile.part.boundingRect());
}

// A helper's share of the tiles. Its own runnable, not a wrapped function: nothing of it may be
// read before the hand-off is taken over.
template <class Work>
class Helper final : public QRunnable {
public:
    Helper(Work& work, QSemaphore& done) : m_work(work), m_done(done) {}
    void run() override {
        TakeOver(&s_startToken);
        m_work();
        HandOff(&m_done);
        m_done.release();
    }

private:
    Work& m_work;
    QSemaphore& m_done;
};

}  // namespace

void TileRenderer::Render(const DrawParams& params, std::vector<Tile>& tiles, qreal dpr) {
    if (tiles.empty()) return;
    QRect all;
    int64_t drawn = 0;
    for (const Tile& t : tiles) {
        const QRect r = t.part.isEmpty() ? t.area : t.part.boundingRect();
        all |= r;
        drawn += static_cast<int64_t>(r.width()) * r.height();
    }
    // One query over what is drawn, unless it is spread apart (a column and a row of a diagonal
    // pan), where one box would take in the whole view.
    const bool together = static_cast<int64_t>(all.width()) * all.height() <= 2 * drawn;
    const std::vector<DrawCandidate> candidates = together ? ModelDrawer::Candidates(params, all) : std::vector<DrawCandidate>();
    DrawParams shared = params;
    if (!params.overview && together) shared.candidates = &candidates;
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < tiles.size();) RenderOne(shared, tiles[i], dpr);
    };
    const int helpers = static_cast<int>(std::min<size_t>(tiles.size() - 1, static_cast<size_t>(Pool().maxThreadCount())));
    QSemaphore done;
    std::vector<Helper<decltype(work)>*> started;
    for (int h = 0; h < helpers; ++h) started.push_back(new Helper<decltype(work)>(work, done));  // the pool deletes them
    HandOff(&s_startToken);
    for (auto* helper : started) Pool().start(helper);
    work();
    done.acquire(helpers);
    TakeOver(&done);
}

}  // namespace vorm
