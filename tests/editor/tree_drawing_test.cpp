#include "editor/tree_drawing.h"

#include <gtest/gtest.h>

#include "editor/tree_geometry.h"
#include "editor_fixture.h"
#include "pedigree/grid_notation.h"
#include "support/golden.h"

namespace sylvane {
namespace {

using test::EditorScreen;
using test::GridFrom;

// Generation 1: the founder couple with 5 slots of children; generation 2:
// P married (2 slots), P's spouse, Q unmarried, R married (3 slots), R's
// spouse; generation 3: p1 married and its spouse, r1, r2, r3. A few sexes
// and phenotypes differ, and one spouse is a certain carrier, so that every
// kind of symbol appears.
constexpr const char* kExample =
    "F5 W | B2 S bfp1 Bf3 Smr100 | Bf Sm bp2 bfp1 be";

// Five generations with all ten slots of the last one filled.
constexpr const char* kDeepAndFull = "F2 W | B2 S | Bf2 Sm | B10 S | b bf b bf b bf b bf b bf";

TEST(DrawPedigreeTest, ReferenceImages) {
  struct Case {
    const char* name;
    const char* grid;
  };
  const Case cases[] = {
      {"editor_tree_example", kExample},
      {"editor_tree_full_generation", kDeepAndFull},
      {"editor_tree_three_children", "F3 W | b bf bp1"},
      {"editor_tree_new_pedigree", "F W"},
      {"editor_tree_absent_founder", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorScreen screen;
    ASSERT_TRUE(screen.started);
    DrawPedigree(screen.tk, GridFrom(c.grid), screen.symbols);
    ExpectMatchesGolden(screen.host.canvas(), c.name);
  }
}

TEST(DrawPedigreeTest, AnUnmarriedFounderLeavesTheFramedBoxEmptyLikeAnAbsentOne) {
  EditorScreen absent;
  DrawPedigree(absent.tk, GridFrom(""), absent.symbols);
  EditorScreen unmarried;
  PedigreeGrid grid = GridFrom("F2 W | b b");
  grid.At(1, 1).married = false;
  DrawPedigree(unmarried.tk, grid, unmarried.symbols);
  EXPECT_EQ(unmarried.host.canvas().ToImage(), absent.host.canvas().ToImage());
}

// The lines of a family of two unmarried children under the founder
// couple, pixel by pixel where they run between the symbols.
TEST(DrawPedigreeTest, TwoChildrenGetALinkTwoDropsAndOneSegment) {
  EditorScreen screen;
  DrawPedigree(screen.tk, GridFrom("F2 W | b b"), screen.symbols);
  const Canvas& canvas = screen.host.canvas();
  const Point o = LocateTreeBox(screen.tk).origin;
  const int line = screen.host.canvas().Colour();
  struct Pixel {
    int dx;
    int dy;
    bool lit;
  };
  const Pixel pixels[] = {
      {55, 40, true},   // marriage line between the founders
      {60, 52, true},   // sibling link straight down from its middle
      {45, 60, true},   // segment from column 1 ...
      {75, 60, true},   // ... to column 2
      {40, 65, true},   // drop to the first child
      {80, 65, true},   // drop to the second child
      {100, 60, false},  // nothing past the last child
      {120, 80, false},  // no third symbol
      {60, 75, false},   // nothing between the children's symbols
  };
  for (const Pixel& p : pixels) {
    EXPECT_EQ(canvas.GetPixel(o.x + p.dx, o.y + p.dy) == line, p.lit) << "(" << p.dx << ", " << p.dy << ")";
  }
}

// With three children the link ends half a cell left of the family's
// middle: at column 1.5, under the parents' middle, not at column 2.
TEST(DrawPedigreeTest, ThreeChildrenLinkEndsHalfACellLeftOfTheMiddle) {
  EditorScreen screen;
  DrawPedigree(screen.tk, GridFrom("F3 W | b b b"), screen.symbols);
  const Canvas& canvas = screen.host.canvas();
  const Point o = LocateTreeBox(screen.tk).origin;
  const int line = canvas.Colour();
  EXPECT_EQ(canvas.GetPixel(o.x + 60, o.y + 55), line);
  for (int dy = 51; dy < 60; ++dy) EXPECT_NE(canvas.GetPixel(o.x + 80, o.y + dy), line) << dy;
}

// A married only child: one descent line to the child, no sibling line.
TEST(DrawPedigreeTest, AMarriedOnlyChildHasADescentLineAndNoSiblingLine) {
  EditorScreen screen;
  DrawPedigree(screen.tk, GridFrom("F2 W | B S"), screen.symbols);
  const Canvas& canvas = screen.host.canvas();
  const Point o = LocateTreeBox(screen.tk).origin;
  const int line = canvas.Colour();
  // The descent line runs from (60, 40) to (40, 80): at y 60 it is at x 50.
  EXPECT_EQ(canvas.GetPixel(o.x + 50, o.y + 60), line);
  EXPECT_NE(canvas.GetPixel(o.x + 60, o.y + 60), line);
  EXPECT_EQ(canvas.GetPixel(o.x + 60, o.y + 80), line);  // the child's marriage line
}

// On the 1024 x 768 screen every symbol of every grid position lies inside
// the tree box's frame.
TEST(DrawPedigreeTest, TheBoxHoldsAllTenSlotsAndFiveGenerations) {
  EditorScreen screen;
  const TreeBox box = LocateTreeBox(screen.tk);
  const int left = box.cell.x * screen.tk.cellWidth - 2;
  const int top = box.cell.y * screen.tk.cellHeight - 2;
  const int right = (box.cell.x + kTreeBoxColumns) * screen.tk.cellWidth + 2;
  const int bottom = (box.cell.y + kTreeBoxRows) * screen.tk.cellHeight + 2;
  const Point first = PersonPoint(box, 1, 1);
  const Point last = PersonPoint(box, kGenerations, kSlots);
  EXPECT_GT(first.x - 10, left);
  EXPECT_GT(first.y - 10, top);
  EXPECT_LT(last.x + 10, right);
  EXPECT_LT(last.y + 10, bottom);
}

TEST(DrawPedigreeTest, DrawsOnlyInsideTheTreeBox) {
  EditorScreen screen;
  const Image before = screen.host.canvas().ToImage();
  DrawPedigree(screen.tk, GridFrom(kDeepAndFull), screen.symbols);
  const TreeBox box = LocateTreeBox(screen.tk);
  const int left = box.cell.x * screen.tk.cellWidth - 2;
  const int top = box.cell.y * screen.tk.cellHeight - 2;
  const int right = (box.cell.x + kTreeBoxColumns) * screen.tk.cellWidth + 2;
  const int bottom = (box.cell.y + kTreeBoxRows) * screen.tk.cellHeight + 2;
  const Image after = screen.host.canvas().ToImage();
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      if (x >= left && x <= right && y >= top && y <= bottom) continue;
      ASSERT_EQ(after.At(x, y), before.At(x, y)) << "(" << x << ", " << y << ")";
    }
  }
}

}  // namespace
}  // namespace sylvane
