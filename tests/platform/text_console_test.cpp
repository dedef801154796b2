#include <gtest/gtest.h>

#include "platform/font_tables.h"
#include "platform/text_console.h"
#include "support/console_dump.h"
#include "text/cp437.h"

namespace sylvane {
namespace {

TEST(TextConsole, WritesAtTheCursorInTheColoursInForce) {
  TextConsole t;
  EXPECT_EQ(t.WindowMax().x, 79);
  EXPECT_EQ(t.WindowMax().y, 24);
  t.GotoXY(10, 5);
  t.SetTextColour(Yellow);
  t.SetTextBackground(Blue);
  t.Write("Oui");
  EXPECT_EQ(t.CursorX(), 13);
  EXPECT_EQ(t.CursorY(), 5);
  EXPECT_EQ(t.Cell(10, 5), (ConsoleCell{'O', 0x1E}));
  EXPECT_EQ(t.Cell(12, 5), (ConsoleCell{'i', 0x1E}));
  EXPECT_EQ(t.Cell(13, 5), (ConsoleCell{' ', 0x07}));
  t.LowIntensity();  // yellow without its intensity bit is brown
  EXPECT_EQ(t.TextColour(), Brown);
  t.HighIntensity();
  EXPECT_EQ(t.TextColour(), Yellow);
  t.SetTextBackground(Yellow);  // backgrounds are 0..7
  EXPECT_EQ(t.TextBackground(), Brown);
  EXPECT_EQ(ConsoleRow(t, 5), "         Oui");
}

TEST(TextConsole, ClearUsesTheBackgroundAndHomesTheCursor) {
  TextConsole t;
  t.Write("abc");
  t.SetTextBackground(Red);
  t.Clear();
  EXPECT_EQ(t.CursorX(), 1);
  EXPECT_EQ(t.CursorY(), 1);
  EXPECT_EQ(t.Cell(1, 1), (ConsoleCell{' ', 0x47}));
  EXPECT_EQ(t.Cell(80, 25), (ConsoleCell{' ', 0x47}));
  t.Reset();  // entering text mode: light grey on black
  EXPECT_EQ(t.Cell(40, 12), (ConsoleCell{' ', 0x07}));
}

TEST(TextConsole, LinesWrapAndScrollAtTheBottom) {
  TextConsole t;
  t.WriteLine("un");
  t.WriteLine("deux");
  EXPECT_EQ(DumpConsole(t), "un\ndeux\n");
  EXPECT_EQ(t.CursorY(), 3);
  t.GotoXY(79, 3);
  t.Write("abc");  // runs over the right edge onto the next row
  EXPECT_EQ(ConsoleRow(t, 3), std::string(78, ' ') + "ab");
  EXPECT_EQ(ConsoleRow(t, 4), "c");
  t.GotoXY(1, 25);
  t.WriteLine("dernière"_cp);  // at the bottom: the screen scrolls up
  EXPECT_EQ(ConsoleRow(t, 1), "deux");
  EXPECT_EQ(ConsoleRow(t, 24), "dernière");
  EXPECT_EQ(t.CursorY(), 25);
  // A line that fills the row exactly is not followed by an empty row.
  t.GotoXY(1, 10);
  t.WriteLine(std::string(80, '='));
  EXPECT_EQ(t.CursorX(), 1);
  EXPECT_EQ(t.CursorY(), 11);
}

TEST(TextConsole, GotoOutsideTheScreenStopsAtItsEdge) {
  TextConsole t;
  t.GotoXY(0, 99);
  EXPECT_EQ(t.CursorX(), 1);
  EXPECT_EQ(t.CursorY(), 25);
  EXPECT_EQ(t.Cell(81, 1), ConsoleCell{});
  EXPECT_EQ(t.Cell(0, 0), ConsoleCell{});
}

TEST(TextConsole, RendersGlyphsInTheirColours) {
  TextConsole t;
  t.SetTextColour(White);
  t.SetTextBackground(Blue);
  t.GotoXY(2, 1);
  t.Write("\xDB");  // full block: every pixel of the cell in the text colour
  t.Write(" ");
  const Image image = t.Render();
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  for (int y = 0; y < 16; ++y) {
    for (int x = 8; x < 16; ++x) ASSERT_EQ(image.At(x, y), White);
    for (int x = 16; x < 24; ++x) ASSERT_EQ(image.At(x, y), Blue);
  }
  EXPECT_EQ(image.At(0, 0), Black);
}

TEST(TextConsole, BoxDrawingAndAccentedGlyphsComeFromTheVgaFont) {
  // The horizontal line is a line through the middle of the cell, the
  // vertical line a column of pixels; accented letters differ from their
  // base letter and from each other.
  int horizontalRows = 0;
  for (int r = 0; r < 16; ++r) horizontalRows += kVgaGlyphs[0xC4][r] == 0xFF;
  EXPECT_GE(horizontalRows, 1);
  for (int r = 0; r < 16; ++r) EXPECT_NE(kVgaGlyphs[0xB3][r], 0) << r;
  const auto same = [](int a, int b) {
    for (int r = 0; r < 16; ++r)
      if (kVgaGlyphs[a][r] != kVgaGlyphs[b][r]) return false;
    return true;
  };
  EXPECT_FALSE(same(130, 'e'));  // é
  EXPECT_FALSE(same(130, 138));  // é and è
  EXPECT_FALSE(same(135, 'c'));  // ç
  EXPECT_FALSE(same('A', 'B'));
  int inkOfA = 0;
  for (int r = 0; r < 16; ++r) inkOfA += __builtin_popcount(kVgaGlyphs['A'][r]);
  EXPECT_GT(inkOfA, 10);
}

}  // namespace
}  // namespace sylvane
