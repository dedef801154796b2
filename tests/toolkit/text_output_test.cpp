/*
 * Follows text and boxes from the toolkit calls to the characters or pixels they leave, in both
 * modes. GotoCell sets the cursor, the writing calls start from it and move it on, and DrawBox
 * takes its own cell position. Text mode draws frames with line characters that take up cells,
 * while graphics draws them as lines a few pixels outside the cells. Writing and boxes blank what
 * lies under them, and the graphics versions must leave the caller's fill setting as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/console_dump.h"
#include "support/golden.h"
#include "text/cp437.h"
#include "toolkit_fixture.h"

namespace sylvane {
namespace {

TEST_F(ToolkitTest, TextBoxOfTwoPanelsHasSeparatorsOnlyInTheMiddleRows) {
  UseTextMode();
  // The arguments are column, row, panels, inner rows and columns per panel. Two panels of 11 make
  // 22 columns, and the nine inner rows lie between two frame rows, so the box covers rows 3 to
  // 13.
  DrawBox(tk, 2, 3, 2, 9, 11);
  const TextConsole& console = host.console();
  EXPECT_EQ(ConsoleRow(console, 2), "");
  EXPECT_EQ(ConsoleRow(console, 3), " ┌────────────────────┐");
  const std::string middle = " │         │          │";
  for (int row = 4; row <= 12; ++row) EXPECT_EQ(ConsoleRow(console, row), middle) << "row " << row;
  EXPECT_EQ(ConsoleRow(console, 13), " └────────────────────┘");
  EXPECT_EQ(ConsoleRow(console, 14), "");
  // Positions 1, 11 and 22 of the 22-character rows are the columns 2, 12
  // and 23 of the screen.
  EXPECT_EQ(console.Cell(2, 4).ch, 0xB3);
  EXPECT_EQ(console.Cell(12, 4).ch, 0xB3);
  EXPECT_EQ(console.Cell(23, 4).ch, 0xB3);
  EXPECT_EQ(console.Cell(2, 4).attribute, 0x0E);
}

TEST_F(ToolkitTest, TextBoxBlanksItsInsideAndIsAtMostFiftyWide) {
  UseTextMode();
  for (int row = 1; row <= 5; ++row) {
    GotoCell(tk, 1, row);
    WriteText(tk, std::string(50, 'x'));
  }
  // Two panels of 40 would be 80 wide. The top row is shortened to 50 and still gets its right
  // corner, but the right edge of the inner rows, at position 80, is lost.
  DrawBox(tk, 1, 1, 2, 2, 40);
  EXPECT_EQ(ConsoleRow(host.console(), 1), "┌" + [] {
    std::string s;
    for (int i = 0; i < 48; ++i) s += "─";
    return s;
  }() + "┐");
  // Only the separator at position 40 falls within the 50 cells.
  EXPECT_EQ(ConsoleRow(host.console(), 2), "│" + std::string(38, ' ') + "│");
  EXPECT_EQ(host.console().Cell(50, 2).ch, ' ');
  EXPECT_EQ(ConsoleRow(host.console(), 5), std::string(50, 'x'));
}

TEST_F(ToolkitTest, WriteCentredStartsAtHalfTheFreeRoomAndGoesToTheNextRow) {
  UseTextMode();
  GotoCell(tk, 5, 7);
  WriteCentred(tk, "0123456789");
  // Half of the 79 - 10 = 69 free columns, cut down, is column 34, so 33 blanks come first. The
  // cursor's column 5 plays no part; its row does.
  EXPECT_EQ(ConsoleRow(host.console(), 7), std::string(33, ' ') + "0123456789");
  EXPECT_EQ(host.console().Cell(34, 7).ch, '0');
  EXPECT_EQ(tk.cursorCol, 1);
  EXPECT_EQ(tk.cursorRow, 8);
  EXPECT_EQ(host.console().CursorX(), 1);
  EXPECT_EQ(host.console().CursorY(), 8);
}

TEST_F(ToolkitTest, ShowHeadingClearsAndUnderlinesTheTitle) {
  UseTextMode();
  GotoCell(tk, 1, 20);
  WriteText(tk, "ancien");
  ShowHeading(tk, "Génotypes!"_cp);
  // The title has ten characters, and the underline must match that number of cells.
  EXPECT_EQ(DumpConsole(host.console()),
            std::string(33, ' ') + "Génotypes!\n" + std::string(33, ' ') + "==========\n");
  EXPECT_EQ(tk.cursorRow, 3);
}

TEST_F(ToolkitTest, GraphicsWriteTextClearsItsCellsAndMovesTheCursor) {
  Canvas& canvas = host.canvas();
  canvas.SetFill(SolidFill, Red);
  canvas.Bar(0, 0, 300, 100);
  SetColours(tk, Yellow, Black);
  GotoCell(tk, 2, 3);
  WriteText(tk, "Ab");
  EXPECT_EQ(tk.cursorCol, 4);
  EXPECT_EQ(tk.cursorRow, 3);
  EXPECT_EQ(canvas.PenX(), 4 * 13);
  EXPECT_EQ(canvas.PenY(), 3 * 18);
  // The cleared band runs from one pixel left of the pen to the end of two
  // cells, and from the row above down to one pixel below the pen line.
  EXPECT_EQ(canvas.GetPixel(25, 36), Black);
  EXPECT_EQ(canvas.GetPixel(52, 55), Black);
  // These four points lie one pixel outside the band on its left, right, upper and lower sides, so
  // clearing too much shows up as a lost red pixel.
  EXPECT_EQ(canvas.GetPixel(24, 40), Red);
  EXPECT_EQ(canvas.GetPixel(53, 40), Red);
  EXPECT_EQ(canvas.GetPixel(30, 35), Red);
  EXPECT_EQ(canvas.GetPixel(30, 56), Red);
  int yellow = 0;
  for (int y = 36; y <= 55; ++y)
    for (int x = 25; x <= 52; ++x) yellow += canvas.GetPixel(x, y) == Yellow;
  EXPECT_GT(yellow, 20);
  // The fill setting in force is kept.
  EXPECT_EQ(canvas.FillSettings(), (FillSetting{SolidFill, Red}));
}

TEST_F(ToolkitTest, GraphicsBoxPanelsOverlapAtTheirCommonEdgeAndBlankTheInside) {
  Canvas& canvas = host.canvas();
  canvas.SetFill(SolidFill, Red);
  canvas.Bar(0, 0, 400, 200);
  // A fill unlike the one used for blanking, so the last check can tell whether DrawBox put it
  // back.
  canvas.SetFill(HatchFill, Green);
  SetColours(tk, Yellow, Blue);
  // With 13 x 18 cells the corner is 2 * 13 - 2 = 24 and 3 * 18 - 2 = 52. The next panel starts 5
  // * 13 = 65 pixels further on, at 89, so the two share columns 89 to 93.
  DrawBox(tk, 2, 3, 2, 2, 5);
  // First panel (24, 52)-(93, 92), second (89, 52)-(158, 92): the second
  // one's clearing takes the first one's right edge, its own left edge is
  // the line between them.
  EXPECT_EQ(canvas.GetPixel(24, 52), Yellow);
  EXPECT_EQ(canvas.GetPixel(89, 70), Yellow);
  EXPECT_EQ(canvas.GetPixel(93, 70), Blue);
  EXPECT_EQ(canvas.GetPixel(93, 52), Yellow);
  EXPECT_EQ(canvas.GetPixel(158, 92), Yellow);
  EXPECT_EQ(canvas.GetPixel(50, 70), Blue);
  EXPECT_EQ(canvas.GetPixel(120, 70), Blue);
  EXPECT_EQ(canvas.GetPixel(23, 70), Red);
  EXPECT_EQ(canvas.GetPixel(159, 70), Red);
  EXPECT_EQ(canvas.GetPixel(50, 93), Red);
  EXPECT_EQ(canvas.FillSettings(), (FillSetting{HatchFill, Green}));
}

TEST_F(ToolkitTest, GraphicsHeadingAndBoxesMatchTheReference) {
  ShowHeading(tk, "Probabilités de génotypes"_cp);
  DrawBox(tk, 10, 6, 3, 4, 12);
  // A graphics text row lies above its pen line, so a box placed at row 6 with four rows holds the
  // text rows 7 to 10.
  GotoCell(tk, 11, 7);
  WriteText(tk, "gauche");
  GotoCell(tk, 23, 8);
  SetHighlightColour(tk);
  WriteText(tk, "milieu");
  SetNormalColour(tk);
  GotoCell(tk, 35, 10);
  WriteText(tk, FormatReal(0.125, 7, 3));
  ExpectMatchesGolden(host.canvas(), "toolkit_heading_and_boxes");
}

}  // namespace
}  // namespace sylvane
