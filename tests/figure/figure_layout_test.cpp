#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <array>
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
using test::FailuresOf;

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
  exact.persons[ShareIndex(3, 5)] = {true, {0.99996, 0.00004, 0.0}};
  options.shares = ExactShares(exact);
  FigureResult figure = BuildFigure(pedigree, options);
  ASSERT_TRUE(figure.ok);
  const Drawing& d = figure.drawing;
  EXPECT_TRUE(HasText(d, 2, 3, "II-3"));
  EXPECT_TRUE(HasText(d, 2, 3, "a/a 1.0000"));
  EXPECT_TRUE(HasText(d, 2, 3, "N/N 0.0000"));
  EXPECT_TRUE(HasText(d, 2, 1, "a/N 0.6667"));
  EXPECT_TRUE(HasText(d, 3, 5, "III-5"));
  EXPECT_TRUE(HasText(d, 3, 5, "a/N 4.00\u00a0×\u00a010⁻⁵"));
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

// The mark over mode x sex x phenotype x posterior: the carrier dot only
// for an unaffected person who certainly carries one recessive allele,
// hatching for a person of unknown phenotype whose genotype certainly makes
// them affected, nothing otherwise; "certainly" is 1 within rounding.
TEST(FigureDrawing, MarkTable) {
  using M = PersonMark;
  constexpr int kMale = 0, kFemale = 1, kEmbryo = 2;
  constexpr int kNormal = 0, kAffected = 1, kUnknown = 2;
  const std::array<double, 3> het{0.0, 1.0, 0.0}, nearHet{0.0099, 0.9901, 0.0}, roundedHet{1e-12, 1.0 - 1e-12, 0.0},
      hom{0.0, 0.0, 1.0}, none{1.0, 0.0, 0.0}, half{0.5, 0.5, 0.0};
  struct Case {
    int mode, sex, phenotype;
    std::array<double, 3> p;
    M mark;
  };
  const Case cases[] = {
      // Autosomal recessive: a certain heterozygote is a carrier whatever its sex.
      {0, kMale, kNormal, het, M::CarrierDot},
      {0, kFemale, kUnknown, het, M::CarrierDot},
      {0, kEmbryo, kNormal, roundedHet, M::CarrierDot},
      {0, kFemale, kNormal, nearHet, M::None},
      {0, kMale, kNormal, half, M::None},
      {0, kMale, kAffected, het, M::None},
      {0, kMale, kUnknown, hom, M::PresumedAffected},
      {0, kFemale, kNormal, none, M::None},
      // Autosomal dominant: one copy makes the person affected, never a dot.
      {1, kFemale, kUnknown, het, M::PresumedAffected},
      {1, kMale, kUnknown, {0.0, 0.5, 0.5}, M::PresumedAffected},
      {1, kMale, kUnknown, nearHet, M::None},
      {1, kFemale, kNormal, het, M::None},
      {1, kFemale, kAffected, het, M::None},
      // X-linked recessive: a woman with one copy is a carrier, a man with
      // it (a/Y) is affected; an embryo's a/? is either.
      {2, kFemale, kNormal, het, M::CarrierDot},
      {2, kFemale, kUnknown, het, M::CarrierDot},
      {2, kFemale, kUnknown, hom, M::PresumedAffected},
      {2, kMale, kUnknown, het, M::PresumedAffected},
      {2, kMale, kNormal, none, M::None},
      {2, kEmbryo, kUnknown, het, M::PresumedAffected},
      {2, kFemale, kNormal, nearHet, M::None},
      // X-linked dominant: the unknown-phenotype daughter of an affected man
      // (A/n 1.0000) is presumed affected, not a carrier.
      {3, kFemale, kUnknown, het, M::PresumedAffected},
      {3, kFemale, kNormal, het, M::None},
      {3, kMale, kUnknown, het, M::PresumedAffected},
      {3, kMale, kUnknown, half, M::None},
  };
  for (const Case& c : cases) {
    Person p = EmptyPerson;
    p.present = true;
    p.sex = static_cast<std::uint8_t>(c.sex);
    p.phenotype = static_cast<std::uint8_t>(c.phenotype);
    EXPECT_EQ(GridMark(c.mode, p, PersonShares{true, c.p}), c.mark)
        << "mode " << c.mode << " sex " << c.sex << " phenotype " << c.phenotype << " p1 " << c.p[1];
  }
}

// Without probabilities only a founder's or in-law's "Proba hétéro" of 100
// says anything, and only where the rules draw the genotype from it.
TEST(FigureDrawing, MarkWithoutProbabilities) {
  struct Case {
    int mode, sex, phenotype, risk;
    bool external;
    PersonMark mark;
  };
  const Case cases[] = {
      {0, 0, 0, 100, true, PersonMark::CarrierDot},  {0, 0, 0, 99, true, PersonMark::None},
      {0, 1, 0, 100, false, PersonMark::None},       {2, 1, 0, 100, true, PersonMark::CarrierDot},
      {2, 0, 0, 100, true, PersonMark::None},        {1, 1, 0, 100, true, PersonMark::None},
      {1, 1, 2, 100, true, PersonMark::PresumedAffected}, {0, 1, 1, 100, true, PersonMark::None},
  };
  for (const Case& c : cases) {
    Person p = EmptyPerson;
    p.present = true;
    p.sex = static_cast<std::uint8_t>(c.sex);
    p.phenotype = static_cast<std::uint8_t>(c.phenotype);
    p.carrierRisk = static_cast<std::int16_t>(c.risk);
    p.external = c.external;
    EXPECT_EQ(GridMark(c.mode, p, PersonShares{}), c.mark) << c.mode << " " << c.sex << " " << c.phenotype;
  }
}

// The figure draws each person's mark and the legend lists just the marks
// drawn: under X-linked dominant a grandson of unknown phenotype who
// certainly carries the allele (A/Y) is hatched, and no carrier dot is listed.
TEST(FigureDrawing, LegendListsTheMarksDrawn) {
  Pedigree pedigree = ExamplePedigree();
  FigureOptions options;
  options.mode = 3;
  options.source = ProbabilitySource::Exact;
  ExactModeResult exact;
  exact.possible = true;
  for (std::size_t i = 0; i < exact.persons.size(); ++i) {
    if (pedigree.grid.persons[i].present) exact.persons[i] = {true, {1.0, 0.0, 0.0}};
  }
  exact.persons[ShareIndex(3, 3)] = {true, {0.0, 1.0, 0.0}};  // III-3, unknown phenotype
  options.shares = ExactShares(exact);
  FigureResult figure = BuildFigure(pedigree, options);
  ASSERT_TRUE(figure.ok);
  const SymbolItem* daughter = test::SymbolOf(figure.drawing, 3, 3);
  ASSERT_NE(daughter, nullptr);
  EXPECT_TRUE(daughter->presumedAffected);
  EXPECT_FALSE(daughter->carrierDot);
  auto legend = [](const Drawing& d, const std::string& piece) {
    for (const TextItem& t : d.texts) {
      if (t.generation == 0 && t.text.find(piece) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(legend(figure.drawing, "atteint présumé"));
  EXPECT_FALSE(legend(figure.drawing, "porteur certain"));
  EXPECT_TRUE(legend(figure.drawing, "embryon"));
  EXPECT_TRUE(legend(figure.drawing, "A/Y"));  // how to read the X-linked notation
  // Under AR the same shares make III-3 a certain carrier.
  options.mode = 0;
  FigureResult recessive = BuildFigure(pedigree, options);
  ASSERT_TRUE(recessive.ok);
  EXPECT_TRUE(test::SymbolOf(recessive.drawing, 3, 3)->carrierDot);
  EXPECT_TRUE(legend(recessive.drawing, "porteur certain"));
  EXPECT_FALSE(legend(recessive.drawing, "atteint présumé"));
  // Without probabilities there is no notation to read.
  FigureResult plain = BuildFigure(pedigree, {});
  EXPECT_FALSE(legend(plain.drawing, "Génotypes"));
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
