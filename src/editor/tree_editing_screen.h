#pragma once
// The screen side of the editing operations: the person menu and the tree
// redraw that EditPerson reaches through EditingScreen.

#include "editor/person_symbols.h"
#include "pedigree/editing.h"
#include "toolkit/screen_frame.h"

namespace sylvane {

class TreeEditingScreen final : public EditingScreen {
 public:
  TreeEditingScreen(Toolkit& tk, PersonSymbols& symbols) : tk_(tk), symbols_(symbols) {}

  void PersonMenu(PedigreeGrid& grid, int generation, int slot, PersonRole role) override;
  void RedrawPedigree(const PedigreeGrid& grid) override;

 private:
  Toolkit& tk_;
  PersonSymbols& symbols_;
};

}  // namespace sylvane
