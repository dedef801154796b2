#pragma once
// The person menu: the only place where the fields of a person change.
// Each item shows the current value of one field and changes it when chosen
// (to the next value of a cycle, or through a bar gauge), while the menu
// stays open; "Sortie" (or Escape) closes it and the person is written back
// into the grid. The items offered depend on the person's role and on the
// room left in the grid, which is how the grid's limits are kept.

#include <string>
#include <vector>

#include "pedigree/editing.h"
#include "pedigree/pedigree.h"
#include "toolkit/screen_item.h"

namespace sylvane {

// The menu's top-left corner as a per-mille point, and its width in cells.
inline constexpr ScreenPoint kPersonMenuCorner{50, 700};
inline constexpr int kPersonMenuWidth = 50;

enum class PersonMenuAction {
  ToggleMarried,
  CyclePhenotype,
  CycleSex,
  AddChild,
  TogglePresent,
  EnterCarrierRisk,
  MenuExit,
};

struct PersonMenuItem {
  std::string text;
  PersonMenuAction action;
  bool operator==(const PersonMenuItem&) const = default;
};

// The items for a person of the given role at (generation, slot), in menu
// order, "Sortie" last. Applies the role's settings to `person` as the menu
// does when it opens: a married-in person takes the sex that suits its
// partner at slot - 1 (when there is such a slot) and is made present and
// married-in; the founder is made a present, married, married-in woman.
std::vector<PersonMenuItem> PersonMenuItemsFor(const PedigreeGrid& grid, int generation, int slot, PersonRole role,
                                               Person& person);

// "génération " and the generation in 2 characters, " numéro " and the slot
// in 2 characters.
std::string PersonMenuTitle(int generation, int slot);

// The actions without a screen. Each changes the person and the item's
// text as the table of actions says.
void ToggleMarried(std::string& text, Person& person);
void CyclePhenotype(std::string& text, Person& person);
void CycleSex(std::string& text, Person& person);
void TogglePresent(std::string& text, Person& person);
// Adds one child at most per opening of the menu: only while the text still
// reads "Ajoute un enfant" and the person is married, present and not an
// embryo; the text then reads "Un enfant ajouté".
void AddChild(std::string& text, Person& person);

// The carrier risk in percent, entered on a bar gauge moved with Up and
// Down; any other key ends the entry and keeps the value reached.
void EnterCarrierRisk(Toolkit& tk, std::string& text, Person& person);

// Runs the action of one item.
void RunPersonMenuAction(Toolkit& tk, PersonMenuAction action, std::string& text, Person& person);

// Shows the menu for the person at (generation, slot) with the items of
// `role`, lets the user change the person, and writes the person back into
// that slot; a deleted person is written back unmarried. `person` receives
// the record as written. A position outside the grid shows nothing and
// changes nothing.
void PersonMenu(Toolkit& tk, PedigreeGrid& grid, int generation, int slot, PersonRole role, Person& person);

}  // namespace sylvane
