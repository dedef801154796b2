/*
 * Runs the title screen as a menu that returns when its last line is chosen, by keys or by mouse.
 * Input is queued first, because ShowTitleScreen reads it until it leaves.
 */
#include <gtest/gtest.h>

#include "support/console_dump.h"
#include "support/golden.h"
#include "text/cp437.h"
#include "toolkit_fixture.h"

namespace sylvane {
namespace {

TEST_F(ToolkitTest, TitleScreenStaysUntilItsLastLineIsChosen) {
  UseTextMode();
  host.QueueBytes("\r");   // item 1: the screen stays
  host.QueueKey(Key::Down);
  host.QueueBytes("\r");   // item 2: stays
  host.QueueBytes("\x1b");  // walks down to item 4 and leaves
  ShowTitleScreen(tk);
  // An empty script shows that the first two Enters did not end the screen.
  EXPECT_TRUE(host.ScriptEmpty());
  // At (300, 400): cell (23, 9); item 4 on row 14 between brackets.
  const std::string pad(22, ' ');
  EXPECT_EQ(ConsoleRow(host.console(), 10), pad + "│   -----Echap pour sortir-----   │");
  EXPECT_EQ(ConsoleRow(host.console(), 11), pad + "│  Sylvane                        │");
  EXPECT_EQ(ConsoleRow(host.console(), 14), pad + "│ [--31 Juillet  98 ---]          │");
  for (int row = 11; row <= 14; ++row) EXPECT_EQ(host.console().Cell(26, row).attribute, 0x0E) << row;
}

TEST_F(ToolkitTest, TitleScreenEndsWithAClickOnItsLastLine) {
  // The menu starts at graphics row 16 (400 * 42 / 1000), so its fourth item is on row 20; 5
  // pixels more lands inside that row.
  host.QueueClick(30 * tk.cellWidth, (16 + 4) * tk.cellHeight + 5);
  ShowTitleScreen(tk);
  EXPECT_TRUE(host.ScriptEmpty());
}

TEST_F(ToolkitTest, GraphicsTitleScreenMatchesTheReference) {
  // With nothing queued, the first wait for input throws, leaving the freshly drawn screen to
  // compare.
  EXPECT_THROW(ShowTitleScreen(tk), HeadlessScriptEnded);
  ExpectMatchesGolden(host.canvas(), "toolkit_title_screen");
}

}  // namespace
}  // namespace sylvane
