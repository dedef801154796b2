#pragma once
// The pedigree editor: draws the tree, waits for a mouse button, and shows
// the card of the person under the pointer (left button) or opens the
// person's menu to change it (right button). A click that falls on no grid
// position, or the Escape key, leaves the editor.

#include "editor/person_symbols.h"
#include "pedigree/editing.h"
#include "pedigree/pedigree.h"
#include "simulation/engine.h"
#include "toolkit/screen_frame.h"

namespace sylvane {

// The grid position under the pointer as the last button poll saw it:
// 0 and 0 outside the tree box; otherwise the nearest position, which may
// lie beyond 5 generations or 10 slots.
void PersonAtMouse(Toolkit& tk, int& generation, int& slot);

// Runs the editor on the pedigree until a click hits no grid position or
// Escape is pressed. The name of the current mode stays in the status box
// while it runs. Edits go through `screen` (the person menu and the redraw).
void RunPedigreeEditor(Toolkit& tk, PedigreeGrid& grid, const SimulationState& simulation, PersonSymbols& symbols,
                       EditingScreen& screen);

// The editor as the main menu runs it, editing the pedigree in place.
void RunPedigreeEditor(Toolkit& tk, Pedigree& pedigree, const SimulationState& simulation, PersonSymbols& symbols);

}  // namespace sylvane
