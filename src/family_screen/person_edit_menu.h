#pragma once
// The person's menu of the family screen (right click or Enter on the
// selected person), in the manner of the grid editor's person menu:
//   "Fiche"            the person's card
//   "Enfant à venir"   a future child with one of its partners (a question)
//   "Caractères"       sex, phenotype, liability class, proband, deceased,
//                      identifier, tests, known genotype and adoption (none,
//                      in or out of the family); each item shows
//                      its value and changes it while the menu stays open
//   "Ajoute"           the parents, a partner (new, or a person of the family
//                      chosen on the screen), a child or several children of a
//                      chosen partner ("partenaire inconnu" adds one), a
//                      brother or sister
//   "Supprime"         the person, and whoever only it joined to the family,
//                      after saying who and asking
//   "Jumeau"           (for a person with parents) a co-twin chosen on the
//                      screen and the zygosity; for a twin, also the group's
//                      zygosity changed, or the group left
//   "Retour"
// Every change goes through the editor; a refusal is shown in the
// program's message box with its reason and changes nothing. After each
// change the screen computes and draws the family again.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "family/family.h"
#include "family_screen/family_editing.h"
#include "family_screen/family_view.h"
#include "toolkit/screen_frame.h"

namespace sylvane {

// What the person's menu asks of the screen it opens over.
class EditingScreen {
 public:
  // The family changed: its answers computed again and the whole screen
  // drawn, person `select` selected (when it is one; otherwise the
  // selection is kept where it can be).
  virtual void FamilyChanged(int select) = 0;
  // The screen drawn again as it is, nothing computed (what a message or a
  // menu covered).
  virtual void Repaint() = 0;
  // Lets the user choose a person of the family on the screen (arrows then
  // Enter, or a click), `prompt` (code page 437) shown meanwhile; -1 when
  // Escape gives up.
  virtual int ChoosePerson(std::string_view prompt) = 0;
  // The card of person p over the screen.
  virtual void ShowCard(int p) = 0;
  // Persons framed in light red on the tree as it is drawn (those a
  // deletion would take), until the screen is drawn again.
  virtual void MarkPersons(const std::vector<family_edit::Index>& persons) = 0;

 protected:
  ~EditingScreen() = default;
};

// Runs the person's menu for person p.
void RunPersonEditMenu(Toolkit& tk, FamilyEditing& editing, EditingScreen& screen, int p);

// Deletes person p as the menu's "Supprime" does (also the Delete key):
// a refusal says why; when more than the person would go, the part cut
// off is named and the deletion asked to be confirmed.
void DeletePersonAsked(Toolkit& tk, FamilyEditing& editing, EditingScreen& screen, int p);

// The choice of a person on the screen: arrows move the selection in
// `view`, Enter or a left click on a person chooses, Escape gives up (-1).
// `redraw` draws the tree after the selection moved; the prompt stands in
// a box at the foot of the screen meanwhile.
int ChoosePersonInView(Toolkit& tk, FamilyView& view, std::string_view prompt, const std::function<void()>& redraw);

// The texts of the "Caractères" items for a person (code page 437), in
// menu order: sex, phenotype, class, proband, deceased, identifier,
// tests, known genotype, adoption.
std::vector<std::string> PersonFieldTexts(const family::FamilyPerson& person);

// The sexes of several children as typed, one letter a child: "m" (or
// "g", "h") masculin, "f" féminin, "i" or "?" inconnu; blanks are left
// out. Empty when a letter is none of these or nothing is typed.
std::vector<family::Sex> SexesFromLetters(std::string_view typed);

// A decimal number typed with a comma or a point, or -1 when the text is
// not one.
double TypedDecimal(std::string_view typed);

// A message of the program's French (UTF-8) in the program's message box,
// « and » written as '"' (the stroked font has no guillemets), until it is
// seen.
void ShowEditMessage(Toolkit& tk, const std::string& utf8);

// A text of the program's French (UTF-8) for the screen's stroked font:
// code page 437 with « and » written as '"' and line ends as blanks
// (EditMessage), then cut to 50 characters (EditText).
std::string EditMessage(const std::string& utf8);
std::string EditText(const std::string& utf8);

}  // namespace sylvane
