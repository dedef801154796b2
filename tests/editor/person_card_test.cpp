/*
 * Checks the text and the drawing of the card that describes one person of a pedigree. The line
 * tests build a grid from notation, set risks and counts by hand, and compare label and value
 * pairs, so no simulation has to run. The exact probabilities are worked out from the grid alone
 * and are checked against fractions calculated by hand. The drawing tests put the same kind of
 * data on a headless screen and compare pixels, either with a stored image or with the screen
 * before the call.
 */
#include "editor/person_card.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../simulation/test_pedigrees.h"
#include "editor_fixture.h"
#include "pedigree/grid_notation.h"
#include "support/golden.h"

namespace sylvane {
namespace {

using test::EditorScreen;
using test::GridFrom;

// The card's text is in code page 437, where é is one byte, while the literals here are UTF-8 and
// use two. Expected lines are therefore converted before they are compared.
std::vector<CardLine> Lines(std::initializer_list<std::pair<const char*, const char*>> utf8) {
  std::vector<CardLine> lines;
  for (const auto& [label, value] : utf8) lines.push_back({Cp437(label), Cp437(value)});
  return lines;
}

// Converts back to UTF-8 so that a failure message stays readable. The brackets make the padding
// visible, as in [    2].
std::string Show(const std::vector<CardLine>& lines) {
  std::string out;
  for (const CardLine& l : lines) out += "\n  [" + Utf8FromCp437(l.label) + "] [" + Utf8FromCp437(l.value) + "]";
  return out;
}

// Sets just the current mode and that mode's own flag; the other fields keep their defaults. This
// is enough because the counts shown on the card are stored in the grid's persons, not in this
// state.
SimulationState StateAfter(TransmissionMode mode, bool possible) {
  SimulationState state;
  state.currentMode = mode;
  state.modeResults[mode].possible = possible;
  return state;
}

constexpr const char* kFamily = "F3 W | Bf1 Sm b | be2";

// The founder's notation F3 reserves three slots in generation 2, but one of them holds a spouse,
// so the card shows 2 children. The risk line appears for persons marked Externe, and the rows
// with no counts print 0.00 once a possible run exists.
TEST(PersonCardLinesTest, LinesByKindOfPerson) {
  PedigreeGrid grid = GridFrom(kFamily);
  grid.At(2, 2).carrierRisk = 30;
  // The order is N/N, a/N, a/a, the reverse of the card's lines. The total is 100, so 10 of 100
  // gives "10.00" on the a/a line, which comes first.
  grid.At(2, 3).genotypeCount = {40, 50, 10};
  // An embryo of unknown phenotype at (3, 1).
  grid.At(3, 1).phenotype = 2;
  const SimulationState before{};
  const SimulationState possible = StateAfter(AutosomalRecessive, true);
  const SimulationState xLinked = StateAfter(XLinkedRecessive, true);
  struct Case {
    const char* name;
    int generation;
    int slot;
    const SimulationState* state;
    std::vector<CardLine> lines;
  };
  const Case cases[] = {
      {"the founder before any calculation", 1, 1, &before,
       Lines({{"femme", "Oui"}, {"Atteint", "Non"}, {"Marié", "Oui"}, {"Nb enfants", "    2"},
              {"Externe", "Oui"}, {"Proba hétéro", "   50"}, {"Proba a/a", "non sens"},
              {"Proba a/N", "non sens"}, {"Proba N/N", "non sens"}})},
      {"a married blood relative, never counted, after a possible run", 2, 1, &possible,
       Lines({{"femme", "Oui"}, {"Atteint", "Non"}, {"Marié", "Oui"}, {"Nb enfants", "    1"},
              {"Externe", "Non"}, {"Proba a/a", " 0.00"}, {"Proba a/N", " 0.00"}, {"Proba N/N", " 0.00"}})},
      {"a married-in spouse has no children line", 2, 2, &possible,
       Lines({{"femme", "Non"}, {"Atteint", "Non"}, {"Marié", "Non"}, {"Externe", "Oui"},
              {"Proba hétéro", "   30"}, {"Proba a/a", " 0.00"}, {"Proba a/N", " 0.00"}, {"Proba N/N", " 0.00"}})},
      {"an unmarried blood relative counted 40, 50 and 10 times", 2, 3, &possible,
       Lines({{"femme", "Non"}, {"Atteint", "Non"}, {"Marié", "Non"}, {"Externe", "Non"},
              {"Proba a/a", "10.00"}, {"Proba a/N", "50.00"}, {"Proba N/N", "40.00"}})},
      {"the same person under the X-linked recessive mode", 2, 3, &xLinked,
       Lines({{"femme", "Non"}, {"Atteint", "Non"}, {"Marié", "Non"}, {"Externe", "Non"},
              {"Proba a/Y", "10.00"}, {"Proba a/Y", "50.00"}, {"Proba N/Y", "40.00"}})},
      {"an embryo of unknown phenotype starts with Marié", 3, 1, &xLinked,
       Lines({{"Marié", "Non"}, {"Externe", "Non"}, {"Proba a/a", " 0.00"}, {"Proba a/?", " 0.00"},
              {"Proba N/N", " 0.00"}})},
      {"an empty slot", 3, 2, &possible, {}},
      {"outside the grid", 0, 0, &possible, {}},
      {"past slot 10", 2, 11, &possible, {}},
      {"past generation 5", 6, 1, &possible, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PersonCardLines(grid, *c.state, c.generation, c.slot), c.lines)
        << c.name << ": got" << Show(PersonCardLines(grid, *c.state, c.generation, c.slot));
  }
}

// The counts stay filled in, so "non sens" must come from the mode's flag and not from a lack of
// runs.
TEST(PersonCardLinesTest, AnImpossibleModeShowsNonSensForEveryGenotype) {
  PedigreeGrid grid = GridFrom(kFamily);
  grid.At(2, 3).genotypeCount = {40, 50, 10};
  for (int mode = 0; mode < kModeCount; ++mode) {
    SimulationState state = StateAfter(static_cast<TransmissionMode>(mode), true);
    state.modeResults[static_cast<std::size_t>(mode)].possible = false;
    const std::vector<CardLine> lines = PersonCardLines(grid, state, 2, 3);
    // An unmarried blood relative has four lines before the genotypes (femme, Atteint, Marié,
    // Externe), which puts the three genotype values at 4 to 6. The size must hold before those
    // indexes are read.
    ASSERT_EQ(lines.size(), 7u);
    for (std::size_t i = 4; i < 7; ++i) EXPECT_EQ(lines[i].value, "non sens"_cp) << mode;
  }
}

// Normal grandparents with the population's carrier risk of 1 in 25, an
// affected daughter at (2, 1), a son at (2, 2) married to a woman of the same
// risk at (2, 3), and their expected child at (3, 1). The son carries with
// 2/3; the child is a/a with 2/3 x 1/25 x 1/4 = 1/150 and a/N with 51/150.
PedigreeGrid RecessiveFamily() {
  // The risk is a percentage, so 4 stands for 1 in 25. The affected daughter makes both normal
  // parents certain carriers whatever that figure says, and this is where the son's 2/3 comes
  // from.
  testing::PedigreeBuilder b(testing::External(1, 0, 4), testing::External(0, 0, 4));
  b.AddChild(0, testing::Member(1, 1));
  const int son = b.AddChild(0, testing::Member(0, 0));
  b.Marry(son, testing::External(1, 0, 4));
  b.AddChild(son, testing::Member(2, 2));
  return b.pedigree().grid;
}

// Texts come in the order N/N, a/N, a/a. For the expected child N/N is the remainder, 98/150 or
// 65.33, beside 34.00 and 0.67. The dominant mode fails because two normal parents have an
// affected daughter.
TEST(ExactGenotypeTextsTest, ExactPercentOrNonSens) {
  PedigreeGrid grid = RecessiveFamily();
  // Present, but under a child who has no children: the family walk never
  // reaches this slot.
  grid.At(4, 1) = testing::Member(0, 0);
  using Texts = std::array<std::string, 3>;
  const Texts nonSens{"non sens"_cp, "non sens"_cp, "non sens"_cp};
  const struct {
    const char* name;
    int mode, generation, slot;
    Texts texts;
  } cases[] = {
      {"the expected child", AutosomalRecessive, 3, 1, {"65.33", "34.00", " 0.67"}},
      {"the son", AutosomalRecessive, 2, 2, {"33.33", "66.67", " 0.00"}},
      {"the affected daughter", AutosomalRecessive, 2, 1, {" 0.00", " 0.00", "100.00"}},
      {"a mode the family rules out", AutosomalDominant, 3, 1, nonSens},
      {"suggère", Suggest, 3, 1, nonSens},
      {"a value past the modes", 9, 3, 1, nonSens},
      {"a person the walk does not reach", AutosomalRecessive, 4, 1, nonSens},
      {"an empty slot", AutosomalRecessive, 3, 2, nonSens},
      {"outside the grid", AutosomalRecessive, 0, 0, nonSens},
      {"past slot 10", AutosomalRecessive, 2, 11, nonSens},
      {"past generation 5", AutosomalRecessive, 6, 1, nonSens},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExactGenotypeTexts(grid, c.mode, c.generation, c.slot), c.texts) << c.name;
  }
}

// Each case gets a fresh screen, so no card drawn earlier can show through in the image. The
// uncalculated case keeps the state the fixture started with.
TEST(ShowPersonCardTest, ReferenceImages) {
  struct Case {
    const char* name;
    int generation;
    int slot;
    bool calculated;
    bool possible;
  };
  const Case cases[] = {
      {"editor_card_founder_before_calculation", 1, 1, false, false},
      {"editor_card_after_possible_calculation", 2, 3, true, true},
      {"editor_card_after_impossible_calculation", 2, 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorScreen screen;
    ApplyColours(screen.tk);
    PedigreeGrid grid = GridFrom(kFamily);
    grid.At(2, 3).genotypeCount = {40, 50, 10};
    if (c.calculated) screen.simulation = StateAfter(AutosomalDominant, c.possible);
    ShowPersonCard(screen.tk, grid, screen.simulation, c.generation, c.slot);
    ExpectMatchesGolden(screen.host.canvas(), c.name);
  }
}

// The card stays on the screen when the position has no person: the call must not even clear its
// area.
TEST(ShowPersonCardTest, NoPersonLeavesThePreviousCard) {
  EditorScreen screen;
  const PedigreeGrid grid = GridFrom(kFamily);
  ShowPersonCard(screen.tk, grid, screen.simulation, 1, 1);
  const Image withCard = screen.host.canvas().ToImage();
  // (3, 2) and (5, 10) are empty slots inside the grid; the others lie outside it, one with a
  // negative generation. The first entry names std::pair so that the loop can deduce the element
  // type of the bare braces.
  for (auto [g, s] : {std::pair{3, 2}, {0, 0}, {5, 10}, {-1, 4}, {2, 12}, {7, 1}}) {
    ShowPersonCard(screen.tk, grid, screen.simulation, g, s);
    EXPECT_EQ(screen.host.canvas().ToImage(), withCard) << g << ", " << s;
  }
}

}  // namespace
}  // namespace sylvane
