// A window dragged over a document of N segments (one per 10 x 10 cell, as in the pick
// benchmarks): a box of 1000 x 1000 holding about 10^4 of them, at random places. The twin asks
// every element of the document instead of the index.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <map>
#include <random>

#include "BenchDocument.h"
#include "vorm/BoxSelect.h"
#include "vorm/Document.h"

namespace {

constexpr double kCell = 10.0;
constexpr double kBox = 1000.0;

bench::Segments& Drawing(int64_t n) {
    static std::map<int64_t, bench::Segments> made;
    bench::Segments& m = made[n];
    if (!m.doc) bench::MakeSegments(m, n, kCell, 6.0, 11);
    return m;
}

std::vector<vorm::Vector3d> Corners(const bench::Segments& m) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0, m.side - kBox);
    std::vector<vorm::Vector3d> corners;
    for (int i = 0; i < 64; ++i) corners.emplace_back(u(rng), u(rng), 0.0);
    return corners;
}

void BM_WindowSelect(benchmark::State& state) {
    bench::Segments& m = Drawing(state.range(0));
    const std::vector<vorm::Vector3d> corners = Corners(m);
    size_t i = 0, taken = 0;
    for (auto _ : state) {
        const vorm::Vector3d& a = corners[i++ % corners.size()];
        auto nodes = vorm::BoxSelectElements(m.doc.get(), a, a + vorm::Vector3d(kBox, kBox, 0), vorm::BoxSelectMode::Window,
                                             nullptr, 0.5);
        taken += nodes.size();
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["taken"] = benchmark::Counter(static_cast<double>(taken) / state.iterations());
}

// The plain way: every element's bounds against the box.
void BM_WindowSelectLinear(benchmark::State& state) {
    bench::Segments& m = Drawing(state.range(0));
    const std::vector<vorm::Vector3d> corners = Corners(m);
    size_t i = 0, taken = 0;
    for (auto _ : state) {
        const vorm::Vector3d& a = corners[i++ % corners.size()];
        std::vector<vorm::ElementId> ids;
        for (const vorm::IElement* e : m.elements) {
            const vorm::Box2d b = e->GetElementShape()->GetBounds();
            if (b.minX >= a.X() && b.maxX <= a.X() + kBox && b.minY >= a.Y() && b.maxY <= a.Y() + kBox)
                ids.push_back(e->GetElementId());
        }
        taken += ids.size();
        benchmark::DoNotOptimize(ids);
    }
    state.counters["taken"] = benchmark::Counter(static_cast<double>(taken) / state.iterations());
}

}  // namespace

BENCHMARK(BM_WindowSelect)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSelectLinear)->Arg(1000000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Category visibility lives with the view's styles; nothing is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
