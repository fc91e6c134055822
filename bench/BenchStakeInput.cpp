// One cursor move while the end stake of a stake range is chosen: through the action manager to
// the stake input, the point callback, the projection onto the axis, the prompt text and the
// temporary line; on an axis of N elements in a document of a million elements. The twin asks
// the same axis to project by a scan of every element.
#include <benchmark/benchmark.h>


#include "BenchDocument.h"
#include "BenchStakeInput.h"
#include "vorm/Ui.h"

namespace {

void StakeInputMove(benchmark::State& state, bool byScan) {
    bench::StakeInputMoves moves(state, byScan);
    if (moves.Start(state, moves.CursorsOverRoad(), 1.0)) moves.Run(state);
}

void BM_StakeInputMove(benchmark::State& state) { StakeInputMove(state, false); }
void BM_StakeInputMoveLinear(benchmark::State& state) { StakeInputMove(state, true); }

}  // namespace

int main(int argc, char** argv) {
    return bench::RunStakeInputBenchmarks(argc, argv, [] {
        for (int64_t n : {100, 1000, 10000, 100000}) {
            benchmark::RegisterBenchmark("BM_StakeInputMove", BM_StakeInputMove)->Arg(n)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("BM_StakeInputMoveLinear", BM_StakeInputMoveLinear)->Arg(n)->Unit(benchmark::kMicrosecond);
        }
    });
}
