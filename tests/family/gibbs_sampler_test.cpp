// The blocked Gibbs sampler against the exact calculation on families
// within the exact bound, at fixed seeds, within a few standard errors;
// R-hat against a chain started in one mode of a family with two; a family
// with no valid start.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "family/calculation.h"
#include "family/gibbs_sampler.h"
#include "family_generators.h"
#include "support/family_generator.h"

namespace sylvane::family {
namespace {

using test::Person;

constexpr int kAllModes[] = {0, 1, 2, 3};

// Every probability and risk of `sampled` within `k` standard errors of the
// exact answer.
void ExpectAgrees(const Family& family, const FamilyCalculation& exact, const FamilySampling& sampled, double k,
                  const std::string& what) {
  ASSERT_EQ(exact.modes.size(), sampled.modes.size()) << what;
  for (std::size_t m = 0; m < exact.modes.size(); ++m) {
    const FamilyModeResult& e = exact.modes[m];
    const SampledMode& s = sampled.modes[m];
    ASSERT_EQ(s.possible, e.possible) << what << " mode " << e.mode;
    if (!e.possible) continue;
    EXPECT_LE(s.largestRHat, kLargestAgreeingRHat) << what << " mode " << e.mode;
    for (std::size_t i = 0; i < family.size(); ++i) {
      for (std::size_t g = 0; g < 3; ++g) {
        EXPECT_NEAR(s.probabilities[i][g], e.probabilities[i][g], k * s.probabilityErrors[i][g])
            << what << " mode " << e.mode << " " << family.persons[i].id << " genotype " << g;
      }
      EXPECT_NEAR(s.affectedRisk[i], e.affectedRisk[i], k * s.riskErrors[i])
          << what << " mode " << e.mode << " " << family.persons[i].id;
    }
  }
}

// Small random families with loops, every kind of evidence and every mode;
// blocks of at most 200 entries, so that some persons are held fixed in
// turn.
TEST(GibbsSampler, AgreesWithExactOnRandomFamilies) {
  for (std::uint64_t seed = 1; seed <= 16; ++seed) {
    const Family family = test::RandomSmallFamily(seed);
    const Model model = test::RandomModel(seed);
    const FamilyCalculation exact = CalculateFamily(family, model, kAllModes);
    ASSERT_TRUE(exact.ok()) << exact.error;
    SamplerOptions options;
    options.seed = seed;
    options.samples = 20000;
    options.chains = 4;
    options.blockEntries = 200;
    const FamilySampling sampled = SampleFamily(family, model, kAllModes, options);
    ASSERT_TRUE(sampled.ok()) << sampled.error;
    EXPECT_EQ(sampled.chains, 4u);
    ExpectAgrees(family, exact, sampled, 4.5, "seed " + std::to_string(seed));
  }
}

// A generated family of 300 persons with 20 cousin marriages, exact within
// the bound, sampled in blocks far smaller than its loops need.
TEST(GibbsSampler, AgreesWithExactOnALoopedFamily) {
  const Family family = sylvane::test::CousinMarriageFamily(300, 20, 7);
  const Model model = sylvane::test::GeneratedFamilyModel();
  const int ar[] = {0};
  const FamilyCalculation exact = CalculateFamily(family, model, ar);
  ASSERT_TRUE(exact.ok()) << exact.error;
  SamplerOptions options;
  options.seed = 11;
  options.samples = 8000;
  options.chains = 4;
  options.blockEntries = 3000;
  const FamilySampling sampled = SampleFamily(family, model, ar, options);
  ASSERT_TRUE(sampled.ok()) << sampled.error;
  EXPECT_GT(sampled.modes[0].blocks, 1u);
  EXPECT_LT(sampled.modes[0].largestBlock, family.size());
  ExpectAgrees(family, exact, sampled, 4.5, "cousins");
  // The same seed and chains give the same answers.
  const FamilySampling again = SampleFamily(family, model, ar, options);
  EXPECT_EQ(again.modes[0].probabilities, sampled.modes[0].probabilities);
  EXPECT_EQ(again.modes[0].probabilityErrors, sampled.modes[0].probabilityErrors);
}

// Dominant, complete penetrance, a rare allele: the affected child's allele
// came from the father or from the mother, each with about 1/2, and a
// genotype of both carrying (the only way between the two) has a chance
// of about 2q. Drawn one person at a time (blocks of 10 entries hold one
// person), a chain started with the father carrying keeps him so and one
// started with the mother keeps her: R-hat says so. Drawn as one block,
// chains from the same starts agree.
TEST(GibbsSampler, RHatCatchesAChainStuckInOneMode) {
  Family f;
  f.persons = {Person("pere", Sex::Male), Person("mere", Sex::Female),
               Person("enfant", Sex::Female, 0, 1, Phenotype::Affected)};
  Model model;
  model.alleleFrequency = 1e-5;
  const int ad[] = {1};
  SamplerOptions options;
  options.seed = 3;
  options.samples = 4000;
  options.chains = 4;
  options.starts = {{1, 0, 1}, {0, 1, 1}, {1, 0, 1}, {0, 1, 1}};
  options.blockEntries = 10;
  const FamilySampling stuck = SampleFamily(f, model, ad, options);
  ASSERT_TRUE(stuck.ok()) << stuck.error;
  ASSERT_TRUE(stuck.modes[0].possible);
  EXPECT_EQ(stuck.modes[0].largestBlock, 1u);
  EXPECT_GT(stuck.modes[0].largestRHat, 2.0);
  EXPECT_FALSE(stuck.converged());

  options.blockEntries = SamplerOptions{}.blockEntries;
  const FamilySampling mixed = SampleFamily(f, model, ad, options);
  ASSERT_TRUE(mixed.ok());
  EXPECT_EQ(mixed.modes[0].largestBlock, 3u);
  EXPECT_LE(mixed.modes[0].largestRHat, kLargestAgreeingRHat);
  EXPECT_TRUE(mixed.converged());
  const FamilyCalculation exact = CalculateFamily(f, model, ad);
  ExpectAgrees(f, exact, mixed, 4.5, "one block");
}

// Evidence impossible under a mode: no valid start, said as the exact
// calculation says it (not possible), the other modes sampled.
TEST(GibbsSampler, NoValidStartIsNotPossible) {
  Family f;
  f.persons = {Person("pere", Sex::Male, -1, -1, Phenotype::Normal), Person("mere", Sex::Female, -1, -1, Phenotype::Normal),
               Person("enfant", Sex::Female, 0, 1, Phenotype::Affected), Person("seul", Sex::Male)};
  SamplerOptions options;
  options.samples = 400;
  options.chains = 2;
  const FamilySampling sampled = SampleFamily(f, Model(), kAllModes, options);
  ASSERT_TRUE(sampled.ok()) << sampled.error;
  EXPECT_EQ(sampled.parts, 2u);
  const FamilyCalculation exact = CalculateFamily(f, Model(), kAllModes);
  for (std::size_t m = 0; m < 4; ++m) {
    EXPECT_EQ(sampled.modes[m].possible, exact.modes[m].possible) << m;
    EXPECT_FALSE(sampled.modes[m].noStartFound);
  }
  EXPECT_FALSE(sampled.modes[1].possible);  // dominant: normal parents, affected child
  EXPECT_TRUE(sampled.modes[0].possible);
  // What the exact calculation refuses besides its tables, the sampler too;
  // and twins who may share a genotype, or a person adopted in, which it
  // does not take yet.
  Family twins = f;
  twins.persons.push_back(Person("jumelle", Sex::Female, 0, 1, Phenotype::Normal));
  twins.twins.push_back(TwinGroup{{2, 4}, Zygosity::Monozygotic});
  EXPECT_NE(SampleFamily(twins, Model(), kAllModes, options).error.find("jumeaux"), std::string::npos);
  Family adopted = f;
  adopted.persons[2].adopted = Adoption::In;
  EXPECT_NE(SampleFamily(adopted, Model(), kAllModes, options).error.find("adoptées"), std::string::npos);
  f.persons[2].liabilityClass = 4;
  EXPECT_FALSE(SampleFamily(f, Model(), kAllModes, options).ok());
}

}  // namespace
}  // namespace sylvane::family
