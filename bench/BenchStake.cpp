// Stake-at-point through the element index against a scan of every element, and
// loading a large LandXML file.
#include "BenchAxis.h"
#include "LandXmlReader.h"
#include "LandXmlWriter.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>

using namespace trel::geo;

namespace {

// The flag is a template argument, so the choice between project and projectLinear is settled at
// compile time and adds no branch to the timed loop. The axis and the points are built before the
// loop and stay out of the timing.
template <bool Indexed>
void stakeAtPoint(benchmark::State& state)
{
    const HorizontalAlignment axis(0.0, bench::WindingAxis(static_cast<int>(state.range(0))));
    const std::vector<Vec2> points = bench::PointsNearStakes(axis, 1024);
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask fits the 1024 points requested above: i = 1024 wraps to index 0. Another count
        // needs another mask, and a power of two.
        const Vec2 p = points[i++ & 1023];
        benchmark::DoNotOptimize(Indexed ? axis.project(p) : axis.projectLinear(p));
    }
}

void BM_StakeAtPoint(benchmark::State& state)
{
    stakeAtPoint<true>(state);
}

void BM_StakeAtPointLinear(benchmark::State& state)
{
    stakeAtPoint<false>(state);
}

// The centre of a circle of n arcs: every foot ties, so every element is a candidate.
void BM_StakeAtPointAllTied(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<HorizontalElement> arcs;
    for (int i = 0; i < n; ++i) {
        // With n = 4 the arcs start at (0, -1000), (1000, 0), (0, 1000) and (-1000, 0). Each is
        // 1570.8 long with curvature 0.001, so it turns by a quarter circle and ends where the
        // next begins.
        const double dir = 2 * 3.14159265358979323846 * i / n;
        arcs.push_back(HorizontalElement::arc(Vec2(std::sin(dir), -std::cos(dir)) * 1000.0, dir,
                                              2 * 3.14159265358979323846 * 1000.0 / n, 1 / 1000.0));
    }
    const HorizontalAlignment axis(0.0, std::move(arcs));
    for (auto _ : state)
        benchmark::DoNotOptimize(axis.project({0, 0}));
    // Complexity() in the registration fits its curve against this N.
    state.SetComplexityN(n);
}

void BM_LoadLandXml(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("axis.xml"));
    {
        // The inner scope closes the file, flushing buffered bytes to disk before the first read.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the test file");
            return;
        }
        f.write(LandXmlWriter::write(QStringLiteral("Bench"), 0.0, bench::WindingAxis(static_cast<int>(state.range(0)))));
    }
    for (auto _ : state) {
        LandXmlReader reader;
        if (!reader.readFile(path)) {
            state.SkipWithError(qPrintable(reader.errorString()));
            return;
        }
        benchmark::DoNotOptimize(reader.alignments().front().horizontal.length());
    }
}

} // namespace

BENCHMARK(BM_StakeAtPoint)->RangeMultiplier(10)->Range(10, 100000);
BENCHMARK(BM_StakeAtPointLinear)->RangeMultiplier(10)->Range(10, 100000);
BENCHMARK(BM_StakeAtPointAllTied)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_LoadLandXml)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
