#include "editor/pedigree_editor.h"

#include <algorithm>

#include "editor/person_card.h"
#include "editor/tree_drawing.h"
#include "editor/tree_editing_screen.h"
#include "editor/tree_geometry.h"
#include "simulation/modes.h"
#include "toolkit/dialogs.h"
#include "toolkit/input.h"

namespace sylvane {
namespace {

enum class EditorInput { Buttons, Escape };

// Waits (asleep between polls) until a mouse button is down or Escape is
// pressed. Other keys are read and ignored, so the keyboard never fills up;
// Escape is the way out for a user without a working mouse.
EditorInput WaitForButtonOrEscape(Toolkit& tk, bool& left, bool& right) {
  for (;;) {
    if (PollMouseButtons(tk, left, right)) return EditorInput::Buttons;
    if (KeyWaiting(tk)) {
      if (EscapePressed(tk)) return EditorInput::Escape;
      continue;
    }
    WaitForInput(tk);
  }
}

// The press that leaves the editor must not act again in the menu shown
// next (a left click outside the tree may lie on one of its items).
void WaitForButtonsReleased(Toolkit& tk) {
  bool left = false;
  bool right = false;
  while (PollMouseButtons(tk, left, right)) WaitForInput(tk);
}

}  // namespace

void PersonAtMouse(Toolkit& tk, int& generation, int& slot) {
  const GridPosition position = GridPositionAtPixel(tk, tk.mouseX, tk.mouseY);
  generation = position.generation;
  slot = position.slot;
}

void RunPedigreeEditor(Toolkit& tk, PedigreeGrid& grid, const SimulationState& simulation, PersonSymbols& symbols,
                       EditingScreen& screen) {
  const int mode = std::min<int>(simulation.currentMode, kModeCount - 1);
  ShowStatus(tk, 500, 955, modeNames[static_cast<std::size_t>(mode)]);
  for (;;) {
    DrawPedigree(tk, grid, symbols);
    ShowMouse(tk);
    bool left = false;
    bool right = false;
    if (WaitForButtonOrEscape(tk, left, right) == EditorInput::Escape) break;
    int generation = 0;
    int slot = 0;
    PersonAtMouse(tk, generation, slot);
    if (left) ShowPersonCard(tk, grid, simulation, generation, slot);
    if (right) EditPerson(grid, generation, slot, screen);
    if (generation * slot == 0) {
      WaitForButtonsReleased(tk);
      break;
    }
  }
  HideMouse(tk);
}

void RunPedigreeEditor(Toolkit& tk, Pedigree& pedigree, const SimulationState& simulation, PersonSymbols& symbols) {
  TreeEditingScreen screen(tk, symbols);
  RunPedigreeEditor(tk, pedigree.grid, simulation, symbols, screen);
}

}  // namespace sylvane
