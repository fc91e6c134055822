// A cursor move with snapping on, in the stake input choosing the end stake of a stake range:
// through the action manager to the stake input, the snap to the key point of an axis of N
// elements nearest the cursor (whole stakes every 20 m included, at the pick tolerance, 2 m at 4
// pixels a metre), the point callback, the prompt naming the point, and the marker; in the
// document of a million elements. The key point alone is BM_SnapKeyPoint. The twins project and
// find key points by a scan of every element and key point.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "BenchAxis.h"
#include "BenchDocument.h"
#include "BenchStakeInput.h"
#include "trel/AxisDbObject.h"
#include "trel/StakeSnap.h"
#include "vorm/Guid.h"
#include "vorm/Pick.h"
#include "vorm/Ui.h"

namespace {

using namespace trel::geo;

constexpr double kPixelsPerMetre = 4.0;
constexpr double kInterval = 20.0;

// The snap's pick tolerance in metres at kPixelsPerMetre.
double Tolerance() { return vorm::PickNodeReferenceOption::DefaultPixelTolerance() / kPixelsPerMetre; }

// Cursors within half the tolerance of the axis, so many moves find a point and the rest do not.
std::vector<vorm::Vector3d> CursorsNearAxis(const trel::AxisDbObject& axis, double tolerance) {
    std::vector<vorm::Vector3d> cursor;
    for (const Vec2& p : bench::PointsNearStakes(axis.Geometry().horizontal, 1024)) {
        double stake = 0.0;
        vorm::Vector3d foot;
        axis.GetStakeAtPoint(vorm::Vector3d(p.x, p.y, 0.0), stake, foot, nullptr, nullptr, nullptr, false);
        const vorm::Vector3d d = vorm::Vector3d(p.x, p.y, 0.0) - foot;
        cursor.push_back(foot + d * (0.5 * tolerance / std::max(d.Length(), 1e-9)));
    }
    return cursor;
}

// Both ways must agree, or the comparison means nothing; this also makes the index. The first
// 64 cursors: the scan is slow on long axes. Sets the counter of cursors that find a point.
bool KeyPointsAgree(benchmark::State& state, trel::AxisDbObject& axis, const std::vector<vorm::Vector3d>& cursor,
                    double tolerance, bool byScan) {
    for (size_t k = 0; k < 64; ++k) {
        trel::AxisKeyPoint a, b;
        axis.SetProjectionByScan(false);
        const bool indexed = axis.NearestKeyPoint(cursor[k], tolerance, kInterval, a);
        axis.SetProjectionByScan(true);
        const bool scanned = axis.NearestKeyPoint(cursor[k], tolerance, kInterval, b);
        if (indexed != scanned || (indexed && (a.stake != b.stake || a.kind != b.kind))) {
            state.SkipWithError("the index and the scan disagree");
            return false;
        }
    }
    axis.SetProjectionByScan(false);
    int64_t found = 0;
    trel::AxisKeyPoint out;
    for (const vorm::Vector3d& c : cursor) found += axis.NearestKeyPoint(c, tolerance, kInterval, out);
    state.counters["snapped"] = static_cast<double>(found) / cursor.size();
    axis.SetProjectionByScan(byScan);
    return true;
}

void SnapKeyPoint(benchmark::State& state, bool byScan) {
    const auto axis = std::make_shared<trel::AxisDbObject>(vorm::GuidUtils::Create(),
                                                           bench::WindingAlignment(static_cast<int>(state.range(0))));
    const double tolerance = Tolerance();
    const std::vector<vorm::Vector3d> cursor = CursorsNearAxis(*axis, tolerance);
    if (!KeyPointsAgree(state, *axis, cursor, tolerance, byScan)) return;
    trel::AxisKeyPoint out;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(axis->NearestKeyPoint(cursor[i++ % cursor.size()], tolerance, kInterval, out));
        benchmark::DoNotOptimize(out);
    }
}

void SnapMove(benchmark::State& state, bool byScan) {
    trel::StakeSnap::SetOn(true);
    trel::StakeSnap::SetInterval(kInterval);
    {
        bench::StakeInputMoves moves(state, byScan);
        const double tolerance = Tolerance();
        const std::vector<vorm::Vector3d> cursor = CursorsNearAxis(moves.Axis(), tolerance);
        if (KeyPointsAgree(state, moves.Axis(), cursor, tolerance, byScan) &&
            moves.Start(state, cursor, kPixelsPerMetre)) {
            // A move onto a key point must name it on the prompt, or the snap is not in what is timed.
            trel::AxisKeyPoint point;
            auto onPoint = std::find_if(cursor.begin() + 2, cursor.end(), [&](const vorm::Vector3d& c) {
                return moves.Axis().NearestKeyPoint(c, tolerance, kInterval, point);
            });
            if (onPoint == cursor.end()) {
                state.SkipWithError("no cursor near a key point");
            } else {
                moves.Manager()->MouseMove(*onPoint);
                if (moves.Manager()->GetPromptMessage().find(trel::StakeSnap::Label(moves.Axis(), point)) ==
                    std::wstring::npos)
                    state.SkipWithError("the move does not snap");
                else
                    moves.Run(state);
            }
        }
    }
    trel::StakeSnap::SetOn(false);
}

void BM_SnapMove(benchmark::State& state) { SnapMove(state, false); }
void BM_SnapMoveLinear(benchmark::State& state) { SnapMove(state, true); }
void BM_SnapKeyPoint(benchmark::State& state) { SnapKeyPoint(state, false); }
void BM_SnapKeyPointLinear(benchmark::State& state) { SnapKeyPoint(state, true); }

}  // namespace

int main(int argc, char** argv) {
    return bench::RunStakeInputBenchmarks(argc, argv, [] {
        for (int64_t n : {1000, 100000}) {
            benchmark::RegisterBenchmark("BM_SnapMove", BM_SnapMove)->Arg(n)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("BM_SnapMoveLinear", BM_SnapMoveLinear)->Arg(n)->Unit(benchmark::kMicrosecond);
        }
        for (int64_t n : {1000, 100000}) {
            benchmark::RegisterBenchmark("BM_SnapKeyPoint", BM_SnapKeyPoint)->Arg(n)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("BM_SnapKeyPointLinear", BM_SnapKeyPointLinear)->Arg(n)->Unit(benchmark::kMicrosecond);
        }
    });
}
