// The simulation's estimates against the exact values they tend to: the
// probability index against the likelihood, every counter's share against
// the genotype probability, within five standard errors of the binomial at
// a fixed seed.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "exact/exact.h"
#include "random_pedigrees.h"
#include "simulation/engine.h"

namespace sylvane {
namespace {

void ExpectSimulationMatches(const PedigreeGrid& start, std::uint64_t seed, std::int32_t trees) {
  for (int mode = 0; mode < kInheritanceModes; ++mode) {
    SCOPED_TRACE(::testing::Message() << "mode " << mode);
    const ExactModeResult exact = ExactCalculation(start, mode);
    PedigreeGrid grid = start;
    SimulationState state;
    StartSimulation(state, grid);
    Random random(seed + static_cast<std::uint64_t>(mode));
    QuietObserver observer;
    // maxError 0: the run draws all its trees.
    RunSimulation(mode, grid, state, RunSettings{trees, 0.0}, random, observer);
    const ModeResult& run = state.modeResults[static_cast<std::size_t>(mode)];

    // The 0.001 of the index's denominator moves it by about 1e-8.
    const double L = exact.likelihood;
    EXPECT_NEAR(run.probabilityIndex, L, 5 * std::sqrt(L * (1 - L) / trees) + 1e-7);
    if (!exact.possible) {
      EXPECT_FALSE(run.possible);
    }
    for (std::size_t i = 0; i < grid.persons.size(); ++i) {
      const auto& counts = grid.persons[i].genotypeCount;
      const double n = counts[0] + counts[1] + counts[2];
      if (!exact.persons[i].reached || n == 0) {
        EXPECT_EQ(n, 0) << "a person not reached or a mode not possible is never counted";
        continue;
      }
      for (std::size_t g = 0; g < 3; ++g) {
        const double q = exact.persons[i].probability[g];
        EXPECT_NEAR(counts[g] / n, q, 5 * std::sqrt(q * (1 - q) / n) + 1e-12)
            << "generation " << i / kSlots + 1 << " slot " << i % kSlots + 1 << " genotype " << g;
      }
    }
  }
}

TEST(ExactAgainstSimulation, RandomFamiliesOverThreeAndFourGenerations) {
  std::mt19937 random(1301);
  for (int trial = 0; trial < 16; ++trial) {
    SCOPED_TRACE(::testing::Message() << "family " << trial);
    const testing::FamilyShape shape{18, 3 + trial % 2, 0.15, 0.5};
    ExpectSimulationMatches(testing::RandomFamily(random, shape).pedigree().grid, 1300 + 10 * trial, 100000);
  }
}

// Damaged records are drawn from the working records that the engine itself
// builds, which the enumeration of the other tests can only restate.
TEST(ExactAgainstSimulation, DamagedFamilies) {
  std::mt19937 random(1302);
  for (int trial = 0; trial < 16; ++trial) {
    SCOPED_TRACE(::testing::Message() << "family " << trial);
    ExpectSimulationMatches(testing::DamagedFamily(random), 1400 + 10 * trial, 50000);
  }
}

}  // namespace
}  // namespace sylvane
