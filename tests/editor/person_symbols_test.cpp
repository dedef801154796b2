#include "editor/person_symbols.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "support/golden.h"

namespace sylvane {
namespace {

Person MakePerson(int sex, int phenotype, int carrierRisk, std::array<std::int32_t, 3> counts) {
  Person p = FounderTemplate;
  p.sex = static_cast<std::uint8_t>(sex);
  p.phenotype = static_cast<std::uint8_t>(phenotype);
  p.carrierRisk = static_cast<std::int16_t>(carrierRisk);
  p.genotypeCount = counts;
  return p;
}

// A screen on which the symbols are built with the start-up drawing colour.
Canvas SymbolScreen(int width, int height) {
  Canvas canvas(width, height);
  canvas.SetColour(Yellow);
  return canvas;
}

TEST(CarrierMark, FromTheCountsWhenThereAreAnyElseFromTheCarrierRisk) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    int carrierRisk;
    std::array<std::int32_t, 3> counts;
    bool mark;
  };
  const Case cases[] = {
      {0, {0, 100, 0}, true},
      {100, {2, 98, 0}, false},  // 0.98 is not above 0.99; the risk no longer counts
      {0, {0, 991, 9}, true},
      {0, {1, 99, 0}, false},    // exactly 0.99
      {100, {0, 0, 0}, true},
      {99, {0, 0, 0}, false},
      {0, {0, 0, 0}, false},
      {100, {0, 0, 1}, false},
      // Counters from a damaged file: no overflow, a clear answer.
      {0, {0, kMax, 0}, true},
      {0, {kMax, kMax, kMax}, false},
      {100, {-5, 0, 0}, true},   // no positive total: the risk decides
      {0, {0, -5, 10}, false},
  };
  for (const Case& c : cases) {
    const Person p = MakePerson(0, 0, c.carrierRisk, c.counts);
    EXPECT_EQ(CarrierMark(p), c.mark) << c.carrierRisk << " (" << c.counts[0] << ", "
                                      << c.counts[1] << ", " << c.counts[2] << ")";
  }
}

TEST(SymbolNumber, ShapeBySexFillByPhenotypeDotOnlyForNormalCarriers) {
  struct Case {
    int sex;
    int phenotype;
    bool carrier;
    int symbol;
  };
  const Case cases[] = {
      {0, 0, false, 1}, {0, 0, true, 5}, {1, 0, false, 2}, {1, 0, true, 6},
      {0, 1, false, 3}, {0, 1, true, 3}, {1, 1, false, 4}, {1, 1, true, 4},
      {0, 2, false, 9}, {0, 2, true, 9}, {1, 2, false, 10}, {1, 2, true, 10},
      {2, 0, false, 7}, {2, 0, true, 7}, {2, 1, true, 7},  {2, 2, false, 8},
      // A damaged record: beyond the table counts as embryo or unknown.
      {9, 0, false, 7}, {255, 255, true, 8}, {1, 7, false, 10},
  };
  for (const Case& c : cases) {
    const Person p = MakePerson(c.sex, c.phenotype, 0, {0, c.carrier ? 100 : 0, c.carrier ? 0 : 100});
    EXPECT_EQ(SymbolNumber(p), c.symbol) << c.sex << " " << c.phenotype << " " << c.carrier;
  }
}

TEST(PersonSymbols, ReferenceImageOfTheTenSymbols) {
  Canvas canvas = SymbolScreen(420, 60);
  PersonSymbols symbols = CreateSymbolSprites(canvas);
  // A grey background shows the black square each symbol is stamped with.
  canvas.SetFill(SolidFill, DarkGrey);
  canvas.Bar(0, 0, canvas.MaxX(), canvas.MaxY());
  for (int n = 1; n <= kSymbolCount; ++n) {
    symbols.Stamp(canvas, n, ScreenPoint{static_cast<std::int16_t>(30 + 40 * (n - 1)), 30});
  }
  ExpectMatchesGolden(canvas, "symbols_all");
}

TEST(PersonSymbols, BuiltAsCopySpritesAtTheOriginWithTheScratchSquareLeftBlack) {
  Canvas canvas = SymbolScreen(100, 100);
  canvas.SetFill(SolidFill, White);
  canvas.Bar(0, 0, 99, 99);
  PersonSymbols symbols = CreateSymbolSprites(canvas);
  for (int n = 1; n <= kSymbolCount; ++n) {
    EXPECT_EQ(symbols[n].putMode(), PutMode::Copy) << n;
    EXPECT_EQ(symbols[n].position(), (ScreenPoint{0, 0})) << n;
    EXPECT_FALSE(symbols[n].visible()) << n;
    EXPECT_EQ(symbols[n].image().width, 21) << n;
  }
  EXPECT_EQ(canvas.Capture(10, 10, 30, 30), Image(21, 21, Black));
  EXPECT_EQ(canvas.GetPixel(9, 20), White);
  EXPECT_EQ(canvas.GetPixel(31, 20), White);
  // Symbol 7 and 8 are the same picture; 5 is 1 with a red dot.
  EXPECT_EQ(symbols[7].image(), symbols[8].image());
  EXPECT_EQ(symbols[1].image().At(0, 0), White);
  EXPECT_EQ(symbols[5].image().At(0, 0), White);
  EXPECT_EQ(symbols[5].image().At(10, 10), Red);
  EXPECT_EQ(symbols[3].image().At(0, 0), Yellow);
  EXPECT_EQ(symbols[3].image().At(10, 10), Black);
}

TEST(PersonSymbols, StampsLeaveEarlierCopiesAndTheLineBetweenNeighbours) {
  Canvas canvas = SymbolScreen(200, 80);
  PersonSymbols symbols = CreateSymbolSprites(canvas);
  canvas.Clear();
  // Two neighbours 40 pixels apart and the marriage line between them.
  canvas.SetColour(Yellow);
  canvas.Line(60, 40, 100, 40);
  const Person man = MakePerson(0, 0, 0, {0, 100, 0});
  const Person woman = MakePerson(1, 0, 0, {100, 0, 0});
  symbols.StampPerson(canvas, man, ScreenPoint{60, 40});
  symbols.StampPerson(canvas, woman, ScreenPoint{100, 40});
  symbols.StampPerson(canvas, man, ScreenPoint{140, 40});

  EXPECT_EQ(canvas.GetPixel(60, 40), Red);   // the first carrier stays
  EXPECT_EQ(canvas.GetPixel(140, 40), Red);
  EXPECT_EQ(canvas.GetPixel(100, 40), White);
  for (int x = 71; x <= 89; ++x) EXPECT_EQ(canvas.GetPixel(x, 40), Yellow) << x;
  // The squares replace what was under them, black background included.
  EXPECT_EQ(canvas.GetPixel(90, 31), Black);
  EXPECT_FALSE(symbols[5].visible());

  // Numbers outside 1..10 stamp nothing.
  const Image before = canvas.ToImage();
  symbols.Stamp(canvas, 0, ScreenPoint{20, 20});
  symbols.Stamp(canvas, 11, ScreenPoint{20, 20});
  EXPECT_EQ(canvas.ToImage(), before);
}

}  // namespace
}  // namespace sylvane
