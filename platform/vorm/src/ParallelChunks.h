#pragma once
// A loop over many items split over the cores, for the document's bulk work (bounds, attaching).
#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace vorm::detail {

// Chunks for a loop over n items: one per core for a large loop, one for a small one.
inline size_t ParallelChunks(size_t n) {
    if (n < 8192) return 1;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min<size_t>(cores, n / 4096);
}

// Runs `f(chunk, from, to)` over `chunks` even parts of [0, n), the first on this thread.
template <class F>
void ParallelFor(size_t n, size_t chunks, F&& f) {
    std::vector<std::thread> threads;
    threads.reserve(chunks);
    for (size_t c = 1; c < chunks; ++c) threads.emplace_back([&, c] { f(c, n * c / chunks, n * (c + 1) / chunks); });
    f(0, 0, chunks > 0 ? n / chunks : n);
    for (auto& t : threads) t.join();
}

}  // namespace vorm::detail
