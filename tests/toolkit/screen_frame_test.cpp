/*
 * Covers the state a toolkit keeps about its screen: the mode, the cell grid, the colours and the
 * cursor, compared with what the headless host's canvas and console really hold. Starting the
 * toolkit fixes the cell size from the font, the grid follows from the screen size, and positions
 * in thousandths are then scaled to that grid. The toolkit's normal colours are kept apart from
 * the colours in force, so a mode change or a restore can put them back. Since text and graphics
 * modes have different grids, a cell computed in one mode is stale in the other.
 */
#include <gtest/gtest.h>

#include "support/console_dump.h"
#include "text/cp437.h"
#include "toolkit_fixture.h"

namespace sylvane {
namespace {

TEST_F(ToolkitTest, StartsInGraphicsWithTheCellsOfTheLetterX) {
  EXPECT_EQ(tk.screenMode, ScreenMode::Graphics);
  EXPECT_EQ(tk.cellWidth, 13);
  EXPECT_EQ(tk.cellHeight, 18);
  EXPECT_EQ(tk.screenCols, 78);
  EXPECT_EQ(tk.screenRows, 42);
  EXPECT_EQ(tk.textSize, 22);
  EXPECT_EQ(tk.foregroundColour, Yellow);
  EXPECT_EQ(tk.backgroundColour, Black);
  EXPECT_EQ(tk.soundSwitch, "Off");
  EXPECT_EQ(tk.mouseState, 2);  // present, pointer hidden
  EXPECT_FALSE(host.MouseVisible());
  // The start-up result code stays on the text screen behind the graphics.
  EXPECT_EQ(ConsoleRow(host.console(), 1), "0");
  const Canvas& canvas = host.canvas();
  EXPECT_EQ(canvas.Colour(), Yellow);
  EXPECT_EQ(canvas.Background(), Black);
  // Black is the background, so areas blanked with the starting fill vanish into the screen.
  EXPECT_EQ(canvas.FillSettings(), (FillSetting{SolidFill, Black}));
  EXPECT_EQ(canvas.GetWriteMode(), WriteMode::Copy);
  // The scale is the text size over 40 in both directions, here 22/40.
  EXPECT_EQ(canvas.GetTextScale(), (TextScale{22, 40, 22, 40}));
}

TEST(ScreenToolkitStart, GraphicsFailureWritesTheCodeAndTheMessageAndStaysInText) {
  HeadlessHost host;
  // The host must be given its result before InitScreenToolkit, which asks for graphics and acts
  // on the answer.
  host.SetStartResult(kGraphicsNotDetected);
  Toolkit tk(host);
  EXPECT_FALSE(InitScreenToolkit(tk));
  EXPECT_EQ(tk.screenMode, ScreenMode::Text);
  EXPECT_FALSE(host.InGraphicsMode());
  EXPECT_EQ(ConsoleRow(host.console(), 1), "-2");
  EXPECT_EQ(ConsoleRow(host.console(), 2), "Erreur : graphiques non initialisés");
  EXPECT_EQ(ConsoleRow(host.console(), 3), "");
}

TEST(ScreenToolkitStart, WithoutAMouseTheStateStaysZero) {
  HeadlessHost host;
  host.SetMousePresent(false);
  Toolkit tk(host);
  ASSERT_TRUE(InitScreenToolkit(tk));
  EXPECT_EQ(tk.mouseState, 0);
  // State 0 means no mouse, and ShowMouse must not turn it into a shown pointer.
  ShowMouse(tk);
  EXPECT_EQ(tk.mouseState, 0);
  EXPECT_FALSE(host.MouseVisible());
}

// No InitScreenToolkit here, so neither mode is in force. White on blue would read 0x1F; the
// attribute stays at the console's own 0x07 and the text survives ClearScreen.
TEST(ScreenToolkitStart, BeforeAnyModeColoursAndClearingLeaveTheScreenAlone) {
  HeadlessHost host;
  Toolkit tk(host);
  host.console().Write("abc");
  GotoCell(tk, 7, 9);
  SetColours(tk, White, Blue);
  SetHighlightColour(tk);
  ClearScreen(tk);
  EXPECT_EQ(host.console().Attribute(), 0x07);
  EXPECT_EQ(ConsoleRow(host.console(), 1), "abc");
  EXPECT_EQ(tk.cursorCol, 1);
  EXPECT_EQ(tk.cursorRow, 1);
}

class SmallScreenTest : public ToolkitTest {
 protected:
  // The size has to reach the host through the constructor, because SetUp starts the toolkit and
  // the grid is derived there.
  SmallScreenTest() : ToolkitTest(640, 480) {}
};

TEST_F(SmallScreenTest, CellsFollowFromTheFontAndTheScreenSize) {
  EXPECT_EQ(host.canvas().GetTextScale(), (TextScale{22, 40, 22, 40}));
  EXPECT_EQ(tk.cellWidth, 13);
  EXPECT_EQ(tk.cellHeight, 18);
  // The highest pixel index is divided, not the pixel count, and the remainder is dropped: 639 /
  // 13 gives 49 columns and 479 / 18 gives 26 rows.
  EXPECT_EQ(tk.screenCols, 639 / 13);
  EXPECT_EQ(tk.screenRows, 479 / 18);
}

TEST_F(SmallScreenTest, PerMilleToCellUsesTheSmallGrid) {
  // 500 * 49 / 1000 is 24.5 and is cut to 24. A coordinate of 1000 gives the grid size itself, 49
  // and 26.
  EXPECT_EQ(PerMilleToCell(tk, {500, 500}), (ScreenPoint{24, 13}));
  EXPECT_EQ(PerMilleToCell(tk, {1000, 1000}), (ScreenPoint{49, 26}));
}

struct CellCase {
  bool textMode;
  ScreenPoint perMille;
  ScreenPoint cell;
};

TEST_F(ToolkitTest, PerMilleToCellInBothModes) {
  const CellCase cases[] = {
      {false, {0, 0}, {0, 0}},         {false, {500, 500}, {39, 21}},
      {false, {1000, 1000}, {78, 42}}, {false, {50, 600}, {3, 25}},
      {false, {150, 250}, {11, 10}},   {false, {999, 999}, {77, 41}},
      {true, {1000, 1000}, {79, 24}},  {true, {500, 500}, {39, 12}},
      {true, {50, 600}, {3, 14}},      {true, {0, 0}, {0, 0}},
  };
  for (const CellCase& c : cases) {
    // The mode is set before the conversion because the grid belongs to it: 600 per mille down is
    // 25 of 42 rows in graphics, but 14 of 24 in text.
    if (c.textMode) EnterTextMode(tk); else EnterGraphicsMode(tk);
    EXPECT_EQ(PerMilleToCell(tk, c.perMille), c.cell)
        << "point (" << c.perMille.x << ", " << c.perMille.y << ") text mode " << c.textMode;
  }
}

TEST_F(ToolkitTest, ScreenItemKeepsTheCellOfTheModeItWasPlacedIn) {
  ScreenItem item(tk);
  item.Init(500, 500);
  EnterTextMode(tk);
  EXPECT_EQ(item.col, 39);
  EXPECT_EQ(item.row, 21);
  EXPECT_EQ(item.fillChar, ' ');
  item.Place();
  // Place converts the kept per-mille position again: half of 24 rows is 12. The column can't show
  // the change, as half of 78 and half of 79 both give 39.
  EXPECT_EQ(item.row, 12);
}

TEST_F(ToolkitTest, PointArithmetic) {
  EXPECT_EQ(PointAdd({3, -4}, {10, 20}), (ScreenPoint{13, 16}));
  EXPECT_EQ(PointSub({3, -4}, {10, 20}), (ScreenPoint{-7, -24}));
  // A cell times the cell size is its pen pixel.
  EXPECT_EQ(PointMul({5, 7}, {tk.cellWidth, tk.cellHeight}), (ScreenPoint{65, 126}));
  // Quotients are cut towards zero, not rounded down: -127 / 13 is about -9.8 and gives -9.
  EXPECT_EQ(PointDivide({65, -127}, 13.0), (ScreenPoint{5, -9}));
  // A zero divisor yields the largest 16-bit value instead of failing.
  EXPECT_EQ(PointDivide({100, 100}, 0.0), (ScreenPoint{32767, 32767}));
}

TEST_F(ToolkitTest, TextSizeOfZeroOrLessDrawsAsSizeOneAndIsKeptAsGiven) {
  const struct {
    int size;
    TextScale scale;
  } cases[] = {{0, {1, 40, 1, 40}}, {-5, {1, 40, 1, 40}}, {1, {1, 40, 1, 40}}, {40, {40, 40, 40, 40}}};
  for (const auto& c : cases) {
    SetTextSize(tk, c.size);
    // The caller's size is stored unclamped; the lower limit of 1 applies to the scale handed to
    // the canvas.
    EXPECT_EQ(tk.textSize, c.size);
    EXPECT_EQ(host.canvas().GetTextScale(), c.scale) << "size " << c.size;
  }
}

TEST_F(ToolkitTest, SwitchingToTheModeInForceClearsNothing) {
  host.canvas().PutPixel(5, 5, Red);
  EXPECT_TRUE(EnterGraphicsMode(tk));
  EXPECT_EQ(host.canvas().GetPixel(5, 5), Red);

  UseTextMode();
  EXPECT_EQ(tk.screenCols, 79);
  EXPECT_EQ(tk.screenRows, 24);
  WriteText(tk, "reste");
  EnterTextMode(tk);
  EXPECT_EQ(ConsoleRow(host.console(), 1), "reste");

  EXPECT_TRUE(EnterGraphicsMode(tk));
  // This time the mode really changed, by way of text, so the canvas was cleared and the red pixel
  // is gone.
  EXPECT_EQ(host.canvas().GetPixel(5, 5), Black);
  EXPECT_EQ(tk.screenCols, 78);
}

TEST_F(ToolkitTest, RestoreScreenModeWithZeroSwitchesNothingButAppliesTheColours) {
  host.canvas().PutPixel(5, 5, Red);
  SetColours(tk, LightCyan, Blue);
  // With exclusive-or left on, later drawing would mix with the picture beneath it, so restoring
  // must also return the write mode to Copy.
  host.canvas().SetWriteMode(WriteMode::Xor);
  tk.savedScreenMode = ScreenMode::None;
  RestoreScreenMode(tk);
  EXPECT_EQ(tk.screenMode, ScreenMode::Graphics);
  EXPECT_EQ(host.canvas().GetPixel(5, 5), Red);
  EXPECT_EQ(host.canvas().Colour(), Yellow);
  EXPECT_EQ(host.canvas().Background(), Black);
  EXPECT_EQ(host.canvas().GetWriteMode(), WriteMode::Copy);
}

TEST_F(ToolkitTest, RestoreScreenModeGoesBackToTheSavedMode) {
  tk.savedScreenMode = tk.screenMode;
  UseTextMode();
  SetColours(tk, White, Red);
  RestoreScreenMode(tk);
  EXPECT_EQ(tk.screenMode, ScreenMode::Graphics);
  EXPECT_TRUE(host.InGraphicsMode());
  EXPECT_EQ(host.canvas().Colour(), Yellow);

  tk.savedScreenMode = ScreenMode::Text;
  RestoreScreenMode(tk);
  EXPECT_EQ(tk.screenMode, ScreenMode::Text);
  // 0x0E is yellow on black: the normal colours replace the white on red set earlier.
  EXPECT_EQ(host.console().Attribute(), 0x0E);
}

TEST_F(ToolkitTest, ColourOperationsLeaveTheNormalColoursUnchanged) {
  SetColours(tk, White, Blue);
  EXPECT_EQ(host.canvas().Colour(), White);
  EXPECT_EQ(host.canvas().Background(), Blue);
  EXPECT_EQ(tk.foregroundColour, Yellow);
  EXPECT_EQ(tk.backgroundColour, Black);
  SetNormalColour(tk);
  EXPECT_EQ(host.canvas().Colour(), Yellow);
  SetHighlightColour(tk);
  EXPECT_EQ(host.canvas().Colour(), White);

  UseTextMode();
  EXPECT_EQ(host.console().Attribute(), 0x0E);
  SetNormalColour(tk);
  // In text mode the normal colour is brown and yellow serves as the highlight, whereas graphics
  // uses yellow and white. ApplyColours, called by UseTextMode, still gives yellow.
  EXPECT_EQ(host.console().TextColour(), Brown);
  SetHighlightColour(tk);
  EXPECT_EQ(host.console().TextColour(), Yellow);
  SetColours(tk, Blue, Brown);
  // The background is the high half of the attribute and the text colour the low half: brown 6 and
  // blue 1 make 0x61.
  EXPECT_EQ(host.console().Attribute(), 0x61);
}

TEST_F(ToolkitTest, ClearScreenHomesTheCursorInBothModes) {
  host.canvas().PutPixel(100, 100, Red);
  GotoCell(tk, 10, 12);
  ClearScreen(tk);
  EXPECT_EQ(host.canvas().GetPixel(100, 100), Black);
  EXPECT_EQ(tk.cursorCol, 1);
  EXPECT_EQ(tk.cursorRow, 1);
  // The pen sits at the cursor cell times the cell size, so home is (13, 18) and not pixel (0, 0).
  EXPECT_EQ(host.canvas().PenX(), tk.cellWidth);
  EXPECT_EQ(host.canvas().PenY(), tk.cellHeight);

  UseTextMode();
  WriteText(tk, "abc");
  GotoCell(tk, 10, 12);
  ClearScreen(tk);
  EXPECT_EQ(DumpConsole(host.console()), "");
  EXPECT_EQ(host.console().CursorX(), 1);
  EXPECT_EQ(host.console().CursorY(), 1);
}

}  // namespace
}  // namespace sylvane
