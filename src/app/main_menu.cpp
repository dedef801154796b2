/*
 * Draws the title once, then loops between one menu object and the screens its items open. Each
 * choice goes as a number to a dispatcher, which hands the screens parts of the shared Program by
 * reference, so a mode or pedigree changed in one is what the next one sees.
 */
#include "app/main_menu.h"

#include "app/calculation_screen.h"
#include "app/mode_menu.h"
#include "app/program.h"
#include "app/shell.h"
#include "editor/pedigree_editor.h"
#include "storage/tools_menu.h"
#include "text/cp437.h"
#include "toolkit/text_output.h"

namespace sylvane {

namespace {

// Values are the 1-based positions of the texts in MainMenuItems, so reorder both together.
enum MainMenuItem { kEditor = 1, kCalculation = 2, kModeChoice = 3, kTools = 4 };

void CarryOut(Program& program, int item) {
  Toolkit& tk = program.toolkit;
  switch (item) {
    case kEditor:
      RunPedigreeEditor(tk, program.currentPedigree, program.simulation, program.personSymbols);
      break;
    case kCalculation:
      LaunchCalculation(program);
      break;
    case kModeChoice:
      ClearScreen(tk);
      ChooseMode(tk, program.simulation.currentMode);
      break;
    case kTools:
      ToolsMenu(tk, program.currentPedigree, program.settings, program.directory, [&program] {
        ShowFamily(program, PickFamily(program.toolkit, program.currentPedigree, program.directory));
      });
      break;
    // The exit item, 5, lands here, because MainMenu dispatches each choice before testing it for
    // the end of the loop.
    default:
      break;
  }
}

}  // namespace

MenuItems MainMenuItems() {
  return MenuItems{"Accède à l arbre"_cp, "Lance le calcul"_cp, "Choix mode de transmission"_cp, "outils"_cp,
                   "Sortie"_cp};
}

void MainMenu(Program& program) {
  Toolkit& tk = program.toolkit;
  Menu menu(tk);
  menu.Init(150, 250, kMainMenuExitItem + 3, 50, MainMenuItems(), "Probabilités de génotypes"_cp);

  ClearScreen(tk);
  SetColours(tk, 15, 0);
  WriteCentred(tk, " Calcule approché des probabilités"_cp);
  WriteCentred(tk, "des génotypes"_cp);
  SetColours(tk, 14, 0);

  int item = 0;
  do {
    item = menu.Run();
    CarryOut(program, item);
  } while (item != kMainMenuExitItem);
  menu.Done();
}

}  // namespace sylvane
