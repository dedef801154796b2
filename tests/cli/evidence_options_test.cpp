/*
 * Checks how option strings for future children, test results and known genotypes become persons
 * and fields of an in-memory family. The tests start from Couple, and ApplyEvidence changes that
 * family in place, returning nullopt on success or a message when an option is refused. New
 * children go after the founders, so a person's index follows the order of the options.
 * EvidenceSummary then words what the family holds, and EvidenceProblem judges one person against
 * a list of modes.
 */
#include "cli/evidence_options.h"

#include <gtest/gtest.h>

#include <array>

namespace sylvane {
namespace {

using family::Family;
using family::FamilyPerson;
using family::Phenotype;
using family::Sex;

FamilyPerson Person(std::string id, Sex sex, Phenotype phenotype = Phenotype::Unknown) {
  FamilyPerson person;
  person.id = std::move(id);
  person.sex = sex;
  person.phenotype = phenotype;
  return person;
}

// The father's identifier holds a comma, the separator of the children option, so splitting must
// go by known identifiers. Tests rely on the order: father 0, mother 1.
Family Couple() {
  Family family;
  family.name = "F";
  family.persons.push_back(Person("dad,1", Sex::Male, Phenotype::Normal));
  family.persons.push_back(Person("mum", Sex::Female, Phenotype::Affected));
  return family;
}

// Mode numbers: the first list is autosomal, the second adds X-linked mode 2, under which a man
// has one copy at most.
constexpr std::array<int, 1> kAutosomal{0};
constexpr std::array<int, 2> kWithXLinked{0, 2};

TEST(EvidenceOptions, FutureChildrenTestsAndGenotypesEnterTheFamily) {
  Family family = Couple();
  EvidenceOptions options;
  // The mother first, the father's identifier holding a comma; a second
  // child of the first; a prenatal test on the first child.
  options.children = {"mum,dad,1,male", "mum+dad,1,mum"};
  // These name a child that exists once the children option has been applied. Without numbers,
  // sensitivity and specificity are 1.
  options.tests = {"mum+dad,1=negative:0.9:0.95", "mum=positive"};
  // The same genotype given twice is a repeat, not a contradiction.
  options.genotypes = {"dad,1=0", "dad,1=0"};
  ASSERT_EQ(ApplyEvidence(options, kWithXLinked, family), std::nullopt);
  ASSERT_EQ(family.size(), 4u);
  const FamilyPerson& child = family.persons[2];
  EXPECT_EQ(child.id, "mum+dad,1");
  EXPECT_EQ(child.father, 0);
  EXPECT_EQ(child.mother, 1);
  EXPECT_EQ(child.sex, Sex::Male);
  EXPECT_EQ(child.phenotype, Phenotype::Unknown);
  EXPECT_TRUE(child.hypothetical);
  EXPECT_EQ(child.tests, (std::vector<family::TestResult>{{false, 0.9, 0.95}}));
  const FamilyPerson& grandchild = family.persons[3];
  EXPECT_EQ(grandchild.id, "mum+dad,1+mum");
  EXPECT_EQ(grandchild.father, 2);
  EXPECT_EQ(grandchild.mother, 1);
  EXPECT_EQ(grandchild.sex, Sex::Unknown);
  EXPECT_EQ(family.persons[1].tests, (std::vector<family::TestResult>{{true, 1.0, 1.0}}));
  EXPECT_EQ(family.persons[0].knownGenotype, 0);
  EXPECT_EQ(counselling::EvidenceSummary(family),
            "génotype connu de dad,1 : 0 copie ; test positif (sensibilité 1, spécificité 1) de mum ; "
            "enfant à venir mum+dad,1 ; test négatif (sensibilité 0,9, spécificité 0,95) de mum+dad,1 ; "
            "enfant à venir mum+dad,1+mum");
}

TEST(EvidenceOptions, AManCarriesTwoCopiesOnlyUnderTheAutosomalModes) {
  EvidenceOptions options;
  options.genotypes = {"dad,1=2"};
  Family autosomal = Couple();
  EXPECT_EQ(ApplyEvidence(options, kAutosomal, autosomal), std::nullopt);
  EXPECT_EQ(autosomal.persons[0].knownGenotype, 2);
  EXPECT_EQ(counselling::EvidenceProblem(autosomal.persons[0], kAutosomal), std::nullopt);
  EXPECT_NE(counselling::EvidenceProblem(autosomal.persons[0], kWithXLinked), std::nullopt);
  Family xLinked = Couple();
  const std::optional<std::string> error = ApplyEvidence(options, kWithXLinked, xLinked);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("--genotype « dad,1=2 » : un homme porte 0 ou 1 copie"), std::string::npos) << *error;
}

TEST(EvidenceOptions, AnIdentifierWithCommasThatReadsTwoWaysIsRefused) {
  Family family = Couple();
  // Both splits must name a man and a woman of the family, or one reading would be ruled out.
  family.persons.push_back(Person("dad", Sex::Male));
  family.persons.push_back(Person("1,mum", Sex::Female));
  EvidenceOptions options;
  options.children = {"dad,1,mum"};  // "dad,1" + "mum" or "dad" + "1,mum"
  const std::optional<std::string> error = ApplyEvidence(options, kAutosomal, family);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("se lit de plusieurs façons"), std::string::npos) << *error;
}

TEST(EvidenceOptions, SummaryCountsWhatItDoesNotName) {
  Family family = Couple();
  EXPECT_EQ(counselling::EvidenceSummary(family), "aucune autre que les phénotypes");
  // Twenty tests on one person leave 8 unnamed, so the summary names 12.
  for (int i = 0; i < 20; ++i) family.persons[0].tests.push_back({});
  const std::string summary = counselling::EvidenceSummary(family);
  EXPECT_NE(summary.find(" ; et 8 autres"), std::string::npos) << summary;
}

}  // namespace
}  // namespace sylvane
