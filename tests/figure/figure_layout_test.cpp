#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <string>

#include "figure/figure_checks.h"
#include "figure/figure_fixtures.h"
#include "figure/pedigree_figure.h"
#include "text/probability_text.h"
#include "pedigree/invariants.h"
#include "support/random_pedigree.h"

namespace sylvane {
namespace {

using test::ExamplePedigree;

bool HasText(const Drawing& d, int g, int s, const std::string& text) {
  for (const TextItem* t : test::TextsOf(d, g, s)) {
    if (t->text == text) return true;
  }
  return false;
}

TEST(FigureLayout, ExamplePedigreeIsWellLaidOut) {
  const Pedigree pedigree = ExamplePedigree();
  ASSERT_TRUE(IsWellFormed(pedigree.grid));
  for (ProbabilitySource source : {ProbabilitySource::None, ProbabilitySource::Exact}) {
    FigureOptions options;
    options.source = source;
    options.shares = ExactShares(test::MadeUpExact(pedigree.grid, 0, 7));
    FigureResult figure = BuildFigure(pedigree, options);
    ASSERT_TRUE(figure.ok) << figure.message;
    test::ExpectWellLaidOut(pedigree.grid, figure.drawing, "example");
  }
}

TEST(FigureLayout, RandomPedigreesAreWellLaidOut) {
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    const Pedigree pedigree = test::RandomPedigree(seed, 10 + static_cast<int>(seed % 60));
    FigureOptions options;
    options.mode = static_cast<int>(seed % 5);
    options.source = seed % 3 == 0 ? ProbabilitySource::None : ProbabilitySource::Exact;
    options.shares = ExactShares(test::MadeUpExact(pedigree.grid, options.mode % 4, seed));
    FigureResult figure = BuildFigure(pedigree, options);
    ASSERT_TRUE(figure.ok) << figure.message;
    test::ExpectWellLaidOut(pedigree.grid, figure.drawing, "seed " + std::to_string(seed));
    if (HasFailure()) return;
  }
}

// Per person: the label and one probability line per notation of the mode.
TEST(FigureDrawing, EveryPersonHasItsLabelAndProbabilities) {
  const Pedigree pedigree = ExamplePedigree();
  FigureOptions options;
  options.source = ProbabilitySource::Exact;
  ExactModeResult exact;
  exact.possible = true;
  exact.persons[ShareIndex(2, 3)] = {true, {0.0, 0.0, 1.0}};
  exact.persons[ShareIndex(2, 1)] = {true, {1.0 / 3, 2.0 / 3, 0.0}};
  exact.persons[ShareIndex(3, 5)] = {true, {0.99995, 0.00005, 0.0}};
  options.shares = ExactShares(exact);
  FigureResult figure = BuildFigure(pedigree, options);
  ASSERT_TRUE(figure.ok);
  const Drawing& d = figure.drawing;
  EXPECT_TRUE(HasText(d, 2, 3, "II-3"));
  EXPECT_TRUE(HasText(d, 2, 3, "a/a 1.0000"));
  EXPECT_TRUE(HasText(d, 2, 3, "N/N 0.0000"));
  EXPECT_TRUE(HasText(d, 2, 1, "a/N 0.6667"));
  EXPECT_TRUE(HasText(d, 3, 5, "III-5"));
  EXPECT_TRUE(HasText(d, 3, 5, "a/N 5.0000e-05"));
  // No probabilities for a person the calculation did not give.
  EXPECT_EQ(test::TextsOf(d, 1, 1).size(), 1u);
  EXPECT_TRUE(HasText(d, 1, 1, "I-1"));
  // The title names the pedigree and the mode.
  bool name = false, mode = false;
  for (const TextItem& t : d.texts) {
    name = name || t.text == "Famille Lefèvre";
    mode = mode || t.text.find("autosomal récessif") != std::string::npos;
  }
  EXPECT_TRUE(name && mode);
}

TEST(FigureDrawing, WithoutProbabilitiesOnlyLabels) {
  const Pedigree pedigree = ExamplePedigree();
  FigureOptions options;
  options.shares = ExactShares(test::MadeUpExact(pedigree.grid, 0, 1));  // not shown: source None
  FigureResult figure = BuildFigure(pedigree, options);
  ASSERT_TRUE(figure.ok);
  for (int s = 1; s <= 5; ++s) EXPECT_EQ(test::TextsOf(figure.drawing, 3, s).size(), 1u) << s;
}

TEST(FigureDrawing, WithoutTitleTheTreeStartsAtTheTop) {
  const Pedigree pedigree = ExamplePedigree();
  FigureOptions options;
  options.title = false;
  FigureResult plain = BuildFigure(pedigree, options);
  FigureResult titled = BuildFigure(pedigree, {});
  ASSERT_TRUE(plain.ok && titled.ok);
  for (const TextItem& t : plain.drawing.texts) EXPECT_NE(t.text, "Famille Lefèvre");
  EXPECT_LT(plain.drawing.height, titled.drawing.height);
  test::ExpectWellLaidOut(pedigree.grid, plain.drawing, "no title");
}

TEST(FigureDrawing, NotationsThatReadAlikeAreAddedTogether) {
  PersonShares shares{true, {0.5, 0.3, 0.2}};
  EXPECT_EQ(ProbabilityLines(2, 0, shares), (std::vector<std::string>{"N/Y 0.5000", "a/Y 0.5000"}));
  EXPECT_EQ(ProbabilityLines(3, 2, shares), (std::vector<std::string>{"n/n 0.5000", "A/? 0.3000", "A/A 0.2000"}));
  EXPECT_EQ(ProbabilityLines(1, 1, shares), (std::vector<std::string>{"n/n 0.5000", "A/n 0.3000", "A/A 0.2000"}));
  EXPECT_TRUE(ProbabilityLines(0, 0, PersonShares{}).empty());
}

TEST(FigureDrawing, CarrierDot) {
  struct Case {
    int phenotype;
    int carrierRisk;
    PersonShares shares;
    bool dot;
  };
  const Case cases[] = {
      {0, 0, {true, {0.0, 0.99, 0.01}}, true},   {0, 0, {true, {0.011, 0.989, 0.0}}, false},
      {2, 0, {true, {0.0, 1.0, 0.0}}, true},     {1, 100, {true, {0.0, 1.0, 0.0}}, false},
      {0, 100, {}, true},                        {0, 99, {}, false},
      {0, 100, {true, {1.0, 0.0, 0.0}}, false},
  };
  for (const Case& c : cases) {
    Person p = EmptyPerson;
    p.present = true;
    p.phenotype = static_cast<std::uint8_t>(c.phenotype);
    p.carrierRisk = static_cast<std::int16_t>(c.carrierRisk);
    EXPECT_EQ(ShowsCarrierDot(p, c.shares), c.dot) << c.phenotype << " " << c.carrierRisk;
  }
}

TEST(FigureShares, SavedCountersAsShares) {
  PedigreeGrid grid = test::GridFrom("F W");
  grid.At(1, 1).genotypeCount = {1, 3, 0};
  grid.At(1, 2).genotypeCount = {0, 0, 0};
  FigureShares shares = SavedShares(grid);
  EXPECT_TRUE(shares[ShareIndex(1, 1)].known);
  EXPECT_DOUBLE_EQ(shares[ShareIndex(1, 1)].share[1], 0.75);
  EXPECT_FALSE(shares[ShareIndex(1, 2)].known);
  grid.At(1, 2).genotypeCount = {-5, 10, 0};  // a damaged record
  EXPECT_FALSE(SavedShares(grid)[ShareIndex(1, 2)].known);
}

TEST(FigureShares, ImpossibleModeGivesNone) {
  const Pedigree pedigree = ExamplePedigree();
  ExactModeResult exact = test::MadeUpExact(pedigree.grid, 0, 3);
  exact.possible = false;
  for (const PersonShares& s : ExactShares(exact)) EXPECT_FALSE(s.known);
}

TEST(FigureLayout, RefusesBrokenAndEmptyGrids) {
  Pedigree pedigree = ExamplePedigree();
  pedigree.grid.At(1, 1).childCount = 4;
  EXPECT_FALSE(BuildFigure(pedigree, {}).ok);
  for (Person& p : pedigree.grid.persons) p.present = false;
  EXPECT_FALSE(BuildFigure(pedigree, {}).ok);
}

}  // namespace
}  // namespace sylvane

namespace sylvane {
namespace {

// The failures a check reports, gathered instead of failing the test.
template <typename Check>
std::string FailuresOf(Check check) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    check();
  }
  std::string messages;
  for (int i = 0; i < results.size(); ++i) messages += results.GetTestPartResult(i).message() + std::string("\n");
  return messages;
}

// The checks themselves catch a person moved onto its neighbour and a line
// of descent that stops short.
TEST(FigureLayout, ChecksCatchOverlapAndBrokenDescent) {
  const Pedigree pedigree = test::ExamplePedigree();
  FigureResult figure = BuildFigure(pedigree, {});
  ASSERT_TRUE(figure.ok);
  Drawing moved = figure.drawing;
  for (SymbolItem& s : moved.symbols) {
    if (s.generation == 3 && s.slot == 4) s.x -= 40;
  }
  for (TextItem& t : moved.texts) {
    if (t.generation == 3 && t.slot == 4) t.x -= 40;
  }
  EXPECT_NE(FailuresOf([&] { test::ExpectWellLaidOut(pedigree.grid, moved, "moved"); }).find("overlaps"),
            std::string::npos);
  Drawing shortened = figure.drawing;
  for (LineItem& l : shortened.lines) {
    if (l.role == LineRole::Descent) l.y2 -= 3;
  }
  EXPECT_NE(FailuresOf([&] { test::ExpectWellLaidOut(pedigree.grid, shortened, "short"); })
                .find("misses the sibship"),
            std::string::npos);
  EXPECT_EQ(FailuresOf([&] { test::ExpectWellLaidOut(pedigree.grid, figure.drawing, "as built"); }), "");
}

}  // namespace
}  // namespace sylvane
