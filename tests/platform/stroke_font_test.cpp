#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "text/cp437.h"

namespace sylvane {
namespace {

struct Ink {
  int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
  int Width() const { return maxX - minX + 1; }
  int Height() const { return maxY - minY + 1; }
};

Ink InkOf(const Canvas& c) {
  Ink ink;
  for (int y = 0; y < c.Height(); ++y) {
    for (int x = 0; x < c.Width(); ++x) {
      if (c.GetPixel(x, y) == 0) continue;
      ink.minX = std::min(ink.minX, x);
      ink.maxX = std::max(ink.maxX, x);
      ink.minY = std::min(ink.minY, y);
      ink.maxY = std::max(ink.maxY, y);
    }
  }
  return ink;
}

Canvas Drawn(std::string_view text, int x = 10, int y = 10) {
  Canvas c(200, 60);
  c.SetTextScale(22, 40, 22, 40);
  c.OutText(x, y, text);
  return c;
}

TEST(StrokeFont, AtSizeTwentyTwoXIsThirteenWideAndFifteenHigh) {
  Canvas c(100, 100);
  c.SetTextScale(22, 40, 22, 40);
  EXPECT_EQ(c.TextWidth("X"), 13);
  EXPECT_EQ(c.TextHeight("X"), 15);
  // Every text has the height of a capital: the toolkit's cells rest on it.
  for (const std::string& text : std::vector<std::string>{"", "x", "g", "Probabilités"_cp, "génération"_cp})
    EXPECT_EQ(c.TextHeight(text), 15) << text;
  // 1024 x 768 then holds 78 x 42 cells of 13 x 18.
  EXPECT_EQ(1023 / 13, 78);
  EXPECT_EQ(767 / (15 + 3), 42);
  const Ink x = InkOf(Drawn("X"));
  EXPECT_EQ(x.Height(), 15);
  EXPECT_LE(x.Width(), 13);
  EXPECT_EQ(x.minY, 10);
}

TEST(StrokeFont, WidthAddsUpAndFollowsTheFactors) {
  const TextScale s22{22, 40, 22, 40};
  EXPECT_EQ(StrokeTextWidth("XX", s22), 26);
  EXPECT_EQ(StrokeTextWidth("", s22), 0);
  EXPECT_LT(StrokeTextWidth("i", s22), StrokeTextWidth("m", s22));  // proportional
  // Doubling the width factor doubles the width but not the height.
  const TextScale wide{44, 40, 22, 40};
  EXPECT_EQ(StrokeTextWidth("X", wide), 26);
  EXPECT_EQ(StrokeTextHeight(wide), 15);
  const TextScale tall{22, 40, 44, 40};
  EXPECT_EQ(StrokeTextWidth("X", tall), 13);
  EXPECT_EQ(StrokeTextHeight(tall), 30);
  // Zero or negative factors count as 1, never a division by zero.
  EXPECT_EQ(StrokeTextWidth("X", TextScale{0, 0, -3, 0}), StrokeTextWidth("X", TextScale{}));
}

TEST(StrokeFont, AccentedLettersAreTheBaseLetterWithAnAccentAbove) {
  struct Case {
    const char* accented;
    char base;
  };
  for (const Case& k : {Case{"é", 'e'}, Case{"è", 'e'}, Case{"ê", 'e'}, Case{"ë", 'e'}, Case{"à", 'a'},
                        Case{"â", 'a'}, Case{"ä", 'a'}, Case{"î", 'i'}, Case{"ï", 'i'}, Case{"ô", 'o'},
                        Case{"ö", 'o'}, Case{"ù", 'u'}, Case{"û", 'u'}, Case{"ü", 'u'}, Case{"É", 'E'}}) {
    const std::string text = Cp437(k.accented);
    ASSERT_EQ(text.size(), 1u) << k.accented;
    EXPECT_TRUE(StrokeFontHasGlyph(static_cast<unsigned char>(text[0]))) << k.accented;
    EXPECT_EQ(StrokeTextWidth(text, TextScale{22, 40, 22, 40}),
              StrokeTextWidth(std::string(1, k.base), TextScale{22, 40, 22, 40}))
        << k.accented;
    const Ink accented = InkOf(Drawn(text, 10, 20));
    const Ink base = InkOf(Drawn(std::string(1, k.base), 10, 20));
    EXPECT_EQ(accented.maxY, base.maxY) << k.accented;  // same letter body
    if (k.base == 'i') {
      EXPECT_LE(accented.minY, base.minY + 2) << k.accented;  // the accent takes the dot's place
    } else if (k.base >= 'A' && k.base <= 'Z') {
      // A capital is lowered under its accent, which rises no higher than
      // the top of the capitals.
      EXPECT_EQ(accented.minY, base.minY) << k.accented;
    } else {
      EXPECT_LT(accented.minY, base.minY) << k.accented;  // the accent on top
    }
    EXPECT_NE(Drawn(text).ToImage(), Drawn(std::string(1, k.base)).ToImage()) << k.accented;
  }
  // The cedilla hangs below.
  EXPECT_GT(InkOf(Drawn("ç"_cp)).maxY, InkOf(Drawn("c")).maxY);
  // Acute and grave differ.
  EXPECT_NE(Drawn("é"_cp).ToImage(), Drawn("è"_cp).ToImage());
}

// Text rows are 3 pixels taller than the capitals and written one under
// the other, each clearing its own band: a glyph reaching above the
// capitals or more than 3 rows below their baseline would touch the
// neighbouring rows or lose its ends to them.
TEST(StrokeFont, EveryGlyphStaysInItsRowBandAndItsAdvance) {
  for (int code = 32; code < 256; ++code) {
    const unsigned char c = static_cast<unsigned char>(code);
    if (!StrokeFontHasGlyph(c)) continue;
    const std::string text(1, static_cast<char>(c));
    const Ink ink = InkOf(Drawn(text, 10, 20));
    if (ink.maxX < 0) continue;  // blank
    EXPECT_GE(ink.minY, 20) << code;
    EXPECT_LE(ink.maxY, 20 + 15 + 2) << code;
    const int width = StrokeTextWidth(text, TextScale{22, 40, 22, 40});
    EXPECT_GE(ink.minX, 10) << code;
    EXPECT_LE(ink.maxX, 10 + width) << code;
    EXPECT_LE(width, 14) << code;  // at most a twentieth wider than "X"
  }
  // Descenders, brackets and the cedilla use the whole depth.
  EXPECT_EQ(InkOf(Drawn("g", 10, 20)).maxY, 37);
  EXPECT_EQ(InkOf(Drawn("]", 10, 20)).maxY, 37);
  EXPECT_EQ(InkOf(Drawn("]", 10, 20)).minY, 20);
}

// "J" has an advance of its own, so the letter after it does not sit on it.
TEST(StrokeFont, TheLetterAfterAJStandsBesideIt) {
  const TextScale s22{22, 40, 22, 40};
  EXPECT_EQ(StrokeTextWidth("J", s22), StrokeTextWidth("Ju", s22) - StrokeTextWidth("u", s22));
  EXPECT_GE(StrokeTextWidth("J", s22), 9);
  const Ink j = InkOf(Drawn("J"));
  EXPECT_LE(j.maxX, 10 + StrokeTextWidth("J", s22));
}

// The program's menu items and card labels fit the cells they are counted
// in, so the closing bracket written in the cell after an item, or the value
// written beside a label, does not land on its last letter.
TEST(StrokeFont, TheProgramsTextsFitTheirCells) {
  const TextScale s22{22, 40, 22, 40};
  for (const std::string& text :
       std::vector<std::string>{"Normal", "Inconnu", "Embryon", "Supprimé"_cp, "Féminin"_cp, "Son = On",
                                "Renomme ", "autosomal dominant", "lié au sexe dominant"_cp, "femme",
                                "Sans nom", "Nb enfants", "Proba hétéro."_cp, "Choix mode de transmission",
                                "Vous êtes sûr de vouloir quitter ?"_cp}) {
    EXPECT_LE(StrokeTextWidth(text, s22), 13 * static_cast<int>(text.size())) << Utf8FromCp437(text);
  }
}

TEST(StrokeFont, CharactersWithoutAGlyphShowAVisibleBox) {
  for (unsigned char c : {static_cast<unsigned char>(0xC4), static_cast<unsigned char>(0x01),
                          static_cast<unsigned char>(0xE0)}) {
    EXPECT_FALSE(StrokeFontHasGlyph(c));
    const std::string text(1, static_cast<char>(c));
    EXPECT_GT(StrokeTextWidth(text, TextScale{22, 40, 22, 40}), 0);
    EXPECT_GT(InkOf(Drawn(text)).Height(), 10);
  }
  EXPECT_TRUE(StrokeFontHasGlyph('A'));
  EXPECT_EQ(InkOf(Drawn(" ")).maxX, -1);  // a space is blank
}

}  // namespace
}  // namespace sylvane
