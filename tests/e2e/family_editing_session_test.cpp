// Whole-program sessions of the family drawn in the window, as a counsellor
// draws one during an interview: a new family from the tools menu, then
// person by person through the person's menu (right click, then keys), a
// first-cousin marriage with an affected child and a childless married-in
// partner; saved, read back in the window and by the companion, whose
// words must be the card's. Undo and redo through a session, refusals
// shown, and the reference images of the person's menu and of the family
// drawn from nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "e2e/family_session.h"
#include "family/family_json.h"
#include "family_edit/family_editor.h"
#include "family_screen/family_answers.h"
#include "support/golden.h"
#include "text/cp437.h"
#include "toolkit/text_output.h"

namespace sylvane::testing {
namespace {

using family::Sex;
using family_edit::FamilyEditor;
using family_edit::kNoPerson;

constexpr int kCardWidth = 50;
constexpr int kCardValueColumn = 16;

// The person with identifier `id`, or -1.
int IndexOf(const family::Family& family, const std::string& id) {
  for (std::size_t i = 0; i < family.size(); ++i) {
    if (family.persons[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// The session's script, with the family as it stands after each step
// kept beside it (built with the same operations on an editor of the
// test's own), so that each click lands where the person is drawn then.
class Drawing {
 public:
  explicit Drawing(Session& s) : s_(s) {}

  // From the main menu: "outils", "Famille d un fichier", then the last
  // entry of the list, "Nouvelle famille", with no family file around;
  // its name and "Masculin".
  void NewFamily(const std::string& name) {
    s_.Down(3);
    s_.Enter();
    s_.Down(4);
    s_.Enter();
    s_.Down(1);
    s_.Space();
    s_.Type(name);
    s_.Enter();
    editor_ = FamilyEditor::NewFamily(name, Sex::Male);
  }

  void RightClick(const std::string& id) { Click(id, 2); }
  void LeftClick(const std::string& id) { Click(id, 1); }
  void Click(const std::string& id, int buttons) {
    const Point p = FamilyPersonPixel(editor_.family(), id);
    ASSERT_GE(p.x, 0) << id;
    s_.host.QueueMove(p.x, p.y);
    s_.host.QueueClick(p.x, p.y, buttons);
  }
  void Keys(std::string_view keys) { s_.Keys(keys); }
  void Right() { s_.Right(); }
  FamilyEditor& editor() { return editor_; }
  int At(const std::string& id) const { return IndexOf(editor_.family(), id); }

 private:
  Session& s_;
  FamilyEditor editor_ = FamilyEditor::NewFamily("", Sex::Male);
};

// The person's menu: "Fiche", ("Enfant à venir" with partners),
// "Caractères", "Ajoute", "Supprime", "Retour"; the add menu: "Les
// parents", "Un partenaire nouveau", "Un partenaire de la famille", "Un
// enfant", "Plusieurs enfants", "Un frère ou une soeur", "Retour".
std::string AddItem(bool partners) { return partners ? "ddd e" : "dd e"; }

// The first cousins drawn from the consultand "1":
//   1 (the consultand) gets parents 2 and 3, 2 gets parents 4 and 5 and a
//   sister 6; 6 a daughter 8 with a new partner 7; 1 and his cousin 8
//   become a couple and have a son 9, affected and the proband; 1's
//   brother 10 gets a new partner 11, childless.
// With `byKeys`, the cousin is chosen as the partner by the arrows and
// Enter rather than by a click.
void DrawCousins(Drawing& d, bool byKeys = false) {
  FamilyEditor& e = d.editor();
  d.NewFamily("Cousins");
  d.RightClick("1");
  d.Keys(AddItem(false) + "e");  // "Les parents"
  ASSERT_TRUE(e.AddParents(d.At("1")).ok());
  d.RightClick("2");
  d.Keys(AddItem(true) + "e");
  ASSERT_TRUE(e.AddParents(d.At("2")).ok());
  d.RightClick("2");
  d.Keys(AddItem(true) + "ddddd e d e");  // a sister: "Féminin"
  ASSERT_TRUE(e.AddSibling(d.At("2"), Sex::Female).ok());
  d.RightClick("6");
  d.Keys(AddItem(false) + "ddd e e d e");  // a child, "partenaire inconnu", "Féminin"
  ASSERT_TRUE(e.AddChild(d.At("6"), kNoPerson, Sex::Female).ok());
  d.RightClick("1");
  d.Keys(AddItem(false) + "dd e");  // "Un partenaire de la famille", then 8 chosen on the screen
  if (byKeys) {
    // From "1", selected, to its neighbour on the right in the row.
    FamilyView view(e.family(), FamilyTreeArea());
    view.Select(d.At("1"));
    ASSERT_TRUE(view.Move(SelectionMove::Right));
    ASSERT_EQ(view.Selected(), d.At("8"));
    d.Right();
    d.Keys("e");
  } else {
    d.LeftClick("8");
  }
  ASSERT_TRUE(e.AddPartner(d.At("1"), d.At("8")).ok());
  d.RightClick("1");
  d.Keys(AddItem(true) + "ddd e e e");  // a child with 8, "Masculin"
  ASSERT_TRUE(e.AddChild(d.At("1"), d.At("8"), Sex::Male).ok());
  d.RightClick("9");
  d.Keys("d e  d e e  dd e x");  // "Caractères": phenotype normal then affected, proband
  ASSERT_TRUE(e.SetPhenotype(d.At("9"), family::Phenotype::Affected).ok());
  ASSERT_TRUE(e.SetProband(d.At("9"), true).ok());
  d.RightClick("1");
  d.Keys(AddItem(true) + "ddddd e e");  // a brother
  ASSERT_TRUE(e.AddSibling(d.At("1"), Sex::Male).ok());
  d.RightClick("10");
  d.Keys(AddItem(false) + "d e");  // "Un partenaire nouveau"
  ASSERT_TRUE(e.AddPartner(d.At("10")).ok());
}

// The risk of `id` in the companion's words on `file`, and its exit code.
struct CompanionAnswer {
  int exitCode = -1;
  std::string affected, carrier;
};

CompanionAnswer CompanionRisk(const std::filesystem::path& file, const std::string& id) {
  const std::string command =
      std::string(SYLVANE_CLI_PROGRAM) + " risk '" + file.string() + "' --person '" + id + "'";
  FILE* pipe = popen(command.c_str(), "r");
  CompanionAnswer answer;
  if (pipe == nullptr) return answer;
  std::string out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  const int status = pclose(pipe);
  answer.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::string affectedKey = "risque d'être atteint : ";
  const std::string carrierKey = " ; risque de porter l'allèle : ";
  const std::size_t a = out.find(affectedKey);
  const std::size_t b = out.find(carrierKey);
  const std::size_t end = out.find('\n', b == std::string::npos ? 0 : b);
  if (a == std::string::npos || b == std::string::npos || end == std::string::npos) {
    ADD_FAILURE() << command << "\n" << out;
    return answer;
  }
  answer.affected = out.substr(a + affectedKey.size(), b - a - affectedKey.size());
  answer.carrier = out.substr(b + carrierKey.size(), end - b - carrierKey.size());
  return answer;
}

std::string CardValue(const std::vector<FamilyCardLine>& lines, const std::string& label) {
  for (const FamilyCardLine& line : lines) {
    if (line.label == Cp437(label)) return Utf8FromCp437(line.value);
  }
  ADD_FAILURE() << "no card line " << label;
  return {};
}

// The card as the screen draws its lines, at the top of the screen or
// just above the results panel (whichever half of the tree the person is
// not in): true when one of the two is on the screen.
bool CardShown(Session& s, const std::vector<FamilyCardLine>& lines) {
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  EnterGraphicsMode(tk);
  ApplyColours(tk);
  const int col = tk.screenCols - kCardWidth - 1;
  const int panelRow = PerMilleToCell(tk, ScreenPoint{100, 700}).y;
  const int height = static_cast<int>(lines.size());
  for (const int row : {2, panelRow - height - 2}) {
    ClearScreen(tk);
    DrawBox(tk, col, row, 1, height, kCardWidth);
    int r = row;
    for (const FamilyCardLine& line : lines) {
      ++r;
      GotoCell(tk, col, r);
      WriteText(tk, line.label);
      GotoCell(tk, col + kCardValueColumn, r);
      WriteText(tk, line.value.substr(0, kCardWidth - kCardValueColumn - 1));
    }
    const int x1 = col * tk.cellWidth - 2;
    const int y1 = row * tk.cellHeight - 2;
    const int x2 = (col + kCardWidth) * tk.cellWidth + 2;
    const int y2 = (row + height) * tk.cellHeight + 2;
    if (s.host.canvas().Capture(x1, y1, x2, y2) == host.canvas().Capture(x1, y1, x2, y2)) return true;
  }
  return false;
}

TEST(FamilyEditingSession, FirstCousinsDrawnSavedAndAnsweredAsTheCompanionDoes) {
  Session s;
  Drawing d(s);
  DrawCousins(d);
  d.Keys("x dd e");  // the family's menu, "Enregistre"
  s.SeeMessage();
  d.LeftClick("1");  // the consultand's card
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  ASSERT_TRUE(s.program.openFamily.has_value());
  const FamilyDocument& open = *s.program.openFamily;
  const family::Family& drawn = d.editor().family();
  EXPECT_EQ(family::FamilyJsonText(open.family, open.model), family::FamilyJsonText(drawn, d.editor().model()));
  ASSERT_EQ(open.family.size(), 11u);
  EXPECT_FALSE(open.unsaved);
  // The cousins' couple, the affected proband, the childless partner.
  const auto& persons = open.family.persons;
  EXPECT_EQ(persons[8].father, 0);
  EXPECT_EQ(persons[8].mother, 7);
  EXPECT_EQ(persons[8].phenotype, family::Phenotype::Affected);
  EXPECT_TRUE(persons[8].proband);
  EXPECT_TRUE(persons[9].partner == 10 || persons[10].partner == 9);

  // Saved in the program's folder, it reads back as the same family.
  const std::filesystem::path saved = s.program.directory / "Cousins.json";
  ASSERT_TRUE(std::filesystem::exists(saved));
  const FamilyDocument reread = ReadFixtureDocument(saved);
  EXPECT_EQ(family::FamilyJsonText(reread.family, reread.model), family::FamilyJsonText(open.family, open.model));

  // The card of the consultand (and of the married-in partner) in the
  // companion's words on the saved file.
  const counselling::QuestionResult question = AskFamily(open);
  ASSERT_TRUE(question.ok()) << question.error;
  for (const std::string id : {"1", "11"}) {
    SCOPED_TRACE(id);
    const CompanionAnswer answer = CompanionRisk(saved, id);
    EXPECT_EQ(answer.exitCode, 0);
    const std::vector<FamilyCardLine> card = FamilyCardLines(open, question, IndexOf(open.family, id));
    EXPECT_EQ(CardValue(card, "Risque atteint"), answer.affected);
    EXPECT_EQ(CardValue(card, "Risque porteur"), answer.carrier);
    if (id == "1") {
      EXPECT_TRUE(CardShown(s, card));
    }
  }

  // The family as drawn, the tree without the card.
  {
    Session g;
    Drawing e(g);
    DrawCousins(e);
    g.Run();
    ASSERT_TRUE(g.waitingForInput);
    ExpectMatchesGolden(g.host.Screenshot(), "family_edit_cousins_drawn");
  }

  // Opened again in the window: the same family, nothing to save.
  Session t;
  const std::filesystem::path again = t.program.directory / "Cousins.json";
  std::filesystem::copy_file(saved, again);
  t.program.startFamily = again.string();
  t.Run();
  ASSERT_TRUE(t.waitingForInput);
  ASSERT_TRUE(t.program.openFamily.has_value());
  EXPECT_EQ(family::FamilyJsonText(t.program.openFamily->family, t.program.openFamily->model),
            family::FamilyJsonText(open.family, open.model));
  EXPECT_FALSE(t.program.openFamily->unsaved);
}

// Identical twins made from the person's menu: "Jumeau", the brother
// chosen on the screen, "Vrais jumeaux"; a sister refused as an identical
// twin in the message box; the brother affected and adopted out from
// "Caractères". Saved, the card of the unaffected twin says what the
// companion says on the file, which differs from the answer for ordinary
// brothers: the twins count as one genotype.
TEST(FamilyEditingSession, IdenticalTwinsMadeFromThePersonsMenu) {
  Session s;
  Drawing d(s);
  FamilyEditor& e = d.editor();
  d.NewFamily("Jumeaux");
  d.RightClick("1");
  d.Keys(AddItem(false) + "e");  // "Les parents" 2 and 3
  ASSERT_TRUE(e.AddParents(d.At("1")).ok());
  d.RightClick("1");
  d.Keys(AddItem(false) + "ddddd e e");  // a brother 4
  ASSERT_TRUE(e.AddSibling(d.At("1"), Sex::Male).ok());
  d.RightClick("1");
  d.Keys(AddItem(false) + "ddddd e d e");  // a sister 5
  ASSERT_TRUE(e.AddSibling(d.At("1"), Sex::Female).ok());
  // The person's menu of 1 (no partner): "Fiche", "Caractères", "Ajoute",
  // "Supprime", "Jumeau".
  d.RightClick("1");
  d.Keys("dddd e");
  d.LeftClick("5");
  d.Keys("e");  // "Vrais jumeaux": refused, a brother and a sister
  EXPECT_FALSE(e.MakeTwins(d.At("1"), d.At("5"), family::Zygosity::Monozygotic).ok());
  s.SeeMessage();
  d.RightClick("1");
  d.Keys("dddd e");
  d.LeftClick("4");
  d.Keys("e");
  ASSERT_TRUE(e.MakeTwins(d.At("1"), d.At("4"), family::Zygosity::Monozygotic).ok());
  d.RightClick("4");
  // "Caractères": phenotype normal then affected; adoption (the ninth
  // item), "Adopté hors de la famille".
  d.Keys("d e  d e e  ddddddd e dd e x");
  ASSERT_TRUE(e.SetPhenotype(d.At("4"), family::Phenotype::Affected).ok());
  ASSERT_TRUE(e.SetAdopted(d.At("4"), family::Adoption::Out).ok());
  d.Keys("x dd e");  // "Enregistre"
  s.SeeMessage();
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  ASSERT_TRUE(s.program.openFamily.has_value());
  const FamilyDocument& open = *s.program.openFamily;
  EXPECT_EQ(family::FamilyJsonText(open.family, open.model), family::FamilyJsonText(e.family(), e.model()));
  ASSERT_EQ(open.family.twins.size(), 1u);
  EXPECT_EQ(open.family.twins[0], (family::TwinGroup{{0, 3}, family::Zygosity::Monozygotic}));
  EXPECT_EQ(open.family.persons[3].adopted, family::Adoption::Out);

  const std::filesystem::path saved = s.program.directory / "Jumeaux.json";
  ASSERT_TRUE(std::filesystem::exists(saved));
  const counselling::QuestionResult question = AskFamily(open);
  ASSERT_TRUE(question.ok()) << question.error;
  const CompanionAnswer answer = CompanionRisk(saved, "1");
  EXPECT_EQ(answer.exitCode, 0);
  const std::vector<FamilyCardLine> card = FamilyCardLines(open, question, 0);
  EXPECT_EQ(CardValue(card, "Risque atteint"), answer.affected);
  EXPECT_EQ(CardValue(card, "Risque porteur"), answer.carrier);

  FamilyDocument brothers = open;
  brothers.family.twins.clear();
  const counselling::QuestionResult plain = AskFamily(brothers);
  ASSERT_TRUE(plain.ok()) << plain.error;
  EXPECT_NE(CardValue(FamilyCardLines(brothers, plain, 0), "Risque porteur"), answer.carrier);
}

// Every step undone by Ctrl+Z back to the new family, then all done again
// by Ctrl+Y; and undo, redo from the family's menu.
TEST(FamilyEditingSession, UndoAndRedoStepThroughTheWholeDrawing) {
  for (const bool byMenu : {false, true}) {
    SCOPED_TRACE(byMenu ? "menu" : "keys");
    Session s;
    Drawing d(s);
    DrawCousins(d, !byMenu);
    const std::size_t steps = d.editor().StepsDone();
    ASSERT_GT(steps, 5u);
    const std::string all = family::FamilyJsonText(d.editor().family(), d.editor().model());
    if (byMenu) {
      // "Annule" is the fifth item, "Rétablit" the sixth.
      for (std::size_t k = 0; k < 3; ++k) d.Keys("x dddd e");
      for (std::size_t k = 0; k < 2; ++k) d.Keys("x ddddd e");
    } else {
      for (std::size_t k = 0; k < steps + 2; ++k) s.host.QueueBytes("\x1a");
    }
    s.Run();
    ASSERT_TRUE(s.waitingForInput);
    const FamilyDocument& open = *s.program.openFamily;
    if (byMenu) {
      // Three undone, two done again: the brother's partner is missing.
      EXPECT_EQ(open.family.size(), 10u);
      ASSERT_TRUE(d.editor().Undo());
      EXPECT_EQ(family::FamilyJsonText(open.family, open.model),
                family::FamilyJsonText(d.editor().family(), d.editor().model()));
      EXPECT_TRUE(open.unsaved);
      continue;
    }
    // Back to the new family: one person, and nothing to save.
    EXPECT_EQ(open.family.size(), 1u);
    EXPECT_FALSE(open.unsaved);
    Session t;
    Drawing e(t);
    DrawCousins(e, true);
    for (std::size_t k = 0; k < steps; ++k) t.host.QueueBytes("\x1a");
    for (std::size_t k = 0; k < steps + 1; ++k) t.host.QueueBytes("\x19");
    t.Run();
    ASSERT_TRUE(t.waitingForInput);
    EXPECT_EQ(family::FamilyJsonText(t.program.openFamily->family, t.program.openFamily->model), all);
  }
}

// Refusals in the program's message box, with nothing changed: a father
// made a woman, parents to a person who has them, a brother to the
// consultand without parents, the only person deleted.
TEST(FamilyEditingSession, RefusalsAreShownAndChangeNothing) {
  struct Case {
    std::string name;
    std::string keys;  // after the right click on "2" (with partner 3) or "1"
    std::string person;
  } cases[] = {
      {"a father made a woman", "dd e e d e", "2"},
      {"parents twice", "dd e e", "1"},
      {"a brother without parents", "ddd e ddddd e e", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    Drawing d(s);
    d.NewFamily("Essai");
    d.RightClick("1");
    d.Keys(AddItem(false) + "e");
    ASSERT_TRUE(d.editor().AddParents(0).ok());
    d.RightClick(c.person);
    d.Keys(c.keys);
    s.Run();
    ASSERT_TRUE(s.waitingForInput);
    const FamilyDocument& open = *s.program.openFamily;
    EXPECT_EQ(family::FamilyJsonText(open.family, open.model),
              family::FamilyJsonText(d.editor().family(), d.editor().model()));
    // The message waits for "Message vu ?": its box is what the screen ends on.
    ExpectMatchesGolden(s.host.Screenshot(), "family_edit_refusal_" + std::to_string(&c - cases));
  }
}

// The person's menu over a family being drawn, and its "Ajoute" menu.
TEST(FamilyEditingSession, ReferenceImageOfThePersonsMenu) {
  Session s;
  Drawing d(s);
  d.NewFamily("Menu");
  d.RightClick("1");
  d.Keys(AddItem(false) + "e");
  ASSERT_TRUE(d.editor().AddParents(0).ok());
  d.RightClick("2");
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  ExpectMatchesGolden(s.host.Screenshot(), "family_edit_person_menu");
}

// The family's menu after a change: "Annule" names it.
TEST(FamilyEditingSession, ReferenceImageOfTheFamilysMenu) {
  Session s;
  Drawing d(s);
  d.NewFamily("Menu");
  d.RightClick("1");
  d.Keys(AddItem(false) + "e");
  d.Keys("x");
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  ExpectMatchesGolden(s.host.Screenshot(), "family_edit_family_menu");
}

// Deleting the cousins' aunt orphans her daughter, which cuts off the
// daughter's father: the screen names him and asks; "Annulation" keeps
// everyone, "Confirmation" deletes both, Ctrl+Z brings them back.
TEST(FamilyEditingSession, DeletingNamesThePartCutOffAndAsks) {
  for (const int answer : {0, 1, 2, 3}) {
    SCOPED_TRACE(answer);
    Session s;
    Drawing d(s);
    DrawCousins(d);
    d.RightClick("6");
    d.Keys("dddd e");  // "Supprime"
    if (answer == 3) {
      // The question, the persons it would take framed in red.
      s.Run();
      ASSERT_TRUE(s.waitingForInput);
      ExpectMatchesGolden(s.host.Screenshot(), "family_edit_deletion_asks");
      continue;
    }
    if (answer == 0) {
      s.AnswerCancel();
    } else {
      s.AnswerConfirmation();
    }
    if (answer == 2) s.host.QueueBytes("\x1a");
    s.Run();
    ASSERT_TRUE(s.waitingForInput);
    const family::Family& family = s.program.openFamily->family;
    if (answer == 1) {
      ASSERT_EQ(family.size(), 9u);
      EXPECT_EQ(IndexOf(family, "6"), -1);
      EXPECT_EQ(IndexOf(family, "7"), -1);
      const int cousin = IndexOf(family, "8");
      ASSERT_GE(cousin, 0);
      EXPECT_EQ(family.persons[static_cast<std::size_t>(cousin)].father, kNoPerson);
      // The couple of cousins and their son stay.
      EXPECT_EQ(family.persons[static_cast<std::size_t>(IndexOf(family, "9"))].mother, cousin);
    } else {
      EXPECT_EQ(family::FamilyJsonText(family, s.program.openFamily->model),
                family::FamilyJsonText(d.editor().family(), d.editor().model()));
    }
  }
}

// A changed family asks before it is left: "Annulation" keeps it, then
// "Enregistre" writes it and the screen is left.
TEST(FamilyEditingSession, LeavingAChangedFamilyAsksAndOffersToSave) {
  Session s;
  Drawing d(s);
  d.NewFamily("Depart");
  d.RightClick("1");
  d.Keys(AddItem(false) + "e");
  d.Keys("x x e");           // "Sortie", then "Annulation" (preselected)
  d.Keys("x x uu e");        // "Sortie", then "Enregistre"
  s.SeeMessage();
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  EXPECT_FALSE(s.program.openFamily.has_value());
  const FamilyDocument reread = ReadFixtureDocument(s.program.directory / "Depart.json");
  EXPECT_EQ(reread.family.size(), 3u);
}

// The window closed with a changed family: the quit question offers
// "Enregistre", which writes the family and quits; "Confirmation" quits
// with the changes in the rescue copy; "Annulation" stays.
TEST(FamilyEditingSession, ClosingTheWindowOffersToSaveAChangedFamily) {
  struct Case {
    std::string keys;
    bool saved, quit;
  } cases[] = {{"uu e", true, true}, {"u e", false, true}, {"e", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Session s;
    Drawing d(s);
    d.NewFamily("Fermee");
    d.RightClick("1");
    d.Keys(AddItem(false) + "e");
    s.host.QueueCloseRequest();
    d.Keys(c.keys);
    if (c.saved) s.SeeMessage();
    s.Run();
    const std::filesystem::path file = s.program.directory / "Fermee.json";
    const std::filesystem::path rescue = s.program.directory / "Fermee.sauvegarde.json";
    EXPECT_EQ(s.exitCode == 0, c.quit);
    EXPECT_EQ(std::filesystem::exists(file), c.saved);
    if (c.saved) {
      EXPECT_EQ(ReadFixtureDocument(file).family.size(), 3u);
    }
    // Quitting without saving loses nothing either.
    EXPECT_EQ(std::filesystem::exists(rescue), c.quit && !c.saved);
  }
}

// A liability class the model lacks: the calculation is refused and the
// results panel says why, the family stays editable (the proband set
// meanwhile), and undoing the class computes it again.
TEST(FamilyEditingSession, ARefusedCalculationStaysEditableAndSaysWhy) {
  for (const bool undone : {false, true}) {
    SCOPED_TRACE(undone);
    Session s;
    Drawing d(s);
    d.NewFamily("Classe");
    d.RightClick("1");
    d.Keys("d e  dd e");  // "Caractères", "Classe"
    s.Type("2");
    d.Keys("d e x");  // "Cas index", "Sortie"
    if (undone) s.host.QueueBytes("\x1a\x1a");
    s.Run();
    ASSERT_TRUE(s.waitingForInput);
    const FamilyDocument& open = *s.program.openFamily;
    const counselling::QuestionResult question = AskFamily(open);
    EXPECT_EQ(open.family.persons[0].liabilityClass, undone ? 1 : 2);
    EXPECT_EQ(open.family.persons[0].proband, !undone);
    EXPECT_EQ(question.ok(), undone) << question.error;
    if (!undone) ExpectMatchesGolden(s.host.Screenshot(), "family_edit_refused_calculation");
  }
}

// Several children at once, their sexes typed one letter each; a letter
// that is none of m, f, i says so and adds nobody.
TEST(FamilyEditingSession, SeveralChildrenAtOnce) {
  for (const std::string typed : {"mfi", "mz"}) {
    SCOPED_TRACE(typed);
    Session s;
    Drawing d(s);
    d.NewFamily("Fratrie");
    d.RightClick("1");
    d.Keys(AddItem(false) + "e");
    ASSERT_TRUE(d.editor().AddParents(0).ok());
    d.RightClick("2");
    d.Keys(AddItem(true) + "dddd e e");  // "Plusieurs enfants" with 3
    s.Type(typed);
    s.Run();
    ASSERT_TRUE(s.waitingForInput);
    const family::Family& family = s.program.openFamily->family;
    if (typed == "mz") {
      EXPECT_EQ(family.size(), 3u);
      continue;
    }
    ASSERT_EQ(family.size(), 6u);
    const Sex sexes[] = {Sex::Male, Sex::Female, Sex::Unknown};
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(family.persons[3 + k].sex, sexes[k]);
      EXPECT_EQ(family.persons[3 + k].father, 1);
      EXPECT_EQ(family.persons[3 + k].mother, 2);
    }
  }
}

// "Nouvelle famille" from the family's menu over an opened file that holds
// a change: the question first ("Sortie sans enregistrer"), then the name
// and the consultand's sex; the opened file stays as it was.
TEST(FamilyEditingSession, NewFamilyFromTheFamilysMenu) {
  Session s;
  const auto file = CopyFixture(s, "cousins.json");
  const auto before = FileBytes(file);
  s.program.startFamily = file.string();
  const Point p = FamilyPersonPixel(ReadFixtureDocument(file).family, "III-1");
  s.host.QueueMove(p.x, p.y);
  s.host.QueueClick(p.x, p.y, 2);
  s.Keys("d e");         // "Enfant à venir": a change
  s.Keys("x dddddd e");  // "Nouvelle famille"
  s.Keys("u e");         // "Sortie sans enregistrer"
  s.Type("Autre");
  s.Keys("d e");  // "Féminin"
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  const FamilyDocument& open = *s.program.openFamily;
  EXPECT_EQ(open.family.name, "Autre");
  ASSERT_EQ(open.family.size(), 1u);
  EXPECT_EQ(open.family.persons[0].sex, Sex::Female);
  EXPECT_EQ(open.savePath, file.parent_path() / "Autre.json");
  EXPECT_FALSE(open.unsaved);
  EXPECT_TRUE(open.file.empty());
  EXPECT_EQ(FileBytes(file), before);
}

// Escape while a partner is chosen on the screen gives up: nothing
// changes, and the screen takes keys again (Enter opens the menu of the
// selection, which is still the person whose menu it was).
TEST(FamilyEditingSession, GivingUpTheChoiceOfAPartnerChangesNothing) {
  Session s;
  Drawing d(s);
  d.NewFamily("Choix");
  d.RightClick("1");
  d.Keys(AddItem(false) + "e");
  ASSERT_TRUE(d.editor().AddParents(0).ok());
  d.RightClick("1");
  d.Keys(AddItem(false) + "dd e");  // "Un partenaire de la famille"
  d.Keys("x");
  d.Keys("e dd e d e");  // the menu of "1" again: "Un partenaire nouveau"
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  const family::Family& family = s.program.openFamily->family;
  ASSERT_EQ(family.size(), 4u);
  EXPECT_TRUE(family.persons[3].partner == 0 || family.persons[0].partner == 3);
  EXPECT_TRUE(s.program.openFamily->unsaved);
}

}  // namespace
}  // namespace sylvane::testing
