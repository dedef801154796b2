// The family calculation on large generated families, where no brute force
// reaches: no underflow, posteriors that are laws, and posteriors that agree
// with likelihood ratios through the loops.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "family/calculation.h"
#include "family_generators.h"
#include "support/family_generator.h"

namespace sylvane::family {
namespace {

constexpr int kAllModes[] = {0, 1, 2, 3};

TEST(FamilyCalculation, ALoopFreeFamilyOf100000PersonsNeverUnderflows) {
  const Family family = sylvane::test::LoopFreeFamily(100000, 3);
  ASSERT_EQ(family.size(), 100000u);
  const FamilyCalculation calculation = CalculateFamily(family, sylvane::test::GeneratedFamilyModel(), kAllModes);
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
  const Family family = sylvane::test::CousinMarriageFamily(1000, 50, 5);
  const Model model = sylvane::test::GeneratedFamilyModel();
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

namespace sylvane::family {
namespace {

// A couple and 1,500 tested children, half positive and half negative:
// each child's message favours other genotypes of the parents, so their
// product falls below 1e-450 for every pair of genotypes, below what a
// double holds, and only the rescaling of the couple's table keeps it. The
// reference sums over the parents' nine pairs in logarithms, with its own
// transmission and test weights.
TEST(FamilyCalculation, ManyTestedChildrenNeedTheRescaledTable) {
  constexpr double q = 0.1;
  constexpr double kSensitivity = 0.99;
  constexpr double kSpecificity = 0.99;
  Family f;
  f.persons.push_back(test::Person("pere", Sex::Male));
  f.persons.push_back(test::Person("mere", Sex::Female));
  for (int c = 0; c < 1500; ++c) {
    FamilyPerson child = test::Person("e" + std::to_string(c), c % 3 == 0 ? Sex::Male : Sex::Female, 0, 1);
    child.tests.push_back({c % 2 == 0, kSensitivity, kSpecificity});
    f.persons.push_back(std::move(child));
  }
  Model model;
  model.alleleFrequency = q;
  const int ar[] = {0};
  const FamilyCalculation calculation = CalculateFamily(f, model, ar);
  ASSERT_TRUE(calculation.ok()) << calculation.error;
  const FamilyModeResult& result = calculation.modes[0];
  ASSERT_TRUE(result.possible);

  const double founder[3] = {(1 - q) * (1 - q), 2 * q * (1 - q), q * q};
  double logs[3][3];
  double best = -INFINITY;
  for (int gf = 0; gf < 3; ++gf) {
    for (int gm = 0; gm < 3; ++gm) {
      // The chance that a child carries at least one copy.
      const double none = (1.0 - gf / 2.0) * (1.0 - gm / 2.0);
      const double positive = (1.0 - none) * kSensitivity + none * (1.0 - kSpecificity);
      double log = std::log(founder[gf]) + std::log(founder[gm]);
      for (int c = 0; c < 1500; ++c) log += std::log(c % 2 == 0 ? positive : 1.0 - positive);
      logs[gf][gm] = log;
      best = std::max(best, log);
    }
  }
  double sum = 0.0;
  double fatherCarries = 0.0;
  for (int gf = 0; gf < 3; ++gf) {
    for (int gm = 0; gm < 3; ++gm) {
      const double w = std::exp(logs[gf][gm] - best);
      sum += w;
      if (gf == 1) fatherCarries += w;
    }
  }
  const double log10Expected = (best + std::log(sum)) / std::log(10.0);
  ASSERT_LT(log10Expected, -400.0);  // the likelihood itself underflows
  EXPECT_NEAR(result.log10Likelihood, log10Expected, 1e-9 * -log10Expected);
  EXPECT_NEAR(result.probabilities[0][1], fatherCarries / sum, 1e-9);
}

// The bound on all the tables of a mode together counts every table kept
// between the passes, every message and the scratch table. A couple and
// their child, nothing observed: the child's clique of 3 x 3 x 3 = 27
// entries (the largest, rebuilt in the scratch table, not kept) sends 9 to
// the clique of one parent (9 entries, kept), which sends 3 to the other's
// (3, kept), which sends 1: 12 kept, 13 in messages, 27 scratch, 52 in all.
TEST(FamilyCalculation, TheTotalBoundHoldsAtItsValueAndRefusesOneEntryAbove) {
  Family f;
  f.persons = {test::Person("p", Sex::Male), test::Person("m", Sex::Female), test::Person("c", Sex::Female, 0, 1)};
  const int ar[] = {0};
  CalculationLimits limits;
  limits.maxTotalEntries = 52;
  const FamilyCalculation at = CalculateFamily(f, Model(), ar, limits);
  ASSERT_TRUE(at.ok()) << at.error;
  EXPECT_EQ(at.largestTable, 27u);
  limits.maxTotalEntries = 51;
  const FamilyCalculation above = CalculateFamily(f, Model(), ar, limits);
  EXPECT_FALSE(above.ok());
  EXPECT_TRUE(above.beyondBound);
  EXPECT_EQ(above.error,
            "Les boucles de la famille demanderaient des tables de 52 entrées en tout, au-delà de la limite de 51 "
            "entrées : la famille n'est pas calculée.");
}

}  // namespace
}  // namespace sylvane::family
