#pragma once
// An editing screen that records which person menus open, around the
// editor's own screen.

#include <vector>

#include "editor/tree_editing_screen.h"

namespace sylvane::test {

struct MenuOpening {
  int generation;
  int slot;
  PersonRole role;
  bool operator==(const MenuOpening&) const = default;
};

class RecordingScreen : public EditingScreen {
 public:
  RecordingScreen(Toolkit& tk, PersonSymbols& symbols) : inner_(tk, symbols) {}

  void PersonMenu(PedigreeGrid& grid, int generation, int slot, PersonRole role) override {
    openings.push_back({generation, slot, role});
    inner_.PersonMenu(grid, generation, slot, role);
  }
  void RedrawPedigree(const PedigreeGrid& grid) override {
    ++redraws;
    inner_.RedrawPedigree(grid);
  }

  std::vector<MenuOpening> openings;
  int redraws = 0;

 private:
  TreeEditingScreen inner_;
};

}  // namespace sylvane::test
