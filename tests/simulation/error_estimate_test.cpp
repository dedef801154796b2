/*
 * Checks that EstimateError gives 100 times the root of the summed squared changes in genotype
 * frequency, a frequency being a count over its person's total plus 0.01. The call also brings the
 * reference level with the grid, so the next call measures only what changed since. ErrorTracker
 * is then run beside it on random grids.
 */
#include "simulation/error_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "test_pedigrees.h"

namespace sylvane {
namespace {

TEST(EstimateError, FirstTreeAfterStartUpGivesRootOfCountedPersonsOver1Point01) {
  PedigreeGrid reference;
  PedigreeGrid grid;
  for (int s = 1; s <= 3; ++s) grid.At(2, s) = testing::Member(0, 2);
  grid.At(2, 4) = testing::Member(0, 2, 0, true);  // married-in: never counts
  grid.At(2, 5) = testing::Member(0, 2);
  grid.At(2, 5).present = false;  // not present: never counts
  for (int s = 1; s <= 5; ++s) grid.At(2, s).genotypeCount[s % 3] = 1;
  EXPECT_DOUBLE_EQ(EstimateError(grid, reference), 100 * std::sqrt(3.0) / 1.01);
  EXPECT_EQ(reference, grid);
  EXPECT_EQ(EstimateError(grid, reference), 0.0);
}

TEST(EstimateError, MeasuresTheChangeOfEachFrequency) {
  PedigreeGrid reference;
  reference.At(3, 7) = testing::Member(1, 0);
  reference.At(3, 7).genotypeCount = {3, 1, 0};
  PedigreeGrid grid = reference;
  grid.At(3, 7).genotypeCount = {3, 2, 0};
  // The totals are 4 and 5, hence the divisors 4.01 and 5.01; the third frequency stays 0 and adds
  // nothing.
  const double d0 = 3 / 4.01 - 3 / 5.01, d1 = 1 / 4.01 - 2 / 5.01;
  EXPECT_DOUBLE_EQ(EstimateError(grid, reference), 100 * std::sqrt(d0 * d0 + d1 * d1));
}

// The engine's tracker must give the very same numbers, bit for bit, since
// the stop test compares them with maxError.
TEST(ErrorTracker, GivesExactlyWhatEstimateErrorGives) {
  std::mt19937 random(31);
  for (int round = 0; round < 20; ++round) {
    GridBytes bytes;
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    PedigreeGrid grid = DecodeGrid(bytes);
    PedigreeGrid plainReference = DecodeGrid(bytes);
    for (Person& p : plainReference.persons) p.genotypeCount[random() % 3] = static_cast<std::int32_t>(random());
    // Built after the reference counts are scrambled, so both ways start from the same grids;
    // EstimateError then moves plainReference on at each tree.
    ErrorTracker tracker(grid, plainReference);
    for (int tree = 0; tree < 30; ++tree) {
      for (Person& p : grid.persons) {
        if (random() % 4) p.genotypeCount[random() % 3] += 1;
      }
      const double tracked = tracker.Update(grid);
      const double plain = EstimateError(grid, plainReference);
      ASSERT_EQ(tracked, plain) << "round " << round << " tree " << tree;
    }
  }
}

}  // namespace
}  // namespace sylvane
