/*
 * Tests the list picker at two levels. ApplyPickerKey and the layout functions are checked as
 * plain calculations on a PickerState. The ListPickerTest fixture then runs PickEntries against a
 * headless host with a queued script of keys. A script that ends in a mark or Enter lets the
 * picker finish, and one that runs out leaves its text screen in place to be examined.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless_host.h"
#include "storage/list_picker.h"
#include "support/console_dump.h"
#include "text/cp437.h"
#include "toolkit/toolkit.h"

namespace sylvane {
namespace {

// Right adds 15, one column, and takes the entry count off until the result is in the list: 38 +
// 15 = 53, less 40 is 13. With 8 entries, 3 + 15 = 18 comes down to 2. Left takes 15 off, and Up
// and Down wrap at the ends. The capitals M, K, P and H share their codes with the PC scan codes
// of the arrows, which is why they move and the small letters do not.
TEST(ListPickerKeys, MoveTheCursorAsTheRulesSay) {
  const struct {
    const char* name;
    int count;
    int cursor;
    KeyCode key;
    int expected;
  } cases[] = {
      {"40: Right from 38 to 13", 40, 38, keyRight, 13},
      {"40: Right from 1 to 16", 40, 1, keyRight, 16},
      {"40: Left from 20 to 5", 40, 20, keyLeft, 5},
      {"40: Left from 16 to 1", 40, 16, keyLeft, 1},
      {"40: Up from 1 to 40", 40, 1, keyUp, 40},
      {"40: Up from 2 to 1", 40, 2, keyUp, 1},
      {"40: Down from 40 to 1", 40, 40, keyDown, 1},
      {"40: Down from 7 to 8", 40, 7, keyDown, 8},
      {"8: Left from 8 to 1", 8, 8, keyLeft, 1},
      {"8: Left from 3 stays", 8, 3, keyLeft, 3},
      {"8: Right from 3 to 2", 8, 3, keyRight, 2},
      {"1: every arrow stays on 1", 1, 1, keyRight, 1},
      {"capital M is Right", 40, 38, 'M', 13},
      {"capital K is Left", 40, 20, 'K', 5},
      {"capital P is Down", 40, 40, 'P', 1},
      {"capital H is Up", 40, 1, 'H', 40},
      {"small m does nothing", 40, 38, 'm', 38},
      {"small k does nothing", 40, 20, 'k', 20},
      {"small p does nothing", 40, 40, 'p', 40},
      {"small h does nothing", 40, 1, 'h', 1},
      {"a keypad digit is not an arrow", 40, 5, '2', 5},
      {"Page Down does nothing", 40, 5, keyPageDown, 5},
      {"Enter does not move", 40, 5, keyEnter, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PickerState state(c.count);
    state.cursor = c.cursor;
    ApplyPickerKey(state, c.key);
    EXPECT_EQ(state.cursor, c.expected);
    // Moving must not mark anything on the way.
    EXPECT_TRUE(state.Marked().Empty());
  }
}

// Entries 1 to 15 have no column to their left, so unlike Right this key does not wrap.
TEST(ListPickerKeys, LeftFromTheFirstColumnNeverMoves) {
  for (int cursor = 1; cursor <= 15; ++cursor) {
    PickerState state(40);
    state.cursor = cursor;
    ApplyPickerKey(state, keyLeft);
    EXPECT_EQ(state.cursor, cursor);
  }
}

// Space toggles and leaves the cursor where it is. Entry 5 is marked before entry 3, yet the
// result lists 3 first: picked is in list order, not in the order of marking.
TEST(ListPickerKeys, SpaceMarksAndUnmarksTheEntryUnderTheCursor) {
  PickerState state(8);
  state.cursor = 5;
  ApplyPickerKey(state, ' ');
  ApplyPickerKey(state, keyUp);
  ApplyPickerKey(state, keyUp);
  ApplyPickerKey(state, ' ');
  EXPECT_EQ(state.Marked().picked, (std::vector<int>{3, 5}));
  ApplyPickerKey(state, ' ');
  EXPECT_EQ(state.Marked().picked, (std::vector<int>{5}));
}

// The column is a screen column, 15 cells per group of 15 entries. Entry 50 has 49 before it,
// which is 3 full groups and 4 more, so it starts at column 3 * 15 + 1 = 46 on row 5.
TEST(ListPickerLayout, FifteenNamesToAColumn) {
  const struct {
    int entry;
    int col;
    int row;
  } cases[] = {{1, 1, 1}, {15, 1, 15}, {16, 16, 1}, {30, 16, 15}, {31, 31, 1}, {50, 46, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(PickerColumn(c.entry), c.col);
    EXPECT_EQ(PickerRow(c.entry), c.row);
  }
  // The arguments are "under the cursor" and "marked", the result is foreground and background. In
  // an attribute byte the background is the high digit, so {14, 1} appears as 1E in the screen
  // tests below, and {1, 6} as 61.
  EXPECT_EQ(PickerColoursFor(false, false), (PickerColours{14, 1}));
  EXPECT_EQ(PickerColoursFor(false, true), (PickerColours{15, 4}));
  EXPECT_EQ(PickerColoursFor(true, false), (PickerColours{1, 6}));
  EXPECT_EQ(PickerColoursFor(true, true), (PickerColours{4, 7}));
}

// Each name is 10 characters wide for counts up to 99, which leaves 5 blank cells before the next
// column.
std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "nom%02d-----", i);
    names.emplace_back(name);
  }
  return names;
}

// The attribute bytes of the `length` cells from column `col` of `row`.
std::string Attributes(const TextConsole& console, int row, int col, int length) {
  // Each cell is two hex digits in the row's string, so column 16 starts at offset 30.
  return ConsoleRowAttributes(console, row).substr(static_cast<std::size_t>(2 * (col - 1)),
                                                   static_cast<std::size_t>(2 * length));
}

std::string Repeat(const std::string& pair, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += pair;
  return out;
}

// Holds the headless host, the toolkit on it and the panel, plus the result of the last finished
// run.
class ListPickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running on a toolkit that did not start.
    ASSERT_TRUE(InitScreenToolkit(tk));
    tk.savedScreenMode = tk.screenMode;
    panel.Init(100, 150);
  }

  // Runs the picker until it ends or waits for a key the script lacks.
  bool Run(const std::vector<std::string>& names, int minimum) {
    // The exception from a script that ran out is the normal way to stop at a screen. The
    // assignment is then skipped, so selection keeps its earlier value.
    try {
      selection = PickEntries(tk, names, minimum, panel);
      return true;
    } catch (const HeadlessScriptEnded&) {
      return false;
    }
  }

  // The order matters: tk is built on host and panel on tk, and members are initialised in the
  // order of declaration.
  HeadlessHost host;
  Toolkit tk{host};
  SmallConsolePanel panel{tk};
  Selection selection;
};

TEST_F(ListPickerTest, ScreenShowsTheNamesInColumnsInTheirColours) {
  host.QueueKey(Key::Right);
  host.QueueKey(Key::Down);
  // Nothing is marked and Enter is not sent, so the picker is still waiting and the text screen
  // stays up.
  ASSERT_FALSE(Run(Names(20), 1));
  const TextConsole& console = host.console();
  ASSERT_FALSE(host.InGraphicsMode());

  std::string expected;
  for (int row = 1; row <= 15; ++row) {
    char line[64];
    if (row <= 5) {
      std::snprintf(line, sizeof line, "nom%02d-----     nom%02d-----\n", row, row + 15);
    } else {
      std::snprintf(line, sizeof line, "nom%02d-----\n", row);
    }
    expected += line;
  }
  // Fifteen rows of names and eight empty ones put the help line on row 24.
  expected += std::string(8, '\n');
  expected += "<Flèches> pour déplacer <espace> pour choisir,<entrée> pour terminer\n";
  EXPECT_EQ(DumpConsole(console), expected);

  // Right took the cursor from 1 to 16, Down to 17: only 17 is highlighted.
  EXPECT_EQ(Attributes(console, 1, 1, 10), Repeat("1E", 10));
  EXPECT_EQ(Attributes(console, 1, 16, 10), Repeat("1E", 10));
  EXPECT_EQ(Attributes(console, 2, 16, 10), Repeat("61", 10));
  EXPECT_EQ(Attributes(console, 3, 16, 10), Repeat("1E", 10));
  // Between the columns and after the help line, the cleared screen.
  EXPECT_EQ(Attributes(console, 1, 11, 5), Repeat("0E", 5));
  EXPECT_EQ(Attributes(console, 24, 1, 80), Repeat("0E", 80));
}

TEST_F(ListPickerTest, MarkedEntriesShowWhiteOnRedAndRedOnGreyUnderTheCursor) {
  host.QueueBytes(" ");
  host.QueueKey(Key::Down);
  // With a minimum of 2 the first mark does not end the picker, so the screen can be seen with an
  // entry marked.
  ASSERT_FALSE(Run(Names(3), 2));
  EXPECT_EQ(Attributes(host.console(), 1, 1, 10), Repeat("4F", 10));
  EXPECT_EQ(Attributes(host.console(), 2, 1, 10), Repeat("61", 10));

  // A new run starts over with nothing marked.
  host.QueueBytes(" ");
  host.QueueKey(Key::Down);
  host.QueueKey(Key::Up);
  ASSERT_FALSE(Run(Names(3), 2));
  // Had the mark from the first run survived, this run's space would have removed it and the entry
  // would show 61.
  EXPECT_EQ(Attributes(host.console(), 1, 1, 10), Repeat("74", 10));
}

TEST_F(ListPickerTest, EndsOnTheFirstMarkOrOnEnterAndReturnsToGraphics) {
  const struct {
    const char* name;
    std::vector<Key> keys;
    const char* bytes;
    std::vector<int> picked;
  } cases[] = {
      {"space at once picks entry 1", {}, " ", {1}},
      {"two downs then space", {Key::Down, Key::Down}, " ", {3}},
      {"up wraps to the last entry", {Key::Up}, " ", {20}},
      {"capitals move", {}, "PPM ", {18}},
      {"small letters do nothing", {}, "ppmhk ", {1}},
      {"enter without a mark", {Key::Down}, "\r", {}},
      {"escape does not end it", {}, "\x1b\r", {}},
  };
  // The cases share one host, so a key left over from one would be read by the next. ScriptEmpty
  // below also shows that the picker did not end too early.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (Key k : c.keys) host.QueueKey(k);
    host.QueueBytes(c.bytes);
    ASSERT_TRUE(Run(Names(20), 1));
    EXPECT_EQ(selection.picked, c.picked);
    EXPECT_TRUE(host.ScriptEmpty());
    EXPECT_TRUE(host.InGraphicsMode());
    EXPECT_EQ(tk.screenMode, ScreenMode::Graphics);
  }
}

// Up from entry 1 wraps to 50, in the fourth column.
TEST_F(ListPickerTest, FullListOfFiftyReachesTheLastEntry) {
  host.QueueKey(Key::Up);
  host.QueueBytes(" ");
  ASSERT_TRUE(Run(Names(50), 1));
  EXPECT_EQ(selection.picked, (std::vector<int>{50}));
}

TEST_F(ListPickerTest, EmptyListSaysSoWithoutReadingAKey) {
  ASSERT_TRUE(Run({}, 1));
  EXPECT_TRUE(selection.Empty());
  EXPECT_EQ(panel.lines.GetLine(3), "Fichier vide");
  // No wait for a key took place, so an empty list cannot block the caller.
  EXPECT_EQ(host.WaitCount(), 0);
  EXPECT_TRUE(host.InGraphicsMode());
}

}  // namespace
}  // namespace sylvane
