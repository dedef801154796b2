// Grids as a damaged or hand-made archive record may hold them: any bytes
// at all. Drawing, the card, the menu's items and editing through the
// menus must stay inside the grid (the sanitized build checks every access)
// and end.

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "editor/person_card.h"
#include "editor/person_menu.h"
#include "editor/tree_drawing.h"
#include "editor/tree_editing_screen.h"
#include "editor_fixture.h"
#include "pedigree/editing.h"

namespace sylvane {
namespace {

using test::EditorScreen;

// Random bytes, with some fields pushed to the extremes of their types.
PedigreeGrid DamagedGrid(std::mt19937& random) {
  GridBytes bytes{};
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  PedigreeGrid grid = DecodeGrid(bytes);
  for (Person& p : grid.persons) {
    switch (random() % 6) {
      case 0: p.childCount = std::numeric_limits<std::int16_t>::max(); break;
      case 1: p.childCount = std::numeric_limits<std::int16_t>::min(); break;
      case 2: p.childCount = static_cast<std::int16_t>(random() % 12); break;
      case 3: p.genotypeCount = {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(), -1}; break;
      default: break;
    }
    if (random() % 3 == 0) p.present = true;
  }
  return grid;
}

TEST(DamagedGridTest, DrawingCardsAndMenuItemsStayInsideTheGrid) {
  std::mt19937 random(7);
  EditorScreen screen;
  ASSERT_TRUE(screen.started);
  for (int round = 0; round < 60; ++round) {
    PedigreeGrid grid = DamagedGrid(random);
    grid.At(1, 1).present = true;
    grid.At(1, 1).married = true;
    const PedigreeGrid before = grid;
    DrawPedigree(screen.tk, grid, screen.symbols);
    screen.simulation.currentMode = static_cast<TransmissionMode>(random() % 256);
    screen.simulation.modeResults[random() % kModeCount].possible = true;
    for (int g = -1; g <= kGenerations + 1; ++g) {
      for (int s = -1; s <= kSlots + 1; ++s) {
        const std::vector<CardLine> lines = PersonCardLines(grid, screen.simulation, g, s);
        EXPECT_LE(lines.size(), static_cast<std::size_t>(kPersonCardRows));
        if (!PedigreeGrid::Contains(g, s)) continue;
        for (PersonRole role : {PersonRole::Founder, PersonRole::BloodRelative, PersonRole::MarriedIn}) {
          Person p = grid.At(g, s);
          const std::vector<PersonMenuItem> items = PersonMenuItemsFor(grid, g, s, role, p);
          EXPECT_GE(items.size(), 2u);
          EXPECT_LE(items.size(), 6u);
        }
      }
    }
    for (int k = 0; k < 3; ++k) {
      ShowPersonCard(screen.tk, grid, screen.simulation, static_cast<int>(random() % 7),
                     static_cast<int>(random() % 12));
    }
    EXPECT_EQ(grid, before) << "drawing and cards only read the grid";
  }
}

TEST(DamagedGridTest, EditingThroughTheMenusEnds) {
  std::mt19937 random(11);
  for (int round = 0; round < 12; ++round) {
    EditorScreen screen;
    ASSERT_TRUE(screen.started);
    TreeEditingScreen editing(screen.tk, screen.symbols);
    PedigreeGrid grid = DamagedGrid(random);
    const int g = static_cast<int>(random() % 7);
    const int s = static_cast<int>(random() % 12);
    // Random choices in whatever menus open; the script's end stops the
    // session if the menus are not all closed by then.
    std::string keys;
    for (int k = 0; k < 30; ++k) keys += "dduex"[random() % 5];
    screen.QueueKeys(keys);
    try {
      EditPerson(grid, g, s, editing);
    } catch (const HeadlessScriptEnded&) {
    }
    DrawPedigree(screen.tk, grid, screen.symbols);
  }
}

}  // namespace
}  // namespace sylvane
