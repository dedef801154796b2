// The exact calculation against the enumeration of every genotype
// combination, on random pedigrees.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "brute_force.h"
#include "exact/exact.h"
#include "random_pedigrees.h"

namespace sylvane {
namespace {

using testing::Enumeration;

// Likelihoods are compared both absolutely and relative to their size, so
// that a tiny likelihood cannot pass by being tiny.
void ExpectSameResult(const ExactModeResult& exact, const Enumeration& expected) {
  EXPECT_NEAR(exact.likelihood, expected.likelihood, 1e-12);
  EXPECT_NEAR(exact.likelihood, expected.likelihood, 1e-10 * expected.likelihood);
  EXPECT_EQ(exact.possible, expected.likelihood > 0);
  for (std::size_t i = 0; i < exact.persons.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "generation " << i / kSlots + 1 << " slot " << i % kSlots + 1);
    EXPECT_EQ(exact.persons[i].reached, expected.drawn[i]);
    for (std::size_t g = 0; g < 3; ++g) {
      EXPECT_NEAR(exact.persons[i].probability[g], expected.probability[i][g], 1e-12) << "genotype " << g;
    }
  }
}

TEST(ExactAgainstEnumeration, RandomFamiliesOfUpToTwelvePersonsInEveryMode) {
  std::mt19937 random(1101);
  int possible = 0, impossible = 0;
  for (int trial = 0; trial < 160; ++trial) {
    testing::FamilyShape shape;
    shape.maxPersons = 5 + trial % 8;
    shape.generations = 2 + trial % 4;
    shape.affectedShare = trial % 2 == 0 ? 0.15 : 0.35;
    const testing::PedigreeBuilder family = testing::RandomFamily(random, shape);
    const PedigreeGrid& grid = family.pedigree().grid;
    const auto draws = testing::DrawsOfFamily(family);
    for (int mode = 0; mode < kInheritanceModes; ++mode) {
      SCOPED_TRACE(::testing::Message() << "trial " << trial << " mode " << mode);
      const Enumeration expected = testing::Enumerate(grid, draws, mode);
      ExpectSameResult(ExactCalculation(grid, mode), expected);
      ++(expected.likelihood > 0 ? possible : impossible);
    }
  }
  // The random families cover both outcomes, most of them possible.
  EXPECT_GT(possible, 320);
  EXPECT_GT(impossible, 20);
}

// Damaged records: the walk decides who is drawn and from whom, and the
// sampler's operations what they draw.
TEST(ExactAgainstEnumeration, DamagedFamilies) {
  std::mt19937 random(1102);
  int compared = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const PedigreeGrid grid = testing::DamagedFamily(random);
    const auto draws = testing::DrawsOfWalk(grid);
    if (draws.size() > 11) continue;
    for (int mode = 0; mode < kInheritanceModes; ++mode) {
      SCOPED_TRACE(::testing::Message() << "trial " << trial << " mode " << mode);
      ExpectSameResult(ExactCalculation(grid, mode), testing::Enumerate(grid, draws, mode));
    }
    ++compared;
  }
  EXPECT_GT(compared, 200);
}

}  // namespace
}  // namespace sylvane
