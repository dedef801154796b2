/*
 * Shows the tools menu in a loop: a run returns the number of the chosen item, the matching dialog
 * or action takes over, and the next run draws the menu again.
 */
#include "storage/tools_menu.h"

#include "storage/archive_menu.h"
#include "storage/parameters_dialog.h"
#include "storage/sound_switch.h"
#include "text/cp437.h"
#include "toolkit/title_screen.h"

namespace sylvane {

namespace {

// These numbers are positions in ToolsMenuItems, counted from 1; kSound must also equal
// kSoundItem, whose text ToggleSound replaces.
enum ToolsMenuItem { kArchives = 1, kSound = 2, kParameters = 3, kVersion = 4 };

}  // namespace

MenuItems ToolsMenuItems(const std::string& soundSwitch) {
  return MenuItems{"Archives"_cp, SoundItemText(soundSwitch), "Paramètres"_cp, "Version"_cp, "Retour"_cp};
}

void ToolsMenu(Toolkit& tk, Pedigree& pedigree, Settings& settings, const std::filesystem::path& directory) {
  Menu menu(tk);
  // The box needs three lines more than it has items: 5 + 3 = 8.
  menu.Init(90, 400, kToolsMenuExitItem + 3, 50, ToolsMenuItems(tk.soundSwitch), "Outils"_cp);
  int item = 0;
  do {
    item = menu.Run();
    switch (item) {
      case kArchives:
        ArchiveMenu(tk, pedigree, directory);
        break;
      case kSound:
        ToggleSound(tk, settings, menu);
        break;
      case kParameters:
        EditParameters(tk, settings, directory);
        break;
      case kVersion:
        ShowTitleScreen(tk);
        break;
      default:
        break;
    }
  } while (item != kToolsMenuExitItem);
  menu.Done();
}

}  // namespace sylvane
