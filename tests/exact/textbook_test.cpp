// Counselling answers that every genetics textbook works out by hand, each
// set up so that it follows from the model: parents known to be carriers are
// entered with "Proba hétéro" 100, persons known not to carry with 0.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../simulation/test_pedigrees.h"
#include "exact/exact.h"

namespace sylvane {
namespace {

using testing::External;
using testing::Member;
using testing::PedigreeBuilder;

struct TextbookCase {
  std::string name;
  std::function<PedigreeBuilder()> family;
  int mode;
  int generation, slot, genotype;  // the person and genotype asked about
  double probability;
  double likelihood;
};

// Recessive, two carrier parents with an affected child: the unaffected sib
// is one of the three equally likely genotypes N/N, a/N, N/a.
PedigreeBuilder SibOfAffectedChild() {
  PedigreeBuilder b(External(1, 0, 100), External(0, 0, 100));
  b.AddChild(0, Member(0, 1));
  b.AddChild(0, Member(1, 0));
  return b;
}

// X-linked recessive, a mother with a prior carrier risk of 1/2 (the
// founder's default "Proba hétéro" 50), a normal husband and n unaffected
// sons, each of whom a carrier mother leaves unaffected half the time:
// 1/2 × (1/2)^n against 1/2, so 1/5 for two sons and 1/9 for three.
PedigreeBuilder MotherOfUnaffectedSons(int sons) {
  PedigreeBuilder b(External(1, 0, 50), External(0, 0, 0));
  for (int k = 0; k < sons; ++k) b.AddChild(0, Member(0, 0));
  return b;
}

// Dominant, an affected heterozygous mother ("Proba hétéro" 100 makes an
// affected person heterozygous), a normal father, and their son of unknown
// status, prior risk 1/2, who has two unaffected children with a normal
// wife: 1/2 × 1/4 against 1/2, so 1/5.
PedigreeBuilder UnknownSonWithTwoUnaffectedChildren() {
  PedigreeBuilder b(External(1, 1, 100), External(0, 0, 0));
  const int son = b.AddChild(0, Member(0, 2));
  b.Marry(son, External(1, 0, 0));
  b.AddChild(son, Member(1, 0));
  b.AddChild(son, Member(0, 0));
  return b;
}

// Recessive, grandparents with carrier risk `risk`, an affected daughter and
// an unaffected son married to a woman with the population's carrier risk
// of 1 in 25. The affected daughter makes both grandparents carriers
// whatever their prior risk, so the expected child is affected with
// 2/3 × 1/25 × 1/4 = 1/150; with the population's risk for the grandparents
// too, a tree is kept only with 1/25 × 1/25 × 1/4 × 3/4, three in 10,000.
PedigreeBuilder ChildOfSibOfAffected(int risk) {
  PedigreeBuilder b(External(1, 0, risk), External(0, 0, risk));
  b.AddChild(0, Member(1, 1));
  const int son = b.AddChild(0, Member(0, 0));
  b.Marry(son, External(1, 0, 4));
  b.AddChild(son, Member(2, 2));
  return b;
}

TEST(ExactTextbook, ClassicalRisks) {
  const TextbookCase cases[] = {
      {"carrier risk of the unaffected sib", SibOfAffectedChild, AutosomalRecessive, 2, 2, 1, 2.0 / 3,
       1.0 / 4 * 3.0 / 4},
      {"carrier mother of two unaffected sons", [] { return MotherOfUnaffectedSons(2); }, XLinkedRecessive, 1, 1, 1,
       1.0 / 5, 1.0 / 2 * 1.0 / 4 + 1.0 / 2},
      {"carrier mother of three unaffected sons", [] { return MotherOfUnaffectedSons(3); }, XLinkedRecessive, 1, 1,
       1, 1.0 / 9, 1.0 / 2 * 1.0 / 8 + 1.0 / 2},
      {"unknown son with two unaffected children", UnknownSonWithTwoUnaffectedChildren, AutosomalDominant, 2, 1, 1,
       1.0 / 5, 1.0 / 2 * 1.0 / 4 + 1.0 / 2},
      {"expected child of an unaffected sib", [] { return ChildOfSibOfAffected(100); }, AutosomalRecessive, 3, 1, 2,
       1.0 / 150, 1.0 / 4 * 3.0 / 4},
      {"the same, grandparents of the population's risk", [] { return ChildOfSibOfAffected(4); },
       AutosomalRecessive, 3, 1, 2, 1.0 / 150, 0.04 * 0.04 * 1.0 / 4 * 3.0 / 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactModeResult result = ExactCalculation(c.family().pedigree().grid, c.mode);
    EXPECT_NEAR(result.likelihood, c.likelihood, 1e-15);
    EXPECT_NEAR(result.At(c.generation, c.slot).probability[static_cast<std::size_t>(c.genotype)], c.probability,
                1e-15);
  }
}

// The rest of each answer: the sib is never affected, the sons of a carrier
// mother are all N/Y, the unknown son is never homozygous.
TEST(ExactTextbook, WholeGenotypeVectors) {
  const auto sib = ExactCalculation(SibOfAffectedChild().pedigree().grid, AutosomalRecessive).At(2, 2);
  EXPECT_NEAR(sib.probability[0], 1.0 / 3, 1e-15);
  EXPECT_EQ(sib.probability[2], 0.0);

  const auto mother = ExactCalculation(MotherOfUnaffectedSons(2).pedigree().grid, XLinkedRecessive);
  EXPECT_NEAR(mother.At(1, 1).probability[0], 4.0 / 5, 1e-15);
  for (int slot = 1; slot <= 2; ++slot) EXPECT_EQ(mother.At(2, slot).probability[0], 1.0);

  const auto son = ExactCalculation(UnknownSonWithTwoUnaffectedChildren().pedigree().grid, AutosomalDominant);
  EXPECT_NEAR(son.At(2, 1).probability[0], 4.0 / 5, 1e-15);
  EXPECT_EQ(son.At(2, 1).probability[2], 0.0);
  EXPECT_EQ(son.At(1, 1).probability[1], 1.0);
}

}  // namespace
}  // namespace sylvane
