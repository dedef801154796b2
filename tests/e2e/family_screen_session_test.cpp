// Whole-program sessions of the family screen: a family file given at
// start, persons clicked and their cards compared with what the family
// calculation gives on the same file and model (and once with the
// companion's own words), the screen's keys, a bad file, and the tools
// menu's way in.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/family_session.h"
#include "family/calculation.h"
#include "simulation/modes.h"
#include "support/golden.h"
#include "text/cp437.h"
#include "text/risk_text.h"
#include "toolkit/number_text.h"
#include "toolkit/text_output.h"

namespace sylvane::testing {
namespace {

using family::Phenotype;
using family::Sex;

constexpr int kCardWidth = 50;
constexpr int kCardValueColumn = 16;
// The card stands in the half of the tree the person clicked is not in:
// from row 2 down, or up to two rows above the results panel's frame.
constexpr int kCardTopRow = 2;
constexpr int kPanelRow = 29;

int CardRow(Point person, std::size_t lines) {
  const TreeArea area = FamilyTreeArea();
  return person.y < (area.top + area.bottom) / 2.0 ? kPanelRow - static_cast<int>(lines) - 2 : kCardTopRow;
}

struct Line {
  std::string label;  // UTF-8
  std::string value;
};

// The card's box as the screen draws it, on a fresh screen: the frame and
// the label and value of each line at their cells.
Image ExpectedCard(const std::vector<Line>& lines, int cardRow) {
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  EnterGraphicsMode(tk);
  ApplyColours(tk);
  const int col = tk.screenCols - kCardWidth - 1;
  DrawBox(tk, col, cardRow, 1, static_cast<int>(lines.size()), kCardWidth);
  int row = cardRow;
  for (const Line& line : lines) {
    ++row;
    GotoCell(tk, col, row);
    WriteText(tk, Cp437(line.label));
    GotoCell(tk, col + kCardValueColumn, row);
    WriteText(tk, Cp437(line.value));
  }
  const int x1 = col * tk.cellWidth - 2;
  const int y1 = cardRow * tk.cellHeight - 2;
  return host.canvas().Capture(x1, y1, (col + kCardWidth) * tk.cellWidth + 2,
                               (cardRow + static_cast<int>(lines.size())) * tk.cellHeight + 2);
}

Image CardOnScreen(Session& s, std::size_t lines, int cardRow) {
  const Toolkit& tk = s.program.toolkit;
  const int col = tk.screenCols - kCardWidth - 1;
  return s.host.canvas().Capture(col * tk.cellWidth - 2, cardRow * tk.cellHeight - 2,
                                 (col + kCardWidth) * tk.cellWidth + 2,
                                 (cardRow + static_cast<int>(lines)) * tk.cellHeight + 2);
}

std::string Percent(double p) {
  return Utf8FromCp437(FormatReal(p * 100.0, 5, 2)) + " %";
}

// By mode, then man, woman, unknown sex (whose second X is "?").
const char* kGenotypes[4][3][3] = {
    {{"N/N", "a/N", "a/a"}, {"N/N", "a/N", "a/a"}, {"N/N", "a/N", "a/a"}},
    {{"n/n", "A/n", "A/A"}, {"n/n", "A/n", "A/A"}, {"n/n", "A/n", "A/A"}},
    {{"N/Y", "a/Y", "a/Y"}, {"N/N", "a/N", "a/a"}, {"N/N", "a/?", "a/a"}},
    {{"n/Y", "A/Y", "A/Y"}, {"n/n", "A/n", "A/A"}, {"n/n", "A/?", "A/A"}},
};

// The card of `id` from the family calculation itself, in the mode
// "suggère" names; the risks as `words` gives them when given (the
// companion's), otherwise as the risk text writes the calculation's.
std::vector<Line> CardFromCalculation(const FamilyDocument& document, const std::string& id,
                                      const std::array<std::string, 2>* words = nullptr) {
  // "suggère" chooses among the modes the model gives a penetrance for the
  // class of every person.
  std::vector<int> modes;
  for (int m = 0; m < 4; ++m) {
    bool defined = true;
    for (const family::FamilyPerson& person : document.family.persons) {
      defined = defined && document.model.Find(m, person.liabilityClass) != nullptr;
    }
    if (defined) modes.push_back(m);
  }
  const family::FamilyCalculation calculation = family::CalculateFamily(document.family, document.model, modes);
  EXPECT_TRUE(calculation.ok()) << calculation.error;
  const int mode = calculation.suggested;
  EXPECT_GE(mode, 0);
  std::size_t shown = 0;
  while (shown + 1 < calculation.modes.size() && calculation.modes[shown].mode != mode) ++shown;
  const family::FamilyModeResult& result = calculation.modes[shown];
  std::size_t i = 0;
  while (i < document.family.size() && document.family.persons[i].id != id) ++i;
  EXPECT_LT(i, document.family.size());
  const family::FamilyPerson& p = document.family.persons[i];
  std::vector<Line> lines{
      {"Personne", id},
      {"Sexe", p.sex == Sex::Male ? "homme" : p.sex == Sex::Female ? "femme" : "inconnu"},
      {"Phénotype", p.phenotype == Phenotype::Affected ? "atteint" : p.phenotype == Phenotype::Normal ? "normal" : "inconnu"},
      {"Classe", std::to_string(p.liabilityClass)},
      {"Tests", p.tests.empty() ? "aucun" : p.tests.front().positive ? "1 positif" : "1 négatif"},
      {"Génotype connu", "non"},
      {"Mode", Utf8FromCp437(modeNames[static_cast<std::size_t>(mode)])},
  };
  const bool man = p.sex == Sex::Male;
  const bool xlinkedMan = man && mode >= 2;
  for (int k = xlinkedMan ? 1 : 2; k >= 0; --k) {
    lines.push_back({std::string("Proba ") + kGenotypes[mode][man ? 0 : p.sex == Sex::Female ? 1 : 2][k],
                     Percent(result.probabilities[i][static_cast<std::size_t>(k)])});
  }
  const std::string affected = p.phenotype == Phenotype::Unknown  ? RiskText(result.affectedRisk[i])
                               : p.phenotype == Phenotype::Affected ? "atteint (observé)"
                                                                    : "non atteint (observé)";
  lines.push_back({"Risque atteint", words != nullptr ? (*words)[0] : affected});
  lines.push_back({"Risque porteur",
                   words != nullptr ? (*words)[1] : RiskText(result.probabilities[i][1] + result.probabilities[i][2])});
  return lines;
}

void ClickAt(Session& s, Point p, int buttons = 1) {
  s.host.QueueMove(p.x, p.y);
  s.host.QueueClick(p.x, p.y, buttons);
}

TEST(FamilyScreenSession, CardsOfTheFourShapesAreTheCalculationsOwn) {
  struct Case {
    std::string file;
    std::vector<std::string> persons;
  } cases[] = {
      {"founders.ped", {"H1", "C4", "G2"}},
      {"remarriage.tsv", {"Lea", "Paul", "Sophie"}},
      {"cousins.json", {"IV-2", "III-3", "IV-1"}},
      {"xlinked.ped", {"E4", "D4", "B1", "A2"}},
  };
  for (const Case& c : cases) {
    for (const std::string& id : c.persons) {
      SCOPED_TRACE(c.file + " " + id);
      Session s;
      const auto file = CopyFixture(s, c.file);
      const FamilyDocument document = ReadFixtureDocument(file);
      ASSERT_GT(document.family.size(), 0u);
      s.program.startFamily = file.string();
      const Point at = FamilyPersonPixel(document.family, id);
      ClickAt(s, at);
      s.Run();
      ASSERT_TRUE(s.waitingForInput);
      const std::vector<Line> expected = CardFromCalculation(document, id);
      const int row = CardRow(at, expected.size());
      const Image shown = CardOnScreen(s, expected.size(), row);
      if (!(shown == ExpectedCard(expected, row))) {
        s.host.SavePng(::testing::TempDir() + "/family-card-" + id + ".png");
        ADD_FAILURE() << "the card of " << id << " differs";
      }
      // Nothing is written until "Enregistre".
      EXPECT_FALSE(std::filesystem::exists(document.savePath.parent_path() / (file.stem().string() + ".json")) &&
                   file.extension() != ".json");
    }
  }
}

// The risk in the companion's own words on the same file.
std::array<std::string, 2> CompanionWords(const std::filesystem::path& file, const std::string& id,
                                          const std::string& mode) {
  const std::string command = std::string(SYLVANE_CLI_PROGRAM) + " risk '" + file.string() + "' --mode " + mode +
                              " --person '" + id + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[512];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get()) != nullptr) out += buffer;
  const std::string affectedKey = "risque d'être atteint : ";
  const std::string carrierKey = " ; risque de porter l'allèle : ";
  const std::size_t a = out.find(affectedKey);
  const std::size_t b = out.find(carrierKey);
  const std::size_t end = out.find('\n');
  if (a == std::string::npos || b == std::string::npos || end == std::string::npos) {
    ADD_FAILURE() << out;
    return {};
  }
  return {out.substr(a + affectedKey.size(), b - a - affectedKey.size()),
          out.substr(b + carrierKey.size(), end - b - carrierKey.size())};
}

TEST(FamilyScreenSession, TheCardSaysTheRiskInTheCompanionsWords) {
  Session s;
  const auto file = CopyFixture(s, "xlinked.ped");
  const FamilyDocument document = ReadFixtureDocument(file);
  s.program.startFamily = file.string();
  const Point at = FamilyPersonPixel(document.family, "E4");
  ClickAt(s, at);
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  const std::array<std::string, 2> words = CompanionWords(file, "E4", "xlr");
  EXPECT_EQ(words[0], "1 sur 44 (2,3 %)");
  const std::vector<Line> expected = CardFromCalculation(document, "E4", &words);
  const int row = CardRow(at, expected.size());
  EXPECT_TRUE(CardOnScreen(s, expected.size(), row) == ExpectedCard(expected, row));
}

// The first cousins' family as the screen opens on it, then a card, then
// the model dialog asking for its confirmation.
TEST(FamilyScreenSession, ReferenceImages) {
  {
    Session s;
    s.program.startFamily = CopyFixture(s, "cousins.json").string();
    s.Run();
    ASSERT_TRUE(s.waitingForInput);
    ExpectMatchesGolden(s.host.Screenshot(), "family_screen_cousins");
  }
  {
    Session s;
    const auto file = CopyFixture(s, "cousins.json");
    s.program.startFamily = file.string();
    ClickAt(s, FamilyPersonPixel(ReadFixtureDocument(file).family, "IV-2"));
    s.Run();
    ASSERT_TRUE(s.waitingForInput);
    ExpectMatchesGolden(s.host.Screenshot(), "family_screen_card");
  }
  {
    Session s;
    s.program.startFamily = CopyFixture(s, "cousins.json").string();
    // The family's menu, "Modèle", "autosomal dominant", then the gauge of
    // one copy down to 90 % and Enter.
    s.Keys("x d e  uuu e");
    s.Right();
    s.Right();
    s.Down(10);
    s.Enter();
    s.Run();
    ASSERT_TRUE(s.waitingForInput);
    ExpectMatchesGolden(s.host.Screenshot(), "family_screen_model_dialog");
  }
}

// The model set in the dialog, kept with the family, saved by
// "Enregistre" in the JSON family form and read back the same.
TEST(FamilyScreenSession, TheModelIsSetSavedAndReadBack) {
  Session s;
  const auto file = CopyFixture(s, "cousins.json");
  s.program.startFamily = file.string();
  s.Keys("x d e  uuu e");
  s.Right();
  s.Right();
  s.Down(10);
  s.Enter();
  s.AnswerConfirmation();
  // The model changed and not yet saved: what a signal's ending writes.
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  ASSERT_TRUE(s.program.openFamily.has_value());
  const FamilyDocument& open = *s.program.openFamily;
  EXPECT_EQ(open.mode, 1);
  EXPECT_TRUE(open.unsaved);
  EXPECT_DOUBLE_EQ(open.model.penetrance[1].at(1).female[1], 0.9);
  EXPECT_DOUBLE_EQ(open.model.alleleFrequency, 0.02);  // a gauge not moved keeps the file's figure
  const std::optional<std::filesystem::path> rescue = RescueOpenFamily(s.program);
  ASSERT_TRUE(rescue.has_value());
  EXPECT_EQ(*rescue, file.parent_path() / "cousins.sauvegarde.json");
  ASSERT_FALSE(s.host.StdoutLines().empty());
  EXPECT_EQ(s.host.StdoutLines().back(), Cp437("Famille non enregistrée écrite dans " + rescue->string()));
  const FamilyDocument rescued = ReadFixtureDocument(*rescue);
  EXPECT_DOUBLE_EQ(rescued.model.penetrance[1].at(1).female[1], 0.9);

  // The same session on: "Enregistre" writes the file itself.
  Session t;
  const auto again = CopyFixture(t, "cousins.json");
  t.program.startFamily = again.string();
  t.Keys("x d e  uuu e");
  t.Right();
  t.Right();
  t.Down(10);
  t.Enter();
  t.AnswerConfirmation();
  t.Keys("x dd e");  // "Enregistre"
  t.SeeMessage();
  t.Run();
  ASSERT_TRUE(t.waitingForInput);
  EXPECT_FALSE(t.program.openFamily->unsaved);
  const FamilyDocument saved = ReadFixtureDocument(again);
  EXPECT_EQ(saved.family.size(), 11u);
  EXPECT_DOUBLE_EQ(saved.model.penetrance[1].at(1).female[1], 0.9);
  EXPECT_DOUBLE_EQ(saved.model.penetrance[0].at(1).female[2], 0.9);
  EXPECT_EQ(saved.family.persons[9].proband, true);
  EXPECT_EQ(saved.family.persons[0].deceased, true);
  // Nothing unsaved: no copy for a signal to write.
  EXPECT_FALSE(RescueOpenFamily(t.program).has_value());
}

// A future child of a couple, from the person's menu: drawn, computed and
// its card shown.
TEST(FamilyScreenSession, AFutureChildOfTheCousins) {
  Session s;
  const auto file = CopyFixture(s, "cousins.json");
  s.program.startFamily = file.string();
  ClickAt(s, FamilyPersonPixel(ReadFixtureDocument(file).family, "III-1"), 2);
  s.Keys("d e");  // "Enfant à venir"
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  ASSERT_TRUE(s.program.openFamily.has_value());
  const FamilyDocument& open = *s.program.openFamily;
  ASSERT_EQ(open.family.size(), 12u);
  const family::FamilyPerson& child = open.family.persons.back();
  EXPECT_EQ(child.id, "III-1+III-2");
  EXPECT_TRUE(child.hypothetical);
  EXPECT_TRUE(open.unsaved);
  const std::vector<Line> expected = CardFromCalculation(open, "III-1+III-2");
  // The child stands in the lower half of the tree.
  EXPECT_TRUE(CardOnScreen(s, expected.size(), kCardTopRow) == ExpectedCard(expected, kCardTopRow));
  ExpectMatchesGolden(s.host.Screenshot(), "family_screen_future_child");
}

// A file the readers refuse gives their message, and the program goes on
// to its main menu and ends the normal way; nothing is written.
TEST(FamilyScreenSession, ABadFileGivesTheMessageAndTheProgramGoesOn) {
  for (const std::string& text : {std::string("F A 0 0 1\n"), std::string("{\"format\": \"sylvane-family\"")}) {
    Session s;
    const auto file = s.program.directory / (text.front() == '{' ? "bad.json" : "bad.ped");
    std::ofstream(file) << text;
    s.program.startFamily = file.string();
    s.SeeMessage();
    s.Escape();  // "Sortie" of the main menu
    s.AnswerConfirmation();
    s.Run();
    EXPECT_FALSE(s.waitingForInput);
    EXPECT_EQ(s.exitCode, 0);
    EXPECT_FALSE(s.program.openFamily.has_value());
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(s.program.directory)) {
      files += entry.path().filename() != "sylvane.cfg" ? 1 : 0;
    }
    EXPECT_EQ(files, 1u);
  }
}

// "outils", "Famille d un fichier": a file of the directory, or the grid
// in memory.
TEST(FamilyScreenSession, TheToolsMenuOpensAFileOrTheGridInMemory) {
  struct Case {
    int down;
    std::string name;
    std::size_t persons;
  } cases[] = {{0, "Sans nom", 2}, {1, "Cousins", 11}, {2, "XL", 48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    CopyFixture(s, "cousins.json");
    CopyFixture(s, "xlinked.ped");
    s.Down(3);
    s.Enter();    // "outils"
    s.Down(4);
    s.Enter();    // "Famille d un fichier"
    s.Down(c.down);
    s.Space();
    s.Run();
    ASSERT_TRUE(s.waitingForInput);
    ASSERT_TRUE(s.program.openFamily.has_value());
    EXPECT_EQ(s.program.openFamily->family.name, c.name);
    EXPECT_EQ(s.program.openFamily->family.size(), c.persons);
  }
  // And back: "Sortie" of the family, "Retour", "Sortie".
  Session s;
  s.Down(3);
  s.Enter();
  s.Down(4);
  s.Enter();
  s.Space();
  s.Keys("x x x x");
  s.AnswerConfirmation();
  s.Run();
  EXPECT_EQ(s.exitCode, 0);
}

// A family whose calculation is refused (a liability class without a
// penetrance) is still drawn, the refusal in the results panel; its cards
// say "non sens".
TEST(FamilyScreenSession, ARefusedCalculationIsDrawnWithItsReason) {
  Session s;
  const auto file = s.program.directory / "classes.ped";
  std::ofstream(file) << "K A 0 0 1 1 1\nK B 0 0 2 1 1\nK C A B 2 0 2\nK D A B 1 2 1\n";
  s.program.startFamily = file.string();
  ClickAt(s, FamilyPersonPixel(ReadFixtureDocument(file).family, "C"));
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  ASSERT_TRUE(s.program.openFamily.has_value());
  ExpectMatchesGolden(s.host.Screenshot(), "family_screen_refused");
}

// The whole of the 48-person family at the smallest zoom, its selection
// moved down to a grandchild first; "+" then brings back the readable size.
TEST(FamilyScreenSession, TheWholeFamilyAtTheSmallestZoom) {
  Session s;
  s.program.startFamily = CopyFixture(s, "xlinked.ped").string();
  s.Down(2);
  s.Keys("----");
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  ExpectMatchesGolden(s.host.Screenshot(), "family_screen_whole_family");
}

// A file of several families asks which one, in a list.
TEST(FamilyScreenSession, AFileOfSeveralFamiliesAsksWhichOne) {
  Session s;
  const auto file = s.program.directory / "deux.ped";
  std::ofstream(file) << "F A 0 0 1 1\nF B 0 0 2 1\nF C A B 2 2\nG X 0 0 1 2\nG Y 0 0 2 1\nG Z X Y 1 0\nG W X Y 2 0\n";
  s.program.startFamily = file.string();
  s.Down();
  s.Space();  // "G"
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  ASSERT_TRUE(s.program.openFamily.has_value());
  EXPECT_EQ(s.program.openFamily->family.name, "G");
  EXPECT_EQ(s.program.openFamily->family.size(), 4u);
  EXPECT_EQ(s.program.openFamily->savePath, s.program.directory / "deux-G.json");
}

// Leaving with unsaved changes asks first ("Vous êtes sûr de vouloir
// sortir ?"): "Enregistre" writes and leaves, "Sortie sans enregistrer"
// leaves with nothing written, "Annulation" (preselected) stays.
TEST(FamilyScreenSession, LeavingWithChangesAsksFirst) {
  const struct {
    std::string answers;  // keys in the question's menu
    bool saved;
    bool left;
  } cases[] = {{"uu e", true, true}, {"u e", false, true}, {"e", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    Session s;
    const auto file = CopyFixture(s, "cousins.json");
    const auto before = FileBytes(file);
    s.program.startFamily = file.string();
    ClickAt(s, FamilyPersonPixel(ReadFixtureDocument(file).family, "III-1"), 2);
    s.Keys("d e");  // a future child: a change
    s.Keys("x x");  // the family's menu, "Sortie"
    s.Keys(c.answers);
    if (c.saved) s.SeeMessage();
    s.Run();
    ASSERT_TRUE(s.waitingForInput);
    EXPECT_EQ(s.program.openFamily.has_value(), !c.left);
    EXPECT_EQ(FileBytes(file) != before, c.saved);
    if (c.saved) {
      EXPECT_EQ(ReadFixtureDocument(file).family.size(), 12u);
    }
  }
}

// "Imprime": the companion writes the report as a PDF beside the file.
TEST(FamilyScreenSession, PrintWritesTheReportBesideTheFile) {
  Session s;
  const auto file = CopyFixture(s, "cousins.json");
  s.program.startFamily = file.string();
  s.program.familyScreen.companion = SYLVANE_CLI_PROGRAM;
  s.Keys("x ddd e");  // "Imprime"
  s.SeeMessage();
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  const std::vector<std::uint8_t> pdf = FileBytes(file.parent_path() / "cousins.pdf");
  ASSERT_GT(pdf.size(), 4u);
  EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 4), "%PDF");
}

}  // namespace
}  // namespace sylvane::testing
