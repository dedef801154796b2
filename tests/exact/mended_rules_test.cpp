// Families whose answers tell the mended rules from the former ones: a
// father passes his X to his daughters only, and an in-law of unknown status
// is drawn from "Proba hétéro" in the dominant modes.

#include <gtest/gtest.h>

#include "../simulation/test_pedigrees.h"
#include "exact/exact.h"

namespace sylvane {
namespace {

using testing::External;
using testing::Member;
using testing::PedigreeBuilder;

// An affected father and a mother who carries nothing, with children.
PedigreeBuilder AffectedFather(const Person& first, const Person& second) {
  PedigreeBuilder b(External(0, 1, 50), External(1, 0, 0));
  b.AddChild(0, first);
  b.AddChild(0, second);
  return b;
}

// Male-to-male transmission excludes both X-linked modes, and the mother's
// risk 0 the recessive one: only the dominant mode is left, with the father
// heterozygous (a homozygous father would pass the allele to the daughter).
TEST(ExactMendedRules, AffectedFatherAndSonOnlyDominant) {
  const PedigreeGrid grid = AffectedFather(Member(0, 1), Member(1, 0)).pedigree().grid;
  const ExactComparison comparison = CompareModesExactly(grid);
  EXPECT_EQ(comparison.modes[AutosomalRecessive].likelihood, 0.0);
  EXPECT_EQ(comparison.modes[XLinkedRecessive].likelihood, 0.0);
  EXPECT_EQ(comparison.modes[XLinkedDominant].likelihood, 0.0);
  // Heterozygous (1/2), passes to the son (1/2), not to the daughter (1/2).
  EXPECT_DOUBLE_EQ(comparison.modes[AutosomalDominant].likelihood, 1.0 / 8);
  EXPECT_EQ(comparison.modes[AutosomalDominant].At(1, 1).probability[1], 1.0);
  EXPECT_EQ(comparison.suggested, AutosomalDominant);
  EXPECT_EQ(comparison.posterior[AutosomalDominant], 1.0);
}

// In "lié au sexe récessif" an affected father's daughter is an obligate
// carrier, his son inherits nothing from him, and an embryo is a carrier
// half the time.
TEST(ExactMendedRules, AffectedFatherXLinkedRecessiveChildren) {
  PedigreeBuilder b = AffectedFather(Member(1, 2), Member(0, 2));
  b.AddChild(0, Member(2, 2));
  const ExactModeResult result = ExactCalculation(b.pedigree().grid, XLinkedRecessive);
  EXPECT_EQ(result.likelihood, 1.0);
  EXPECT_EQ(result.At(2, 1).probability, (std::array<double, 3>{0.0, 1.0, 0.0}));
  EXPECT_EQ(result.At(2, 2).probability, (std::array<double, 3>{1.0, 0.0, 0.0}));
  EXPECT_EQ(result.At(2, 3).probability, (std::array<double, 3>{0.5, 0.5, 0.0}));
}

// In "lié au sexe dominant" every daughter of an affected father is
// affected, so a normal daughter makes the mode impossible, and the result
// then gives no probability.
TEST(ExactMendedRules, AffectedFatherNormalDaughterXLinkedDominantImpossible) {
  const ExactModeResult result =
      ExactCalculation(AffectedFather(Member(1, 0), Member(0, 0)).pedigree().grid, XLinkedDominant);
  EXPECT_EQ(result.likelihood, 0.0);
  EXPECT_FALSE(result.possible);
  for (const ExactPerson& p : result.persons) EXPECT_EQ(p.probability, (std::array<double, 3>{}));
  EXPECT_TRUE(result.At(1, 1).reached);
  EXPECT_TRUE(result.At(2, 2).reached);
  EXPECT_FALSE(result.At(2, 3).reached);
}

// An in-law of unknown status with risk 0 is homozygous normal in the
// dominant mode, so a normal child is possible (drawn as affected, the
// in-law would pass the allele to every child).
TEST(ExactMendedRules, UnknownInLawWithRiskZeroDominant) {
  PedigreeBuilder b(External(1, 0, 0), External(0, 2, 0));
  b.AddChild(0, Member(0, 0));
  const ExactModeResult result = ExactCalculation(b.pedigree().grid, AutosomalDominant);
  EXPECT_EQ(result.likelihood, 1.0);
  EXPECT_EQ(result.At(1, 2).probability, (std::array<double, 3>{1.0, 0.0, 0.0}));

  // With "Proba hétéro" 30 the in-law is heterozygous in 30 % of the draws
  // and then passes the allele half the time: 0.7 + 0.3 × 0.5 keeps the tree.
  b = PedigreeBuilder(External(1, 0, 0), External(0, 2, 30));
  b.AddChild(0, Member(0, 0));
  const ExactModeResult risky = ExactCalculation(b.pedigree().grid, AutosomalDominant);
  EXPECT_NEAR(risky.likelihood, 0.85, 1e-15);
  EXPECT_NEAR(risky.At(1, 2).probability[1], 0.15 / 0.85, 1e-15);
}

}  // namespace
}  // namespace sylvane
