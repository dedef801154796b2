// The blocked Gibbs sampler past the exact bound: a founder-population
// genealogy of 430 persons (60 founders, 12 generations married at random
// within each, 70 % of phenotypes seen, recessive, q = 0.05), which no exact
// method computes, sampled on every core until every posterior and risk has
// a standard error of at most 0.005; and, on smaller genealogies of the same
// making whose loops need tables of 3^12 to 3^15 entries (within the exact
// bound), the sampler's answers against the exact ones, in standard errors.
// The counters give the largest standard error, R-hat, the sweeps, and the
// largest distance from the exact answer in standard errors.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "family/calculation.h"
#include "family/gibbs_sampler.h"
#include "support/founder_population.h"

namespace sylvane {
namespace {

constexpr int kRecessive[] = {0};

family::Model PopulationModel() {
  family::Model model;
  model.alleleFrequency = 0.05;
  return model;
}

void BM_SamplerFounderPopulation(benchmark::State& state) {
  const family::Family f = test::FounderPopulationFamily({});
  const family::Model model = PopulationModel();
  const family::FamilyCalculation exact = family::CalculateFamily(f, model, kRecessive);
  if (exact.ok()) {
    state.SkipWithError("the genealogy is within the exact bound");
    return;
  }
  family::SamplerOptions options;
  options.samples = static_cast<std::size_t>(state.range(0));
  family::FamilySampling sampling;
  for (auto _ : state) {
    sampling = family::SampleFamily(f, model, kRecessive, options);
    if (!sampling.ok() || !sampling.modes[0].possible) {
      state.SkipWithError("not sampled");
      return;
    }
  }
  const family::SampledMode& mode = sampling.modes[0];
  state.counters["persons"] = static_cast<double>(f.size());
  state.counters["largestError"] = mode.largestError;
  state.counters["rHat"] = mode.largestRHat;
  state.counters["sweeps"] = static_cast<double>(mode.sweeps);
  state.counters["blocks"] = static_cast<double>(mode.blocks);
  state.counters["largestBlock"] = static_cast<double>(mode.largestBlock);
  state.counters["chains"] = static_cast<double>(sampling.chains);
}
BENCHMARK(BM_SamplerFounderPopulation)->Arg(20000)->Arg(60000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Genealogies of state.range(0) founders and state.range(1) generations
// (each of half as many persons as there are founders, and 5 more) whose
// loops are within the exact bound, the largest clique of 12 to 14 persons;
// the sampler at a bound of blocks far below what the whole family needs.
void BM_SamplerAgainstExact(benchmark::State& state) {
  test::FounderPopulation shape;
  shape.founders = static_cast<int>(state.range(0));
  shape.generations = static_cast<int>(state.range(1));
  shape.persons = shape.founders + (shape.founders / 2 + 5) * shape.generations;
  shape.seed = 5;
  const family::Family f = test::FounderPopulationFamily(shape);
  const family::Model model = PopulationModel();
  const family::FamilyCalculation exact = family::CalculateFamily(f, model, kRecessive);
  if (!exact.ok()) {
    state.SkipWithError(exact.error.c_str());
    return;
  }
  family::SamplerOptions options;
  options.samples = 40000;
  options.blockEntries = exact.largestTable / 8;
  family::FamilySampling sampling;
  for (auto _ : state) sampling = family::SampleFamily(f, model, kRecessive, options);
  const family::SampledMode& mode = sampling.modes[0];
  const family::FamilyModeResult& e = exact.modes[0];
  double largestZ = 0.0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    for (std::size_t g = 0; g < 3; ++g) {
      largestZ = std::max(largestZ, std::abs(mode.probabilities[i][g] - e.probabilities[i][g]) / mode.probabilityErrors[i][g]);
    }
    largestZ = std::max(largestZ, std::abs(mode.affectedRisk[i] - e.affectedRisk[i]) / mode.riskErrors[i]);
  }
  state.counters["persons"] = static_cast<double>(f.size());
  state.counters["exactTable"] = static_cast<double>(exact.largestTable);
  state.counters["largestZ"] = largestZ;
  state.counters["largestError"] = mode.largestError;
  state.counters["rHat"] = mode.largestRHat;
  state.counters["blocks"] = static_cast<double>(mode.blocks);
}
BENCHMARK(BM_SamplerAgainstExact)
    ->Args({40, 6})
    ->Args({60, 4})
    ->Args({30, 6})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace sylvane
