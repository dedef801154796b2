/*
 * Runs menus from scripted keys and clicks and inspects both the item number returned and the
 * screen left behind. Items are numbered from 1, and a menu remembers its selected item between
 * runs. Text mode is used to check brackets, borders and colour attributes exactly; graphics mode
 * checks pixels, mainly that moving the highlight leaves no traces. A second host that holds the
 * button down shows how a menu waits for a release and sleeps when idle. Keys and clicks must be
 * queued before Run, which otherwise ends with HeadlessScriptEnded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "held_button_host.h"
#include "support/console_dump.h"
#include "support/golden.h"
#include "text/cp437.h"
#include "toolkit_fixture.h"

namespace sylvane {
namespace {

const MenuItems kFiveItems{"un", "deux", "trois", "quatre", "cinq"};

// One step of a key script.
struct Press {
  // When this is set it wins and the key below is ignored; a null pointer is what selects the
  // extended key.
  const char* bytes = nullptr;  // plain bytes, or
  Key key = Key::Other;         // an extended key
};

void Queue(HeadlessHost& host, const std::vector<Press>& presses) {
  for (const Press& p : presses) {
    if (p.bytes != nullptr) host.QueueBytes(p.bytes); else host.QueueKey(p.key);
  }
}

// The number of the item shown between brackets, read from the screen in
// text mode; 0 when none or more than one is.
int BracketedItem(const TextConsole& console, const Menu& menu) {
  int found = 0;
  for (int i = 1; i <= menu.ItemCount(); ++i) {
    // Item i is on row top + i + 1, below the border and the title, and its bracket stands two
    // columns right of the border. With left 11 and top 6, item 2 is looked up at column 13, row
    // 9.
    if (console.Cell(menu.left + 2, menu.top + i + 1).ch == '[') {
      if (found != 0) return 0;
      found = i;
    }
  }
  return found;
}

// On a PC keyboard Up, Down and Delete send 0 and then 72, 80 or 83, which are also the codes of
// H, P and S. The table expects those letters, small or capital, to act like the matching keys. As
// an example, p, p, P, h from item 1 goes 2, 3, 4 and back to 3.
TEST_F(ToolkitTest, MenuKeys) {
  const Press down{nullptr, Key::Down}, up{nullptr, Key::Up}, del{nullptr, Key::Delete},
      home{nullptr, Key::Home}, f1{nullptr, Key::F1};
  const Press enter{"\r"}, esc{"\x1b"}, space{" "};
  const struct {
    const char* name;
    int itemCount;
    int preselectNext;
    std::vector<Press> keys;
    int result;
  } cases[] = {
      {"one item: down, up, space keep it", 1, 0, {down, up, space, enter}, 1},
      {"one item: escape", 1, 0, {esc}, 1},
      {"enter at once", 5, 0, {enter}, 1},
      {"escape walks to the last item", 5, 1, {esc}, 5},
      {"escape on the last item", 5, 4, {esc}, 5},
      {"down twice", 5, 0, {down, down, enter}, 3},
      {"down wraps to the first", 5, 4, {down, enter}, 1},
      {"up wraps to the last", 5, 0, {up, enter}, 5},
      {"space moves down", 5, 0, {space, space, enter}, 3},
      {"small s chooses", 5, 1, {{"s"}}, 2},
      {"capital S chooses", 5, 2, {{"S"}}, 3},
      {"delete chooses", 5, 3, {del}, 4},
      {"p moves down, h moves up", 5, 0, {{"p"}, {"p"}, {"P"}, {"h"}, enter}, 3},
      {"capital H moves up", 5, 0, {{"H"}, enter}, 5},
      {"other keys do nothing", 5, 1, {{"x"}, {"1"}, home, f1, {"\t"}, enter}, 2},
  };
  UseTextMode();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MenuItems items;
    for (int i = 0; i < c.itemCount; ++i) items[static_cast<std::size_t>(i)] = kFiveItems[static_cast<std::size_t>(i)];
    Menu menu(tk);
    // The height is the number of items plus 3: two borders and the title.
    menu.Init(150, 250, static_cast<std::int16_t>(c.itemCount + 3), 30, items, "Titre");
    for (int i = 0; i < c.preselectNext; ++i) menu.SelectNext();
    Queue(host, c.keys);
    EXPECT_EQ(menu.Run(), c.result);
    EXPECT_TRUE(host.ScriptEmpty());
    // Checks that the screen agrees with the returned number, which matters most for Escape: the
    // highlight must really have moved to the last item.
    EXPECT_EQ(BracketedItem(host.console(), menu), c.result);
    menu.Done();
  }
}

TEST_F(ToolkitTest, MenuRunStartsFromTheItemChosenLastAndShowsChangedItems) {
  UseTextMode();
  Menu menu(tk);
  menu.Init(150, 250, 8, 30, kFiveItems, "Titre");
  host.QueueKey(Key::Down);
  host.QueueBytes("\r");
  EXPECT_EQ(menu.Run(), 2);
  menu.SetItem(2, "*deux");
  host.QueueKey(Key::Down);
  host.QueueBytes("\r");
  // The second run starts on item 2, not item 1, so a single Down reaches 3.
  EXPECT_EQ(menu.Run(), 3);
  // Row top + 3 belongs to item 2, now without the highlight: blanks stand where its brackets
  // were, and the new text is shown without any explicit call to Draw.
  EXPECT_EQ(ConsoleRow(host.console(), menu.top + 3),
            std::string(10, ' ') + "│  *deux" + std::string(21, ' ') + "│");
}

TEST_F(ToolkitTest, MenuShowsAndHidesThePointerAroundItsRun) {
  Menu menu(tk);
  menu.Init(150, 250, 8, 30, kFiveItems, "Titre");
  host.QueueBytes("\r");
  EXPECT_EQ(menu.Run(), 1);
  EXPECT_FALSE(host.MouseVisible());
  // State 2 is the hidden pointer, so the toolkit's own record and the host's agree after the run.
  EXPECT_EQ(tk.mouseState, 2);
}

struct ClickCase {
  const char* name;
  int col;  // text: 1-based screen column; graphics: 0-based cell
  int row;
  int result;  // 0: the click changes nothing, Enter then returns item 1
};

TEST_F(ToolkitTest, MenuClicksInGraphicsMode) {
  // At (150, 250): left 11, top 10, 50 wide; item i is hit on cell row
  // 10 + i, from column 11 to column 58.
  const ClickCase cases[] = {
      {"item 2 at the left edge", 11, 12, 2},
      {"item 4 two cells before the right edge", 58, 14, 4},
      {"item 5", 30, 15, 5},
      {"one cell further right", 59, 14, 0},
      {"left of the box", 10, 12, 0},
      {"title row", 30, 10, 0},
      {"top border band", 30, 9, 0},
      {"below the last item", 30, 16, 0},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Menu menu(tk);
    menu.Init(150, 250, 8, 50, kFiveItems, "Titre");
    // The columns and rows in the table hold only for this placement, so a change of layout stops
    // the test here instead of giving misleading click failures.
    ASSERT_EQ(menu.left, 11);
    ASSERT_EQ(menu.top, 10);
    int px = 0, py = 0;
    GraphicsCellPixel(c.col, c.row, px, py);
    host.QueueClick(px, py);
    // A click that misses leaves Run waiting, so Enter is needed to end it; the answer 1 then
    // shows that the highlight did not move. A click that hits must end the run by itself.
    if (c.result == 0) host.QueueBytes("\r");
    EXPECT_EQ(menu.Run(), c.result == 0 ? 1 : c.result);
    EXPECT_TRUE(host.ScriptEmpty());
  }
}

TEST_F(ToolkitTest, MenuClicksInTextMode) {
  UseTextMode();
  // At (150, 250): the box spans columns 11..60 and rows 6..13; item i is
  // on row 7 + i and is hit between the borders, columns 12..59.
  const ClickCase cases[] = {
      {"item 2 just inside the left border", 12, 9, 2},
      {"item 2 just inside the right border", 59, 9, 2},
      {"item 5", 30, 12, 5},
      {"left border", 11, 9, 0},
      {"right border", 60, 9, 0},
      {"title row", 30, 7, 0},
      {"bottom border", 30, 13, 0},
  };
  // The same scheme as in graphics mode, but the clickable width differs: here it reaches up to
  // the cell beside the right border, while in graphics it stops two cells before the edge.
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Menu menu(tk);
    menu.Init(150, 250, 8, 50, kFiveItems, "Titre");
    ASSERT_EQ(menu.left, 11);
    ASSERT_EQ(menu.top, 6);
    int px = 0, py = 0;
    TextCellPixel(c.col, c.row, px, py);
    host.QueueClick(px, py);
    if (c.result == 0) host.QueueBytes("\r");
    EXPECT_EQ(menu.Run(), c.result == 0 ? 1 : c.result);
    EXPECT_TRUE(host.ScriptEmpty());
  }
}

TEST_F(ToolkitTest, MenuRightButtonAloneDoesNothing) {
  Menu menu(tk);
  menu.Init(150, 250, 8, 50, kFiveItems, "Titre");
  int px = 0, py = 0;
  GraphicsCellPixel(30, 13, px, py);
  // Row 13 is item 3 and the mask 2 is the right button alone. A menu that accepted any button
  // would return 3 instead of 1.
  host.QueueClick(px, py, 2);
  host.QueueBytes("\r");
  EXPECT_EQ(menu.Run(), 1);
}

TEST_F(ToolkitTest, MenuWithoutAMouseIsDrivenByTheKeyboard) {
  // State 0 means there is no mouse. The queued click on item 3 must then go unseen, so Up wraps
  // from item 1 to 5 and Enter chooses it.
  tk.mouseState = 0;
  Menu menu(tk);
  menu.Init(150, 250, 8, 50, kFiveItems, "Titre");
  int px = 0, py = 0;
  GraphicsCellPixel(30, 13, px, py);
  host.QueueClick(px, py);
  host.QueueKey(Key::Up);
  host.QueueBytes("\r");
  EXPECT_EQ(menu.Run(), 5);
}

TEST(MenuRelease, RunReturnsOnlyOnceTheButtonIsReleased) {
  // After the press is first reported, the host repeats it for 25 more polls. A menu returning on
  // the press itself would leave some of them, and the next screen would take the same press as a
  // new click.
  HeldButtonHost host(/*heldPolls=*/25);
  Toolkit tk(host);
  ASSERT_TRUE(InitScreenToolkit(tk));
  Menu menu(tk);
  menu.Init(150, 250, 8, 50, kFiveItems, "Titre");
  host.inner.QueueClick(30 * tk.cellWidth, 13 * tk.cellHeight + 5);
  EXPECT_EQ(menu.Run(), 3);
  EXPECT_EQ(host.remainingHeld(), 0);
}

// Holding for 0 polls makes the host behave like the headless one, except that it counts the
// polls. The two mouse moves give the menu something to wake up for without any item to choose.
TEST(MenuWaiting, AMenuWithNothingToDoSleepsInsteadOfPolling) {
  HeldButtonHost host(/*heldPolls=*/0);
  Toolkit tk(host);
  ASSERT_TRUE(InitScreenToolkit(tk));
  Menu menu(tk);
  menu.Init(150, 250, 8, 50, kFiveItems, "Titre");
  host.inner.QueueMove(5, 5);
  host.inner.QueueMove(9, 9);
  // The empty script ends the first wait that finds nothing; a menu that
  // polled in a loop would poll many thousand times before.
  EXPECT_THROW(menu.Run(), HeadlessScriptEnded);
  EXPECT_LT(host.pollCount(), 10);
}

// The press on the title stays down for 3 further polls, so the menu sees it several times and
// must neither choose an item nor lose the second click.
TEST(MenuRelease, AClickHeldAwayFromTheItemsIsIgnoredUntilAClickOnAnItem) {
  HeldButtonHost host(/*heldPolls=*/3);
  Toolkit tk(host);
  ASSERT_TRUE(InitScreenToolkit(tk));
  Menu menu(tk);
  menu.Init(150, 250, 8, 50, kFiveItems, "Titre");
  // Pressed on the title, nothing happens; the next click lands on item 4.
  host.inner.QueueClick(30 * tk.cellWidth, 10 * tk.cellHeight + 5);
  host.inner.QueueClick(30 * tk.cellWidth, 14 * tk.cellHeight + 5);
  EXPECT_EQ(menu.Run(), 4);
}

TEST_F(ToolkitTest, TextMenuScreenAndColours) {
  UseTextMode();
  Menu menu(tk);
  menu.Init(150, 250, 6, 20, MenuItems{"Un", "Deux", "Trois"}, "Choix");
  menu.SelectNext();
  menu.Draw();
  const std::string pad(10, ' ');
  // The box is 20 cells wide, which leaves 18 inside. "Choix" has 5 letters, so 13 blanks remain:
  // 6 go before it and 7 after, which puts its first letter in column 18.
  EXPECT_EQ(DumpConsole(host.console()),
            "\n\n\n\n\n" +
            pad + "┌──────────────────┐\n" +
            pad + "│      Choix       │\n" +
            pad + "│  Un              │\n" +
            pad + "│ [Deux]           │\n" +
            pad + "│  Trois           │\n" +
            pad + "└──────────────────┘\n");
  const TextConsole& console = host.console();
  EXPECT_EQ(console.Cell(11, 6).attribute, 0x0E);   // frame in the colour in force
  EXPECT_EQ(console.Cell(18, 7).attribute, 0x0E);   // title
  // Text attributes hold the foreground in the low four bits. Yellow is 0x0E, and clearing its
  // intensity bit, 8, gives 0x06, brown.
  EXPECT_EQ(console.Cell(14, 8).attribute, 0x06);   // "Un", dimmed to brown
  EXPECT_EQ(console.Cell(13, 9).attribute, 0x0E);   // "[" of the selected item
  EXPECT_EQ(console.Cell(14, 9).attribute, 0x0E);   // "Deux" in yellow
  EXPECT_EQ(console.Cell(14, 10).attribute, 0x06);  // "Trois"
  // The highlight stays in force for what is drawn next.
  EXPECT_EQ(console.TextColour(), Yellow);
}

TEST_F(ToolkitTest, TextMenuKeepingItemColoursShowsOnlyTheBrackets) {
  UseTextMode();
  Menu menu(tk);
  menu.Init(150, 250, 6, 20, MenuItems{"Un", "Deux", "Trois"}, "Choix");
  // With the item colour kept, the brackets alone mark the selection, so they must still be drawn.
  menu.KeepItemColour();
  menu.Draw();
  const TextConsole& console = host.console();
  EXPECT_EQ(ConsoleRow(console, 8), std::string(10, ' ') + "│ [Un]             │");
  EXPECT_EQ(ConsoleRow(console, 9), std::string(10, ' ') + "│  Deux            │");
  for (int row = 8; row <= 10; ++row) EXPECT_EQ(console.Cell(14, row).attribute, 0x0E) << row;
}

TEST_F(ToolkitTest, TextMenuItemLongerThanTheBoxRunsOverTheBorder) {
  UseTextMode();
  Menu menu(tk);
  menu.Init(150, 250, 4, 10, MenuItems{"un texte trop long"}, "T");
  menu.Draw();
  // Nothing cuts an item to the width of its box. The text has 18 characters for a box of 10
  // cells, and its closing bracket ends up beyond the place of the right border, so callers must
  // choose the width to fit.
  EXPECT_EQ(ConsoleRow(host.console(), 8), std::string(10, ' ') + "│ [un texte trop long]");
}

// Counts the pixels of each colour in the text band of a cell row.
int CountInBand(const Canvas& canvas, int x1, int x2, int row, int cellHeight, int colour) {
  // Rows count from 1 here, so with cells 18 pixels high row 12 covers y = 198 to 215. Both x
  // limits are included, and each comparison adds 0 or 1.
  int n = 0;
  for (int y = (row - 1) * cellHeight; y < row * cellHeight; ++y)
    for (int x = x1; x <= x2; ++x) n += canvas.GetPixel(x, y) == colour;
  return n;
}

TEST_F(ToolkitTest, GraphicsMenuDimsUnselectedItemsToYellowAndHighlightsInWhite) {
  Menu menu(tk);
  menu.Init(150, 250, 8, 30, kFiveItems, "Titre");
  menu.SelectNext();
  menu.Draw();
  const Canvas& canvas = host.canvas();
  for (int i = 1; i <= 5; ++i) {
    // The letters of the item, without its brackets, which reach into the
    // bands of the neighbouring rows.
    const int x1 = (menu.left + 3) * tk.cellWidth;
    // The width is measured on the canvas because letters need not fill their cells; the -1 makes
    // the right limit the last pixel of the text.
    const int x2 = x1 + canvas.TextWidth(menu.Item(i)) - 1;
    const int row = menu.top + i + 1;
    const int white = CountInBand(canvas, x1, x2, row, tk.cellHeight, White);
    const int yellow = CountInBand(canvas, x1, x2, row, tk.cellHeight, Yellow);
    if (i == 2) {
      EXPECT_GT(white, 0) << i;
      EXPECT_EQ(yellow, 0) << i;
    } else {
      EXPECT_EQ(white, 0) << i;
      EXPECT_GT(yellow, 0) << i;
    }
  }
  // As in text mode, the highlight colour stays in force after Draw, so code that draws next must
  // set its own.
  EXPECT_EQ(canvas.Colour(), White);
  ExpectMatchesGolden(canvas, "toolkit_menu");
}

TEST_F(ToolkitTest, GraphicsMenuKeepingItemColoursDrawsEveryItemInWhite) {
  Menu menu(tk);
  menu.Init(150, 250, 8, 30, kFiveItems, "Titre");
  menu.KeepItemColour();
  menu.Draw();
  const Canvas& canvas = host.canvas();
  // This range starts at the bracket column, unlike the previous test, because brackets and
  // letters are expected in the same colour here.
  const int x1 = (menu.left + 2) * tk.cellWidth;
  const int x2 = (menu.left + 12) * tk.cellWidth;
  for (int i = 1; i <= 5; ++i) {
    const int row = menu.top + i + 1;
    EXPECT_EQ(CountInBand(canvas, x1, x2, row, tk.cellHeight, Yellow), 0) << i;
    EXPECT_GT(CountInBand(canvas, x1, x2, row, tk.cellHeight, White), 0) << i;
  }
}

TEST_F(ToolkitTest, GraphicsMenuItemsKeepTheirLastLetterAndMovingTheHighlightLeavesNoMarks) {
  Menu menu(tk);
  menu.Init(150, 250, 8, 30, kFiveItems, "Titre");
  menu.Draw();
  // Two moves take the highlight from item 1 to item 3, just above item 4, whose letters are the
  // ones at risk when its neighbour is redrawn.
  menu.SelectNext();
  menu.SelectNext();
  const Canvas& canvas = host.canvas();

  // Every pixel of item 4's text alone is there in the menu.
  Canvas alone;
  // The scale must be the one the menu uses for its items, otherwise the letters drawn alone would
  // not fall on the same pixels.
  alone.SetTextScale(22, 40, 22, 40);
  alone.SetColour(Yellow);
  const int x = (menu.left + 3) * tk.cellWidth;
  // Item 4's band starts at (top + 4) * cellHeight. The loops search 4 pixels beyond it on each
  // side, since strokes can reach outside the cell.
  const int textTop = (menu.top + 4) * tk.cellHeight;
  alone.OutText(x, textTop, "quatre");
  for (int py = textTop - 4; py < textTop + tk.cellHeight + 4; ++py)
    for (int px = x - 4; px < x + canvas.TextWidth("quatre") + 4; ++px)
      if (alone.GetPixel(px, py) == Yellow) {
        ASSERT_EQ(canvas.GetPixel(px, py), Yellow) << px << ", " << py;
      }

  // White is left only around the highlighted item 3, none above or below.
  const int bandTop = (menu.top + 3) * tk.cellHeight;
  const int bandBottom = (menu.top + 4) * tk.cellHeight;
  for (int py = 0; py < canvas.Height(); ++py) {
    // The same 4 pixels of tolerance apply around item 3; white anywhere else would be a remnant
    // of the highlight on items 1 or 2.
    if (py >= bandTop - 4 && py <= bandBottom + 4) continue;
    for (int px = 0; px < canvas.Width(); ++px) ASSERT_NE(canvas.GetPixel(px, py), White) << px << ", " << py;
  }
}

// The highlighted item, brackets included, keeps to the band of its row:
// nothing white above or below it, wherever the highlight came from, and
// its closing bracket clear of the last letter.
TEST_F(ToolkitTest, GraphicsMenuHighlightKeepsToItsRowsBand) {
  // The words mix letters that hang below the line, such as g, y and p, with an accent above it,
  // the shapes most likely to leave the band.
  const MenuItems items{"Normal", "Embryon", "gypse", "Supprimé"_cp, "Sortie"};
  Menu menu(tk);
  menu.Init(150, 250, 8, 30, items, "Typographie");
  menu.Draw();
  const Canvas& canvas = host.canvas();
  // Five moves down visit items 2, 3, 4, 5 and 1, then four moves up visit 5, 4, 3 and 2, so items
  // 2 to 5 are entered from both directions.
  for (int step = 0; step < 9; ++step) {
    if (step < 5) {
      menu.SelectNext();
    } else {
      menu.SelectPrevious();
    }
    const int i = menu.selected;
    const int bandTop = (menu.top + i) * tk.cellHeight;
    const int bandEnd = bandTop + tk.cellHeight;
    for (int py = 0; py < canvas.Height(); ++py) {
      // Unlike the test above, no tolerance is given: a single white pixel outside the 18 rows of
      // the band fails.
      if (py >= bandTop && py < bandEnd) continue;
      for (int px = 0; px < canvas.Width(); ++px)
        ASSERT_NE(canvas.GetPixel(px, py), White) << "item " << i << " at " << px << ", " << py;
    }
    const int textLeft = (menu.left + 3) * tk.cellWidth;
    // The bracket's column comes from the number of bytes. This works because the items are in
    // code page 437, one byte per character: "Supprimé" counts 8, where UTF-8 would give 9.
    const int closingLeft = (menu.left + 3 + static_cast<int>(menu.Item(i).size())) * tk.cellWidth;
    EXPECT_LE(textLeft + canvas.TextWidth(menu.Item(i)), closingLeft) << i;
  }
}

TEST_F(ToolkitTest, GraphicsMenuAfterHighlightMovesLooksAsIfFreshlyDrawn) {
  const MenuItems items{"Probabilités"_cp, "génotype"_cp, "quatre", "Aq", "gypse"};
  Menu moved(tk);
  moved.Init(150, 250, 8, 30, items, "Typographie");
  moved.Draw();
  for (int k = 0; k < 7; ++k) moved.SelectNext();
  moved.SelectPrevious();
  // The image has to be taken now, because the second menu is drawn on the same canvas.
  const Image afterMoves = host.canvas().ToImage();

  ClearScreen(tk);
  ApplyColours(tk);  // the moves left the highlight colour in force
  Menu fresh(tk);
  fresh.Init(150, 250, 8, 30, items, "Typographie");
  // Setting the field directly selects the item without drawing any highlight move, so the second
  // image comes from one Draw alone.
  fresh.selected = 2;  // seven moves down and one up from item 1
  fresh.Draw();
  // If the two selections differed, the pixel comparison would fail for a reason that has nothing
  // to do with leftover marks.
  ASSERT_EQ(fresh.selected, moved.selected);
  const Image afterDraw = host.canvas().ToImage();
  for (int py = 0; py < afterDraw.height; ++py)
    for (int px = 0; px < afterDraw.width; ++px)
      ASSERT_EQ(afterMoves.At(px, py), afterDraw.At(px, py)) << "first difference at " << px << ", " << py;
}

}  // namespace
}  // namespace sylvane
