// What the family screen says: the results panel's lines, the likelihood
// below the smallest double, a refused family, and the wrapping of long
// messages.

#include <gtest/gtest.h>

#include <cmath>

#include "family_screen/family_answers.h"
#include "text/cp437.h"

namespace sylvane {
namespace {

family::FamilyPerson Person(std::string id, family::Sex sex, int father, int mother, family::Phenotype phenotype) {
  family::FamilyPerson p;
  p.id = std::move(id);
  p.sex = sex;
  p.father = father;
  p.mother = mother;
  p.phenotype = phenotype;
  return p;
}

// Two normal parents and an affected son, as recessive, X-linked or not.
FamilyDocument Trio() {
  FamilyDocument d;
  d.family.name = "Trio";
  d.family.persons = {Person("P", family::Sex::Male, -1, -1, family::Phenotype::Normal),
                      Person("M", family::Sex::Female, -1, -1, family::Phenotype::Normal),
                      Person("S", family::Sex::Male, 0, 1, family::Phenotype::Affected),
                      Person("D", family::Sex::Female, 0, 1, family::Phenotype::Unknown)};
  return d;
}

TEST(FamilyAnswers, ThePanelShowsTheModeOrTheFour) {
  FamilyDocument d = Trio();
  const counselling::QuestionResult four = AskFamily(d);
  ASSERT_TRUE(four.ok()) << four.error;
  const std::vector<FamilyResultsLine> lines = FamilyResultsLines(d, four);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].possible, " Oui");
  EXPECT_EQ(lines[1].possible, " Non");  // dominant: normal parents of an affected son
  EXPECT_EQ(lines[1].exact, " Non");
  EXPECT_EQ(lines[1].posterior, " 0.0000");
  // The posteriors of the two possible modes add to one.
  EXPECT_NEAR(four.calculation.posterior[0] + four.calculation.posterior[2], 1.0, 1e-12);
  d.mode = 1;
  const counselling::QuestionResult dominant = AskFamily(d);
  const std::vector<FamilyResultsLine> one = FamilyResultsLines(d, dominant);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].mode, Cp437("autosomal dominant"));
  // No answers in a mode that is not possible: the card says so.
  EXPECT_EQ(AnswerMode(dominant), -1);
  const std::vector<FamilyCardLine> card = FamilyCardLines(d, dominant, 3);
  EXPECT_EQ(card.back().value, Cp437("non sens"));
  EXPECT_EQ(card[6].value, Cp437("aucun possible"));
}

TEST(FamilyAnswers, ARefusedFamilyHasNoLinesAndItsReason) {
  FamilyDocument d = Trio();
  d.family.persons[3].liabilityClass = 7;  // no penetrance for class 7
  const counselling::QuestionResult refused = AskFamily(d);
  ASSERT_FALSE(refused.ok());
  EXPECT_FALSE(refused.error.empty());
  EXPECT_TRUE(FamilyResultsLines(d, refused).empty());
  const std::vector<FamilyCardLine> card = FamilyCardLines(d, refused, 0);
  EXPECT_EQ(card.back().value, Cp437("non sens"));
  EXPECT_TRUE(FamilyCardLines(d, refused, 4).empty());
  EXPECT_TRUE(FamilyCardLines(d, refused, -1).empty());
}

TEST(FamilyAnswers, ALikelihoodBelowTheSmallestDouble) {
  family::FamilyModeResult result;
  result.possible = true;
  result.likelihood = 0;
  result.log10Likelihood = -400.5;  // 10^-400.5 = 3.1623e-401
  EXPECT_EQ(LikelihoodText(result), " 3.1623e-401");
  result.likelihood = 0.25;
  EXPECT_EQ(LikelihoodText(result), " 0.2500");
  result.likelihood = 2.5e-7;
  EXPECT_EQ(LikelihoodText(result), " 2.5000e-07");
  result.possible = false;
  EXPECT_EQ(LikelihoodText(result), " Non");
}

TEST(FamilyAnswers, LongTextsAreWrappedAtBlanks) {
  const struct {
    std::string text;
    std::size_t width;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 10, {}},
      {"un deux trois", 50, {"un deux trois"}},
      {"un deux trois", 7, {"un deux", "trois"}},
      {"  un   deux  ", 50, {"un deux"}},
      {"abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapText(c.text, c.width), c.lines) << c.text;
}

TEST(FamilyAnswers, MessagesForTheStrokedFont) {
  EXPECT_EQ(ScreenMessage("ligne 3 : « C » est\nà part"), Cp437("ligne 3 : \" C \" est à part"));
}

}  // namespace
}  // namespace sylvane
