/*
 * Forwards each editing request to the free function that does the work; the person handed back is
 * dropped because the grid already holds it.
 */
#include "editor/tree_editing_screen.h"

#include "editor/person_menu.h"
#include "editor/tree_drawing.h"

namespace sylvane {

void TreeEditingScreen::PersonMenu(PedigreeGrid& grid, int generation, int slot, PersonRole role) {
  Person written;
  sylvane::PersonMenu(tk_, grid, generation, slot, role, written);
}

void TreeEditingScreen::RedrawPedigree(const PedigreeGrid& grid) { DrawPedigree(tk_, grid, symbols_); }

}  // namespace sylvane
