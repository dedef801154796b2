// The four modes together: posterior probabilities with equal priors and
// the mode that "suggère" names.

#include <gtest/gtest.h>

#include <random>

#include "../simulation/test_pedigrees.h"
#include "exact/exact.h"
#include "random_pedigrees.h"

namespace sylvane {
namespace {

using testing::External;
using testing::Member;
using testing::PedigreeBuilder;

TEST(ExactComparison, PosteriorIsLikelihoodOverTheSum) {
  std::mt19937 random(1201);
  for (int trial = 0; trial < 50; ++trial) {
    const PedigreeGrid grid = testing::RandomFamily(random, testing::FamilyShape{14, 4, 0.2, 0.3}).pedigree().grid;
    const ExactComparison c = CompareModesExactly(grid);
    double sum = 0.0;
    int best = 0;
    for (int m = 0; m < kInheritanceModes; ++m) {
      const auto k = static_cast<std::size_t>(m);
      EXPECT_EQ(c.modes[k].likelihood, ExactCalculation(grid, m).likelihood);
      EXPECT_EQ(c.modes[k].mode, m);
      sum += c.modes[k].likelihood;
      if (c.modes[k].likelihood > c.modes[static_cast<std::size_t>(best)].likelihood) best = m;
    }
    EXPECT_EQ(c.suggested, best);
    EXPECT_EQ(c.posteriorDefined, sum > 0);
    for (std::size_t k = 0; k < 4; ++k) {
      EXPECT_NEAR(c.posterior[k], sum > 0 ? c.modes[k].likelihood / sum : 0.0, 1e-15);
    }
  }
}

// Every phenotype unknown: every tree is kept in every mode, and the tie
// goes to the earliest mode.
TEST(ExactComparison, TieGoesToTheEarlierMode) {
  PedigreeBuilder b(External(1, 2, 50), External(0, 2, 50));
  b.AddChild(0, Member(0, 2));
  const ExactComparison c = CompareModesExactly(b.pedigree().grid);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(c.modes[k].likelihood, 1.0);
    EXPECT_EQ(c.posterior[k], 0.25);
  }
  EXPECT_EQ(c.suggested, AutosomalRecessive);

  // A heterozygous affected mother, a normal father, an affected daughter
  // and a normal son: the recessive modes would make the mother homozygous
  // and the daughter a mere carrier; both dominant modes keep the tree with
  // 1/2 × 1/2 and tie, and the autosomal one is named.
  PedigreeBuilder d(External(1, 1, 100), External(0, 0, 0));
  d.AddChild(0, Member(1, 1));
  d.AddChild(0, Member(0, 0));
  const ExactComparison dc = CompareModesExactly(d.pedigree().grid);
  EXPECT_EQ(dc.modes[AutosomalRecessive].likelihood, 0.0);
  EXPECT_EQ(dc.modes[AutosomalDominant].likelihood, 0.25);
  EXPECT_EQ(dc.modes[XLinkedRecessive].likelihood, 0.0);
  EXPECT_EQ(dc.modes[XLinkedDominant].likelihood, 0.25);
  EXPECT_EQ(dc.posterior[AutosomalDominant], 0.5);
  EXPECT_EQ(dc.suggested, AutosomalDominant);
}

// An affected child of two parents who carry nothing fits no mode.
TEST(ExactComparison, NoModePossible) {
  PedigreeBuilder b(External(1, 0, 0), External(0, 0, 0));
  b.AddChild(0, Member(1, 1));
  const ExactComparison c = CompareModesExactly(b.pedigree().grid);
  EXPECT_FALSE(c.posteriorDefined);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_FALSE(c.modes[k].possible);
    EXPECT_EQ(c.posterior[k], 0.0);
  }
  EXPECT_EQ(c.suggested, AutosomalRecessive);
}

// "suggère" and bytes beyond it are no mode of inheritance.
TEST(ExactComparison, ModeWithoutRules) {
  Pedigree p;
  NewPedigree(p);
  for (const int mode : {-1, int{Suggest}, 255}) {
    const ExactModeResult result = ExactCalculation(p.grid, mode);
    EXPECT_EQ(result.mode, mode);
    EXPECT_FALSE(result.possible);
    EXPECT_EQ(result.likelihood, 0.0);
    EXPECT_FALSE(result.At(1, 1).reached);
  }
}

}  // namespace
}  // namespace sylvane
