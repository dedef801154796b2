/*
 * Puts the questions about the family as a whole and hands the answers back as plain values,
 * without changing a family. Each menu is run, closed with Done, and its item number, counted from
 * 1, mapped to an answer; a number that fits no real choice counts as giving up.
 */
#include "family_screen/family_edit_dialogs.h"

#include "family_screen/person_edit_menu.h"
#include "text/cp437.h"
#include "toolkit/console_panel.h"
#include "toolkit/menu.h"
#include "toolkit/sound.h"

namespace sylvane {

namespace {

// The family's menu is 42 cells wide: its items keep to 38 characters.
constexpr std::size_t kLongestItem = 38;

// The cut comes after EditText, so the limit holds for the text as the menu gets it: "Annule : "
// takes 9 of the 38 characters and leaves 29 for the label.
std::string Labelled(const std::string& item, const std::string& label) {
  std::string text = EditText(label.empty() ? item : item + " : " + label);
  if (text.size() > kLongestItem) text.resize(kLongestItem);
  return text;
}

}  // namespace

LeaveAnswer AskBeforeLeaving(Toolkit& tk) {
  Beep(tk);
  Menu menu(tk);
  menu.Init(300, 400, 6, 40,
            MenuItems{"Enregistre"_cp, "Sortie sans enregistrer"_cp, "Annulation"_cp},
            "Vous êtes sûr de vouloir sortir ?"_cp);
  // Two steps from the first item reach the third, "Annulation".
  menu.SelectNext();
  menu.SelectNext();
  const int item = menu.Run();
  menu.Done();
  if (item == 1) return LeaveAnswer::Save;
  if (item == 2) return LeaveAnswer::Leave;
  return LeaveAnswer::Stay;
}

std::optional<NewFamilyAnswers> AskNewFamily(Toolkit& tk) {
  WideConsolePanel panel(tk);
  panel.Init(100, 800);
  panel.Clear();
  panel.DrawFrame();
  std::string name = Utf8FromCp437(panel.ReadLine("Nom de la nouvelle famille"_cp));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  // A line of spaces only is empty after the trimming and gives up too.
  if (name.empty()) return std::nullopt;
  Menu menu(tk);
  menu.Init(600, 150, 7, 40, MenuItems{"Masculin"_cp, "Féminin"_cp, "Inconnu"_cp, "Retour"_cp},
            "Sexe du consultant ?"_cp);
  const int item = menu.Run();
  menu.Done();
  // "Retour" is item 4 and falls outside the range, so the typed name is dropped with it.
  if (item < 1 || item > 3) return std::nullopt;
  return NewFamilyAnswers{name, item == 1 ? family::Sex::Male : item == 2 ? family::Sex::Female
                                                                          : family::Sex::Unknown};
}

std::string UndoItemText(const family_edit::FamilyEditor& editor) {
  return Labelled("Annule", editor.UndoLabel());
}

std::string RedoItemText(const family_edit::FamilyEditor& editor) {
  return Labelled("Rétablit", editor.RedoLabel());
}

}  // namespace sylvane
