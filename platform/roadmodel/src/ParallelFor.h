#pragma once
// Runs independent pieces of work on the idle threads of Qt's global pool and the calling thread.
#include <QRunnable>
#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace trel::file {

/// Calls `work(i)` once for every i below `n`, on as many threads as are free, and returns when
/// all calls are done. Only threads free now are taken: a pool busy elsewhere (drawing) never
/// leaves the caller waiting for a queued helper, since the caller works through what is left.
template <class Work>
void ParallelFor(size_t n, Work&& work) {
    std::atomic<size_t> next{0};
    auto drain = [&] {
        for (size_t i = next.fetch_add(1); i < n; i = next.fetch_add(1)) work(i);
    };
    std::mutex mutex;
    std::condition_variable done;
    int running = 0;
    class Helper final : public QRunnable {
    public:
        Helper(decltype(drain)& d, std::mutex& m, std::condition_variable& c, int& r) : m_drain(d), m_mutex(m), m_done(c), m_running(r) {}
        void run() override {
            m_drain();
            std::lock_guard<std::mutex> lock(m_mutex);
            if (--m_running == 0) m_done.notify_all();
        }

    private:
        decltype(drain)& m_drain;
        std::mutex& m_mutex;
        std::condition_variable& m_done;
        int& m_running;
    };
    QThreadPool* pool = QThreadPool::globalInstance();
    const int helpers = n > 1 ? std::min<int>(pool->maxThreadCount() - 1, static_cast<int>(n - 1)) : 0;
    for (int k = 0; k < helpers; ++k) {
        auto* helper = new Helper(drain, mutex, done, running);
        helper->setAutoDelete(true);
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++running;
        }
        if (!pool->tryStart(helper)) {
            std::lock_guard<std::mutex> lock(mutex);
            --running;
            delete helper;
            break;
        }
    }
    drain();
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return running == 0; });
}

}  // namespace trel::file
