// Symbols of several siblings (FamilyPerson::count) in the family
// calculation, against an enumeration written here on its own that expands
// each such symbol into that many separate persons, with its own founder
// law, transmission and penetrance.

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "family/calculation.h"
#include "family/check.h"

namespace sylvane::family {
namespace {

// Holds what the calculation is checked against: Enumerate sums the weight of every genotype
// assignment into the likelihood and into one row per person, then divides the rows by that sum.
// It ignores sibling counts, so a family with symbols has to go through Expanded first. Expanded
// appends the extra siblings at the end, which keeps row i of the result and person i of the
// original family the same person. The tests build their families with WithSymbols and their
// models with WithPenetrance.
struct Reference {
  double likelihood = 0.0;
  std::vector<std::array<double, 3>> probabilities;
};

// Modes 2 and 3 are X-linked. There a son's copies depend on his mother alone, and a father's 0 or
// 1 copy reaches a daughter with certainty. Two autosomal carriers give 1/4, 1/2, 1/4; an X-linked
// father with one copy and a mother with none give a daughter exactly one copy.
double Transmit(int mode, Sex childSex, int child, int father, int mother) {
  const double fromMother = mother / 2.0;
  if (mode >= 2 && childSex == Sex::Male) return child == 0 ? 1 - fromMother : fromMother;
  const double fromFather = mode >= 2 ? father : father / 2.0;
  const double none = (1 - fromFather) * (1 - fromMother);
  const double two = fromFather * fromMother;
  return child == 0 ? none : child == 2 ? two : 1 - none - two;
}

// Hardy-Weinberg proportions, or the bare allele frequency for a man's single X. With q = 0.05 a
// woman has 0.9025, 0.095 and 0.0025 for 0, 1 and 2 copies.
double Founder(int mode, Sex sex, int copies, double q) {
  if (mode >= 2 && sex == Sex::Male) return copies == 0 ? 1 - q : q;
  return copies == 0 ? (1 - q) * (1 - q) : copies == 1 ? 2 * q * (1 - q) : q * q;
}

// Two states for an X-linked man keep his copies within the two entries of pen.male.
int States(int mode, Sex sex) { return mode >= 2 && sex == Sex::Male ? 2 : 3; }

// An unknown phenotype gives 1 for every genotype and so adds no evidence. The model must hold a
// penetrance for the person's class under this mode, because the result of Find is dereferenced
// directly.
double PhenotypeFactor(const FamilyPerson& p, int mode, int copies, const Model& model) {
  const Penetrance& pen = *model.Find(mode, p.liabilityClass);
  const double affected = mode >= 2 && p.sex == Sex::Male ? pen.male[static_cast<std::size_t>(copies)]
                                                          : pen.female[static_cast<std::size_t>(copies)];
  return p.phenotype == Phenotype::Affected ? affected : p.phenotype == Phenotype::Normal ? 1 - affected : 1.0;
}

// Every genotype of every person of a family in which each person stands
// for one, summed.
Reference Enumerate(const Family& family, const Model& model, int mode) {
  const std::size_t n = family.size();
  Reference ref;
  ref.probabilities.assign(n, {0, 0, 0});
  std::vector<int> g(n, 0);
  for (;;) {
    double w = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
      const FamilyPerson& p = family.persons[i];
      // Only the father's link decides whether someone is a founder, so a person with a father
      // must have a mother too: her index is used without a look.
      w *= p.father == kNoParent ? Founder(mode, p.sex, g[i], model.alleleFrequency)
                                 : Transmit(mode, p.sex, g[i], g[static_cast<std::size_t>(p.father)],
                                            g[static_cast<std::size_t>(p.mother)]);
      w *= PhenotypeFactor(p, mode, g[i], model);
    }
    ref.likelihood += w;
    for (std::size_t i = 0; i < n; ++i) ref.probabilities[i][static_cast<std::size_t>(g[i])] += w;
    // Counts like an odometer with person 0 as the fastest digit: with three states each, {2, 2,
    // 0} becomes {0, 0, 1}. When every digit has wrapped, d reaches n and the enumeration is
    // complete.
    std::size_t d = 0;
    for (; d < n; ++d) {
      if (++g[d] < States(mode, family.persons[d].sex)) break;
      g[d] = 0;
    }
    if (d == n) break;
  }
  // Until here each row holds joint weights that add up to the likelihood; dividing makes them
  // posterior probabilities. The likelihood must not be zero.
  for (auto& row : ref.probabilities) {
    for (double& x : row) x /= ref.likelihood;
  }
  return ref;
}

// The family with each symbol of k siblings made k persons (the first
// keeping the symbol's place), "n" taken as `unknownAs` persons.
Family Expanded(const Family& family, int unknownAs) {
  Family out = family;
  for (FamilyPerson& p : out.persons) p.count = 1;
  for (const FamilyPerson& p : family.persons) {
    // Counts are read from the untouched input, since those in `out` have already been set to 1.
    const int k = p.count == kUnknownCount ? unknownAs : p.count;
    // Starts at 1 because the symbol itself is the first sibling: a count of 3 adds "#1" and "#2".
    // Appending leaves every father and mother index valid. Nobody becomes a child of a copy, so
    // this suits symbols without children.
    for (int copy = 1; copy < k; ++copy) {
      FamilyPerson sib = p;
      sib.count = 1;
      sib.id = p.id + "#" + std::to_string(copy);
      out.persons.push_back(sib);
    }
  }
  return out;
}

FamilyPerson Person(std::string id, Sex sex, Phenotype phenotype, int father = kNoParent, int mother = kNoParent,
                    int count = 1) {
  FamilyPerson p;
  p.id = std::move(id);
  p.sex = sex;
  p.phenotype = phenotype;
  p.father = father;
  p.mother = mother;
  p.count = count;
  return p;
}

constexpr Phenotype kA = Phenotype::Affected;
constexpr Phenotype kN = Phenotype::Normal;
constexpr Phenotype kU = Phenotype::Unknown;
constexpr Sex kM = Sex::Male;
constexpr Sex kF = Sex::Female;

// The default male values only come into play under the X-linked modes, as PhenotypeFactor reads
// the female ones for both sexes otherwise.
Model WithPenetrance(int mode, GenotypeWeights female, std::array<double, 2> male = {0, 1}) {
  Model model;
  model.alleleFrequency = 0.05;
  model.penetrance[static_cast<std::size_t>(mode)][1] = Penetrance{female, male};
  return model;
}

// Grandparents, their affected daughter and a symbol of brothers of hers,
// her husband, their son of unknown phenotype and a symbol of sisters of
// his; a symbol of two women alone beside them, in a part of its own.
Family WithSymbols(int brothers, int sisters) {
  Family f;
  f.name = "fratries";
  // Parent links are positions in this list, father first: 0 and 1 are the grandparents, 4 and 2
  // the parents of "fils" and "soeurs". The refusal test changes person 6, so the order matters.
  f.persons = {Person("gp", kM, kN),           Person("gm", kF, kU),           Person("fille", kF, kA, 0, 1),
               Person("frères", kM, kU, 0, 1, brothers), Person("mari", kM, kN), Person("fils", kM, kU, 4, 2),
               Person("soeurs", kF, kU, 4, 2, sisters), Person("cousines", kF, kU, kNoParent, kNoParent, 2)};
  return f;
}

// A sibling without phenotype or children sums out to a factor of 1, whatever the parents'
// genotypes, so neither the likelihood nor anyone's probabilities may move with the count.
TEST(SiblingCounts, SymbolsOfUnknownPhenotypeAreThatManySiblingsOfNoEvidence) {
  struct Case {
    const char* name;
    int mode;
    Model model;
  };
  const std::vector<Case> cases = {
      {"recessive", 0, WithPenetrance(0, {0.0, 0.0, 0.9})},
      {"dominant", 1, WithPenetrance(1, {0.05, 0.8, 0.8})},
      {"X-linked recessive", 2, WithPenetrance(2, {0.0, 0.1, 0.9}, {0.0, 0.95})},
      {"X-linked dominant", 3, WithPenetrance(3, {0.0, 0.7, 0.9}, {0.0, 0.9})},
  };
  // The largest expansion is 3 brothers with "n" sisters taken as 4: 14 persons, or 3^14, about
  // 4.8 million assignments under an autosomal mode. Larger counts multiply that by up to 3 per
  // sibling.
  for (const auto& [brothers, sisters] : {std::pair{2, 3}, std::pair{3, kUnknownCount}, std::pair{kUnknownCount, 2}}) {
    const Family family = WithSymbols(brothers, sisters);
    ASSERT_EQ(CheckFamily(family), std::nullopt);
    for (const Case& c : cases) {
      const int modes[] = {c.mode};
      const FamilyCalculation got = CalculateFamily(family, c.model, modes);
      ASSERT_TRUE(got.ok()) << c.name << ": " << got.error;
      ASSERT_TRUE(got.modes[0].possible) << c.name;
      // "n" as two and as four: the answer may not depend on it.
      for (const int unknownAs : {2, 4}) {
        const Reference ref = Enumerate(Expanded(family, unknownAs), c.model, c.mode);
        const std::string what = std::string(c.name) + ", " + std::to_string(brothers) + " frères, " +
                                 std::to_string(sisters) + " soeurs, n = " + std::to_string(unknownAs);
        EXPECT_NEAR(got.modes[0].log10Likelihood, std::log10(ref.likelihood), 1e-10) << what;
        // Covers the original persons only; the appended copies have no row in the calculation's
        // answer.
        for (std::size_t i = 0; i < family.size(); ++i) {
          for (std::size_t s = 0; s < 3; ++s) {
            EXPECT_NEAR(got.modes[0].probabilities[i][s], ref.probabilities[i][s], 1e-10) << what << ", " << i;
          }
        }
      }
    }
  }
}

// An affected or normal phenotype weighs the genotypes unequally and no longer sums out to 1, so
// the number of siblings would change the answer.
TEST(SiblingCounts, SymbolsOfKnownPhenotypeAreRefusedNamingThem) {
  const Model model = WithPenetrance(1, {0.05, 0.8, 0.8});
  const int modes[] = {1};
  for (const Phenotype phenotype : {kA, kN}) {
    for (const int count : {3, kUnknownCount}) {
      Family family = WithSymbols(2, 2);
      // Only "soeurs" gets a phenotype. "frères" and "cousines" remain symbols of several persons
      // with an unknown one, so the message has to pick out the right symbol.
      family.persons[6].phenotype = phenotype;
      family.persons[6].count = count;
      const FamilyCalculation got = CalculateFamily(family, model, modes);
      EXPECT_FALSE(got.ok());
      EXPECT_NE(got.error.find("« soeurs » représente plusieurs personnes de phénotype connu"), std::string::npos)
          << got.error;
    }
  }
}

}  // namespace
}  // namespace sylvane::family
