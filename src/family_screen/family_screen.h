#pragma once
// The family screen: any family drawn in the program's look, the tree
// above and the results panel below, driven by the keyboard and the mouse.
//   arrows        the selection to a parent, a child, a neighbour in the row
//   PageUp/Down, Home, End   the view scrolled
//   "+" / "-"     zoom between the readable size and the whole family
//   left click    selects the person and shows its card (space: the card
//                 of the selection)
//   right click, Enter   the person's menu (person_edit_menu.h): the
//                 card, a future child, the person's fields, persons added,
//                 the person deleted
//   Delete        the selection deleted, as the menu's "Supprime"
//   Ctrl+Z, Ctrl+Y   "Annule" and "Rétablit" (bytes 26 and 25)
//   Escape, or a click outside the tree   the family's menu ("Modèle",
//                 "Enregistre", "Imprime", "Annule", "Rétablit",
//                 "Nouvelle famille", "Sortie")
// Every change goes through the family editor (family_editing.h); a
// changed family asks before it is left, and the quit question offers to
// save it while the screen is open.
// It waits asleep for input, like every screen of the program.

#include <filesystem>
#include <optional>
#include <string>

#include "family_screen/family_document.h"
#include "pedigree/pedigree.h"
#include "toolkit/screen_frame.h"

namespace sylvane {

struct FamilyScreenSettings {
  // The companion program that writes the reports; empty when none was
  // found (then "Imprime" says so).
  std::filesystem::path companion;
};

// Runs the family screen on `document` until "Sortie". The document is the
// caller's, so that whoever ends the program can still save its changes.
void RunFamilyScreen(Toolkit& tk, FamilyDocument& document, const FamilyScreenSettings& settings);

// A message of any length (UTF-8) in a box of lines of at most 50
// characters, then "Message vu ?" until it is confirmed.
void ShowLongMessage(Toolkit& tk, const std::string& utf8);

// The family to show from what was read: a file refused, or the one family
// chosen refused, gives its message and nothing; a file of several
// families asks which one in a list first.
std::optional<FamilyDocument> ChooseFamily(Toolkit& tk, FamilyFileOpen open);

// The tools menu's "Famille d un fichier": a list of the family files of
// `directory`, "Arbre en mémoire" (the grid in memory) first and
// "Nouvelle famille" (a name and the consultand's sex asked) last, in the archive
// list picker's look; the family chosen, or nothing.
std::optional<FamilyDocument> PickFamily(Toolkit& tk, const Pedigree& pedigree,
                                         const std::filesystem::path& directory);

}  // namespace sylvane
