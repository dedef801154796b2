#pragma once
// The tools menu of the main menu's "outils": the archives, the sound
// switch, the parameters and the title screen.

#include <filesystem>
#include <string>

#include "pedigree/pedigree.h"
#include "storage/settings_file.h"
#include "toolkit/menu.h"

namespace sylvane {

inline constexpr int kToolsMenuExitItem = 5;

// "Archives", "Son = " with the switch, "Paramètres", "Version", "Retour".
MenuItems ToolsMenuItems(const std::string& soundSwitch);

// Runs the tools menu until "Retour" (or Escape), in graphics mode, over
// what is on the screen. `pedigree` is the pedigree in memory, which the
// archives load and save; `settings` are the settings in memory, which the
// parameters dialog changes and saves; `directory` holds "Fcourbes.doc" and
// "sylvane.cfg". The sound switch is the toolkit's (tk.soundSwitch), kept in
// `settings` too.
void ToolsMenu(Toolkit& tk, Pedigree& pedigree, Settings& settings, const std::filesystem::path& directory);

}  // namespace sylvane
