// A family in unconnected parts against its parts computed one by one: the
// likelihood is their product, each person's answers those of their part.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "family/calculation.h"
#include "family_generators.h"

namespace sylvane::family {
namespace {

constexpr int kAllModes[] = {0, 1, 2, 3};

// The persons of `b` after those of `a`, in one family with no link
// between the two.
Family Together(const Family& a, const Family& b) {
  Family whole = a;
  const auto offset = static_cast<std::int32_t>(a.size());
  for (FamilyPerson p : b.persons) {
    p.id = "b-" + p.id;
    if (p.father != kNoParent) p.father += offset;
    if (p.mother != kNoParent) p.mother += offset;
    if (p.partner != kNoParent) p.partner += offset;
    whole.persons.push_back(std::move(p));
  }
  return whole;
}

TEST(FamilyInParts, IsTheProductOfItsParts) {
  int impossibleOnePart = 0;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const Family a = test::RandomSmallFamily(seed, 9);
    const Family b = test::RandomSmallFamily(seed + 1000, 9);
    const Model model = test::RandomModel(seed);
    const Family whole = Together(a, b);
    const FamilyCalculation ca = CalculateFamily(a, model, kAllModes);
    const FamilyCalculation cb = CalculateFamily(b, model, kAllModes);
    const FamilyCalculation cw = CalculateFamily(whole, model, kAllModes);
    ASSERT_TRUE(ca.ok() && cb.ok()) << ca.error << cb.error;
    ASSERT_TRUE(cw.ok()) << cw.error;
    EXPECT_EQ(ca.parts, 1u);
    EXPECT_EQ(cw.parts, 2u);
    double best = -INFINITY;
    for (int mode = 0; mode < 4; ++mode) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", mode " + std::to_string(mode));
      const auto m = static_cast<std::size_t>(mode);
      const FamilyModeResult& ra = ca.modes[m];
      const FamilyModeResult& rb = cb.modes[m];
      const FamilyModeResult& rw = cw.modes[m];
      ASSERT_EQ(rw.possible, ra.possible && rb.possible);
      impossibleOnePart += ra.possible != rb.possible;
      if (!rw.possible) {
        EXPECT_EQ(rw.likelihood, 0.0);
        EXPECT_EQ(rw.log10Likelihood, -INFINITY);
        for (std::size_t i = 0; i < whole.size(); ++i) {
          EXPECT_EQ(rw.probabilities[i], (GenotypeWeights{0, 0, 0}));
          EXPECT_EQ(rw.affectedRisk[i], 0.0);
        }
        continue;
      }
      best = std::max(best, rw.log10Likelihood);
      EXPECT_DOUBLE_EQ(rw.likelihood, ra.likelihood * rb.likelihood);
      EXPECT_NEAR(rw.log10Likelihood, ra.log10Likelihood + rb.log10Likelihood, 1e-12);
      for (std::size_t i = 0; i < whole.size(); ++i) {
        const bool first = i < a.size();
        const FamilyModeResult& own = first ? ra : rb;
        const std::size_t j = first ? i : i - a.size();
        EXPECT_EQ(rw.probabilities[i], own.probabilities[j]) << whole.persons[i].id;
        EXPECT_EQ(rw.affectedRisk[i], own.affectedRisk[j]) << whole.persons[i].id;
      }
    }
    // The modes compared on the product.
    for (int mode = 0; mode < 4; ++mode) {
      const auto m = static_cast<std::size_t>(mode);
      if (!cw.modes[m].possible) continue;
      const double ratio = std::pow(10.0, cw.modes[m].log10Likelihood - best);
      double sum = 0.0;
      for (const FamilyModeResult& r : cw.modes) sum += r.possible ? std::pow(10.0, r.log10Likelihood - best) : 0.0;
      EXPECT_NEAR(cw.posterior[m], ratio / sum, 1e-12);
    }
  }
  // Some families had a mode that only one of their parts rules out.
  EXPECT_GT(impossibleOnePart, 0);
}

// A person alone beside a family is a part of their own, with the
// founder's law for answers; a refused part refuses the family.
TEST(FamilyInParts, APersonAloneAndARefusedPart) {
  Family f;
  f.persons = {test::Person("p", Sex::Male), test::Person("m", Sex::Female),
               test::Person("c", Sex::Female, 0, 1, Phenotype::Affected), test::Person("seul", Sex::Female)};
  Model model;
  model.alleleFrequency = 0.1;
  const int ar[] = {0};
  const FamilyCalculation c = CalculateFamily(f, model, ar);
  ASSERT_TRUE(c.ok()) << c.error;
  EXPECT_EQ(c.parts, 2u);
  EXPECT_NEAR(c.modes[0].probabilities[3][1], 2 * 0.1 * 0.9, 1e-15);
  EXPECT_NEAR(c.modes[0].probabilities[3][2], 0.01, 1e-15);
  // The affected child's part alone: q² (both parents pass the allele).
  EXPECT_NEAR(c.modes[0].likelihood, 0.01, 1e-15);

  // A loop in the second part that needs a table above the bound.
  Family looped = f;
  looped.persons.push_back(test::Person("h", Sex::Male));
  looped.persons.push_back(test::Person("k1", Sex::Male, 4, 3));
  looped.persons.push_back(test::Person("k2", Sex::Female, 4, 3));
  looped.persons.push_back(test::Person("kk", Sex::Male, 5, 6));
  CalculationLimits small;
  small.maxTableEntries = 27;
  const FamilyCalculation refused = CalculateFamily(looped, model, ar, small);
  EXPECT_FALSE(refused.ok());
  EXPECT_TRUE(refused.beyondBound);
  EXPECT_TRUE(refused.modes.empty());
}

}  // namespace
}  // namespace sylvane::family
