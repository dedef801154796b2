#pragma once
// The mode-choice menu of the main menu's "Choix mode de transmission": the
// five modes, the current one marked with "*", and "  Retour".

#include "simulation/modes.h"
#include "toolkit/menu.h"

namespace sylvane {

// The menu's six item texts for `currentMode`: a blank (or "*" for the
// current mode) followed by each mode's name, then "  Retour".
MenuItems ModeMenuItems(TransmissionMode currentMode);

// Runs the menu until "  Retour" (or Escape). Every mode chosen becomes
// `currentMode` at once, and the mark moves to it at the next pass. The
// screen is not cleared when the menu closes.
void ChooseMode(Toolkit& tk, TransmissionMode& currentMode);

}  // namespace sylvane
