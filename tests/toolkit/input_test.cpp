/*
 * Checks the layer between the host and the menus: mouse buttons, the pointer's position as a
 * screen cell, and keys. The tests queue clicks and keys on a headless host, then call the toolkit
 * functions and look at the returned values and at the state kept in the toolkit. Keys arrive as
 * single bytes, so an extended key such as an arrow takes two reads.
 */
#include <gtest/gtest.h>

#include "held_button_host.h"
#include "toolkit_fixture.h"

namespace sylvane {
namespace {

TEST(MouseButtons, WithoutAMouseBothFlagsAreFalseEveryTime) {
  HeadlessHost host;
  // The mouse is taken away before the toolkit is initialised, so the toolkit starts up on a host
  // that has none.
  host.SetMousePresent(false);
  Toolkit tk(host);
  ASSERT_TRUE(InitScreenToolkit(tk));
  host.QueueClick(10, 10, 3);
  for (int i = 0; i < 3; ++i) {
    // Starting from true shows that the poll writes both flags even when there is nothing to
    // report.
    bool left = true, right = true;
    EXPECT_FALSE(PollMouseButtons(tk, left, right));
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);
  }
}

TEST_F(ToolkitTest, BothButtonsDownAreBothReported) {
  // The 3 is a mask of the two buttons, 1 for the left and 2 for the right.
  host.QueueClick(100, 50, 3);
  bool left = false, right = false;
  EXPECT_TRUE(PollMouseButtons(tk, left, right));
  EXPECT_TRUE(left);
  EXPECT_TRUE(right);
  EXPECT_EQ(tk.mouseX, 100);
  EXPECT_EQ(tk.mouseY, 50);
  // The next poll finds them released.
  EXPECT_FALSE(PollMouseButtons(tk, left, right));
  EXPECT_FALSE(left);
  EXPECT_FALSE(right);
}

TEST_F(ToolkitTest, MouseCellInBothModes) {
  EXPECT_EQ(MouseCell(tk, 0, 0), (ScreenPoint{0, 0}));
  EXPECT_EQ(MouseCell(tk, 12, 17), (ScreenPoint{0, 0}));
  EXPECT_EQ(MouseCell(tk, 13, 18), (ScreenPoint{1, 1}));
  // Graphics cells are 13 by 18 pixels and counted from 0: 1023 / 13 gives 78 and 767 / 18 gives
  // 42, remainders dropped.
  EXPECT_EQ(MouseCell(tk, 1023, 767), (ScreenPoint{78, 42}));
  UseTextMode();
  // The character at column 10, row 5 is at (72, 32) on the 640 x 200 grid.
  EXPECT_EQ(MouseCell(tk, 72, 32), (ScreenPoint{9, 4}));
  EXPECT_EQ(MouseCell(tk, 79, 39), (ScreenPoint{9, 4}));
  // In text mode a cell is 8 by 8 on the mouse grid, so 639 / 8 gives 79 and 199 / 8 gives 24, the
  // last cell of an 80 by 25 screen.
  EXPECT_EQ(MouseCell(tk, 639, 199), (ScreenPoint{79, 24}));
}

TEST_F(ToolkitTest, ShowAndHideMouseFollowTheState) {
  ShowMouse(tk);
  EXPECT_EQ(tk.mouseState, 1);
  EXPECT_TRUE(host.MouseVisible());
  HideMouse(tk);
  EXPECT_EQ(tk.mouseState, 2);
  EXPECT_FALSE(host.MouseVisible());
}

TEST_F(ToolkitTest, EscapePressedReadsOneByteAndNeverWaits) {
  EXPECT_FALSE(EscapePressed(tk));  // empty script: no wait, no throw
  host.QueueKey(Key::Up);
  EXPECT_FALSE(EscapePressed(tk));  // takes the 0
  EXPECT_TRUE(KeyWaiting(tk));
  EXPECT_FALSE(EscapePressed(tk));  // takes the 72
  EXPECT_FALSE(KeyWaiting(tk));
  host.QueueBytes("a\x1b");
  EXPECT_FALSE(EscapePressed(tk));
  EXPECT_TRUE(EscapePressed(tk));
  EXPECT_FALSE(EscapePressed(tk));
  // Even the calls made with no key queued returned at once, which lets a long calculation test
  // for Escape without stopping.
  EXPECT_EQ(host.WaitCount(), 0);
}

// The characters just outside a to z, the backquote and the brace, mark the limits. Bytes above
// 127 are accented letters in code page 437 and stay as they are.
TEST(UpCase, OnlyTheSmallLettersChange) {
  const struct {
    KeyCode in;
    KeyCode out;
  } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'s', 'S'}, {'A', 'A'}, {'{', '{'}, {'`', '`'},
               {'1', '1'}, {130, 130} /* é */, {135, 135} /* ç */, {0, 0}, {255, 255}};
  for (const auto& c : cases) EXPECT_EQ(UpCase(c.in), c.out) << int(c.in);
}

TEST_F(ToolkitTest, ReadKeySleepsUntilAKeyComes) {
  host.QueueKey(Key::Down);
  // One press of Down gives two codes, the extended marker and then the key itself; the third read
  // finds the script empty and throws.
  EXPECT_EQ(ReadKey(tk), keyExtended);
  EXPECT_EQ(ReadKey(tk), keyDown);
  EXPECT_THROW(ReadKey(tk), HeadlessScriptEnded);
}

}  // namespace
}  // namespace sylvane
