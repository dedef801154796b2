// Random editing sessions through the editor and the headless host: random
// clicks on the tree and around it, and random choices in every person menu
// that opens. After every click the pedigree keeps its layout rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/pedigree_editor.h"
#include "editor/person_menu.h"
#include "editor/tree_editing_screen.h"
#include "editor_fixture.h"
#include "pedigree/grid_notation.h"
#include "pedigree/invariants.h"

namespace sylvane {
namespace {

using test::EditorScreen;

// Answers every person menu with random choices: before the menu opens it
// queues the keys that walk to each chosen item and press Enter (and move a
// carrier-risk gauge), then Escape. The items are those the menu will show,
// so every key lands on a real item.
class RandomChoices : public EditingScreen {
 public:
  RandomChoices(EditorScreen& screen, std::mt19937& random)
      : screen_(screen), inner_(screen.tk, screen.symbols), random_(random) {}

  void PersonMenu(PedigreeGrid& grid, int generation, int slot, PersonRole role) override {
    ASSERT_TRUE(PedigreeGrid::Contains(generation, slot));
    Person person = grid.At(generation, slot);
    const std::vector<PersonMenuItem> items = PersonMenuItemsFor(grid, generation, slot, role, person);
    const int n = static_cast<int>(items.size());
    std::string keys;
    int selected = 1;
    const int choices = Uniform(0, 4);
    for (int k = 0; k < choices && n > 1; ++k) {
      const int target = PickItem(items);
      keys.append(static_cast<std::size_t>((target - selected + n) % n), 'd');
      keys += 'e';
      selected = target;
      if (items[static_cast<std::size_t>(target - 1)].action == PersonMenuAction::EnterCarrierRisk) {
        keys.append(static_cast<std::size_t>(Uniform(0, 5)), Uniform(0, 1) == 0 ? 'u' : 'd');
        keys += 'e';
      }
    }
    keys += 'x';
    screen_.QueueKeys(keys);
    inner_.PersonMenu(grid, generation, slot, role);
    ++menus;
  }

  void RedrawPedigree(const PedigreeGrid& grid) override { inner_.RedrawPedigree(grid); }

  int menus = 0;

 private:
  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // One of the items before "Sortie", adding a child and marrying more often
  // than the rest so that generations fill up.
  int PickItem(const std::vector<PersonMenuItem>& items) {
    std::vector<int> weights;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
      switch (items[i].action) {
        case PersonMenuAction::AddChild: weights.push_back(12); break;
        // Unmarrying removes a whole family: rarer than marrying.
        case PersonMenuAction::ToggleMarried: weights.push_back(items[i].text == MaritalLabels[1] ? 1 : 6); break;
        case PersonMenuAction::TogglePresent: weights.push_back(1); break;
        default: weights.push_back(2); break;
      }
    }
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    return pick(random_) + 1;
  }

  EditorScreen& screen_;
  TreeEditingScreen inner_;
  std::mt19937& random_;
};

int PersonsIn(const PedigreeGrid& grid, int generation) {
  int n = 0;
  for (int s = 1; s <= kSlots; ++s) n += grid.At(generation, s).present ? 1 : 0;
  return n;
}

// The founder and the blood relatives: the persons whose menus change the
// tree's shape.
std::vector<GridPosition> PossibleParents(const PedigreeGrid& grid) {
  std::vector<GridPosition> found;
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= kSlots; ++s) {
      const Person& p = grid.At(g, s);
      if (p.present && (!p.external || g * s == 1)) found.push_back({g, s});
    }
  }
  return found;
}

// Five generations, the last two nearly full: sessions that start here
// reach the grid's limits within a few clicks.
constexpr const char* kNearlyFull = "F2 W | B2 S | Bf9 Sm | B9 S b b b b bf bf bf | B S b b b b b b b";

TEST(EditingPropertyTest, RandomClicksAndChoicesKeepTheLayoutRules) {
  // Every menu choice redraws a menu with the stroked font, which the
  // sanitizers slow down some twentyfold: the sanitized build runs fewer
  // and shorter sessions to stay within a few seconds.
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kSessions = 2;
  constexpr int kClicksPerSession = 40;
#else
  constexpr int kSessions = 30;
  constexpr int kClicksPerSession = 80;
#endif
  std::mt19937 random(20240611);
  EditorScreen screen;
  ASSERT_TRUE(screen.started);
  RandomChoices choices(screen, random);
  const TreeBox box = LocateTreeBox(screen.tk);
  int fullGenerations = 0;
  int reachedGeneration5 = 0;
  for (int session = 0; session < kSessions; ++session) {
    PedigreeGrid& grid = screen.pedigree.grid;
    switch (session % 3) {
      case 0: grid = test::GridFrom(kNearlyFull); break;
      case 1:
        for (Person& p : grid.persons) p = EmptyPerson;
        break;
      default: NewPedigree(screen.pedigree); break;
    }
    for (int click = 0; click < kClicksPerSession; ++click) {
      const int kind = std::uniform_int_distribution<int>(0, 19)(random);
      int x = 0;
      int y = 0;
      int buttons = 2;
      const std::vector<GridPosition> parents = PossibleParents(grid);
      if (kind == 0) {
        // Anywhere on the screen, either or both buttons.
        x = std::uniform_int_distribution<int>(0, 1023)(random);
        y = std::uniform_int_distribution<int>(0, 767)(random);
        buttons = std::uniform_int_distribution<int>(1, 3)(random);
      } else {
        // Mostly on the founder or a blood relative, the deeper the more
        // often, so that the tree grows; else on any grid position.
        GridPosition at;
        if (kind < 15 && !parents.empty()) {
          std::vector<int> weights;
          for (const GridPosition& p : parents) weights.push_back(p.generation * p.generation);
          at = parents[static_cast<std::size_t>(
              std::discrete_distribution<int>(weights.begin(), weights.end())(random))];
        } else {
          at.generation = std::uniform_int_distribution<int>(1, kGenerations)(random);
          at.slot = std::uniform_int_distribution<int>(1, kSlots + 1)(random);
        }
        const Point p = PersonPoint(box, at.generation, at.slot);
        x = p.x;
        y = p.y;
        buttons = kind == 1 ? 1 : 2;
      }
      screen.host.QueueClick(x, y, buttons);
      try {
        RunPedigreeEditor(screen.tk, grid, screen.simulation, screen.symbols, choices);
      } catch (const HeadlessScriptEnded&) {
        // The click was handled and the editor waits for the next one.
      }
      ASSERT_TRUE(screen.host.ScriptEmpty()) << "a menu left keys unread";
      const std::optional<LayoutFault> fault = FindLayoutFault(grid);
      ASSERT_FALSE(fault.has_value()) << "session " << session << ", click " << click << " at (" << x << ", "
                                      << y << "): " << DescribeLayoutFault(*fault);
    for (int g = 1; g <= kGenerations; ++g) fullGenerations += PersonsIn(grid, g) == kSlots ? 1 : 0;
      reachedGeneration5 += PersonsIn(grid, kGenerations) > 0 ? 1 : 0;
    }
  }
  // The random walk does reach the limits of the grid.
  EXPECT_GT(fullGenerations, 0);
  EXPECT_GT(reachedGeneration5, 0);
  EXPECT_GT(choices.menus, kSessions * kClicksPerSession / 2);
}

}  // namespace
}  // namespace sylvane
