// The lines of the results table.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "../simulation/test_pedigrees.h"
#include "app/results_screen.h"
#include "text/cp437.h"

namespace sylvane {

void PrintTo(const ResultsLine& line, std::ostream* os) {
  *os << '{' << Utf8FromCp437(line.mode) << " |" << line.possible << " |" << line.index << " |" << line.exact << '}';
}

namespace {

using testing::External;
using testing::Member;
using testing::PedigreeBuilder;

ModeResults SomeResults() {
  ModeResults r{};
  r[AutosomalRecessive] = {true, 624.0 / 10000.001};
  r[AutosomalDominant] = {false, 0.0};
  r[XLinkedRecessive] = {true, 2500.0 / 10000.001};
  r[XLinkedDominant] = {false, 0.0};
  return r;
}

// Normal grandparents with the population's carrier risk of 1 in 25, an
// affected daughter and a son married to a woman of the same risk, with an
// expected child. Only the recessive mode explains the daughter: a tree is
// kept with 1/25 × 1/25 × 1/4 × 3/4 = 0.0003.
PedigreeGrid RecessiveFamily() {
  PedigreeBuilder b(External(1, 0, 4), External(0, 0, 4));
  b.AddChild(0, Member(1, 1));
  const int son = b.AddChild(0, Member(0, 0));
  b.Marry(son, External(1, 0, 4));
  b.AddChild(son, Member(2, 2));
  return b.pedigree().grid;
}

TEST(ResultsLines, OneModeListsThatModeAlone) {
  const PedigreeGrid grid = RecessiveFamily();
  EXPECT_EQ(ResultsLines(grid, false, XLinkedRecessive, SomeResults()),
            (std::vector<ResultsLine>{{"lié au sexe récessif"_cp, " Oui", " 0.2500", " Non"}}));
  EXPECT_EQ(ResultsLines(grid, false, AutosomalRecessive, SomeResults()),
            (std::vector<ResultsLine>{{"autosomal récessif"_cp, " Oui", " 0.0624", " 0.0003"}}));
}

// The exact column is the calculation's own, whatever the simulation found:
// here it says "Oui" for two modes that the family rules out.
TEST(ResultsLines, ComparedModesListTheFourInOrder) {
  const std::vector<ResultsLine> lines = ResultsLines(RecessiveFamily(), true, XLinkedRecessive, SomeResults());
  const std::vector<ResultsLine> expected{
      {"autosomal récessif"_cp, " Oui", " 0.0624", " 0.0003"},
      {"autosomal dominant"_cp, " Non", " 0.0000", " Non"},
      {"lié au sexe récessif"_cp, " Oui", " 0.2500", " Non"},
      {"lié au sexe dominant"_cp, " Non", " 0.0000", " Non"},
  };
  EXPECT_EQ(lines, expected);
}

// Three affected children of parents who carry with 1 in 100: a tree is kept
// with 1/100 × 1/100 × (1/4)^3, about 1.6 in a million, which four decimals
// would show as 0.
TEST(ResultsLines, ATinyLikelihoodIsWrittenInScientificNotation) {
  PedigreeBuilder b(External(1, 0, 1), External(0, 0, 1));
  for (int k = 0; k < 3; ++k) b.AddChild(0, Member(static_cast<std::uint8_t>(k % 2), 1));
  ModeResults none{};
  EXPECT_EQ(ResultsLines(b.pedigree().grid, false, AutosomalRecessive, none),
            (std::vector<ResultsLine>{{"autosomal récessif"_cp, " Non", " 0.0000", " 1.5625e-06"}}));
}

TEST(ResultsLines, ExactLikelihoodText) {
  const struct {
    double likelihood;
    const char* text;
  } cases[] = {{0.0, " Non"}, {1.0, " 1.0000"}, {0.0003, " 0.0003"}, {0.0001, " 0.0001"},
               {3.25e-5, " 3.2500e-05"}, {1e-300, " 1.0000e-300"}};
  for (const auto& c : cases) EXPECT_EQ(ExactLikelihoodText(c.likelihood), c.text) << c.likelihood;
}

// Every tree kept: tested / (tested + 0.001) shows as 1.0000 once enough
// trees are drawn, and a single tree as 0.9990.
TEST(ResultsLines, IndexHasFourDecimals) {
  const struct {
    double index;
    const char* text;
  } cases[] = {{1.0 / 1.001, " 0.9990"}, {3.0 / 3.001, " 0.9997"}, {100000.0 / 100000.001, " 1.0000"},
               {0.0, " 0.0000"}};
  for (const auto& c : cases) {
    ModeResults r{};
    r[AutosomalDominant] = {c.index > 0, c.index};
    EXPECT_EQ(ResultsLines(RecessiveFamily(), false, AutosomalDominant, r)[0].index, c.text) << c.index;
  }
}

}  // namespace
}  // namespace sylvane
