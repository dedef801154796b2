// Grids as families: on every grid the rules accept, the family
// calculation of its family gives the grid's exact numbers in all four
// modes.

#include <gtest/gtest.h>

#include <random>

#include "../exact/random_pedigrees.h"
#include "exact/exact.h"
#include "family/calculation.h"
#include "family/check.h"
#include "family/grid_family.h"
#include "pedigree/invariants.h"
#include "support/random_pedigree.h"

namespace sylvane::family {
namespace {

// The one case the rules treat apart (see grid_family.h): under the
// X-linked dominant mode, an affected woman of the family with children
// and a stored carrier risk of 2 or more.
bool HasXldQuirk(const PedigreeGrid& grid) {
  for (const Person& p : grid.persons) {
    if (p.present && !p.external && p.sex == 1 && p.phenotype == 1 && p.childCount > 0 && p.carrierRisk >= 2) {
      return true;
    }
  }
  return false;
}

// A couple with children that is not a man and a woman.
bool HasCoupleOfOneSex(const PedigreeGrid& grid) {
  for (int g = 1; g < kGenerations; ++g) {
    for (int s = 1; s < kSlots; ++s) {
      const Person& a = grid.At(g, s);
      const Person& b = grid.At(g, s + 1);
      const bool heads = a.present && a.childCount > 0 && (g == 1 ? s == 1 : !a.external);
      if (heads && !((a.sex == 0 && b.sex == 1) || (a.sex == 1 && b.sex == 0))) return true;
    }
  }
  return false;
}

struct Tally {
  int compared = 0;
  int refused = 0;
  int quirks = 0;
};

void ExpectSameNumbers(const PedigreeGrid& grid, Tally& tally, const std::string& what) {
  ASSERT_TRUE(IsWellFormed(grid)) << what;
  const GridFamily converted = FamilyFromGrid(grid, "grille");
  if (!converted.ok()) {
    EXPECT_TRUE(HasCoupleOfOneSex(grid)) << what << ": " << converted.error;
    ++tally.refused;
    return;
  }
  EXPECT_FALSE(HasCoupleOfOneSex(grid)) << what;
  ASSERT_EQ(CheckFamily(converted.family), std::nullopt) << what;
  int present = 0;
  for (const Person& p : grid.persons) present += p.present;
  ASSERT_EQ(converted.family.size(), static_cast<std::size_t>(present)) << what;
  const bool quirk = HasXldQuirk(grid);
  tally.quirks += quirk;
  for (int mode = 0; mode < kFamilyModes; ++mode) {
    if (mode == XLinkedDominant && quirk) continue;
    const ExactModeResult expected = ExactCalculation(grid, mode);
    const int modes[] = {mode};
    const FamilyCalculation actual = CalculateFamily(converted.family, converted.model, modes);
    ASSERT_TRUE(actual.ok()) << what << ": " << actual.error;
    const FamilyModeResult& result = actual.modes.at(0);
    ASSERT_EQ(result.possible, expected.possible) << what << " mode " << mode;
    EXPECT_NEAR(result.likelihood, expected.likelihood, 1e-12) << what << " mode " << mode;
    if (!expected.possible) continue;
    for (std::size_t i = 0; i < converted.family.size(); ++i) {
      const auto [g, s] = converted.places[i];
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(result.probabilities[i][k], expected.At(g, s).probability[k], 1e-12)
            << what << " mode " << mode << " person " << g << "." << s << " genotype " << k;
      }
    }
  }
  ++tally.compared;
}

TEST(GridFamily, GridsAsTheEditorGrowsThem) {
  Tally tally;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    const Pedigree pedigree = test::RandomPedigree(seed, 5 + static_cast<int>(seed % 80));
    ExpectSameNumbers(pedigree.grid, tally, "seed " + std::to_string(seed));
  }
  // The editor makes no couple of one sex.
  EXPECT_EQ(tally.refused, 0);
  EXPECT_EQ(tally.compared, 300);
}

TEST(GridFamily, RandomAndDamagedGrids) {
  std::mt19937 random(2024);
  Tally random_, damaged;
  for (int trial = 0; trial < 2000; ++trial) {
    testing::FamilyShape shape;
    shape.maxPersons = 4 + trial % 40;
    shape.generations = 2 + trial % 4;
    ExpectSameNumbers(testing::RandomFamily(random, shape).pedigree().grid, random_, "random " + std::to_string(trial));
  }
  // Damaged grids the archive would load: fields changed but the layout
  // kept (carrier risks out of range, phenotypes, flags that still fit).
  int tried = 0;
  while (damaged.compared + damaged.refused < 1000 && tried < 200000) {
    ++tried;
    const PedigreeGrid grid = testing::DamagedFamily(random);
    if (!IsWellFormed(grid)) continue;
    ExpectSameNumbers(grid, damaged, "damaged " + std::to_string(tried));
  }
  EXPECT_GT(random_.compared, 1500);
  EXPECT_GT(damaged.compared, 700);
  EXPECT_GT(random_.quirks + damaged.quirks, 0);
}

// The one difference, shown: an affected woman of the family, sure to carry
// two copies under the X-linked dominant mode (her mother is drawn with two,
// her father is affected), with a stored carrier risk of 50, passes the
// allele to her son with 75 % in the grid and always in the family. With a
// stored risk of 0 the two agree.
TEST(GridFamily, TheXldQuirkIsTheOnlyDifference) {
  for (const int risk : {50, 0}) {
    testing::PedigreeBuilder builder(testing::External(1, 1, 0), testing::External(0, 1, 0));
    const int daughter = builder.AddChild(0, testing::Member(1, 1, risk));
    builder.Marry(daughter, testing::External(0, 0, 0));
    builder.AddChild(daughter, testing::Member(0, 2));
    const PedigreeGrid grid = builder.pedigree().grid;
    const GridFamily converted = FamilyFromGrid(grid, "xld");
    ASSERT_TRUE(converted.ok()) << converted.error;
    const int modes[] = {XLinkedDominant};
    const FamilyCalculation family = CalculateFamily(converted.family, converted.model, modes);
    ASSERT_TRUE(family.ok()) << family.error;
    const ExactModeResult exact = ExactCalculation(grid, XLinkedDominant);
    std::size_t son = 0;
    while (converted.places[son] != std::pair<int, int>{3, 1}) ++son;
    EXPECT_NEAR(family.modes[0].probabilities[son][1], 1.0, 1e-12);
    EXPECT_NEAR(exact.At(3, 1).probability[1], risk == 0 ? 1.0 : 0.75, 1e-12);
    EXPECT_EQ(HasXldQuirk(grid), risk != 0);
  }
}

// The family of the grid of a new pedigree: the founder couple, childless,
// partners of each other, founders with their own priors.
TEST(GridFamily, NamesPersonsByPlaceAndKeepsChildlessCouples) {
  Pedigree pedigree;
  NewPedigree(pedigree);
  const GridFamily converted = FamilyFromGrid(pedigree.grid, "nouveau");
  ASSERT_TRUE(converted.ok()) << converted.error;
  ASSERT_EQ(converted.family.size(), 2u);
  EXPECT_EQ(converted.family.persons[0].id, "1.1");
  EXPECT_EQ(converted.family.persons[1].id, "1.2");
  EXPECT_EQ(converted.family.persons[0].partner, 1);
  EXPECT_EQ(converted.family.persons[1].partner, 0);
  ASSERT_TRUE(converted.family.persons[0].prior.has_value());
  // "Proba hétéro" 50 of a normal founder: a carrier with 1/2 under AR.
  EXPECT_EQ((*converted.family.persons[0].prior)[0], (GenotypeWeights{0.5, 0.5, 0.0}));
  EXPECT_EQ(CheckFamily(converted.family), std::nullopt);
}

}  // namespace
}  // namespace sylvane::family
