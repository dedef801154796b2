/*
 * Builds the tools menu and runs it in a loop, handing each choice to the screen or action behind
 * it until the way out is chosen. The list has five items, or six when the caller supplies a
 * family function, and that shifts the number of the last one.
 */
#include "storage/tools_menu.h"

#include "storage/archive_menu.h"
#include "storage/parameters_dialog.h"
#include "storage/sound_switch.h"
#include "text/cp437.h"
#include "toolkit/title_screen.h"

namespace sylvane {

namespace {

// These numbers are positions in the list ToolsMenuItems builds, so the two must change together.
enum ToolsMenuItem { kArchives = 1, kSound = 2, kParameters = 3, kVersion = 4 };

}  // namespace

MenuItems ToolsMenuItems(const std::string& soundSwitch, bool withFamily) {
  if (withFamily) {
    return MenuItems{"Archives"_cp, SoundItemText(soundSwitch), "Paramètres"_cp, "Version"_cp,
                     "Famille d un fichier"_cp, "Retour"_cp};
  }
  return MenuItems{"Archives"_cp, SoundItemText(soundSwitch), "Paramètres"_cp, "Version"_cp, "Retour"_cp};
}

void ToolsMenu(Toolkit& tk, Pedigree& pedigree, Settings& settings, const std::filesystem::path& directory,
               const std::function<void()>& openFamily) {
  const bool withFamily = static_cast<bool>(openFamily);
  const int exitItem = withFamily ? kToolsMenuExitItem + 1 : kToolsMenuExitItem;
  Menu menu(tk);
  menu.Init(90, 400, static_cast<std::int16_t>(exitItem + 3), 50, ToolsMenuItems(tk.soundSwitch, withFamily),
            "Outils"_cp);
  int item = 0;
  do {
    item = menu.Run();
    // Item 5 is the family screen here but the way out in the shorter menu. The continue goes on
    // to the loop's condition, where 5 differs from 6 and the menu runs again.
    if (withFamily && item == kToolsMenuFamilyItem) {
      openFamily();
      continue;
    }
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
  } while (item != exitItem);
  menu.Done();
}

}  // namespace sylvane
