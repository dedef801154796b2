// Calculations per second of the exact calculation, beside the time of one
// default simulated run of the same pedigree.

#include <benchmark/benchmark.h>

#include "bench_pedigrees.h"
#include "exact/exact.h"
#include "simulation/engine.h"

namespace sylvane {
namespace {

using bench::FullPedigree;

// Shows nothing and never stops a run; counts the trees drawn, since the run
// asks once per tree whether to stop.
class TreeCounter final : public SimulationObserver {
 public:
  void RunStarting(int) override { trees = 0; }
  void TreeAccepted(std::int32_t, double) override {}
  bool StopRequested() override {
    ++trees;
    return false;
  }
  void RunFinished(int) override {}

  std::int64_t trees = 0;
};

// The 42-person pedigree with every third person, counted generation by
// generation and slot by slot, affected: most draws are then rejected, and
// the rest of the pedigree still unknown.
Pedigree EveryThirdAffected() {
  Pedigree p = FullPedigree();
  int counted = 0;
  for (Person& person : p.grid.persons) {
    if (person.present && ++counted % 3 == 0) person.phenotype = 1;
  }
  return p;
}

// The whole calculation: the likelihood and every reached person's
// probabilities.
void RunExact(benchmark::State& bench, const Pedigree& pedigree) {
  const int mode = static_cast<int>(bench.range(0));
  ExactModeResult result;
  for (auto _ : bench) {
    result = ExactCalculation(pedigree.grid, mode);
    benchmark::DoNotOptimize(result);
  }
  bench.SetItemsProcessed(bench.iterations());
  bench.counters["likelihood"] = result.likelihood;
}

void BM_Exact(benchmark::State& bench) { RunExact(bench, FullPedigree()); }
BENCHMARK(BM_Exact)->DenseRange(0, 3);

void BM_ExactEveryThirdAffected(benchmark::State& bench) { RunExact(bench, EveryThirdAffected()); }
BENCHMARK(BM_ExactEveryThirdAffected)->DenseRange(0, 3);

// One run with the default settings (100,000 trees, maximum error 0.01), as
// the program runs it; the trees that the last run drew are reported.
void RunDefault(benchmark::State& bench, Pedigree pedigree) {
  const int mode = static_cast<int>(bench.range(0));
  SimulationState state;
  StartSimulation(state, pedigree.grid);
  Random random(20240611);
  TreeCounter observer;
  const RunSettings settings{};
  for (auto _ : bench) {
    RunSimulation(mode, pedigree.grid, state, settings, random, observer);
    benchmark::DoNotOptimize(state.modeResults);
  }
  bench.counters["index"] = state.modeResults[static_cast<std::size_t>(mode)].probabilityIndex;
  bench.counters["trees"] = static_cast<double>(observer.trees);
}

void BM_DefaultRun(benchmark::State& bench) { RunDefault(bench, FullPedigree()); }
BENCHMARK(BM_DefaultRun)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_DefaultRunEveryThirdAffected(benchmark::State& bench) { RunDefault(bench, EveryThirdAffected()); }
BENCHMARK(BM_DefaultRunEveryThirdAffected)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sylvane
