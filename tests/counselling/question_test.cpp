// The question as the window asks it: a family built in memory, evidence
// given as items with the window's own labels, no command line involved.

#include "counselling/question.h"

#include <gtest/gtest.h>

namespace sylvane::counselling {
namespace {

using family::Family;
using family::FamilyPerson;
using family::Phenotype;
using family::Sex;

FamilyPerson Person(std::string id, Sex sex, Phenotype phenotype, std::int32_t father = family::kNoParent,
                    std::int32_t mother = family::kNoParent) {
  FamilyPerson person;
  person.id = std::move(id);
  person.sex = sex;
  person.phenotype = phenotype;
  person.father = father;
  person.mother = mother;
  return person;
}

// Two unaffected parents of an affected child: under the recessive mode
// both carry one copy, and a future child is affected with 1/4 and carries
// with 3/4; an unaffected sib carries with 2/3.
Question CarrierCouple() {
  Question question;
  question.family.name = "F";
  question.family.persons = {Person("père", Sex::Male, Phenotype::Normal),
                             Person("mère", Sex::Female, Phenotype::Normal),
                             Person("fils", Sex::Male, Phenotype::Affected, 0, 1),
                             Person("fille", Sex::Female, Phenotype::Normal, 0, 1)};
  question.modes = {0};
  question.mode = 0;
  return question;
}

TEST(Question, AFutureChildOfACarrierCoupleAndAnUnaffectedSib) {
  Question question = CarrierCouple();
  question.evidence.children.push_back({"mère", "père", Sex::Unknown, "enfant de mère et père"});
  question.persons = {"mère+père", "fille"};
  const QuestionResult result = AskQuestion(question);
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_TRUE(result.answers);
  ASSERT_EQ(result.answers->answers.size(), 2u);
  const RiskAnswer& child = result.answers->answers[0];
  EXPECT_TRUE(child.hypothetical);
  ASSERT_TRUE(child.affectedRisk);
  EXPECT_NEAR(*child.affectedRisk, 0.25, 1e-12);
  EXPECT_NEAR(child.carrierProbability, 0.75, 1e-12);
  const RiskAnswer& sib = result.answers->answers[1];
  EXPECT_FALSE(sib.affectedRisk);
  EXPECT_NEAR(sib.carrierProbability, 2.0 / 3.0, 1e-12);
  EXPECT_EQ(AffectedText(sib), "non atteint (observé)");
  // The genotype probabilities are in the calculation, by person.
  EXPECT_NEAR(result.calculation.modes[0].probabilities[4][2], 0.25, 1e-12);
}

TEST(Question, FaultsSayWhoseTheyAreInTheAskersWords) {
  struct Case {
    const char* what;
    Evidence evidence;
    std::vector<std::string> persons;
    Fault fault;
    std::string message;
  };
  const std::vector<Case> cases{
      {"a child of two men", {{{"père", "fils", Sex::Unknown, "enfant de père et fils"}}, {}, {}, {}}, {}, Fault::Question,
       "enfant de père et fils : les parents doivent être un homme et une femme de la famille"},
      {"a test of nobody", {{}, {{"oncle", {}, "test d'oncle"}}, {}, {}}, {}, Fault::Question,
       "test d'oncle : pas de personne « oncle » dans la famille « F »"},
      {"two genotypes that contradict", {{}, {}, {{"père", 1, "g1"}, {"père", 0, "g2"}}, {}}, {}, Fault::Question,
       "g2 : la personne « père » a déjà le génotype 1"},
      {"an unknown person asked", {}, {"oncle"}, Fault::Question,
       "pas de personne « oncle » dans la famille « F »"},
  };
  for (const Case& c : cases) {
    Question question = CarrierCouple();
    question.evidence = c.evidence;
    question.persons = c.persons;
    const QuestionResult result = AskQuestion(question);
    EXPECT_EQ(result.fault, c.fault) << c.what;
    EXPECT_EQ(result.error, c.message) << c.what;
    EXPECT_FALSE(result.answers) << c.what;
  }
}

TEST(Question, AModeRuledOutHasNoAnswersAndSaysWhy) {
  Question question = CarrierCouple();
  question.modes = {0, 1};
  question.mode = 1;  // dominant: an affected child of two unaffected parents
  const QuestionResult result = AskQuestion(question);
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_FALSE(result.answers);
  EXPECT_EQ(NoAnswerText(result), "le mode autosomal dominant n'est pas possible avec ce qui est observé");
  // Under "suggère" the recessive mode is chosen and answered.
  Question suggested = CarrierCouple();
  suggested.modes = {0, 1};
  suggested.mode = -1;
  const QuestionResult chosen = AskQuestion(suggested);
  EXPECT_EQ(chosen.mode, 0);
  EXPECT_TRUE(chosen.answers);
}

TEST(Question, AFamilyThatCannotBeComputedIsTheFamilysFault) {
  Question question = CarrierCouple();
  question.family.persons[2].liabilityClass = 7;  // no penetrance given for class 7
  const QuestionResult result = AskQuestion(question);
  EXPECT_EQ(result.fault, Fault::Family);
  EXPECT_FALSE(result.error.empty());
}

}  // namespace
}  // namespace sylvane::counselling
