// What the family calculation refuses, and what it says of a family that is
// impossible under a mode.

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "family/calculation.h"
#include "family_generators.h"

namespace sylvane::family {
namespace {

constexpr int kAllModes[] = {0, 1, 2, 3};

using test::Person;

// Two parents and their children.
Family Nuclear(int children) {
  Family family;
  family.persons.push_back(Person("père", Sex::Male));
  family.persons.push_back(Person("mère", Sex::Female));
  for (int c = 0; c < children; ++c) {
    family.persons.push_back(Person("enfant " + std::to_string(c + 1), c % 2 ? Sex::Female : Sex::Male, 0, 1));
  }
  return family;
}

// The child of two first cousins: one loop.
Family FirstCousins() {
  Family family;
  family.persons = {Person("G1", Sex::Male),         Person("G2", Sex::Female),   Person("A", Sex::Male, 0, 1),
                    Person("B", Sex::Female, 0, 1),  Person("SA", Sex::Female),   Person("SB", Sex::Male),
                    Person("C1", Sex::Male, 2, 4),   Person("C2", Sex::Female, 5, 3), Person("X", Sex::Female, 6, 7)};
  return family;
}

// Generations of `width` persons, each child of a man and a woman drawn
// from the generation above: loops everywhere, far too wide to sum exactly.
Family Tangle(int generations, int width) {
  std::mt19937_64 random(7);
  Family family;
  for (int g = 0; g < generations; ++g) {
    for (int w = 0; w < width; ++w) {
      const Sex sex = w % 2 ? Sex::Female : Sex::Male;
      FamilyPerson p = Person(std::to_string(g) + "." + std::to_string(w), sex);
      if (g > 0) {
        const int base = (g - 1) * width;
        p.father = base + 2 * static_cast<int>(random() % static_cast<std::uint64_t>(width / 2));
        p.mother = base + 1 + 2 * static_cast<int>(random() % static_cast<std::uint64_t>(width / 2));
      }
      family.persons.push_back(p);
    }
  }
  return family;
}

TEST(FamilyCalculation, RefusesLoopsThatNeedTablesAboveTheBound) {
  CalculationLimits small;
  small.maxTableEntries = 27;  // a child and its parents, no more
  const FamilyCalculation loopFree = CalculateFamily(Nuclear(3), Model{}, kAllModes, small);
  ASSERT_TRUE(loopFree.ok()) << loopFree.error;
  EXPECT_EQ(loopFree.largestTable, 27u);

  const FamilyCalculation looped = CalculateFamily(FirstCousins(), Model{}, kAllModes, small);
  EXPECT_FALSE(looped.ok());
  EXPECT_NE(looped.error.find("une table de 81 entrées, au-delà de la limite de 27 entrées"), std::string::npos)
      << looped.error;
  EXPECT_TRUE(looped.modes.empty());
  EXPECT_EQ(looped.suggested, -1);

  // With the default bound the loop is summed, in tables of 3^4.
  const FamilyCalculation summed = CalculateFamily(FirstCousins(), Model{}, kAllModes);
  ASSERT_TRUE(summed.ok());
  EXPECT_EQ(summed.largestTable, 81u);

  // A genealogy whose every generation intermarries is refused at once, not
  // summed for hours or until memory runs out.
  const FamilyCalculation tangle = CalculateFamily(Tangle(30, 60), Model{}, kAllModes);
  EXPECT_FALSE(tangle.ok());
  EXPECT_NE(tangle.error.find("au-delà de la limite de 67108864 entrées"), std::string::npos) << tangle.error;
}

TEST(FamilyCalculation, RefusesWhatCannotBeComputed) {
  struct Case {
    std::string name;
    std::function<void(Family&, Model&, std::vector<int>&)> damage;
    std::string message;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases{
      {"a class without penetrance in a mode asked",
       [](Family& f, Model&, std::vector<int>&) { f.persons[2].liabilityClass = 2; },
       "La personne « enfant 1 » est de la classe 2, qui n'a pas de pénétrance pour le mode autosomal récessif."},
      {"a class given in one mode only",
       [](Family& f, Model& m, std::vector<int>&) {
         f.persons[3].liabilityClass = 3;
         for (int mode : {0, 1, 3}) m.penetrance[static_cast<std::size_t>(mode)][3] = DefaultPenetrance(mode);
       },
       "La personne « enfant 2 » est de la classe 3, qui n'a pas de pénétrance pour le mode lié au sexe récessif."},
      {"an allele frequency of 0", [](Family&, Model& m, std::vector<int>&) { m.alleleFrequency = 0.0; },
       "La fréquence de l'allèle doit être strictement comprise entre 0 et 1."},
      {"an allele frequency that is not a number", [nan](Family&, Model& m, std::vector<int>&) { m.alleleFrequency = nan; },
       "La fréquence de l'allèle doit être strictement comprise entre 0 et 1."},
      {"a penetrance above 1",
       [](Family&, Model& m, std::vector<int>&) { m.penetrance[1][1].female[1] = 1.5; },
       "La pénétrance de la classe 1 pour le mode autosomal dominant doit être faite de probabilités entre 0 et 1."},
      {"a founder prior that is not a number",
       [nan](Family& f, Model&, std::vector<int>&) {
         f.persons[0].prior = std::array<GenotypeWeights, kFamilyModes>{};
         (*f.persons[0].prior)[2][0] = nan;
       },
       "La personne « père » a une loi a priori de génotype qui n'est pas faite de probabilités entre 0 et 1."},
      {"a test sensitivity above 1",
       [](Family& f, Model&, std::vector<int>&) { f.persons[1].tests.push_back({true, 2.0, 1.0}); },
       "La personne « mère » a un test dont la sensibilité ou la spécificité n'est pas entre 0 et 1."},
      {"a known genotype of 3 copies", [](Family& f, Model&, std::vector<int>&) { f.persons[2].knownGenotype = 3; },
       "La personne « enfant 1 » a un génotype connu hors de 0, 1 ou 2 copies."},
      {"a parent outside the family", [](Family& f, Model&, std::vector<int>&) { f.persons[2].mother = 40; },
       "La personne « enfant 1 » a des parents qui ne sont pas dans la famille."},
      {"a father who is a woman", [](Family& f, Model&, std::vector<int>&) { f.persons[0].sex = Sex::Female; },
       "La personne « enfant 1 » doit avoir pour père un homme et pour mère une femme."},
      {"a mode that does not exist", [](Family&, Model&, std::vector<int>& modes) { modes.push_back(4); },
       "Le mode 4 n'existe pas (0 à 3)."},
      {"nobody", [](Family& f, Model&, std::vector<int>&) { f.persons.clear(); },
       "La famille ne compte personne : rien à calculer."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Family family = Nuclear(2);
    Model model;
    std::vector<int> modes{0, 1, 2, 3};
    c.damage(family, model, modes);
    const FamilyCalculation calculation = CalculateFamily(family, model, modes);
    EXPECT_EQ(calculation.error, c.message);
    EXPECT_TRUE(calculation.modes.empty());
    EXPECT_TRUE(calculation.posterior.empty());
  }
  // A class without penetrance is only refused for the modes it lacks.
  Family family = Nuclear(2);
  family.persons[2].liabilityClass = 2;
  Model model;
  model.penetrance[1][2] = {{0.0, 0.5, 0.5}, {0.0, 0.0}};
  const int dominantOnly[] = {1};
  EXPECT_TRUE(CalculateFamily(family, model, dominantOnly).ok());
}

void ExpectImpossible(const FamilyCalculation& calculation, std::size_t k) {
  const FamilyModeResult& result = calculation.modes[k];
  EXPECT_FALSE(result.possible);
  EXPECT_EQ(result.likelihood, 0.0);
  EXPECT_EQ(result.log10Likelihood, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(calculation.posterior[k], 0.0);
  for (std::size_t i = 0; i < result.probabilities.size(); ++i) {
    for (const double p : result.probabilities[i]) EXPECT_EQ(p, 0.0);
    EXPECT_EQ(result.affectedRisk[i], 0.0);
  }
}

TEST(FamilyCalculation, AnImpossibleModeIsAFlagWithLikelihoodZero) {
  // An affected daughter of an unaffected father: impossible for an
  // X-linked recessive disease of complete penetrance, possible otherwise.
  Family family = Nuclear(2);
  family.persons[0].phenotype = Phenotype::Normal;
  family.persons[3].phenotype = Phenotype::Affected;
  const FamilyCalculation calculation = CalculateFamily(family, Model{}, kAllModes);
  ASSERT_TRUE(calculation.ok());
  ExpectImpossible(calculation, 2);
  double sum = 0.0;
  for (std::size_t k : {0u, 1u, 3u}) {
    EXPECT_TRUE(calculation.modes[k].possible);
    EXPECT_GT(calculation.posterior[k], 0.0);
    sum += calculation.posterior[k];
  }
  EXPECT_NEAR(sum, 1.0, 1e-15);
  // The daughter's allele comes from her mother with q under both dominant
  // modes; her unaffected father is N/Y with 1 - q but n/n with (1 - q)^2.
  EXPECT_EQ(calculation.suggested, 3);
  EXPECT_NEAR(calculation.modes[3].likelihood / calculation.modes[1].likelihood, 1.0 / (1.0 - 0.01), 1e-12);

  // Known genotypes that no mode can join: nothing possible, nothing
  // suggested, and not a NaN anywhere.
  family.persons[0].knownGenotype = 0;
  family.persons[1].knownGenotype = 0;
  family.persons[3].knownGenotype = 2;
  const FamilyCalculation none = CalculateFamily(family, Model{}, kAllModes);
  ASSERT_TRUE(none.ok());
  for (std::size_t k = 0; k < 4; ++k) ExpectImpossible(none, k);
  EXPECT_EQ(none.suggested, -1);
}

}  // namespace
}  // namespace sylvane::family
