// A cursor move with snapping on: the key point of an axis of N elements nearest the cursor,
// whole stakes every 20 m included, at a pick tolerance of 8 pixels at 4 pixels a metre. The twin
// scans every key point and projects onto every element.
#include <benchmark/benchmark.h>

#include <memory>

#include "Alignment.h"
#include "BenchAxis.h"
#include "trel/AxisDbObject.h"
#include "vorm/Guid.h"

namespace {

using namespace trel::geo;

constexpr double kTolerance = 2.0;
constexpr double kInterval = 20.0;

std::shared_ptr<trel::AxisDbObject> WindingAxis(int n) {
    auto alignment = std::make_shared<Alignment>();
    alignment->name = QStringLiteral("Bench");
    alignment->horizontal = HorizontalAlignment(0.0, bench::WindingAxis(n));
    return std::make_shared<trel::AxisDbObject>(vorm::GuidUtils::Create(), alignment);
}

void SnapMove(benchmark::State& state, bool byScan) {
    const std::shared_ptr<trel::AxisDbObject> axis = WindingAxis(static_cast<int>(state.range(0)));
    axis->SetProjectionByScan(byScan);
    // Cursors within the tolerance of the axis, so about half the moves find a point.
    std::vector<vorm::Vector3d> cursor;
    for (const Vec2& p : bench::PointsNearStakes(axis->Geometry().horizontal, 1024)) {
        double stake = 0.0;
        vorm::Vector3d foot;
        axis->GetStakeAtPoint(vorm::Vector3d(p.x, p.y, 0.0), stake, foot, nullptr, nullptr, nullptr, false);
        const vorm::Vector3d d = vorm::Vector3d(p.x, p.y, 0.0) - foot;
        cursor.push_back(foot + d * (0.5 * kTolerance / std::max(d.Length(), 1e-9)));
    }
    // Both ways must agree, or the comparison means nothing; this also makes the index.
    // The first 64 cursors: the scan is slow on long axes.
    for (size_t k = 0; k < 64; ++k) {
        const vorm::Vector3d& c = cursor[k];
        trel::AxisKeyPoint a, b;
        axis->SetProjectionByScan(false);
        const bool indexed = axis->NearestKeyPoint(c, kTolerance, kInterval, a);
        axis->SetProjectionByScan(true);
        const bool scanned = axis->NearestKeyPoint(c, kTolerance, kInterval, b);
        if (indexed != scanned || (indexed && (a.stake != b.stake || a.kind != b.kind))) {
            state.SkipWithError("the index and the scan disagree");
            return;
        }
    }
    axis->SetProjectionByScan(byScan);
    trel::AxisKeyPoint out;
    size_t i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        found += axis->NearestKeyPoint(cursor[i++ % cursor.size()], kTolerance, kInterval, out);
        benchmark::DoNotOptimize(out);
    }
    state.counters["snapped"] = benchmark::Counter(static_cast<double>(found) / state.iterations());
}

void BM_SnapMove(benchmark::State& state) { SnapMove(state, false); }
void BM_SnapMoveLinear(benchmark::State& state) { SnapMove(state, true); }

}  // namespace

BENCHMARK(BM_SnapMove)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapMoveLinear)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
