#pragma once
// The tools menu of the main menu's "outils": the archives, the sound
// switch, the parameters, the title screen and, in the program, the family
// screen for any family, which lies above this layer and is reached
// through a function the caller gives.

#include <filesystem>
#include <functional>
#include <string>

#include "pedigree/pedigree.h"
#include "storage/settings_file.h"
#include "toolkit/menu.h"

namespace sylvane {

inline constexpr int kToolsMenuExitItem = 5;
// With "Famille d un fichier" the way out is one further down.
inline constexpr int kToolsMenuFamilyItem = 5;

// "Archives", "Son = " with the switch, "Paramètres", "Version", then
// "Famille d un fichier" when `withFamily`, and "Retour".
MenuItems ToolsMenuItems(const std::string& soundSwitch, bool withFamily = false);

// Runs the tools menu until "Retour" (or Escape), in graphics mode, over
// what is on the screen. `pedigree` is the pedigree in memory, which the
// archives load and save; `settings` are the settings in memory, which the
// parameters dialog changes and saves; `directory` holds "Fcourbes.doc" and
// "sylvane.cfg". The sound switch is the toolkit's (tk.soundSwitch), kept in
// `settings` too. When `openFamily` is given, "Famille d un fichier" calls it.
void ToolsMenu(Toolkit& tk, Pedigree& pedigree, Settings& settings, const std::filesystem::path& directory,
               const std::function<void()>& openFamily = {});

}  // namespace sylvane
