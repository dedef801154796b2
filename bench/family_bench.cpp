// The exact calculation on generated families: loop-free ones of 100 to
// 100,000 persons, and families of 1,000 persons with 1, 10 and 50 cousin
// marriages; loop-free ones with monozygotic twins. Each iteration computes all four modes, the likelihoods and
// every person's posterior. The counters give the time per person and the
// largest table the loops needed.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "family/calculation.h"
#include "support/family_generator.h"

namespace sylvane {
namespace {

constexpr int kAllModes[] = {0, 1, 2, 3};

void Run(benchmark::State& state, const family::Family& family) {
  const family::Model model = test::GeneratedFamilyModel();
  std::size_t largest = 0;
  for (auto _ : state) {
    const family::FamilyCalculation calculation = family::CalculateFamily(family, model, kAllModes);
    if (!calculation.ok()) {
      state.SkipWithError(calculation.error.c_str());
      return;
    }
    largest = calculation.largestTable;
    benchmark::DoNotOptimize(calculation.modes.back().probabilities.back());
  }
  state.counters["persons"] = static_cast<double>(family.size());
  state.counters["largestTable"] = static_cast<double>(largest);
  state.counters["perPerson"] =
      benchmark::Counter(static_cast<double>(family.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

// Loop-free families of state.range(0) persons.
void BM_Family(benchmark::State& state) {
  Run(state, test::LoopFreeFamily(static_cast<int>(state.range(0)), 11));
}
BENCHMARK(BM_Family)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// 1,000 persons with state.range(0) cousin marriages.
void BM_FamilyCousinMarriages(benchmark::State& state) {
  Run(state, test::CousinMarriageFamily(1000, static_cast<int>(state.range(0)), 11));
}
BENCHMARK(BM_FamilyCousinMarriages)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// The same loop-free families with every second pair of same-sex siblings
// made monozygotic twins (merged into one genotype before planning), to
// weigh the merge against the calculation itself.
void BM_FamilyMonozygoticTwins(benchmark::State& state) {
  family::Family f = test::LoopFreeFamily(static_cast<int>(state.range(0)), 11);
  std::vector<std::int32_t> previous(f.size(), -1);  // per mother: her last child not yet a twin
  bool take = true;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const family::FamilyPerson& p = f.persons[i];
    if (p.mother == family::kNoParent) continue;
    std::int32_t& last = previous[static_cast<std::size_t>(p.mother)];
    if (last >= 0 && f.persons[static_cast<std::size_t>(last)].sex == p.sex &&
        f.persons[static_cast<std::size_t>(last)].father == p.father) {
      if (take) f.twins.push_back({{last, static_cast<std::int32_t>(i)}, family::Zygosity::Monozygotic});
      take = !take;
      last = -1;
    } else {
      last = static_cast<std::int32_t>(i);
    }
  }
  state.counters["twinPairs"] = static_cast<double>(f.twins.size());
  Run(state, f);
}
BENCHMARK(BM_FamilyMonozygoticTwins)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sylvane
