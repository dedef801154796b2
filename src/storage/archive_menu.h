#pragma once
// The archive menu: load, save, rename and delete pedigrees of the archive
// file "Fcourbes.doc" by name.

#include <filesystem>

#include "pedigree/pedigree.h"
#include "toolkit/menu.h"

namespace sylvane {

inline constexpr int kArchiveMenuExitItem = 5;

// "Récupère", "Enregistre", "Renomme ", "Détruit", "Retour".
MenuItems ArchiveMenuItems();

// Runs the archive menu until "Retour" (or Escape). `pedigree` is the
// pedigree in memory, which the commands load, save and rename; the archive
// is kept in `directory`. Started in graphics mode, it keeps that mode as
// the one the list picker comes back to.
void ArchiveMenu(Toolkit& tk, Pedigree& pedigree, const std::filesystem::path& directory);

}  // namespace sylvane
