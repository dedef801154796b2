#pragma once
// The main menu, the hub of the program: the editor, the calculation, the
// mode choice, the tools, and the way out.

#include "toolkit/menu.h"

namespace sylvane {

struct Program;

inline constexpr int kMainMenuExitItem = 5;

// The five item texts.
MenuItems MainMenuItems();

// Clears the screen, writes the two title lines, and carries out the items
// chosen until "Sortie" (or Escape). The screen is not cleared between two
// choices, so what an item leaves (the results table) stays around the menu.
void MainMenu(Program& program);

}  // namespace sylvane
