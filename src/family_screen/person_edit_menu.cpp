/*
 * Turns a person's menu choices and typed answers into calls on the family editor.
 * RunPersonEditMenu asks for an action and hands it to a helper, which gathers what is missing (a
 * sex, a partner, a line of text, a person picked on the tree) before making one editor call. The
 * EditResult of that call goes to Show, the single place where a refusal is displayed or the
 * family is synchronised and redrawn. Persons are passed around as indices into the editor's
 * family, so an index or reference must not be relied on after an edit that adds or removes
 * persons. Text is held as UTF-8 for the editor and turned into code page 437 for the screen.
 */
#include "family_screen/person_edit_menu.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "family/family_file.h"
#include "family_screen/family_answers.h"
#include "family_screen/family_screen.h"
#include "text/cp437.h"
#include "toolkit/console_panel.h"
#include "toolkit/dialogs.h"
#include "toolkit/input.h"
#include "toolkit/menu.h"
#include "toolkit/text_output.h"

namespace sylvane {

namespace {

using family::FamilyPerson;
using family::Phenotype;
using family::Sex;
using family_edit::EditResult;
using family_edit::kNoPerson;

// Where the menus of a person stand, and how wide they are.
constexpr std::int16_t kMenuX = 450;
constexpr std::int16_t kMenuY = 150;
constexpr std::int16_t kMenuWidth = 40;
// The most persons a message names before "et N autres".
constexpr std::size_t kMostNamed = 12;

// These values do not give menu positions, because some items are offered only to some persons.
// RunPersonEditMenu keeps a list that maps each position to its value.
enum PersonItem { kCard, kFutureChild, kFields, kAdd, kDelete, kTwin, kBack };

// The index is not checked, so p must be a valid person. The reference points into the editor's
// own family: fetch it again after an edit instead of keeping it.
const FamilyPerson& PersonOf(const FamilyEditing& editing, int p) {
  return editing.editor().family().persons[static_cast<std::size_t>(p)];
}

std::string IdText(const FamilyEditing& editing, int p) { return EditText(PersonOf(editing, p).id); }

// A menu of at most nine choices and "Retour" (or the given way out) last,
// opened on choice `preselected`; the 0-based choice, or -1 for the way out.
int ChooseIn(Toolkit& tk, const std::vector<std::string>& choices, const std::string& title,
             const std::string& wayOut = "Retour"_cp, int preselected = 0) {
  // One slot is reserved for the way out, so choices beyond the limit are dropped without notice.
  // A caller whose list can grow must cap it itself if its last entry matters, as ChoosePartner
  // does.
  const std::size_t shown = std::min<std::size_t>(choices.size(), kMaxMenuItems - 1);
  MenuItems items{};
  for (std::size_t k = 0; k < shown; ++k) items[k] = choices[k];
  items[shown] = wayOut;
  Menu menu(tk);
  menu.Init(kMenuX, kMenuY, static_cast<std::int16_t>(shown + 4), kMenuWidth, items, title);
  // The menu counts from 1 and the callers from 0. Choice 0 needs no setting here, and a
  // preselection outside the shown choices is ignored.
  if (preselected > 0 && preselected < static_cast<int>(shown)) menu.selected = static_cast<std::int16_t>(preselected + 1);
  const int item = menu.Run();
  menu.Done();
  // With three choices the way out is item 4. Item 2 gives 1, while item 4 and anything below 1
  // give -1, so callers need a single test for going back.
  return item >= 1 && item <= static_cast<int>(shown) ? item - 1 : -1;
}

// Nothing means the user went back, which callers must keep apart from Sex::Unknown, a real answer
// that gets stored.
std::optional<Sex> ChooseSex(Toolkit& tk, const std::string& title) {
  const int k = ChooseIn(tk, {"Masculin"_cp, "Féminin"_cp, "Inconnu"_cp}, title);
  if (k < 0) return std::nullopt;
  return k == 0 ? Sex::Male : k == 1 ? Sex::Female : Sex::Unknown;
}

// One line typed in a panel at the foot of the screen.
std::string TypeLine(Toolkit& tk, const std::string& prompt) {
  // The panel yields code page 437 and the editor's texts are UTF-8, so the line is converted
  // before anyone uses it. Blanks are left in; callers trim where they matter.
  WideConsolePanel panel(tk);
  panel.Init(100, 800);
  panel.Clear();
  panel.DrawFrame();
  return Utf8FromCp437(panel.ReadLine(prompt));
}

// Removes blanks at both ends only and keeps those inside. A line of nothing but blanks becomes
// empty, which callers take as no answer.
std::string Trimmed(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  return std::string(text.substr(first, last - first));
}

// The result of an operation shown: its refusal, or the family drawn
// again with `select` selected and its note, if any. True when done.
bool Show(Toolkit& tk, FamilyEditing& editing, EditingScreen& screen, const EditResult& result, int select) {
  // The family is unchanged on a refusal, so nothing is synchronised and `select` is ignored. The
  // first repaint removes the menu or panel before the message, the second removes the message
  // itself.
  if (!result.ok()) {
    screen.Repaint();
    ShowEditMessage(tk, result.refusal);
    screen.Repaint();
    return false;
  }
  // The synchronisation comes before the screen recomputes its answers and redraws. The note is
  // shown last, over the new drawing, which is why another repaint follows it.
  editing.Sync();
  screen.FamilyChanged(select);
  if (!result.note.empty()) {
    ShowEditMessage(tk, result.note);
    screen.Repaint();
  }
  return true;
}

const char* SexWord(Sex sex) {
  switch (sex) {
    case Sex::Male: return "masculin";
    case Sex::Female: return "féminin";
    default: return "inconnu";
  }
}

const char* PhenotypeWord(Phenotype phenotype) {
  switch (phenotype) {
    case Phenotype::Normal: return "normal";
    case Phenotype::Affected: return "atteint";
    default: return "inconnu";
  }
}

// Each choice of the item steps once round the cycle normal, affected, unknown and back to normal,
// so no second menu is needed.
Phenotype NextPhenotype(Phenotype phenotype) {
  switch (phenotype) {
    case Phenotype::Normal: return Phenotype::Affected;
    case Phenotype::Affected: return Phenotype::Unknown;
    default: return Phenotype::Normal;
  }
}

// Goes round none, 0, 1, 2 and back to none. "None" means the genotype is not known and differs
// from 0, which is a known genotype without a copy. A figure above 2 also returns to none.
std::optional<int> NextGenotype(std::optional<int> copies) {
  if (!copies) return 0;
  if (*copies >= 2) return std::nullopt;
  return *copies + 1;
}

void EditTests(Toolkit& tk, FamilyEditing& editing, EditingScreen& screen, int p) {
  // As in the grid editor's menu, each run opens on the item chosen last.
  int last = 0;
  for (;;) {
    // Read afresh on each turn, so the count in the erase item follows the tests just added or
    // erased.
    const std::size_t count = PersonOf(editing, p).tests.size();
    const int k = ChooseIn(tk,
                           {"Ajoute un test positif"_cp, "Ajoute un test négatif"_cp,
                            EditText("Efface les tests (" + std::to_string(count) + ")")},
                           EditText("Tests de " + PersonOf(editing, p).id), "Sortie"_cp, last);
    if (k < 0) return;
    last = k;
    if (k == 2) {
      // An empty list replaces all the person's tests at once, without asking. The loop goes on,
      // and the menu comes back showing 0.
      Show(tk, editing, screen, editing.editor().SetTests(p, {}), p);
      continue;
    }
    family::TestResult test;
    test.positive = k == 0;
    const std::string sensitivity = Trimmed(TypeLine(tk, "Sensibilité (1 si vide)"_cp));
    const std::string specificity = Trimmed(TypeLine(tk, "Spécificité (1 si vide)"_cp));
    // An empty answer counts as a perfect figure of 1. Otherwise "0,95" and "0.95" both give 0.95.
    test.sensitivity = sensitivity.empty() ? 1.0 : TypedDecimal(sensitivity);
    test.specificity = specificity.empty() ? 1.0 : TypedDecimal(specificity);
    // TypedDecimal accepts no minus sign, so a negative value here can only be its -1 for
    // unreadable text. The test is then dropped whole and the menu opens again, even if the other
    // figure was good.
    if (test.sensitivity < 0 || test.specificity < 0) {
      screen.Repaint();
      ShowEditMessage(tk, "Un nombre de 0 à 1 est attendu, par exemple 0,95");
      screen.Repaint();
      continue;
    }
    Show(tk, editing, screen, editing.editor().AddTest(p, test), p);
  }
}

// These values are compared directly with the menu position, so their order must stay that of the
// texts returned by PersonFieldTexts. Inserting an item in one place only would make a choice
// change the wrong field.
enum FieldItem { kSex, kPhenotype, kClass, kProband, kDeceased, kIdentifier, kTests, kGenotype, kAdopted };

const char* AdoptionWord(family::Adoption adopted) {
  switch (adopted) {
    case family::Adoption::In: return "dans la famille";
    case family::Adoption::Out: return "hors de la famille";
    default: return "non";
  }
}

void EditFields(Toolkit& tk, FamilyEditing& editing, EditingScreen& screen, int p) {
  // As in the grid editor's menu, each run opens on the item chosen last.
  int last = 0;
  for (;;) {
    // The texts are rebuilt on each turn so that the menu shows the value just changed.
    const std::vector<std::string> texts = PersonFieldTexts(PersonOf(editing, p));
    const int k = ChooseIn(tk, texts, IdText(editing, p), "Sortie"_cp, last);
    if (k < 0) return;
    last = k;
    family_edit::FamilyEditor& editor = editing.editor();
    // Fetched inside the loop because the previous turn may have edited the family. The cases
    // below read it only to work out the new value, before the editor is called.
    const FamilyPerson& person = PersonOf(editing, p);
    switch (k) {
      case kSex:
        if (const std::optional<Sex> sex = ChooseSex(tk, "Sexe ?"_cp)) {
          Show(tk, editing, screen, editor.SetSex(p, *sex), p);
        }
        break;
      case kPhenotype:
        Show(tk, editing, screen, editor.SetPhenotype(p, NextPhenotype(person.phenotype)), p);
        break;
      case kClass: {
        const std::string typed = Trimmed(TypeLine(tk, "Classe (1 à 1000)"_cp));
        if (typed.empty()) break;
        // The limit of four characters holds the number to 9999 at most, so atoi cannot overflow.
        // "12" gives 12, while "12a", "-3" and "10000" fail the test and become 0, which the range
        // check below refuses.
        const bool digits = typed.size() <= 4 && std::all_of(typed.begin(), typed.end(), [](char c) {
          return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
        const int value = digits ? std::atoi(typed.c_str()) : 0;
        if (value < 1 || value > family::kLargestLiabilityClass) {
          screen.Repaint();
          ShowEditMessage(tk, "La classe est un nombre entier de 1 à 1000");
          screen.Repaint();
          break;
        }
        Show(tk, editing, screen, editor.SetLiabilityClass(p, value), p);
        break;
      }
      case kProband:
        Show(tk, editing, screen, editor.SetProband(p, !person.proband), p);
        break;
      case kDeceased:
        Show(tk, editing, screen, editor.SetDeceased(p, !person.deceased), p);
        break;
      case kIdentifier: {
        const std::string typed = Trimmed(TypeLine(tk, "Identifiant"_cp));
        // An empty line leaves the identifier as it was; the repaint then only clears the typing
        // panel. It cannot be used to erase an identifier.
        if (!typed.empty()) Show(tk, editing, screen, editor.SetIdentifier(p, typed), p);
        else screen.Repaint();
        break;
      }
      case kTests:
        EditTests(tk, editing, screen, p);
        break;
      case kGenotype:
        Show(tk, editing, screen, editor.SetKnownGenotype(p, NextGenotype(person.knownGenotype)), p);
        break;
      case kAdopted: {
        const int a = ChooseIn(tk, {"Non adopté"_cp, "Adopté dans la famille"_cp, "Adopté hors de la famille"_cp},
                               "Adoption ?"_cp);
        if (a < 0) break;
        // Position 0, "Non adopté", falls through to None. Going back was handled above, so it
        // never resets the adoption.
        const family::Adoption adopted = a == 1 ? family::Adoption::In : a == 2 ? family::Adoption::Out
                                                                             : family::Adoption::None;
        Show(tk, editing, screen, editor.SetAdopted(p, adopted), p);
        break;
      }
      default:
        break;
    }
  }
}

// The partner of a child: one of the person's partners, or kNoPerson for
// "partenaire inconnu"; nothing when the user goes back.
std::optional<int> ChoosePartner(Toolkit& tk, const FamilyEditing& editing, int p, bool unknownOffered) {
  const std::vector<family_edit::Index> partners = editing.editor().PartnersOf(p);
  std::vector<std::string> choices;
  // When the unknown partner is offered, one slot is taken from the listed partners. Without this,
  // ChooseIn would cut off that last entry for a person with many partners.
  const std::size_t listed = std::min<std::size_t>(partners.size(), kMaxMenuItems - 1 - (unknownOffered ? 1 : 0));
  for (std::size_t k = 0; k < listed; ++k) choices.push_back(IdText(editing, partners[k]));
  if (unknownOffered) choices.push_back("partenaire inconnu"_cp);
  const int k = ChooseIn(tk, choices, "Avec qui ?"_cp);
  if (k < 0) return std::nullopt;
  // Positions below `listed` are real partners, and the one just after them is the unknown
  // partner. With two partners, 0 and 1 are theirs and 2 gives kNoPerson.
  if (static_cast<std::size_t>(k) < listed) return partners[static_cast<std::size_t>(k)];
  return kNoPerson;
}

// Picks the person to select after children are added. For added = {7, 8, 9}, an unknown partner
// gives 8, since 7 is the partner created with the children; a known partner gives 7. The -1 for
// an empty list asks the screen to keep its selection.
int FirstChild(const EditResult& result, int partner) {
  if (result.added.empty()) return -1;
  // A new partner comes first, then the children.
  if (partner == kNoPerson && result.added.size() > 1) return result.added[1];
  return result.added.front();
}

// As with the fields, these values are menu positions and must follow the order of the texts in
// AddPersons.
enum AddItem { kParents, kNewPartner, kFamilyPartner, kOneChild, kChildren, kSibling };

void AddPersons(Toolkit& tk, FamilyEditing& editing, EditingScreen& screen, int p) {
  const int k = ChooseIn(tk,
                         {"Les parents"_cp, "Un partenaire nouveau"_cp, "Un partenaire de la famille"_cp,
                          "Un enfant"_cp, "Plusieurs enfants"_cp, "Un frère ou une soeur"_cp},
                         EditText("Ajoute à " + PersonOf(editing, p).id));
  family_edit::FamilyEditor& editor = editing.editor();
  switch (k) {
    case kParents:
      Show(tk, editing, screen, editor.AddParents(p), p);
      break;
    case kNewPartner: {
      // The result is kept in a variable because the person to select, the new partner, is known
      // only from `added`. On a refusal the list may be empty, and p stands in for it.
      const EditResult result = editor.AddPartner(p);
      Show(tk, editing, screen, result, result.added.empty() ? p : result.added.front());
      break;
    }
    case kFamilyPartner: {
      // The menu must be off the screen before the user picks a person on the tree it covers.
      screen.Repaint();
      const int partner = screen.ChoosePerson(EditText("Partenaire de " + PersonOf(editing, p).id +
                                                       " : flèches puis Entrée"));
      if (partner < 0) {
        screen.Repaint();
        break;
      }
      Show(tk, editing, screen, editor.AddPartner(p, partner), partner);
      break;
    }
    case kOneChild: {
      const std::optional<int> partner = ChoosePartner(tk, editing, p, true);
      // This tests whether an answer was given, not its value: kNoPerson is a valid answer here
      // and goes on to the editor.
      if (!partner) break;
      const std::optional<Sex> sex = ChooseSex(tk, "Sexe de l enfant ?"_cp);
      if (!sex) break;
      const EditResult result = editor.AddChild(p, *partner, *sex);
      Show(tk, editing, screen, result, FirstChild(result, *partner));
      break;
    }
    case kChildren: {
      const std::optional<int> partner = ChoosePartner(tk, editing, p, true);
      if (!partner) break;
      const std::string typed = TypeLine(tk, "Sexes (m f i), ex. mff"_cp);
      // Blank input is treated as giving up and is told apart here from wrong letters, since
      // SexesFromLetters returns an empty list for both.
      if (Trimmed(typed).empty()) break;
      const std::vector<Sex> sexes = SexesFromLetters(typed);
      if (sexes.empty()) {
        screen.Repaint();
        ShowEditMessage(tk, "Une lettre par enfant : m masculin, f féminin, i inconnu");
        screen.Repaint();
        break;
      }
      const EditResult result = editor.AddChildren(p, *partner, sexes);
      Show(tk, editing, screen, result, FirstChild(result, *partner));
      break;
    }
    case kSibling: {
      const std::optional<Sex> sex = ChooseSex(tk, "Sexe ?"_cp);
      if (!sex) break;
      const EditResult result = editor.AddSibling(p, *sex);
      Show(tk, editing, screen, result, result.added.empty() ? p : result.added.front());
      break;
    }
    default:
      break;
  }
}

std::optional<family::Zygosity> ChooseZygosity(Toolkit& tk) {
  const int k = ChooseIn(tk, {"Vrais jumeaux"_cp, "Faux jumeaux"_cp, "Zygotie inconnue"_cp}, "Zygotie ?"_cp);
  if (k < 0) return std::nullopt;
  return k == 0 ? family::Zygosity::Monozygotic : k == 1 ? family::Zygosity::Dizygotic : family::Zygosity::Unknown;
}

// The co-twin chosen on the screen, then the zygosity.
void MakeTwin(Toolkit& tk, FamilyEditing& editing, EditingScreen& screen, int p) {
  screen.Repaint();
  const int other = screen.ChoosePerson(EditText("Jumeau de " + PersonOf(editing, p).id + " : flèches puis Entrée"));
  // Clears the prompt whether or not someone was chosen, so the zygosity menu opens over a plain
  // tree.
  screen.Repaint();
  if (other < 0) return;
  const std::optional<family::Zygosity> zygosity = ChooseZygosity(tk);
  if (!zygosity) {
    screen.Repaint();
    return;
  }
  Show(tk, editing, screen, editing.editor().MakeTwins(p, other, *zygosity), p);
}

// Positions in the menu of Twins, in the order of its texts.
enum TwinItem { kAnotherTwin, kZygosity, kLeaveTwins };

// "Jumeau": a person who is no twin chooses the co-twin straight away; a
// twin may also change the zygosity of the group or leave it.
void Twins(Toolkit& tk, FamilyEditing& editing, EditingScreen& screen, int p) {
  // A negative group means the person is not yet a twin, so there is no zygosity to change and no
  // group to leave.
  if (editing.editor().TwinGroupOf(p) < 0) {
    MakeTwin(tk, editing, screen, p);
    return;
  }
  const int k = ChooseIn(tk, {"Un jumeau de plus"_cp, "Zygotie"_cp, "N est plus jumeau"_cp},
                         EditText("Jumeaux de " + PersonOf(editing, p).id));
  switch (k) {
    case kAnotherTwin: MakeTwin(tk, editing, screen, p); break;
    case kZygosity:
      if (const std::optional<family::Zygosity> zygosity = ChooseZygosity(tk)) {
        Show(tk, editing, screen, editing.editor().SetTwinZygosity(p, *zygosity), p);
      } else {
        screen.Repaint();
      }
      break;
    case kLeaveTwins: Show(tk, editing, screen, editing.editor().LeaveTwinGroup(p), p); break;
    default: screen.Repaint(); break;
  }
}

void FutureChild(Toolkit& tk, FamilyEditing& editing, EditingScreen& screen, int p) {
  const std::vector<family_edit::Index> partners = editing.editor().PartnersOf(p);
  if (partners.empty()) return;
  // A single partner is taken without asking. With several, the unknown partner is not offered, so
  // `chosen` is an existing person whenever it is set.
  int other = partners.front();
  if (partners.size() > 1) {
    const std::optional<int> chosen = ChoosePartner(tk, editing, p, false);
    if (!chosen) return;
    other = *chosen;
  }
  const EditResult result = editing.editor().AddFutureChild(p, other, Sex::Unknown);
  // The card opens only once Show has succeeded, because by then the child's answers have been
  // computed. After a refusal there is no child to show.
  if (Show(tk, editing, screen, result, result.added.empty() ? p : result.added.front()) && !result.added.empty()) {
    screen.ShowCard(result.added.front());
  }
}

// The persons named, the first kMostNamed of them.
std::string NamedPersons(const FamilyEditing& editing, const std::vector<family_edit::Index>& persons) {
  std::string text;
  const std::size_t named = std::min(persons.size(), kMostNamed);
  for (std::size_t k = 0; k < named; ++k) {
    if (k > 0) text += ", ";
    text += PersonOf(editing, persons[k]).id;
  }
  // The rest is counted, not dropped in silence: 15 persons give 12 names and " et 3 autres".
  if (persons.size() > named) text += " et " + std::to_string(persons.size() - named) + " autres";
  return text;
}

// The lines of a message in a box just above the confirmation, below the
// first rows of the tree, without waiting.
void MessageLines(Toolkit& tk, const std::string& utf8) {
  // The text is converted before wrapping, so one byte is one character and the line sizes below
  // can serve as widths. At most eight lines are kept, to leave room for the confirmation under
  // the box.
  std::vector<std::string> lines = WrapText(EditMessage(utf8), kMaxTextLength);
  if (lines.size() > 8) lines.resize(8);
  std::size_t width = 0;
  for (const std::string& line : lines) width = std::max(width, line.size());
  const ScreenPoint cell = PerMilleToCell(tk, ScreenPoint{50, 520});
  HideMouse(tk);
  DrawBox(tk, cell.x, cell.y, 1, static_cast<int>(lines.size()), static_cast<int>(width) + 3);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    GotoCell(tk, cell.x, cell.y + 1 + static_cast<int>(k));
    WriteText(tk, lines[k]);
  }
}

}  // namespace

void DeletePersonAsked(Toolkit& tk, FamilyEditing& editing, EditingScreen& screen, int p) {
  // The plan only says what a deletion would take. The family stays untouched until Delete is
  // called at the end, so leaving before then needs no undoing.
  const family_edit::DeletionPlan plan = editing.editor().PlanDeletion(p);
  if (!plan.ok()) {
    screen.Repaint();
    ShowEditMessage(tk, plan.refusal);
    screen.Repaint();
    return;
  }
  if (plan.NeedsConfirmation()) {
    // The person is framed along with those cut off, but the message lists only the latter because
    // it already names the person.
    std::vector<family_edit::Index> taken{plan.person};
    taken.insert(taken.end(), plan.cutOff.begin(), plan.cutOff.end());
    screen.MarkPersons(taken);
    MessageLines(tk, "Supprimer " + PersonOf(editing, p).id + " coupe aussi de la famille : " +
                         NamedPersons(editing, plan.cutOff) + " (" + std::to_string(plan.cutOff.size()) +
                         (plan.cutOff.size() > 1 ? " personnes)" : " personne)"));
    if (!Confirm(tk, "Vous êtes sûr de vouloir supprimer ?"_cp)) {
      screen.Repaint();
      return;
    }
  }
  // The person before it takes the selection (indices move down past it).
  Show(tk, editing, screen, editing.editor().Delete(p), std::max(0, p - 1));
}

void RunPersonEditMenu(Toolkit& tk, FamilyEditing& editing, EditingScreen& screen, int p) {
  const bool partners = !editing.editor().PartnersOf(p).empty();
  // `kinds` and `texts` must grow together, since the position chosen in one is looked up in the
  // other. For a person with parents but no partner, position 1 is kFields; with a partner it is
  // kFutureChild.
  std::vector<PersonItem> kinds{kCard};
  std::vector<std::string> texts{"Fiche"_cp};
  if (partners) {
    kinds.push_back(kFutureChild);
    texts.push_back("Enfant à venir"_cp);
  }
  // std::pair deduces const char* for the literals, which lets texts of different lengths share
  // one list.
  for (const auto& [kind, text] : {std::pair{kFields, "Caractères"}, std::pair{kAdd, "Ajoute"},
                                   std::pair{kDelete, "Supprime"}}) {
    kinds.push_back(kind);
    texts.push_back(Cp437(text));
  }
  // Twins are siblings of the same parents: offered to a person who has them.
  if (!editing.editor().family().IsFounder(static_cast<std::size_t>(p))) {
    kinds.push_back(kTwin);
    texts.push_back("Jumeau"_cp);
  }
  const int k = ChooseIn(tk, texts, EditText("Personne " + PersonOf(editing, p).id));
  // Removes the menu before the action starts, and also when the user goes back.
  screen.Repaint();
  if (k < 0) return;
  switch (kinds[static_cast<std::size_t>(k)]) {
    case kCard: screen.ShowCard(p); break;
    case kFutureChild: FutureChild(tk, editing, screen, p); break;
    case kFields: EditFields(tk, editing, screen, p); screen.Repaint(); break;
    case kAdd: AddPersons(tk, editing, screen, p); break;
    case kDelete: DeletePersonAsked(tk, editing, screen, p); break;
    case kTwin: Twins(tk, editing, screen, p); break;
    default: break;
  }
}

int ChoosePersonInView(Toolkit& tk, FamilyView& view, std::string_view prompt, const std::function<void()>& redraw) {
  const ScreenPoint cell = PerMilleToCell(tk, ScreenPoint{50, 950});
  // The prompt is in code page 437, so its size in bytes is its width in characters.
  const auto showPrompt = [&] {
    HideMouse(tk);
    DrawBox(tk, cell.x, cell.y, 1, 1, static_cast<int>(prompt.size()) + 3);
    GotoCell(tk, cell.x, cell.y + 1);
    WriteText(tk, prompt);
    ShowMouse(tk);
  };
  showPrompt();
  for (;;) {
    bool left = false;
    bool right = false;
    if (PollMouseButtons(tk, left, right)) {
      // The person is looked up where the button went down, then the release is waited for, so the
      // same press is not taken as a new click later. A click on nobody is ignored and the choice
      // continues.
      const int p = view.PersonAt(tk.mouseX, tk.mouseY);
      while (PollMouseButtons(tk, left, right)) WaitForInput(tk);
      if (p >= 0) return p;
      continue;
    }
    if (!KeyWaiting(tk)) {
      WaitForInput(tk);
      continue;
    }
    const KeyCode key = ReadKey(tk);
    if (key == keyEnter) return view.Selected();
    if (key == keyEsc) return -1;
    if (key != keyExtended) continue;
    bool moved = false;
    // Arrow and page keys arrive as two codes, keyExtended and then the key itself. The second
    // must be read here even when it is of no use, or it would be taken for an ordinary key on the
    // next turn.
    switch (ReadKey(tk)) {
      case keyUp: moved = view.Move(SelectionMove::Up); break;
      case keyDown: moved = view.Move(SelectionMove::Down); break;
      case keyLeft: moved = view.Move(SelectionMove::Left); break;
      case keyRight: moved = view.Move(SelectionMove::Right); break;
      case keyPageUp: moved = view.Scroll(ScrollMove::PageUp); break;
      case keyPageDown: moved = view.Scroll(ScrollMove::PageDown); break;
      default: break;
    }
    // The redrawn tree covers the prompt, so the prompt is put back after it. A key that moved
    // nothing costs no redraw.
    if (moved) {
      redraw();
      showPrompt();
    }
  }
}

std::vector<std::string> PersonFieldTexts(const FamilyPerson& person) {
  std::string genotype = "aucun";
  // A known genotype of 0 must read "0 copie" and not "aucun", so the test is whether a figure is
  // present, not whether it is zero.
  if (person.knownGenotype) {
    genotype = std::to_string(*person.knownGenotype) + (*person.knownGenotype > 1 ? " copies" : " copie");
  }
  const std::size_t tests = person.tests.size();
  return {
      EditText(std::string("Sexe : ") + SexWord(person.sex)),
      EditText(std::string("Phénotype : ") + PhenotypeWord(person.phenotype)),
      EditText("Classe : " + std::to_string(person.liabilityClass)),
      EditText(std::string("Cas index : ") + (person.proband ? "oui" : "non")),
      EditText(std::string("Décédé : ") + (person.deceased ? "oui" : "non")),
      EditText("Identifiant : " + person.id),
      EditText("Tests : " + (tests == 0 ? std::string("aucun") : std::to_string(tests))),
      EditText("Génotype connu : " + genotype),
      EditText(std::string("Adopté : ") + AdoptionWord(person.adopted)),
  };
}

// One wrong letter empties the whole list, so no child is added from a half-understood line. "M
// f?" gives male, female, unknown; "mxf" gives nothing.
std::vector<Sex> SexesFromLetters(std::string_view typed) {
  std::vector<Sex> sexes;
  for (const char c : typed) {
    switch (std::tolower(static_cast<unsigned char>(c))) {
      case ' ': break;
      case 'm': case 'g': case 'h': sexes.push_back(Sex::Male); break;
      case 'f': sexes.push_back(Sex::Female); break;
      case 'i': case '?': sexes.push_back(Sex::Unknown); break;
      default: return {};
    }
  }
  return sexes;
}

// The characters are checked before strtod, which would otherwise stop quietly at the first bad
// one or accept forms such as "1e3". ",5" gives 0.5 and "5," gives 5, while "1.2.3", a lone "."
// and text over 20 characters give -1.
double TypedDecimal(std::string_view typed) {
  std::string text(typed);
  std::replace(text.begin(), text.end(), ',', '.');
  if (text.empty() || text.size() > 20) return -1;
  bool point = false;
  bool digit = false;
  for (const char c : text) {
    if (c == '.') {
      if (point) return -1;
      point = true;
    } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      digit = true;
    } else {
      return -1;
    }
  }
  if (!digit) return -1;
  return std::strtod(text.c_str(), nullptr);
}

// The quotes are replaced in the UTF-8 bytes because this text goes to ShowLongMessage
// unconverted, unlike that of EditMessage. Other characters that begin with C2 pass through
// unchanged.
void ShowEditMessage(Toolkit& tk, const std::string& utf8) {
  std::string plain;
  for (std::size_t k = 0; k < utf8.size(); ++k) {
    // « and » are C2 AB and C2 BB in UTF-8.
    if (k + 1 < utf8.size() && utf8[k] == '\xC2' && (utf8[k + 1] == '\xAB' || utf8[k + 1] == '\xBB')) {
      plain += '"';
      ++k;
    } else {
      plain += utf8[k];
    }
  }
  ShowLongMessage(tk, plain);
}

std::string EditMessage(const std::string& utf8) {
  std::string text = Cp437(utf8);
  for (char& c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would never equal 0xAE or 0xAF,
    // the guillemets of code page 437.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == 0xAE || u == 0xAF) c = '"';
    if (c == '\n' || c == '\t') c = ' ';
  }
  return text;
}

// The cut comes after the conversion, when each character is one byte, so it cannot split an
// accented letter.
std::string EditText(const std::string& utf8) { return CutText(EditMessage(utf8)); }

}  // namespace sylvane
