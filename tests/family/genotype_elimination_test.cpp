// The genotype elimination: the states left on small cases worked by hand,
// and the same answers (to rounding) with it and without it on the random
// families of the brute-force comparison, with tables no larger.

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "family/calculation.h"
#include "family/mode_factors.h"
#include "family_generators.h"

namespace sylvane::family {
namespace {

using test::Person;

// The states left per person, as a string of digits (the states, in order)
// with '|' between persons; "impossible" when some person has none.
std::string Left(const Family& family, const Model& model, int mode) {
  const std::vector<std::uint8_t> possible = detail::PossibleStates(family, detail::FactorsOfMode(family, model, mode));
  if (possible.empty()) return "impossible";
  std::string text;
  for (std::size_t i = 0; i < possible.size(); ++i) {
    if (i > 0) text += '|';
    for (int s = 0; s < 5; ++s) {
      if ((possible[i] >> s) & 1U) text += static_cast<char>('0' + s);
    }
  }
  return text;
}

TEST(GenotypeElimination, StatesLeftOnSmallCases) {
  const auto A = Phenotype::Affected;
  const auto N = Phenotype::Normal;
  const auto U = Phenotype::Unknown;
  struct Case {
    const char* what;
    int mode;
    std::vector<FamilyPerson> persons;
    const char* expected;
  };
  const auto tested = [](FamilyPerson p, bool positive, double sensitivity, double specificity) {
    p.tests.push_back({positive, sensitivity, specificity});
    return p;
  };
  const auto known = [](FamilyPerson p, int copies) {
    p.knownGenotype = copies;
    return p;
  };
  const std::vector<Case> cases = {
      {"nothing observed", 0, {Person("p", Sex::Male), Person("m", Sex::Female), Person("c", Sex::Male, 0, 1)},
       "012|012|012"},
      {"AR affected child: parents carry", 0,
       {Person("p", Sex::Male, -1, -1, N), Person("m", Sex::Female, -1, -1, N), Person("c", Sex::Male, 0, 1, A)},
       "1|1|2"},
      {"AR normal parents, unknown child", 0,
       {Person("p", Sex::Male, -1, -1, N), Person("m", Sex::Female, -1, -1, N), Person("c", Sex::Male, 0, 1, U)},
       "01|01|012"},
      {"AD normal parents, affected child", 1,
       {Person("p", Sex::Male, -1, -1, N), Person("m", Sex::Female, -1, -1, N), Person("c", Sex::Male, 0, 1, A)},
       "impossible"},
      {"AD affected father, normal child", 1,
       {Person("p", Sex::Male, -1, -1, A), Person("m", Sex::Female, -1, -1, N), Person("c", Sex::Male, 0, 1, N)},
       "1|0|0"},
      {"XLR affected son: mother carries", 2,
       {Person("p", Sex::Male, -1, -1, N), Person("m", Sex::Female, -1, -1, N), Person("c", Sex::Male, 0, 1, A)},
       "0|1|1"},
      {"XLR: a daughter's states from her father", 2,
       {Person("p", Sex::Male, -1, -1, A), Person("m", Sex::Female), Person("d", Sex::Female, 0, 1)},
       "1|012|12"},
      {"XLR: unknown sex child of a normal couple", 2,
       {Person("p", Sex::Male, -1, -1, N), Person("m", Sex::Female, -1, -1, N), Person("x", Sex::Unknown, 0, 1)},
       "0|01|0123"},
      {"known genotype, then Mendel", 0,
       {Person("p", Sex::Male), Person("m", Sex::Female), known(Person("c", Sex::Male, 0, 1), 2)}, "12|12|2"},
      {"negative test of sensitivity 1", 0,
       {Person("p", Sex::Male), Person("m", Sex::Female), tested(Person("c", Sex::Male, 0, 1), false, 1.0, 0.9)},
       "01|01|0"},
      {"positive test of specificity 1", 0,
       {Person("p", Sex::Male), Person("m", Sex::Female), tested(Person("c", Sex::Male, 0, 1), true, 0.9, 1.0)},
       "012|012|12"},
      {"a test short of certain drops nothing", 0,
       {Person("p", Sex::Male), Person("m", Sex::Female), tested(Person("c", Sex::Male, 0, 1), true, 0.9, 0.99)},
       "012|012|012"},
      // Two sibs of genotype 0 and 2 leave each parent exactly 1, which no
      // one sib alone would: the couple is weighed with all its children.
      {"sibs 0 and 2: the couple together", 0,
       {Person("p", Sex::Male), Person("m", Sex::Female), known(Person("a", Sex::Male, 0, 1), 0),
        known(Person("b", Sex::Female, 0, 1), 2)},
       "1|1|0|2"},
      // Through two generations: the grandson's two copies make his normal
      // father a carrier, whose copy came from one of his parents.
      {"over generations", 0,
       {Person("gp", Sex::Male), Person("gm", Sex::Female, -1, -1, N), Person("f", Sex::Male, 0, 1, N),
        Person("w", Sex::Female), known(Person("g", Sex::Male, 2, 3), 2)},
       "012|01|1|12|2"},
  };
  for (const Case& c : cases) {
    Family f;
    f.persons = c.persons;
    EXPECT_EQ(Left(f, Model(), c.mode), c.expected) << c.what;
  }
}

// Penetrances short of 0 and 1 drop nothing; exactly 0 or 1 do.
TEST(GenotypeElimination, OnlyCertainPenetrancesDropStates) {
  Family f;
  f.persons = {Person("p", Sex::Male, -1, -1, Phenotype::Affected), Person("m", Sex::Female, -1, -1, Phenotype::Normal)};
  Model model;
  model.penetrance[1][1] = Penetrance{{0.05, 0.8, 1.0}, {}};
  EXPECT_EQ(Left(f, model, 1), "012|01");
  model.penetrance[1][1] = Penetrance{{0.0, 0.8, 0.9}, {}};
  EXPECT_EQ(Left(f, model, 1), "12|012");
}

constexpr int kAllModes[] = {0, 1, 2, 3};

TEST(GenotypeElimination, SameAnswersOnTheRandomFamilies) {
  int smaller = 0;
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    const Family family = test::RandomSmallFamily(seed);
    const Model model = test::RandomModel(seed);
    CalculationLimits whole;
    whole.eliminateGenotypes = false;
    const FamilyCalculation before = CalculateFamily(family, model, kAllModes, whole);
    const FamilyCalculation after = CalculateFamily(family, model, kAllModes);
    ASSERT_TRUE(before.ok() && after.ok()) << before.error << after.error;
    EXPECT_LE(after.largestTable, before.largestTable);
    smaller += after.largestTable < before.largestTable;
    for (std::size_t m = 0; m < 4; ++m) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", mode " + std::to_string(m));
      const FamilyModeResult& b = before.modes[m];
      const FamilyModeResult& a = after.modes[m];
      ASSERT_EQ(a.possible, b.possible);
      // The same sums without their terms of 0, the tables normalized by
      // other largest entries: equal to rounding.
      EXPECT_NEAR(a.likelihood, b.likelihood, 1e-13 * b.likelihood);
      if (a.possible) {
        EXPECT_NEAR(a.log10Likelihood, b.log10Likelihood, 1e-13 * std::max(1.0, -b.log10Likelihood));
      }
      for (std::size_t i = 0; i < family.size(); ++i) {
        for (std::size_t g = 0; g < 3; ++g) {
          EXPECT_NEAR(a.probabilities[i][g], b.probabilities[i][g], 1e-14) << family.persons[i].id << " " << g;
        }
        EXPECT_NEAR(a.affectedRisk[i], b.affectedRisk[i], 1e-14) << family.persons[i].id;
      }
      EXPECT_NEAR(after.posterior[m], before.posterior[m], 1e-14);
    }
    EXPECT_EQ(after.suggested, before.suggested);
  }
  // The evidence of the random families did make some tables smaller.
  EXPECT_GT(smaller, 0);
}

// A looped family that the full genotypes would not fit within the bound
// but the evidence brings within it; the refusal counts the states left.
TEST(GenotypeElimination, BringsALoopedFamilyWithinTheBound) {
  // Sibs who marry and have a child: a clique of three persons of three
  // states (27 entries) at the least. Typed, everyone has one state.
  Family f;
  f.persons = {Person("p", Sex::Male), Person("m", Sex::Female), Person("a", Sex::Male, 0, 1),
               Person("b", Sex::Female, 0, 1), Person("c", Sex::Male, 2, 3)};
  CalculationLimits small;
  small.maxTableEntries = 9;
  const int ar[] = {0};
  const FamilyCalculation untyped = CalculateFamily(f, Model(), ar, small);
  EXPECT_FALSE(untyped.ok());
  EXPECT_NE(untyped.error.find("une table de 27 entrées"), std::string::npos) << untyped.error;
  for (int i : {2, 3}) f.persons[static_cast<std::size_t>(i)].knownGenotype = 1;
  const FamilyCalculation typed = CalculateFamily(f, Model(), ar, small);
  ASSERT_TRUE(typed.ok()) << typed.error;
  CalculationLimits whole;
  whole.eliminateGenotypes = false;
  const FamilyCalculation reference = CalculateFamily(f, Model(), ar, whole);
  ASSERT_TRUE(reference.ok());
  EXPECT_DOUBLE_EQ(typed.modes[0].likelihood, reference.modes[0].likelihood);
  EXPECT_LT(typed.largestTable, reference.largestTable);
  // Only one sib typed: the table left is 3 × 3 × 1... above 9 counted
  // with the states left, which the message gives.
  f.persons[3].knownGenotype.reset();
  small.maxTableEntries = 8;
  const FamilyCalculation half = CalculateFamily(f, Model(), ar, small);
  EXPECT_FALSE(half.ok());
  EXPECT_NE(half.error.find("une table de 9 entrées"), std::string::npos) << half.error;
}

}  // namespace
}  // namespace sylvane::family
