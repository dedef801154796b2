// The checks a family passes before anything is computed on it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "family/check.h"
#include "family/family_parts.h"

namespace sylvane::family {
namespace {

FamilyPerson Person(std::string id, Sex sex, std::int32_t father = kNoParent, std::int32_t mother = kNoParent,
                    int line = 0) {
  FamilyPerson p;
  p.id = std::move(id);
  p.sex = sex;
  p.father = father;
  p.mother = mother;
  p.line = line;
  return p;
}

// Father 0, mother 1, their son 2 and daughter 3.
Family Nuclear() {
  Family f;
  f.name = "f";
  f.persons = {Person("pa", Sex::Male), Person("ma", Sex::Female), Person("fils", Sex::Male, 0, 1),
               Person("fille", Sex::Female, 0, 1)};
  return f;
}

TEST(CheckFamily, RefusesEachFaultNamingThePerson) {
  struct Case {
    const char* name;
    void (*damage)(Family&);
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"empty", [](Family& f) { f.persons.clear(); }, "aucune personne"},
      {"duplicate", [](Family& f) { f.persons[3].id = "fils"; }, "l'identifiant « fils » est déjà celui"},
      {"one parent", [](Family& f) { f.persons[2].mother = kNoParent; }, "il manque la mère de « fils »"},
      {"parent out of range", [](Family& f) { f.persons[2].father = 9; }, "le père de « fils » n'est pas dans la famille"},
      {"negative parent", [](Family& f) { f.persons[2].mother = -7; }, "la mère de « fils » n'est pas dans la famille"},
      {"same parent twice", [](Family& f) { f.persons[2].mother = 0; }, "sont la même personne"},
      {"father a woman", [](Family& f) { f.persons[0].sex = Sex::Female; }, "« pa », père de « fils », est une femme"},
      {"mother a man", [](Family& f) { f.persons[1].sex = Sex::Male; }, "« ma », mère de « fils », est un homme"},
      {"parent of unknown sex", [](Family& f) { f.persons[1].sex = Sex::Unknown; }, "de sexe inconnu"},
      {"own parent", [](Family& f) { f.persons[3].mother = 3; }, "« fille » est son propre ancêtre"},
      {"partner out of range", [](Family& f) { f.persons[3].partner = 4; }, "le conjoint de « fille »"},
      {"own partner", [](Family& f) { f.persons[3].partner = 3; }, "son propre conjoint"},
      {"count with children", [](Family& f) { f.persons[0].count = 2; },
       "« pa », symbole de plusieurs personnes, ne peut avoir d'enfants"},
      {"count with a partner", [](Family& f) { f.persons[3].count = kUnknownCount; f.persons[3].partner = 2; },
       "« fille », symbole de plusieurs personnes, ne peut avoir de conjoint"},
      {"count named as a partner", [](Family& f) { f.persons[3].count = 2; f.persons[2].partner = 3; },
       "« fille », symbole de plusieurs personnes, ne peut avoir de conjoint"},
      {"count with tests", [](Family& f) { f.persons[2].count = 3; f.persons[2].tests.push_back({}); },
       "« fils », symbole de plusieurs personnes, ne peut avoir de tests"},
      {"count with a genotype", [](Family& f) { f.persons[2].count = 3; f.persons[2].knownGenotype = 0; },
       "« fils », symbole de plusieurs personnes, ne peut avoir de génotype connu"},
      {"count with a twin", [](Family& f) { f.persons[3].count = 2; f.twins.push_back({{2, 3}, Zygosity::Dizygotic}); },
       "« fille », symbole de plusieurs personnes, ne peut avoir de jumeau"},
  };
  for (const Case& c : cases) {
    Family f = Nuclear();
    c.damage(f);
    const std::optional<std::string> fault = CheckFamily(f);
    ASSERT_TRUE(fault.has_value()) << c.name;
    EXPECT_NE(fault->find(c.expected), std::string::npos) << c.name << ": " << *fault;
  }
  EXPECT_EQ(CheckFamily(Nuclear()), std::nullopt);
}

TEST(CheckFamily, NamesTheLineWhenKnown) {
  Family f = Nuclear();
  for (std::size_t i = 0; i < f.size(); ++i) f.persons[i].line = static_cast<int>(10 + i);
  f.persons[1].sex = Sex::Unknown;
  // The mother's own line, where her sex stands; the child's line in the text.
  EXPECT_EQ(CheckFamily(f), "ligne 11 : « ma », mère de « fils » (ligne 12), est de sexe inconnu : une personne de "
                            "sexe inconnu n'a pas d'enfants");
}

// Descent in a circle of three generations: the grandfather is his own
// grandson's son. The message names someone on the circle, not a person
// merely below it.
TEST(CheckFamily, FindsAPersonOnTheCircle) {
  Family f = Nuclear();
  f.persons.push_back(Person("femme", Sex::Female));
  f.persons.push_back(Person("petit", Sex::Male, 2, 4));      // 5: the son's son
  f.persons.push_back(Person("arriere", Sex::Male, 5, 3));    // 6: below the circle
  f.persons[0].father = 5;
  f.persons[0].mother = 4;
  const std::optional<std::string> fault = CheckFamily(f);
  ASSERT_TRUE(fault.has_value());
  const bool onCircle = fault->find("« pa »") != std::string::npos || fault->find("« fils »") != std::string::npos ||
                        fault->find("« petit »") != std::string::npos;
  EXPECT_TRUE(onCircle) << *fault;
  EXPECT_NE(fault->find("propre ancêtre"), std::string::npos) << *fault;
}

// Loops that are not circles of descent pass: a cousin marriage, half-sibs,
// a remarriage, and a childless partner keeps a spouse in the family.
TEST(CheckFamily, AcceptsLoopsRemarriagesAndChildlessPartners) {
  Family f = Nuclear();
  f.persons.push_back(Person("bru", Sex::Female));                  // 4
  f.persons.push_back(Person("gendre", Sex::Male));                 // 5
  f.persons.push_back(Person("cousin", Sex::Male, 2, 4));           // 6
  f.persons.push_back(Person("cousine", Sex::Female, 5, 3));        // 7
  f.persons.push_back(Person("enfant", Sex::Unknown, 6, 7));        // 8: of first cousins
  f.persons.push_back(Person("seconde", Sex::Female));              // 9
  f.persons.push_back(Person("demi", Sex::Male, 2, 9));             // 10: half-sib of the cousin
  f.persons.push_back(Person("epoux", Sex::Male));                  // 11: childless
  f.persons[11].partner = 10;
  EXPECT_EQ(CheckFamily(f), std::nullopt);
  EXPECT_EQ(FindParts(f).count, 1u);
  // Without the partner link the childless husband stands apart: a family
  // in two parts, which passes, to be computed part by part.
  f.persons[11].partner = kNoParent;
  EXPECT_EQ(CheckFamily(f), std::nullopt);
  const FamilyParts parts = FindParts(f);
  EXPECT_EQ(parts.count, 2u);
  EXPECT_EQ(parts.partOf[11], 1u);
  EXPECT_EQ(parts.partOf[10], 0u);
}

// Parts are numbered in the order of their first person, whatever links
// join them: parents, or a partner alone.
TEST(FindParts, NumbersThePartsInTheOrderOfTheirFirstPerson) {
  Family f;
  f.persons = {Person("a", Sex::Male),          Person("b", Sex::Female), Person("c", Sex::Female, 3, 1),
               Person("d", Sex::Male),          Person("e", Sex::Male),   Person("f", Sex::Female),
               Person("g", Sex::Unknown, 4, 5)};
  f.persons[0].partner = 5;
  const FamilyParts parts = FindParts(f);
  EXPECT_EQ(parts.count, 2u);
  EXPECT_EQ(parts.partOf, (std::vector<std::uint32_t>{0, 1, 1, 1, 0, 0, 0}));
  f.persons[0].partner = kNoParent;
  EXPECT_EQ(FindParts(f).count, 3u);
}

// A chain of 100,000 generations and a sibship of 100,000: nothing in the
// checks recurses or compares persons pairwise.
TEST(CheckFamily, LargeFamiliesPass) {
  Family chain;
  chain.persons.push_back(Person("f0", Sex::Female));
  for (int i = 1; i < 100'000; ++i) {
    const auto last = static_cast<std::int32_t>(chain.size() - 1);
    chain.persons.push_back(Person("m" + std::to_string(i), Sex::Male));
    chain.persons.push_back(Person("f" + std::to_string(i), Sex::Female, last + 1, last));
  }
  EXPECT_EQ(CheckFamily(chain), std::nullopt);

  Family sibship;
  sibship.persons = {Person("pa", Sex::Male), Person("ma", Sex::Female)};
  for (int i = 0; i < 100'000; ++i) sibship.persons.push_back(Person("e" + std::to_string(i), Sex::Unknown, 0, 1));
  EXPECT_EQ(CheckFamily(sibship), std::nullopt);
}

}  // namespace
}  // namespace sylvane::family
