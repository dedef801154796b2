// The family calculation on the textbook cases of genetic counselling, with
// the values written as their formulas in q.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "family/calculation.h"

namespace sylvane::family {
namespace {

constexpr Sex M = Sex::Male;
constexpr Sex F = Sex::Female;
constexpr Phenotype kUnknown = Phenotype::Unknown;
constexpr Phenotype kNormal = Phenotype::Normal;
constexpr Phenotype kAffected = Phenotype::Affected;

struct Line {
  const char* id;
  Sex sex;
  const char* father;  // "" for a founder
  const char* mother;
  Phenotype phenotype = kUnknown;
};

Family Build(const std::vector<Line>& lines) {
  Family family;
  auto find = [&](const std::string& id) {
    for (std::size_t i = 0; i < family.persons.size(); ++i) {
      if (family.persons[i].id == id) return static_cast<std::int32_t>(i);
    }
    ADD_FAILURE() << "no " << id;
    return kNoParent;
  };
  for (const Line& line : lines) {
    FamilyPerson person;
    person.id = line.id;
    person.sex = line.sex;
    person.phenotype = line.phenotype;
    if (*line.father) {
      person.father = find(line.father);
      person.mother = find(line.mother);
    }
    family.persons.push_back(person);
  }
  return family;
}

std::size_t IndexOf(const Family& family, const std::string& id) {
  for (std::size_t i = 0; i < family.persons.size(); ++i) {
    if (family.persons[i].id == id) return i;
  }
  return family.persons.size();
}

// The child X of two first cousins, the children of a brother and a sister.
const std::vector<Line> kFirstCousins{
    {"G1", M, "", ""},     {"G2", F, "", ""},     {"A", M, "G1", "G2"},  {"B", F, "G1", "G2"},
    {"SA", F, "", ""},     {"SB", M, "", ""},     {"C1", M, "A", "SA"},  {"C2", F, "SB", "B"},
    {"X", F, "C1", "C2"}};
// Two brothers marry two sisters; their children marry.
const std::vector<Line> kDoubleFirstCousins{
    {"G1", M, "", ""},    {"G2", F, "", ""},    {"G3", M, "", ""},    {"G4", F, "", ""},
    {"A1", M, "G1", "G2"}, {"A2", M, "G1", "G2"}, {"B1", F, "G3", "G4"}, {"B2", F, "G3", "G4"},
    {"C1", M, "A1", "B1"}, {"C2", F, "A2", "B2"}, {"X", M, "C1", "C2"}};
// A man and his sister's daughter.
const std::vector<Line> kUncleAndNiece{
    {"G1", M, "", ""}, {"G2", F, "", ""},  {"U", M, "G1", "G2"}, {"S", F, "G1", "G2"},
    {"H", M, "", ""},  {"N", F, "H", "S"}, {"X", M, "U", "N"}};

struct Case {
  std::string name;
  std::vector<Line> family;
  int mode;
  Penetrance penetrance;  // class 1
  std::string person;
  // What is asked of the person's posterior, and its value as a function of q.
  std::function<double(const GenotypeWeights&)> asked;
  std::function<double(double)> expected;
};

double Homozygous(const GenotypeWeights& p) { return p[2]; }
double Heterozygous(const GenotypeWeights& p) { return p[1]; }
double Carries(const GenotypeWeights& p) { return p[1] + p[2]; }

// The unaffected son of a man affected with a dominant disease of
// penetrance f (the mother unobserved): the father carries one copy with
// 2(1 - q) / (2 - q) and two with q / (2 - q), so he hands the allele on
// with 1 / (2 - q); the son's genotype law is then weighed by 1 - f for
// each copy count above 0.
double DominantSonCarries(double q, double f) {
  const double fromFather = 1.0 / (2.0 - q);
  const double none = (1.0 - fromFather) * (1.0 - q);
  const double some = 1.0 - none;
  return (1.0 - f) * some / (none + (1.0 - f) * some);
}

TEST(FamilyCalculation, TextbookValues) {
  const Penetrance recessive = DefaultPenetrance(0);
  const Penetrance dominant80{{0.0, 0.8, 0.8}, {0.0, 0.0}};
  const std::vector<Case> cases{
      {"child of first cousins, Wright's 1/16", kFirstCousins, 0, recessive, "X", Homozygous,
       [](double q) { return q * q + q * (1.0 - q) / 16.0; }},
      {"child of double first cousins, 1/8", kDoubleFirstCousins, 0, recessive, "X", Homozygous,
       [](double q) { return q * q + q * (1.0 - q) / 8.0; }},
      {"child of uncle and niece, 1/8", kUncleAndNiece, 0, recessive, "X", Homozygous,
       [](double q) { return q * q + q * (1.0 - q) / 8.0; }},
      {"unaffected son of a man with a dominant disease of penetrance 0.8",
       {{"F", M, "", "", kAffected}, {"W", F, "", ""}, {"S", M, "F", "W", kNormal}},
       1,
       dominant80,
       "S",
       Carries,
       [](double q) { return DominantSonCarries(q, 0.8); }},
      {"healthy sib of a child with a recessive disease",
       {{"F", M, "", "", kNormal},
        {"W", F, "", "", kNormal},
        {"A", M, "F", "W", kAffected},
        {"S", F, "F", "W", kNormal}},
       0,
       recessive,
       "S",
       Heterozygous,
       [](double) { return 2.0 / 3.0; }},
  };
  for (const Case& c : cases) {
    for (const double q : {0.001, 0.01, 0.2}) {
      SCOPED_TRACE(c.name + ", q = " + std::to_string(q));
      const Family family = Build(c.family);
      Model model;
      model.alleleFrequency = q;
      model.penetrance[static_cast<std::size_t>(c.mode)][1] = c.penetrance;
      const int modes[] = {c.mode};
      const FamilyCalculation calculation = CalculateFamily(family, model, modes);
      ASSERT_TRUE(calculation.ok()) << calculation.error;
      const FamilyModeResult& result = calculation.modes[0];
      ASSERT_TRUE(result.possible);
      const GenotypeWeights& p = result.probabilities[IndexOf(family, c.person)];
      EXPECT_NEAR(c.asked(p), c.expected(q), 1e-12 * c.expected(q));
    }
  }
  // For a rare allele the dominant son's risk is the familiar 1/6.
  EXPECT_NEAR(DominantSonCarries(1e-9, 0.8), 1.0 / 6.0, 1e-8);
}

}  // namespace
}  // namespace sylvane::family
