#include "editor/pedigree_editor.h"

#include <gtest/gtest.h>

#include "editor/person_card.h"
#include "editor_fixture.h"
#include "pedigree/grid_notation.h"
#include "recording_screen.h"
#include "support/golden.h"

namespace sylvane {
namespace {

using test::EditorScreen;
using test::GridFrom;
using test::MenuOpening;
using test::RecordingScreen;
using test::SameLayout;

constexpr int kLeft = 1;
constexpr int kRight = 2;

TEST(PersonAtMouseTest, NearestPositionAtTheResolutionOfCells) {
  EditorScreen screen;
  ASSERT_EQ(screen.tk.cellWidth, 13);
  ASSERT_EQ(screen.tk.cellHeight, 18);
  // The box's corner cell is (35, 16): pixel (455, 288).
  struct Case {
    int x;
    int y;
    GridPosition expected;
  };
  const Case cases[] = {
      {495, 328, {1, 1}},    // on the founder
      {855, 488, {5, 10}},   // on the last slot of the last generation
      {480, 328, {1, 0}},    // cell 36 is still the left margin
      {481, 328, {1, 1}},    // cell 37 is slot 1
      {455, 288, {0, 0}},    // the corner: both margins
      {600, 290, {0, 4}},    // the top margin
      {460, 400, {3, 0}},    // the left margin
      {915, 510, {5, 11}},   // the column right of the box and the row below it count
      {454, 400, {0, 0}},    // left of the box
      {923, 400, {0, 0}},    // right of it
      {600, 287, {0, 0}},    // above it
      {600, 522, {0, 0}},    // below it
  };
  for (const Case& c : cases) {
    screen.tk.mouseX = static_cast<std::int16_t>(c.x);
    screen.tk.mouseY = static_cast<std::int16_t>(c.y);
    GridPosition got;
    PersonAtMouse(screen.tk, got.generation, got.slot);
    EXPECT_EQ(got, c.expected) << "(" << c.x << ", " << c.y << ") gives (" << got.generation << ", " << got.slot
                               << ")";
  }
}

class PedigreeEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(screen.started); }

  void Click(int generation, int slot, int buttons) {
    const Point p = screen.PixelOf(generation, slot);
    screen.host.QueueClick(p.x, p.y, buttons);
  }
  // Runs the editor; false when it was still waiting for input at the end of
  // the script.
  bool RunEditor() {
    try {
      RunPedigreeEditor(screen.tk, screen.pedigree.grid, screen.simulation, screen.symbols, recorder);
      return true;
    } catch (const HeadlessScriptEnded&) {
      return false;
    }
  }

  EditorScreen screen;
  RecordingScreen recorder{screen.tk, screen.symbols};
};

TEST_F(PedigreeEditorTest, AClickOnNoGridPositionLeavesAtOnce) {
  const PedigreeGrid before = screen.pedigree.grid;
  struct Case {
    const char* name;
    int x;
    int y;
    int buttons;
  };
  const Case cases[] = {
      {"left, outside the box", 100, 700, kLeft},
      {"right, outside the box", 1000, 20, kRight},
      {"left, in the top margin", 600, 290, kLeft},
      {"right, in the left margin", 460, 400, kRight},
  };
  for (const Case& c : cases) {
    screen.host.QueueClick(c.x, c.y, c.buttons);
    EXPECT_TRUE(RunEditor()) << c.name;
    EXPECT_TRUE(screen.host.ScriptEmpty()) << c.name;
    EXPECT_EQ(screen.pedigree.grid, before) << c.name;
  }
  EXPECT_TRUE(recorder.openings.empty());
}

TEST_F(PedigreeEditorTest, EscapeLeavesWithOrWithoutAMouse) {
  screen.QueueKeys("ax");  // another key first: read and ignored
  EXPECT_TRUE(RunEditor());
  screen.host.SetMousePresent(false);
  ResetMouse(screen.tk);
  screen.QueueKeys("x");
  EXPECT_TRUE(RunEditor());
}

TEST_F(PedigreeEditorTest, ClicksOnNoPersonShowAndChangeNothing) {
  EditorScreen untouched;
  untouched.QueueKeys("x");
  RunPedigreeEditor(untouched.tk, untouched.pedigree, untouched.simulation, untouched.symbols);

  Click(3, 3, kLeft);   // an empty slot
  Click(2, 11, kLeft);  // beyond slot 10
  Click(2, 1, kRight);  // an empty slot of a non-empty pedigree
  screen.QueueKeys("x");
  EXPECT_TRUE(RunEditor());
  EXPECT_TRUE(recorder.openings.empty());
  EXPECT_EQ(screen.pedigree.grid, untouched.pedigree.grid);
  EXPECT_EQ(screen.host.canvas().ToImage(), untouched.host.canvas().ToImage());
}

TEST_F(PedigreeEditorTest, BothButtonsShowTheCardThenOpenTheMenu) {
  EditorScreen cardOnly;
  ShowPersonCard(cardOnly.tk, cardOnly.pedigree.grid, cardOnly.simulation, 1, 2);
  const Image card = cardOnly.host.canvas().ToImage();

  Click(1, 2, kLeft | kRight);
  screen.QueueKeys("x" "x");  // Sortie, then leave the editor
  EXPECT_TRUE(RunEditor());
  EXPECT_EQ(recorder.openings, (std::vector<MenuOpening>{{1, 2, PersonRole::MarriedIn}}));
  // The card's place holds the spouse's card.
  const Image after = screen.host.canvas().ToImage();
  for (int y = 100; y < 280; ++y) {
    for (int x = 85; x < 385; ++x) ASSERT_EQ(after.At(x, y), card.At(x, y)) << x << ", " << y;
  }
}

// A whole session: the founder's card, a child added and married, and a
// click outside the tree.
TEST_F(PedigreeEditorTest, SessionAddingAMarriedChild) {
  ApplyColours(screen.tk);
  Click(1, 1, kLeft);
  Click(1, 1, kRight);
  // Founder: "Ajoute un enfant", Sortie. The child (an embryo): sex to
  // Masculin, then Marié, Sortie. The spouse: Sortie. Each menu takes its
  // keys once it opens. The pointer then moves away (the last menu sees it
  // with no button down and closes) and clicks outside the tree.
  screen.QueueKeys("dde" "x" "dde" "uue" "x" "x");
  screen.host.QueueMove(100, 700);
  screen.host.QueueClick(100, 700, kLeft);
  EXPECT_TRUE(RunEditor());
  EXPECT_TRUE(screen.host.ScriptEmpty());
  EXPECT_TRUE(SameLayout(screen.pedigree.grid, GridFrom("F2 W | Nm sf")));
  EXPECT_EQ(recorder.openings,
            (std::vector<MenuOpening>{{1, 1, PersonRole::Founder},
                                      {2, 1, PersonRole::BloodRelative},
                                      {2, 2, PersonRole::MarriedIn}}));
  // The card and the tree; the menus and the status box below them are the
  // toolkit's pictures.
  const Image shot = screen.host.canvas().ToImage();
  Image cardAndTree(830, 410);
  for (int y = 0; y < cardAndTree.height; ++y) {
    for (int x = 0; x < cardAndTree.width; ++x) cardAndTree.At(x, y) = shot.At(85 + x, 100 + y);
  }
  ExpectMatchesGolden(cardAndTree, "editor_session_married_child");
}

}  // namespace
}  // namespace sylvane
