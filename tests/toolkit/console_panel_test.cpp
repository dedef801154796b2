/*
 * Drives the small and the wide console panel through a headless host and reads back what they
 * store and what they show. A panel keeps a fixed number of lines, new text enters at the bottom,
 * and the older lines move up. ReadLine edits on that bottom line, taking its keys from the script
 * queued beforehand, so keys must be queued before the call. Most checks use text mode, where the
 * screen can be compared as characters; the last one compares pixels with a stored image.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/console_dump.h"
#include "support/golden.h"
#include "text/cp437.h"
#include "toolkit_fixture.h"

namespace sylvane {
namespace {

TEST_F(ToolkitTest, PanelsStartEmptyWithTheirKindsSizes) {
  SmallConsolePanel small(tk);
  small.Init(100, 150);
  WideConsolePanel wide(tk);
  wide.Init(600, 150);
  // The sizes include the frame: 5 lines leave 3 for text and 22 columns leave 20, while the wide
  // panel's 6 by 50 leaves 4 lines of 48 characters.
  EXPECT_EQ(small.lineCount, 5);
  EXPECT_EQ(small.lineWidth, 22);
  EXPECT_EQ(small.fillChar, '*');
  EXPECT_EQ(small.fillLine, std::string(22, '*'));
  EXPECT_EQ(wide.lineCount, 6);
  EXPECT_EQ(wide.lineWidth, 50);
  EXPECT_EQ(wide.fillLine, std::string(50, '*'));
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(wide.lines.GetLine(i), "") << i;
  EXPECT_EQ(small.col, 7);  // placed in the graphics grid
  EXPECT_EQ(small.row, 6);
}

TEST_F(ToolkitTest, TextPanelScrollsUpAndPadsItsLinesWithStars) {
  UseTextMode();
  SmallConsolePanel panel(tk);
  panel.Init(100, 150);  // cell (7, 3)
  panel.Redraw();
  panel.AddLine("a");
  panel.AddLine("b");
  panel.AddLine("c");
  panel.AddLine("d");
  const std::string pad(6, ' ');
  // Four lines go into a panel that shows three, so "a" has scrolled out. Two empty rows come
  // first because the box starts on row 3, and six spaces because it starts in column 7, both
  // counted from 1.
  EXPECT_EQ(DumpConsole(host.console()),
            "\n\n" +
            pad + "┌────────────────────┐\n" +
            pad + "│b*******************│\n" +
            pad + "│c*******************│\n" +
            pad + "│d*******************│\n" +
            pad + "└────────────────────┘\n");
  EXPECT_EQ(panel.lines.GetLine(1), "b");
  EXPECT_EQ(panel.lines.GetLine(3), "d");
}

TEST_F(ToolkitTest, TextPanelCutsLongLinesOnScreenButKeepsThem) {
  UseTextMode();
  SmallConsolePanel panel(tk);
  panel.Init(100, 150);
  panel.Redraw();
  const std::string longLine = "une ligne bien trop longue pour le petit panneau";
  panel.AddLine(longLine);
  // Row 6 is the newest line: the top border is on row 3 and the three text lines on rows 4 to 6.
  // The text is cut there to the 20 visible characters.
  EXPECT_EQ(ConsoleRow(host.console(), 6), std::string(6, ' ') + "│une ligne bien trop │");
  EXPECT_EQ(panel.lines.GetLine(3), longLine);
  panel.AddLine(std::string(60, 'z'));
  // Storage has its own limit, 50 characters, wider than what the small panel can show.
  EXPECT_EQ(panel.lines.GetLine(3), std::string(50, 'z'));
}

TEST_F(ToolkitTest, TextPanelClearEmptiesAndShowsTheLinesWithoutTheFrame) {
  UseTextMode();
  WideConsolePanel panel(tk);
  panel.Init(50, 150);  // cell (3, 3)
  panel.AddLine("x");
  panel.Clear();
  // Clear removes the frame as well, so the row of the top border reads as empty until DrawFrame
  // is called.
  EXPECT_EQ(ConsoleRow(host.console(), 3), "");
  for (int row = 4; row <= 7; ++row) {
    EXPECT_EQ(ConsoleRow(host.console(), row), "   " + std::string(48, '*')) << row;
  }
  panel.DrawFrame();
  // Drawing the frame also blanks its inside: the 48 stars left by Clear become spaces.
  EXPECT_EQ(ConsoleRow(host.console(), 4), "  │" + std::string(48, ' ') + "│");
}

struct EditCase {
  const char* name;
  std::vector<std::string> presses;  // a byte string, or "<Left>" and the like
  std::string result;
};

// A press that matches none of the bracketed names is queued as bytes, so a key name missing from
// this chain would be typed as text instead of failing.
void QueuePresses(HeadlessHost& host, const std::vector<std::string>& presses) {
  for (const std::string& p : presses) {
    if (p == "<Left>") host.QueueKey(Key::Left);
    else if (p == "<Right>") host.QueueKey(Key::Right);
    else if (p == "<Delete>") host.QueueKey(Key::Delete);
    else if (p == "<Up>") host.QueueKey(Key::Up);
    else if (p == "<Home>") host.QueueKey(Key::Home);
    else host.QueueBytes(p);
  }
}

TEST_F(ToolkitTest, LineEditorKeys) {
  // The prompt "Nom" is shown with a colon added, so it takes 4 of the 48 visible characters and
  // leaves 44 for the answer.
  const std::string full(44, 'x');  // 48 visible less "Nom:"
  const EditCase cases[] = {
      {"insert in the middle", {"abc", "<Left>", "<Left>", "X"}, "aXbc"},
      {"backspace at position 1 does nothing", {"\b", "ab", "<Left>", "<Left>", "\b"}, "ab"},
      {"backspace deletes before the position", {"abc", "<Left>", "\b"}, "ac"},
      {"delete at the end does nothing", {"ab", "<Delete>"}, "ab"},
      {"delete under the position", {"abc", "<Left>", "<Left>", "<Delete>"}, "ac"},
      {"right stops at the end", {"ab", "<Left>", "<Right>", "<Right>", "<Right>", "c"}, "abc"},
      {"left stops at the start", {"ab", "<Left>", "<Left>", "<Left>", "X"}, "Xab"},
      {"escape, tab, accents and other keys are ignored",
       {"a", "\x1b", "\t", "\x82", "\x7f", "<Up>", "<Home>", "b"}, "ab"},
      {"a full line takes nothing more", {std::string(60, 'x')}, full},
      {"a full line refuses an insertion in the middle", {full, "<Left>", "y"}, full},
      {"nothing typed", {}, ""},
  };
  UseTextMode();
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    WideConsolePanel panel(tk);
    panel.Init(50, 150);  // cell (3, 3), edit row 7
    panel.Redraw();
    QueuePresses(host, c.presses);
    // Each case needs this Enter to end ReadLine; without it the script would run out and the call
    // would throw.
    host.QueueBytes("\r");
    EXPECT_EQ(panel.ReadLine("Nom"), c.result);
    // The host is shared by the cases, so a key left unread here would be typed into the next one.
    EXPECT_TRUE(host.ScriptEmpty());
    EXPECT_EQ(panel.lines.GetLine(4), "Nom:" + c.result);
    // The expected row is the stored line padded with stars and cut at 48, so a short answer shows
    // stars after it and a full one shows none.
    const std::string shown = ("Nom:" + c.result + std::string(48, '*')).substr(0, 48);
    EXPECT_EQ(ConsoleRow(host.console(), 7), "  │" + shown + "│");
  }
}

TEST_F(ToolkitTest, LineEditorLeavesTheCursorAtTheInsertionPoint) {
  UseTextMode();
  WideConsolePanel panel(tk);
  panel.Init(50, 150);
  panel.Redraw();
  host.QueueBytes("abc");
  // Left moves the insertion point from after "c" to before it, which is column 10 rather than 11.
  host.QueueKey(Key::Left);
  // The script ends while the editor waits for the next key.
  EXPECT_THROW(panel.ReadLine("Nom"), HeadlessScriptEnded);
  // Line text starts at column 4; "Nom:" takes 4..7, "abc" 8..10.
  EXPECT_EQ(host.console().CursorX(), 10);
  EXPECT_EQ(host.console().CursorY(), 7);
}

TEST_F(ToolkitTest, LineEditorPromptScrollsThePanelAndRightStopsAtTheVisibleWidth) {
  UseTextMode();
  SmallConsolePanel panel(tk);
  panel.Init(100, 150);
  panel.AddLine("premier");
  // "Une question:" is 13 of the 20 visible characters: 7 can be typed.
  host.QueueBytes("1234567890");
  host.QueueBytes("\r");
  EXPECT_EQ(panel.ReadLine("Une question"), "1234567");
  EXPECT_EQ(panel.lines.GetLine(1), "");
  EXPECT_EQ(panel.lines.GetLine(2), "premier");
  EXPECT_EQ(panel.lines.GetLine(3), "Une question:1234567");
}

TEST_F(ToolkitTest, GraphicsWidePanelWithALineBeingEdited) {
  WideConsolePanel panel(tk);
  panel.Init(50, 150);
  panel.Redraw();
  panel.AddLine("Suppression de la courbe");
  panel.AddLine("Dupont----");
  host.QueueText("Durand");
  host.QueueKey(Key::Left);
  // The exception leaves the canvas as it was in the middle of the edit, with the cursor before
  // the last letter of "Durand", and that is the state compared.
  EXPECT_THROW(panel.ReadLine("Nom de la courbe = "), HeadlessScriptEnded);
  ExpectMatchesGolden(host.canvas(), "toolkit_wide_panel_editing");
}

}  // namespace
}  // namespace sylvane
