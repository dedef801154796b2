/*
 * Compares mode names and genotype labels with full tables, then checks the arithmetic behind a
 * genotype's percentage, the choice of the best mode and the progress display. BestMode and
 * KeepBestModeGrid are tied together: the grid kept while the modes run one after another must
 * come from the mode BestMode picks at the end.
 */
#include "simulation/modes.h"

#include <gtest/gtest.h>

#include "simulation/progress.h"
#include "simulation/suggestion.h"

namespace sylvane {
namespace {

TEST(Modes, NamesAreStoredWithTheirAccents) {
  EXPECT_EQ(Utf8FromCp437(modeNames[XLinkedRecessive]), "lié au sexe récessif");
  EXPECT_EQ(Utf8FromCp437(modeNames[Suggest]), "suggère");
  // Code page 437 stores é in one byte, so "autosomal récessif" is 9 + 1 + 8 = 18 bytes, where
  // UTF-8 would take 19.
  EXPECT_EQ(modeNames[AutosomalRecessive].size(), 18u);
  EXPECT_EQ(modeNames[XLinkedDominant].size(), 20u);
}

TEST(Modes, EveryNotationConvertsWhole) {
  // Indexed by mode, sex (0 man, 1 woman, 2 embryo) and genotype. A man has a single X, so his
  // genotypes 1 and 2 read alike in the X-linked rows.
  const char* const expected[5][3][3] = {
      {{"N/N", "a/N", "a/a"}, {"N/N", "a/N", "a/a"}, {"N/N", "a/N", "a/a"}},
      {{"n/n", "A/n", "A/A"}, {"n/n", "A/n", "A/A"}, {"n/n", "A/n", "A/A"}},
      {{"N/Y", "a/Y", "a/Y"}, {"N/N", "a/N", "a/a"}, {"N/N", "a/?", "a/a"}},
      {{"n/Y", "A/Y", "A/Y"}, {"n/n", "A/n", "A/A"}, {"n/n", "A/?", "A/A"}},
      {{"N/N", "a/N", "a/a"}, {"N/N", "a/N", "a/a"}, {"N/N", "a/N", "a/a"}},
  };
  for (int m = 0; m < 5; ++m) {
    for (int sex = 0; sex < 3; ++sex) {
      for (int g = 0; g < 3; ++g) EXPECT_EQ(genotypeLabels[m][sex][g], expected[m][sex][g]) << m << sex << g;
    }
  }
  const char* const names[5] = {"autosomal récessif", "autosomal dominant", "lié au sexe récessif",
                                "lié au sexe dominant", "suggère"};
  for (int m = 0; m < 5; ++m) EXPECT_EQ(Utf8FromCp437(modeNames[m]), names[m]);
}

TEST(Modes, GenotypeNotation) {
  EXPECT_EQ(GenotypeLabel(XLinkedRecessive, 0, 1), "a/Y");
  EXPECT_EQ(GenotypeLabel(XLinkedRecessive, 0, 2), "a/Y");
  EXPECT_EQ(GenotypeLabel(XLinkedRecessive, 2, 1), "a/?");
  EXPECT_EQ(GenotypeLabel(XLinkedDominant, 2, 1), "A/?");
  EXPECT_EQ(GenotypeLabel(AutosomalDominant, 1, 1), "A/n");
  for (int sex = 0; sex < 3; ++sex) {
    for (int g = 0; g < 3; ++g) EXPECT_EQ(GenotypeLabel(Suggest, sex, g), GenotypeLabel(AutosomalRecessive, sex, g));
  }
  EXPECT_EQ(GenotypeLabel(XLinkedRecessive, 200, 0), "N/N");  // a damaged sex byte reads as an embryo
}

TEST(Modes, GenotypeProbabilityOfTheCard) {
  Person p;
  p.genotypeCount = {1, 2, 1};
  EXPECT_DOUBLE_EQ(GenotypeProbability(p, 1), 2 / 4.01 * 100);
  // With nothing counted the divisor is still 0.01, so the result is 0 and not a division by zero.
  p.genotypeCount = {0, 0, 0};
  EXPECT_EQ(GenotypeProbability(p, 0), 0.0);
  // The counts add up to 4294967294, twice what a signed 32-bit sum can hold.
  p.genotypeCount = {2147483647, 2147483647, 0};  // no overflow of the sum
  EXPECT_NEAR(GenotypeProbability(p, 0), 50.0, 1e-9);
}

TEST(Suggestion, BestModeIsTheFirstWithTheHighestIndex) {
  const struct {
    std::array<double, 4> indices;
    TransmissionMode best;
  } cases[] = {
      {{0, 0, 0, 0}, AutosomalRecessive},
      {{0, 0.3, 0.3, 0.1}, AutosomalDominant},
      {{0.2, 0.1, 0, 0.9}, XLinkedDominant},
      {{0.5, 0.5, 0.5, 0.5}, AutosomalRecessive},
  };
  for (const auto& c : cases) {
    ModeResults results{};
    for (int m = 0; m < 4; ++m) results[m] = {c.indices[m] > 0, c.indices[m]};
    EXPECT_EQ(BestMode(results), c.best);
  }
}

TEST(Suggestion, KeptGridBelongsToTheModeBestModeNames) {
  const struct {
    std::array<double, 4> indices;
  } cases[] = {{{0, 0, 0, 0}}, {{0.5, 0.5, 0.5, 0.5}}, {{0.1, 0.4, 0.4, 0.2}}, {{0, 0.2, 0.1, 0.3}}};
  for (const auto& c : cases) {
    ModeResults results{};
    PedigreeGrid kept;
    for (int m = 0; m < 4; ++m) {
      results[m] = {c.indices[m] > 0, c.indices[m]};
      PedigreeGrid grid;
      grid.At(1, 1).genotypeCount[0] = m;  // marks which run the grid comes from
      // Called once results[m] is filled, while later modes still read zero. With 0.1, 0.4, 0.4,
      // 0.2 the mark must end at 1: the tie at mode 2 may not replace the grid.
      KeepBestModeGrid(m, Suggest, results, grid, kept);
    }
    EXPECT_EQ(kept.At(1, 1).genotypeCount[0], BestMode(results));
  }
}

TEST(Suggestion, KeepsNothingOutsideSuggest) {
  ModeResults results{};
  PedigreeGrid grid;
  // A nonzero count makes this grid differ from an empty one, so a copy into kept would show.
  grid.At(1, 1).genotypeCount[2] = 1;
  PedigreeGrid kept;
  KeepBestModeGrid(0, AutosomalRecessive, results, grid, kept);
  EXPECT_EQ(kept, PedigreeGrid{});
}

TEST(Progress, GaugeEveryTenthTreeAndLampByTheLastTwoDigits) {
  // The lamp follows counter % 100 and is yellow from 70 on: 1170 leaves 70 and is yellow, 100
  // leaves 0 and is red again.
  const struct {
    std::int32_t counter;
    bool setsGauge;
    LampColour lamp;
  } cases[] = {{1, false, LampColour::Red},   {10, true, LampColour::Red},     {69, false, LampColour::Red},
               {70, true, LampColour::Yellow}, {99, false, LampColour::Yellow}, {100, true, LampColour::Red},
               {1170, true, LampColour::Yellow}};
  for (const auto& c : cases) {
    const ProgressDisplay d = ProgressFor(c.counter, 0.5, 0.01);
    EXPECT_EQ(d.setsGauge, c.setsGauge) << c.counter;
    EXPECT_EQ(d.lamp, c.lamp) << c.counter;
    if (d.setsGauge) {
      // The divisor is the error plus 0.001, which gives about 2 here and keeps an error of 0 from
      // dividing by zero.
      EXPECT_DOUBLE_EQ(d.gaugeValue, 100 * (0.01 / 0.501));
    }
  }
  EXPECT_DOUBLE_EQ(ProgressFor(100000, 0.0, 0.01).gaugeValue, 1000.0);  // the gauge keeps it at 100
}

}  // namespace
}  // namespace sylvane
