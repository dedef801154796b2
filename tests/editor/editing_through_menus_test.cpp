// The editing operations driven through the editor's own person menus:
// each right click is an EditPerson on the editor's screen, each menu is
// answered with keys through the headless host, and the whole grid is
// compared with the expected one afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/tree_editing_screen.h"
#include "editor_fixture.h"
#include "pedigree/editing.h"
#include "pedigree/grid_notation.h"
#include "pedigree/invariants.h"

namespace sylvane {
namespace {

using test::EditorScreen;
using test::GridFrom;
using test::SameLayout;

constexpr const char* kExample = "F5#F W#W | B2#P S#Ps b#Q B3#R S#Rs | B#p1 S#p1s b#r1 b#r2 b#r3";

// A blood relative A with two married children a1 and a2 and their
// descendants, followed by the family of Z.
constexpr const char* kTwoMarriedChildren =
    "F5 W | B4#A S#As b#X B3#Z S#Zs"
    " | B1#a1 S#a1s B3#a2 S#a2s B1#z1 S#z1s b#z2"
    " | b#x1 B2#y1 S#y1s b#y2 b#v1"
    " | b#w1 b#w2";

constexpr const char* kFullGeneration2 = "F10 W | b#c1 b#c2 b#c3 b#c4 b#c5 b#c6 b#c7 b#c8 b#c9 b#c10";

// One right click and the keys for every menu it opens, in order (d Down,
// u Up, e Enter, x Escape). The items of an unmarried blood relative are
// Célibataire, phenotype, sex, Existe, Sortie; of a married one Marié,
// phenotype, Ajoute un enfant (with room), Existe, Sortie; of the founder
// phenotype, Proba hétéro., Ajoute un enfant, Sortie.
struct RightClick {
  int generation;
  int slot;
  const char* keys;
};

struct Case {
  const char* name;
  const char* start;
  std::vector<RightClick> clicks;
  const char* expected;
};

const Case kCases[] = {
    {"marrying at (3, 2) under (2, 4)", "F5 W | b b b B3#R S | b#c1 b#c2 b#c3",
     {{3, 2, "e" "x" "x"}},
     "F5 W | b b b B4#R S | b#c1 B#c2 sf b#c3"},
    {"marrying the first child of the second family", "F4 W | B1#A S B2#C S | b#a b#c1 b#c2",
     {{3, 2, "e" "x" "x"}},
     "F4 W | B1#A S B3#C S | b#a B#c1 sf b#c2"},
    {"two children for a new founder", "F W",
     {{1, 1, "dde" "x" "x"}, {1, 1, "dde" "x" "x"}},
     "F2 W | n n"},
    {"two children for a new founder, the first marrying in between", "F W",
     {{1, 1, "dde" "x" "e" "x" "x"}, {1, 1, "dde" "x" "x"}},
     "F3 W | N s n"},
    {"unmarrying a relative with two married children", kTwoMarriedChildren,
     {{2, 1, "e" "x"}},
     "F4 W | b#A b#X B3#Z S#Zs | B1#z1 S#z1s b#z2 | b#v1"},
    {"deleting an unmarried childless relative", kExample,
     {{2, 3, "ddde" "x"}},
     "F4#F W#W | B2#P S#Ps B3#R S#Rs | B#p1 S#p1s b#r1 b#r2 b#r3"},
    {"deleting the relative in slot 10", kFullGeneration2,
     {{2, 10, "dde" "x"}},  // a full generation: no marital item
     "F9 W | b#c1 b#c2 b#c3 b#c4 b#c5 b#c6 b#c7 b#c8 b#c9"},
    {"Supprimé and back to Existe deletes nothing", kExample,
     {{2, 3, "ddde" "e" "x"}},
     kExample},
    {"a right click anywhere on an empty pedigree makes a founder couple", "",
     {{4, 7, "x" "x"}},
     "f s"},
    {"a right click outside the grid on an empty pedigree does the same", "",
     {{0, 0, "e" "x" "x"}},
     "fp0 s"},  // the new founder's unknown phenotype goes round to Normal
    {"a right click on an empty slot of a pedigree changes nothing", kExample,
     {{3, 6, ""}, {5, 1, ""}},
     kExample},
    {"a child added, then the parent unmarried, is dropped", kExample,
     {{2, 4, "dde" "uue" "x"}},
     "F4#F W#W | B2#P S#Ps b#Q b#R | B#p1 S#p1s"},
    {"a child added, then the parent deleted, is dropped", kExample,
     {{2, 4, "dde" "de" "x"}},
     "F3#F W#W | B2#P S#Ps b#Q | B#p1 S#p1s"},
};

class EditingThroughMenusTest : public ::testing::TestWithParam<Case> {};

TEST_P(EditingThroughMenusTest, GivesTheExpectedGrid) {
  const Case& c = GetParam();
  EditorScreen screen;
  ASSERT_TRUE(screen.started);
  TreeEditingScreen editing(screen.tk, screen.symbols);
  PedigreeGrid grid = GridFrom(c.start);
  for (const RightClick& click : c.clicks) {
    screen.QueueKeys(click.keys);
    EditPerson(grid, click.generation, click.slot, editing);
    EXPECT_TRUE(screen.host.ScriptEmpty()) << "keys left over after the click on (" << click.generation << ", "
                                           << click.slot << ")";
  }
  EXPECT_TRUE(SameLayout(grid, GridFrom(c.expected)));
  EXPECT_TRUE(IsWellFormed(grid));
}

INSTANTIATE_TEST_SUITE_P(Cases, EditingThroughMenusTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return "Case" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace sylvane
