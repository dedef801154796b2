// Reference images of the canvas, the font and the console.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/text_console.h"
#include "support/console_dump.h"
#include "support/golden.h"
#include "text/cp437.h"

namespace sylvane {
namespace {

// Draws fixed scenes and compares each with a stored reference picture, so a change in drawing
// shows up as a mismatch. The canvas scenes run from shapes to text, and their draw order matters
// because later shapes cover or combine with earlier ones and colour, fill and write mode stay set
// until changed. The console scene also checks some rows as text and attributes, which tells a
// wrong cell from a wrong glyph.
TEST(GoldenImages, TestCardWithEveryPrimitive) {
  Canvas c(640, 480);
  // The sixteen colours along the top.
  for (int i = 0; i < 16; ++i) {
    c.SetFill(SolidFill, i);
    // Both corners belong to the bar, so each is 40 pixels wide and the last one, 600 to 639, ends
    // exactly on the right edge.
    c.Bar(i * 40, 0, i * 40 + 39, 19);
  }
  // Every fill pattern.
  c.SetBackground(Blue);
  for (int p = 0; p < kFillPatternCount; ++p) {
    c.SetFill(p, Yellow);
    c.Bar(10 + p * 52, 30, 55 + p * 52, 70);
  }
  c.SetBackground(Black);
  c.SetColour(White);
  for (int i = 0; i < 12; ++i) c.Line(20, 100, 20 + i * 20, 220 - i * 10);
  c.SetColour(LightGreen);
  c.Rectangle(280, 90, 400, 160);
  c.SetFill(SolidFill, Red);
  c.SetColour(Yellow);
  c.Bar3D(300, 200, 340, 300, 10, true);
  c.SetFill(SolidFill, Black);
  c.SetColour(White);
  c.Bar3D(360, 260, 380, 300, 5, false);
  c.SetFill(SolidFill, LightCyan);
  c.SetColour(Yellow);
  c.FillEllipse(480, 140, 60, 35);
  c.SetFill(SolidFill, White);
  c.FillEllipse(560, 230, 20, 20);
  c.SetFill(SolidFill, Red);
  c.FillEllipse(560, 230, 7, 7);
  c.SetFill(SolidFill, LightCyan);
  const std::vector<Point> diamond = {{440, 250}, {450, 240}, {460, 250}, {450, 260}};
  c.FillPolygon(diamond);
  c.SetFill(HatchFill, LightMagenta);
  c.SetColour(White);
  // The corners are listed so that the edges cross each other, which makes the picture depend on
  // how the star's centre is filled.
  const std::vector<Point> star = {{100, 260}, {130, 350}, {50, 295}, {150, 295}, {70, 350}};
  c.FillPolygon(star);
  // Exclusive-or lines over a bar, and a sprite put twice side by side.
  c.SetFill(SolidFill, Green);
  c.Bar(180, 330, 260, 400);
  c.SetWriteMode(WriteMode::Xor);
  c.SetColour(White);
  c.Line(170, 340, 270, 390);
  c.Rectangle(190, 350, 250, 380);
  // Back to plain drawing, or the shapes and text below would combine with what is under them.
  c.SetWriteMode(WriteMode::Copy);
  const Image sprite = c.Capture(540, 210, 580, 250);
  c.Put(20, 400, sprite, PutMode::Copy);
  c.Put(80, 400, sprite, PutMode::Xor);
  // Shifted by 5 pixels from the put before it, so the two overlap without cancelling out; at the
  // same place the second would erase the first.
  c.Put(85, 405, sprite, PutMode::Xor);
  // Clipped at every edge.
  c.SetColour(LightRed);
  c.FillEllipse(0, 479, 30, 30);
  // The line drops 30 rows over 100 columns, so it passes the last row, 479, near x = 630.
  c.Line(600, 470, 700, 500);
  c.SetTextScale(22, 40, 22, 40);
  c.SetColour(White);
  c.OutText(400, 440, "Sylvane 1024");
  ExpectMatchesGolden(c, "platform_test_card");
}

TEST(GoldenImages, FontAtSizeTwentyTwo) {
  Canvas c(420, 150);
  c.SetTextScale(22, 40, 22, 40);
  c.SetColour(Yellow);
  const std::vector<std::string> texts = {"Probabilités de génotypes"_cp, "lié au sexe récessif"_cp,
                                          "génération"_cp, "Féminin"_cp,
                                          "ÉÇçâäàêëèïîôöùûü ñ ─ X"_cp};
  int row = 1;
  for (const std::string& text : texts) {
    // As the toolkit writes a cell row: the band of 18 pixels above the
    // row's pen line.
    c.OutText(13, (row - 1) * 18 + 4, text);
    ++row;
  }
  // The cell of "X" outlined, to show the metrics.
  c.SetColour(DarkGrey);
  c.Rectangle(13 - 1, 5 * 18 + 3, 13 + 13, 5 * 18 + 4 + 15);
  c.SetColour(White);
  c.OutText(13, 5 * 18 + 4, "X");
  ExpectMatchesGolden(c, "platform_font_size_22");
}

TEST(GoldenImages, ConsoleWithBoxColoursAndAccents) {
  TextConsole t;
  t.SetTextColour(Yellow);
  t.SetTextBackground(Black);
  t.Clear();
  std::string line = "\xDA" + std::string(20, '\xC4') + "\xBF";
  std::string middle = "\xB3" + std::string(20, ' ') + "\xB3";
  std::string bottom = "\xC0" + std::string(20, '\xC4') + "\xD9";
  t.GotoXY(3, 2);
  t.Write(line);
  for (int r = 3; r <= 5; ++r) {
    t.GotoXY(3, r);
    t.Write(middle);
  }
  t.GotoXY(3, 6);
  t.Write(bottom);
  t.GotoXY(5, 3);
  // In code page 437 each accented letter is one byte, so this fills 18 cells, columns 5 to 22,
  // and leaves one blank inside each border.
  t.Write("[Accède à l arbre]"_cp);
  t.GotoXY(5, 4);
  t.LowIntensity();
  t.Write(" Génération "_cp);
  t.HighIntensity();
  for (int colour = 0; colour < 16; ++colour) {
    t.GotoXY(3 + colour * 3, 8);
    // Backgrounds take the eight dark colours, so colour 9 is written on background 1.
    t.SetTextBackground(colour % 8);
    t.SetTextColour(colour);
    t.Write("\xDB\xB0\xB1");
  }
  t.SetTextBackground(Blue);
  t.SetTextColour(White);
  t.GotoXY(1, 10);
  t.WriteLine("╔═══╗ é è ê ë à â ç î ï ô ö ù û ü É Ç"_cp);
  EXPECT_EQ(ConsoleRow(t, 2), "  ┌────────────────────┐");
  EXPECT_EQ(ConsoleRow(t, 3), "  │ [Accède à l arbre] │");
  EXPECT_EQ(ConsoleRow(t, 10), "╔═══╗ é è ê ë à â ç î ï ô ö ù û ü É Ç");
  // Two hex digits stand for one cell, so offset 8 is column 5, where the low-intensity text
  // begins: yellow, 14, loses its intensity bit and becomes 6.
  EXPECT_EQ(ConsoleRowAttributes(t, 4).substr(8, 4), "0606");  // brown: yellow without intensity
  ExpectMatchesGolden(t.Render(), "platform_console");
}

}  // namespace
}  // namespace sylvane
