// The lines of the results table.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/results_screen.h"
#include "text/cp437.h"

namespace sylvane {

void PrintTo(const ResultsLine& line, std::ostream* os) {
  *os << '{' << Utf8FromCp437(line.mode) << " |" << line.possible << " |" << line.index << '}';
}

namespace {

ModeResults SomeResults() {
  ModeResults r{};
  r[AutosomalRecessive] = {true, 624.0 / 10000.001};
  r[AutosomalDominant] = {false, 0.0};
  r[XLinkedRecessive] = {true, 2500.0 / 10000.001};
  r[XLinkedDominant] = {false, 0.0};
  return r;
}

TEST(ResultsLines, OneModeListsThatModeAlone) {
  const std::vector<ResultsLine> lines = ResultsLines(false, XLinkedRecessive, SomeResults());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (ResultsLine{"lié au sexe récessif"_cp, " Oui", " 0.2500"}));
}

TEST(ResultsLines, ComparedModesListTheFourInOrder) {
  const std::vector<ResultsLine> lines = ResultsLines(true, XLinkedRecessive, SomeResults());
  const std::vector<ResultsLine> expected{
      {"autosomal récessif"_cp, " Oui", " 0.0624"},
      {"autosomal dominant"_cp, " Non", " 0.0000"},
      {"lié au sexe récessif"_cp, " Oui", " 0.2500"},
      {"lié au sexe dominant"_cp, " Non", " 0.0000"},
  };
  EXPECT_EQ(lines, expected);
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
    EXPECT_EQ(ResultsLines(false, AutosomalDominant, r)[0].index, c.text) << c.index;
  }
}

}  // namespace
}  // namespace sylvane
