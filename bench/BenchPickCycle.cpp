// One Tab in a pick: the candidate query at the cycle's spot and the step to the next one,
// through the document's index, against a scan of every element that ranks the same way.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "BenchDocument.h"
#include "vorm/Document.h"
#include "vorm/Pick.h"
#include "vorm/PickCycle.h"

namespace {

using bench::CategoryFilter;

// Denser than a drawing, so most spots hold several candidates to step through.
constexpr double kCell = 6.0;
constexpr double kTolerance = 8.0;

struct Model : bench::Segments {
    int agrees = -1;
    double meanCandidates = 0;
};

Model& ModelOf(int64_t n) {
    static std::map<int64_t, std::unique_ptr<Model>> models;
    auto it = models.find(n);
    if (it != models.end()) return *it->second;
    models.clear();
    auto m = std::make_unique<Model>();
    bench::MakeSegments(*m, n, kCell, 6.0, 17);
    Model& ref = *m;
    models.emplace(n, std::move(m));
    return ref;
}

// The same candidates without the index: every element's distance, those within the
// tolerance that the filter allows, nearest first (ties to the smaller id).
std::vector<vorm::PickHit> ScanCandidates(const Model& m, const CategoryFilter& filter, const vorm::Vector3d& p) {
    std::vector<vorm::PickHit> out;
    for (const vorm::IElement* e : m.elements) {
        const double d = e->GetElementShape()->DistanceInPlan(p);
        if (d > kTolerance || !filter.AllowElement(e->GetElementId())) continue;
        vorm::PickHit h;
        h.node = vorm::IGraphicsNodeReference::CreateGraphicsElementShapeReference(e->GetElementId());
        h.distance = d;
        out.push_back(std::move(h));
    }
    std::stable_sort(out.begin(), out.end(), [](const vorm::PickHit& a, const vorm::PickHit& b) { return a.distance < b.distance; });
    return out;
}

bool SameIds(const std::vector<vorm::PickHit>& a, const std::vector<vorm::PickHit>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].node->IsEqual(*b[i].node)) return false;
    return true;
}

// One Tab per iteration: a fresh cycle every eight keys, at the next cursor spot.
template <class Query>
void RunCycle(benchmark::State& state, const Model& m, Query query) {
    vorm::PickCycle cycle;
    size_t i = 0, steps = 0, chosen = 0;
    for (auto _ : state) {
        if ((steps++ & 7) == 0) cycle.Reset();
        const vorm::Vector3d& at = cycle.IsActive() ? cycle.Anchor() : m.cursor[i++ & 1023];
        const vorm::IGraphicsNodeReference* node = cycle.Step(query(at), at, true);
        chosen += node ? 1 : 0;
        benchmark::DoNotOptimize(node);
    }
    state.counters["chosen_rate"] = static_cast<double>(chosen) / static_cast<double>(state.iterations());
    state.counters["candidates"] = m.meanCandidates;
}

void BM_PickCycleLinear(benchmark::State& state) {
    Model& m = ModelOf(state.range(0));
    CategoryFilter filter(m.doc.get());
    RunCycle(state, m, [&](const vorm::Vector3d& p) { return ScanCandidates(m, filter, p); });
}

void BM_PickCycle(benchmark::State& state) {
    Model& m = ModelOf(state.range(0));
    CategoryFilter filter(m.doc.get());
    vorm::PickTarget target;
    filter.SetPickTargetOption(&target);
    auto query = [&](const vorm::Vector3d& p) {
        return vorm::IPickNodeReferenceAction::HitCandidates(m.doc.get(), p, kTolerance, &filter, target);
    };
    // The index and the scan must offer the same candidates in the same order at every spot.
    if (m.agrees < 0) {
        m.agrees = 1;
        size_t total = 0;
        for (const vorm::Vector3d& p : m.cursor) {
            const auto indexed = query(p);
            total += indexed.size();
            if (!SameIds(indexed, ScanCandidates(m, filter, p))) m.agrees = 0;
        }
        m.meanCandidates = static_cast<double>(total) / static_cast<double>(m.cursor.size());
    }
    if (!m.agrees) {
        state.SkipWithError("index and scan disagree");
        return;
    }
    RunCycle(state, m, query);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    for (int64_t n : {1000, 10000, 100000, 1000000}) {
        benchmark::RegisterBenchmark("BM_PickCycle", BM_PickCycle)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_PickCycleLinear", BM_PickCycleLinear)->Arg(n)->Unit(benchmark::kMicrosecond);
    }
    return bench::RunBenchmarks(argc, argv);
}
