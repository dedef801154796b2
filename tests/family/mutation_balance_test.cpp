// The founders' laws at the balance of new mutations and selection against
// the population they describe: a large randomly mating population whose
// affected reproduce with the fitness f, whose gametes mutate at mu, run
// generation after generation until it no longer changes. The laws are
// first-order in mu, so they agree with the population's to a relative
// 1e-3 at mu = 1e-8.

#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "family/transmission.h"

namespace sylvane::family {
namespace {

struct Population {
  std::array<double, 3> women{1.0, 0.0, 0.0};  // 0, 1, 2 copies (both sexes under the autosomal modes)
  std::array<double, 2> men{1.0, 0.0};         // N/Y, a/Y (X-linked modes)
};

// Whether a genotype is affected under the mode at complete penetrance.
bool AffectedWoman(int mode, int copies) { return mode == 0 || mode == 2 ? copies == 2 : copies >= 1; }

Population Balance(int mode, double mu, double f) {
  Population p;
  const auto mutate = [mu](double q) { return q + (1.0 - q) * mu; };
  for (int generation = 0; generation < 400000; ++generation) {
    // The disease allele's share among the gametes of those who reproduce.
    double alleles = 0.0;
    double weight = 0.0;
    for (int g = 0; g < 3; ++g) {
      const double w = p.women[static_cast<std::size_t>(g)] * (AffectedWoman(mode, g) ? f : 1.0);
      alleles += w * 0.5 * g;
      weight += w;
    }
    const double fromMother = mutate(alleles / weight);
    double fromFather = fromMother;  // autosomal: both sexes alike
    if (mode >= 2) {
      const double affectedMen = p.men[1] * f;
      fromFather = mutate(affectedMen / (p.men[0] + affectedMen));
      p.men = {1.0 - fromMother, fromMother};
    }
    p.women = {(1.0 - fromMother) * (1.0 - fromFather),
               fromMother * (1.0 - fromFather) + (1.0 - fromMother) * fromFather, fromMother * fromFather};
  }
  return p;
}

::testing::AssertionResult Relative(double actual, double expected, double tolerance) {
  if (std::abs(actual - expected) <= tolerance * std::abs(expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " instead of " << expected;
}

TEST(MutationBalance, FoundersTakeThePopulationsLawAtTheBalance) {
  const double mu = 1e-8;
  for (int mode = 0; mode < 4; ++mode) {
    for (const double f : {0.0, 0.3, 0.8}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", f " + std::to_string(f));
      Model model;
      model.mutationRate = mu;
      model.fitness = f;
      const Population population = Balance(mode, mu, f);
      const GenotypeWeights woman = FounderGenotypeLaw(mode, Sex::Female, model);
      EXPECT_TRUE(Relative(woman[1], population.women[1], 1e-3));
      EXPECT_TRUE(Relative(woman[2], population.women[2], 1e-3));
      EXPECT_NEAR(woman[0] + woman[1] + woman[2], 1.0, 1e-15);
      if (mode >= 2) {
        const GenotypeWeights man = FounderGenotypeLaw(mode, Sex::Male, model);
        EXPECT_TRUE(Relative(man[1], population.men[1], 1e-3));
        EXPECT_EQ(man[2], 0.0);
      }
    }
  }
  // The classic values of a lethal X-linked recessive disease: 3 mu
  // affected men, 4 mu carrier women.
  Model lethal;
  lethal.mutationRate = mu;
  lethal.fitness = 0.0;
  EXPECT_TRUE(Relative(FounderGenotypeLaw(2, Sex::Male, lethal)[1], 3 * mu, 1e-12));
  EXPECT_TRUE(Relative(FounderGenotypeLaw(2, Sex::Female, lethal)[1], 4 * mu, 1e-6));
}

TEST(MutationBalance, WithoutAFitnessFoundersStayAtHardyWeinberg) {
  Model model;
  model.alleleFrequency = 0.1;
  model.mutationRate = 0.01;
  const GenotypeWeights woman = FounderGenotypeLaw(0, Sex::Female, model);
  EXPECT_DOUBLE_EQ(woman[0], 0.81);
  EXPECT_DOUBLE_EQ(woman[1], 0.18);
  EXPECT_DOUBLE_EQ(woman[2], 0.01);
  EXPECT_DOUBLE_EQ(FounderGenotypeLaw(3, Sex::Male, model)[1], 0.1);
}

}  // namespace
}  // namespace sylvane::family
