// Trees per second of the calculation, reported as items_per_second.

#include <benchmark/benchmark.h>

#include "bench_pedigrees.h"
#include "pedigree/pedigree.h"
#include "simulation/engine.h"

namespace sylvane {
namespace {

using bench::FullPedigree;
using bench::QuietObserver;
using bench::ThreeGenerations;

// Times RunSimulation on a full, a new and a three-generation pedigree. The BM_ functions hand a
// pedigree and a mode to RunBenchmark, which prepares the state once and repeats the run on that
// state and one random generator, so later iterations continue the random sequence instead of
// replaying it.
constexpr std::int32_t kTreesPerRun = 20000;

void RunBenchmark(benchmark::State& bench, Pedigree pedigree, int mode) {
  SimulationState state;
  StartSimulation(state, pedigree.grid);
  Random random(20240611);
  QuietObserver observer;
  // maxError 0 never stops a run early, so every run draws all its trees.
  const RunSettings settings{kTreesPerRun, 0.0};
  for (auto _ : bench) {
    RunSimulation(mode, pedigree.grid, state, settings, random, observer);
    benchmark::DoNotOptimize(state.modeResults);
  }
  // Counts trees, not runs: 50 iterations give 50 * 20000 = 1000000 items.
  bench.SetItemsProcessed(bench.iterations() * kTreesPerRun);
  bench.counters["index"] = state.modeResults[static_cast<std::size_t>(mode)].probabilityIndex;
}

void BM_FullPedigree(benchmark::State& bench) {
  RunBenchmark(bench, FullPedigree(), static_cast<int>(bench.range(0)));
}
// DenseRange includes both ends, so modes 0, 1, 2 and 3 are each timed.
BENCHMARK(BM_FullPedigree)->DenseRange(0, 3);

void BM_SansNom(benchmark::State& bench) {
  Pedigree p;
  NewPedigree(p);
  RunBenchmark(bench, p, AutosomalRecessive);
}
BENCHMARK(BM_SansNom);

void BM_ThreeGenerations(benchmark::State& bench) {
  RunBenchmark(bench, ThreeGenerations(), static_cast<int>(bench.range(0)));
}
BENCHMARK(BM_ThreeGenerations)->DenseRange(0, 3);

}  // namespace
}  // namespace sylvane
