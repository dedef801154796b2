// The family calculation on large generated families, where no brute force
// reaches: no underflow, posteriors that are laws, and posteriors that agree
// with likelihood ratios through the loops.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "family/calculation.h"
#include "support/family_generator.h"

namespace sylvane::family {
namespace {

constexpr int kAllModes[] = {0, 1, 2, 3};

TEST(FamilyCalculation, ALoopFreeFamilyOf100000PersonsNeverUnderflows) {
  const Family family = test::LoopFreeFamily(100000, 3);
  ASSERT_EQ(family.size(), 100000u);
  const FamilyCalculation calculation = CalculateFamily(family, test::GeneratedFamilyModel(), kAllModes);
  ASSERT_TRUE(calculation.ok()) << calculation.error;
  // A child and its two parents, never more: 5 x 2 x 3 for a child of
  // unknown sex under the X-linked modes.
  EXPECT_EQ(calculation.largestTable, 30u);
  double posteriors = 0.0;
  for (const FamilyModeResult& result : calculation.modes) {
    SCOPED_TRACE("mode " + std::to_string(result.mode));
    ASSERT_TRUE(result.possible);
    EXPECT_TRUE(std::isfinite(result.log10Likelihood));
    EXPECT_LT(result.log10Likelihood, -1000.0);  // far below what a double holds
    EXPECT_EQ(result.likelihood, 0.0);
    int off = 0;
    for (std::size_t i = 0; i < family.size(); ++i) {
      const GenotypeWeights& p = result.probabilities[i];
      const double sum = p[0] + p[1] + p[2];
      const bool law = std::abs(sum - 1.0) < 1e-12 && p[0] >= 0.0 && p[1] >= 0.0 && p[2] >= 0.0 &&
                       result.affectedRisk[i] >= 0.0 && result.affectedRisk[i] <= 1.0;
      off += !law;
    }
    EXPECT_EQ(off, 0);
    posteriors += calculation.posterior[static_cast<std::size_t>(result.mode)];
  }
  EXPECT_NEAR(posteriors, 1.0, 1e-12);
}

// Through 50 loops, a person's posterior of each genotype is the likelihood
// with that genotype known over the likelihood without.
TEST(FamilyCalculation, PosteriorsAreLikelihoodRatiosThroughManyLoops) {
  const Family family = test::CousinMarriageFamily(1000, 50, 5);
  const Model model = test::GeneratedFamilyModel();
  const FamilyCalculation calculation = CalculateFamily(family, model, kAllModes);
  ASSERT_TRUE(calculation.ok()) << calculation.error;
  EXPECT_GT(calculation.largestTable, 27u);
  for (const std::size_t person : {std::size_t{17}, family.size() / 2, family.size() - 1}) {
    for (const int mode : kAllModes) {
      const FamilyModeResult& result = calculation.modes[static_cast<std::size_t>(mode)];
      const bool man = mode >= 2 && family.persons[person].sex == Sex::Male;
      for (int g = 0; g < (man ? 2 : 3); ++g) {
        Family known = family;
        known.persons[person].knownGenotype = g;
        const int one[] = {mode};
        const FamilyCalculation given = CalculateFamily(known, model, one);
        ASSERT_TRUE(given.ok());
        const double ratio =
            given.modes[0].possible ? std::pow(10.0, given.modes[0].log10Likelihood - result.log10Likelihood) : 0.0;
        EXPECT_NEAR(result.probabilities[person][static_cast<std::size_t>(g)], ratio, 1e-11)
            << family.persons[person].id << " mode " << mode << " genotype " << g;
      }
    }
  }
}

}  // namespace
}  // namespace sylvane::family
