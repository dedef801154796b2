// Grids read from any bytes: the calculation stays inside the grid (checked
// under the sanitizers), its numbers stay probabilities, and it reaches
// exactly the slots that the family walk reaches.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "brute_force.h"
#include "exact/exact.h"
#include "simulation/family_walk.h"

namespace sylvane {
namespace {

PedigreeGrid RandomBytes(std::mt19937& random) {
  GridBytes bytes;
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  PedigreeGrid grid = DecodeGrid(bytes);
  // Small child counts now and then, so that families of every size occur
  // and not only walks that fill every slot.
  for (Person& p : grid.persons) {
    if (random() % 2 == 0) p.childCount = static_cast<std::int16_t>(random() % 4);
  }
  return grid;
}

void ExpectProbabilities(const ExactModeResult& result, const PedigreeGrid& grid) {
  EXPECT_TRUE(result.likelihood >= 0.0 && result.likelihood <= 1.0) << result.likelihood;
  EXPECT_EQ(result.possible, result.likelihood > 0.0);
  std::array<bool, kGenerations * kSlots> walked{};
  const FamilyWalk walk(grid);
  for (const WalkStep& step : walk.Steps()) {
    walked[static_cast<std::size_t>((step.generation - 1) * kSlots + step.slot - 1)] = true;
  }
  for (std::size_t i = 0; i < result.persons.size(); ++i) {
    const ExactPerson& p = result.persons[i];
    EXPECT_EQ(p.reached, walked[i]);
    double sum = 0.0;
    for (const double q : p.probability) {
      EXPECT_TRUE(q >= 0.0 && q <= 1.0) << q;  // false for NaN too
      sum += q;
    }
    if (p.reached && result.possible) {
      EXPECT_NEAR(sum, 1.0, 1e-12);
    } else {
      EXPECT_EQ(sum, 0.0);
    }
  }
}

TEST(ExactDamagedGrid, AnyBytesGiveProbabilities) {
  std::mt19937 random(1401);
  int possible = 0, compared = 0;
  for (int trial = 0; trial < 500; ++trial) {
    SCOPED_TRACE(::testing::Message() << "trial " << trial);
    const PedigreeGrid grid = RandomBytes(random);
    const auto draws = testing::DrawsOfWalk(grid);
    const ExactComparison comparison = CompareModesExactly(grid);
    for (int mode = 0; mode < kInheritanceModes; ++mode) {
      const ExactModeResult& result = comparison.modes[static_cast<std::size_t>(mode)];
      ExpectProbabilities(result, grid);
      possible += result.possible;
      if (draws.size() <= 9) {
        const testing::Enumeration expected = testing::Enumerate(grid, draws, mode);
        EXPECT_NEAR(result.likelihood, expected.likelihood, 1e-12);
        for (std::size_t i = 0; i < result.persons.size(); ++i) {
          for (std::size_t g = 0; g < 3; ++g) {
            EXPECT_NEAR(result.persons[i].probability[g], expected.probability[i][g], 1e-12);
          }
        }
        ++compared;
      }
    }
    EXPECT_GE(comparison.suggested, 0);
    EXPECT_LT(comparison.suggested, kInheritanceModes);
    if (comparison.posteriorDefined) {
      EXPECT_NEAR(comparison.posterior[0] + comparison.posterior[1] + comparison.posterior[2] + comparison.posterior[3],
                  1.0, 1e-12);
    }
  }
  EXPECT_GT(possible, 100);
  EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace sylvane
