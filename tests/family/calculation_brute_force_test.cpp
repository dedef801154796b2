// The family calculation against brute-force enumeration on small random
// families with loops, half-sibs, unknown sexes and phenotypes, tests, known
// genotypes and founders' priors, in every mode.

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "family/calculation.h"
#include "family_brute_force.h"
#include "family_generators.h"

namespace sylvane::family {
namespace {

// Checks CalculateFamily against test::BruteForce, which works out the same likelihood, genotype
// probabilities and affected risks by enumeration. Seeds generate the families and models, so a
// failing seed can be rerun alone, except under new mutations, where the rate also depends on the
// draws before it. The first test also counts loops and impossible modes, so that it fails if the
// random families stop covering them. The later tests add mutation, hand-built shapes, and the
// comparison between modes.
constexpr int kAllModes[] = {0, 1, 2, 3};

// Within 1e-12 of the expected value, relative to it.
::testing::AssertionResult Near(double actual, double expected) {
  // The 1e-300 term leaves some slack when the expected value is 0, where the relative tolerance
  // vanishes. A NaN makes the comparison false and so fails.
  if (std::abs(actual - expected) <= 1e-12 * std::abs(expected) + 1e-300) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " instead of " << expected;
}

// Counts edges minus vertices plus one, which is the number of independent cycles only if the
// graph is connected. Two parents with two children give 4 links, 1 mating and 4 persons: 4 - 5 +
// 1 = 0. A child of first cousins gives 13 links, 4 matings and 9 persons: 13 - 13 + 1 = 1.
int Loops(const Family& family) {
  // The independent loops of the graph of persons and matings (each mating
  // linked to its two parents and its children) of a connected family.
  std::vector<std::pair<int, int>> matings;
  int links = 0;
  for (const FamilyPerson& p : family.persons) {
    // Only the father is tested, so a person must have both parents or neither.
    if (p.father == kNoParent) continue;
    const std::pair<int, int> couple{p.father, p.mother};
    // Full sibs share one mating: its two parent links are added once, with the first child, while
    // each child adds its own link below.
    if (std::find(matings.begin(), matings.end(), couple) == matings.end()) {
      matings.push_back(couple);
      links += 2;
    }
    ++links;
  }
  return links - static_cast<int>(matings.size() + family.size()) + 1;
}

TEST(FamilyCalculation, AgreesWithBruteForceOnRandomFamilies) {
  int looped = 0;
  int doublyLooped = 0;
  int impossible = 0;
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    const Family family = test::RandomSmallFamily(seed);
    const Model model = test::RandomModel(seed);
    const int loops = Loops(family);
    // A family with two loops counts here and in the next counter too.
    looped += loops >= 1;
    doublyLooped += loops >= 2;
    const FamilyCalculation calculation = CalculateFamily(family, model, kAllModes);
    ASSERT_TRUE(calculation.ok()) << calculation.error;
    // Fatal, because the loop below indexes the results by mode number; that works as kAllModes
    // asks for the modes in the order 0 to 3.
    ASSERT_EQ(calculation.modes.size(), 4u);
    for (int mode = 0; mode < 4; ++mode) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", mode " + std::to_string(mode) + ", " +
                   std::to_string(family.size()) + " persons, " + std::to_string(loops) + " loops");
      const test::BruteForceResult expected = test::BruteForce(family, model, mode);
      const FamilyModeResult& result = calculation.modes[static_cast<std::size_t>(mode)];
      EXPECT_EQ(result.mode, mode);
      EXPECT_EQ(result.possible, expected.likelihood > 0.0);
      // Counts pairs of family and mode, so one family can add up to four.
      impossible += !result.possible;
      EXPECT_TRUE(Near(result.likelihood, expected.likelihood));
      if (result.possible) {
        // The tolerance grows with the size of the logarithm, with a floor of 1e-12 when the
        // likelihood is near 1: at a log10 of -30 it is 3e-11.
        EXPECT_NEAR(result.log10Likelihood, std::log10(expected.likelihood), 1e-12 * std::max(1.0, -result.log10Likelihood));
      } else {
        // Compared exactly, since the difference of two infinities is NaN.
        EXPECT_EQ(result.log10Likelihood, -INFINITY);
      }
      for (std::size_t i = 0; i < family.size(); ++i) {
        for (std::size_t g = 0; g < 3; ++g) {
          EXPECT_TRUE(Near(result.probabilities[i][g], expected.probabilities[i][g]))
              << family.persons[i].id << " genotype " << g;
        }
        EXPECT_TRUE(Near(result.affectedRisk[i], expected.affectedRisk[i])) << family.persons[i].id;
      }
    }
  }
  // The random families do hold what the comparison is about.
  EXPECT_GT(looped, 80);
  EXPECT_GT(doublyLooped, 30);
  EXPECT_GT(impossible, 0);
}

// A failed ASSERT here returns from this helper only, so the calling test goes on to its next
// family.
void ExpectAgreement(const Family& family, const Model& model) {
  const FamilyCalculation calculation = CalculateFamily(family, model, kAllModes);
  ASSERT_TRUE(calculation.ok()) << calculation.error;
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const test::BruteForceResult expected = test::BruteForce(family, model, mode);
    const FamilyModeResult& result = calculation.modes[static_cast<std::size_t>(mode)];
    EXPECT_EQ(result.possible, expected.likelihood > 0.0);
    EXPECT_TRUE(Near(result.likelihood, expected.likelihood));
    for (std::size_t i = 0; i < family.size(); ++i) {
      for (std::size_t g = 0; g < 3; ++g) {
        EXPECT_TRUE(Near(result.probabilities[i][g], expected.probabilities[i][g])) << family.persons[i].id;
      }
      EXPECT_TRUE(Near(result.affectedRisk[i], expected.affectedRisk[i])) << family.persons[i].id;
    }
  }
}

// New mutations in every transmission: the same random families with a
// mutation rate from 1e-4 to 0.3, and the enumeration mutating allele by
// allele on its own.
TEST(FamilyCalculation, AgreesWithBruteForceWithNewMutations) {
  std::mt19937_64 random(2027);
  // Uniform in the exponent, so that small rates are drawn as often as large ones: a draw of -2
  // gives a rate of 0.01.
  std::uniform_real_distribution<double> logRate(-4.0, std::log10(0.3));
  for (std::uint64_t seed = 1; seed <= 80; ++seed) {
    const Family family = test::RandomSmallFamily(seed);
    Model model = test::RandomModel(seed);
    model.mutationRate = std::pow(10.0, logRate(random));
    SCOPED_TRACE("seed " + std::to_string(seed) + ", mu " + std::to_string(model.mutationRate));
    ExpectAgreement(family, model);
  }
}

using test::Person;

// Shapes the random families reach rarely or never.
TEST(FamilyCalculation, AgreesWithBruteForceOnEdgeShapes) {
  Model model = test::RandomModel(99);
  {
    SCOPED_TRACE("a lone person of unknown sex, affected");
    Family family;
    family.persons = {Person("seul", Sex::Unknown, kNoParent, kNoParent, Phenotype::Affected)};
    ExpectAgreement(family, model);
    // One law per mode, all different, so that taking another mode's row would show. The 0.0 rules
    // out two copies under mode 1.
    family.persons[0].prior = std::array<GenotypeWeights, kFamilyModes>{
        {{0.5, 0.3, 0.2}, {0.6, 0.4, 0.0}, {0.7, 0.2, 0.1}, {0.1, 0.8, 0.1}}};
    ExpectAgreement(family, model);
  }
  {
    SCOPED_TRACE("a man's children by three wives, some of unknown sex");
    Family family;
    family.persons = {Person("père", Sex::Male, kNoParent, kNoParent, Phenotype::Affected)};
    for (int w = 0; w < 3; ++w) {
      // Taken before the wife is added, so it is her own index: 1, 4, then 7. Her two children
      // follow her, and the father stays at 0.
      const auto wife = static_cast<std::int32_t>(family.persons.size());
      family.persons.push_back(Person("épouse " + std::to_string(w), Sex::Female));
      family.persons.push_back(Person("fils " + std::to_string(w), Sex::Male, 0, wife, Phenotype::Normal));
      family.persons.push_back(Person("enfant " + std::to_string(w), Sex::Unknown, 0, wife,
                                      w == 1 ? Phenotype::Affected : Phenotype::Unknown));
    }
    ExpectAgreement(family, model);
  }
  {
    SCOPED_TRACE("a brother and sister's child, the mother's genotype known");
    Family family;
    family.persons = {Person("G1", Sex::Male), Person("G2", Sex::Female, kNoParent, kNoParent, Phenotype::Normal),
                      Person("F", Sex::Male, 0, 1), Person("S", Sex::Female, 0, 1),
                      Person("X", Sex::Female, 2, 3, Phenotype::Affected)};
    // Index 3 is S, the mother of X, and index 2 is F, the father, who gets a positive test.
    family.persons[3].knownGenotype = 1;
    family.persons[2].tests.push_back({true, 0.9, 0.95});
    ExpectAgreement(family, model);
  }
}

// The modes' posteriors and the suggested mode follow the likelihoods.
TEST(FamilyCalculation, ModePosteriorsAndSuggestionFollowTheLikelihoods) {
  for (std::uint64_t seed = 200; seed < 240; ++seed) {
    const Family family = test::RandomSmallFamily(seed, 9);
    const Model model = test::RandomModel(seed);
    // Out of order and without mode 1, so that a position in the results differs from the mode
    // number there; the posteriors must sum over these three modes only.
    const std::vector<int> modes{3, 0, 2};
    const FamilyCalculation calculation = CalculateFamily(family, model, modes);
    ASSERT_TRUE(calculation.ok());
    std::vector<double> likelihoods;
    double sum = 0.0;
    for (const int m : modes) {
      likelihoods.push_back(test::BruteForce(family, model, m).likelihood);
      sum += likelihoods.back();
    }
    // Stays -1 when every likelihood is 0, as nothing then exceeds the starting best of 0.
    int suggested = -1;
    double best = 0.0;
    for (std::size_t k = 0; k < modes.size(); ++k) {
      EXPECT_EQ(calculation.modes[k].mode, modes[k]);
      EXPECT_TRUE(Near(calculation.posterior[k], sum > 0.0 ? likelihoods[k] / sum : 0.0));
      // A later mode must win by more than one part in 1e9, so a tie, or a gap due to rounding,
      // keeps the mode asked first: equal likelihoods for 3 and 0 leave 3.
      if (likelihoods[k] > best * (1.0 + 1e-9)) {
        best = likelihoods[k];
        suggested = modes[k];
      }
    }
    EXPECT_EQ(calculation.suggested, suggested) << "seed " << seed;
  }
}

}  // namespace
}  // namespace sylvane::family
