// Whole-program sessions of the pedigree editor: from the main menu into
// the editor, a person's card, a child added and married through the person
// menus, out of the editor, a calculation, and back to read the cards.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "e2e/screen_checks.h"
#include "e2e/session.h"
#include "editor/person_card.h"
#include "pedigree/invariants.h"
#include "text/cp437.h"

namespace sylvane::testing {
namespace {

// A quick run of a fixed number of trees: with no maximum error none stops
// early, so about one tree in sixteen is kept.
const Settings kQuickRuns{2000, 0.0, "Off"};

// The founder couple with one son, affected and married to a spouse whose
// phenotype is unknown, as the editing below leaves it.
PedigreeGrid GridWithMarriedSon() {
  Pedigree pedigree;
  NewPedigree(pedigree);
  PedigreeGrid& grid = pedigree.grid;
  grid.At(1, 1).childCount = 2;  // the son and the slot of his spouse
  grid.At(2, 1) = Person{0, 1, 0, true, false, true, 0, {}};
  grid.At(2, 2) = Person{1, 2, 0, false, true, true, 0, {}};
  return grid;
}

constexpr int kBlack = 0;
constexpr int kRed = 4;
constexpr int kLightCyan = 11;
constexpr int kWhite = 15;

PedigreeGrid WithoutCounts(PedigreeGrid grid) {
  for (Person& p : grid.persons) p.genotypeCount = {};
  return grid;
}

// In the editor, a right click on the founder adds a child. The founder's
// menu: "Ajoute un enfant", Sortie. The child's (Célibataire, Inconnu,
// Embryon, Existe, Sortie): Embryon to Masculin, Inconnu to Normal to
// Atteint, Célibataire to Marié, Sortie. The spouse's menu: Sortie.
void AddMarriedSon(Session& s) {
  s.RightClickOn(1, 1);
  s.Keys("dde x");
  s.Keys("dde uee ue x");
  s.Keys("x");
}

// The card's genotype lines: each label and the percentage its value shows.
struct GenotypeLine {
  const char* label;  // UTF-8
  double percent;
};

void ExpectCard(const std::vector<CardLine>& lines, const std::vector<CardLine>& fixedLines,
                const std::vector<GenotypeLine>& genotypeLines) {
  ASSERT_EQ(lines.size(), fixedLines.size() + genotypeLines.size());
  for (std::size_t i = 0; i < fixedLines.size(); ++i) {
    EXPECT_EQ(lines[i], fixedLines[i]) << Utf8FromCp437(lines[i].label) << " " << Utf8FromCp437(lines[i].value);
  }
  for (std::size_t i = 0; i < genotypeLines.size(); ++i) {
    const CardLine& line = lines[fixedLines.size() + i];
    EXPECT_EQ(line.label, Cp437(genotypeLines[i].label));
    // Two decimals, at least five characters.
    ASSERT_GE(line.value.size(), 5u) << line.value;
    EXPECT_EQ(line.value[line.value.size() - 3], '.') << line.value;
    EXPECT_NEAR(std::stod(line.value), genotypeLines[i].percent, 0.02) << Utf8FromCp437(line.label);
  }
}

CardLine Line(const char* label, const char* value) { return CardLine{Cp437(label), Cp437(value)}; }

struct Step {
  const char* what;
  std::function<void(Session&)> script;
  std::function<void(Session&)> check;
};

// Each step is checked in a session that runs the script up to it and ends
// while the program waits for the next click or key.
TEST(EditorSession, AddMarriedChildCalculateAndReadTheCards) {
  const std::vector<Step> steps{
      {"the founder's card before any calculation",
       [](Session& s) {
         s.Enter();
         s.LeftClickOn(1, 1);
       },
       [](Session& s) {
         Pedigree fresh;
         NewPedigree(fresh);
         EXPECT_EQ(s.program.currentPedigree.grid, fresh.grid);
         const std::vector<CardLine> lines = PersonCardLines(s.program.currentPedigree.grid, s.program.simulation, 1, 1);
         const std::vector<CardLine> expected{
             Line("femme", "Oui"),         Line("Atteint", "Non"),     Line("Marié", "Oui"),
             Line("Nb enfants", "    0"),  Line("Externe", "Oui"),     Line("Proba hétéro", "   50"),
             Line("Proba a/a", "non sens"), Line("Proba a/N", "non sens"), Line("Proba N/N", "non sens")};
         EXPECT_EQ(lines, expected);
         EXPECT_TRUE(ScreenShowsCard(s.host, s.program.currentPedigree.grid, s.program.simulation, 1, 1));
         EXPECT_FALSE(ScreenShowsCard(s.host, s.program.currentPedigree.grid, s.program.simulation, 1, 2));
         // No counts yet and a carrier risk of 50: the founder is plain white.
         const Point founder = TreePixel(1, 1);
         EXPECT_EQ(s.host.Screenshot().At(founder.x, founder.y), kWhite);
       }},
      {"a son added to the founder, made an affected man and married",
       [](Session& s) { AddMarriedSon(s); },
       [](Session& s) {
         const PedigreeGrid& grid = s.program.currentPedigree.grid;
         EXPECT_EQ(grid, GridWithMarriedSon());
         // The founder's card as it was drawn stays on the screen beside the
         // new tree.
         Pedigree fresh;
         NewPedigree(fresh);
         EXPECT_TRUE(ScreenShowsCard(s.host, fresh.grid, s.program.simulation, 1, 1));
       }},
      {"a click outside the tree leaves the editor",
       [](Session& s) { s.ClickOutsideTree(); },
       [](Session& s) {
         EXPECT_EQ(s.program.currentPedigree.grid, GridWithMarriedSon());
         // The main menu is drawn again, over the card.
         EXPECT_TRUE(ScreenShowsMainMenu(s.host));
         EXPECT_FALSE(ScreenShowsCard(s.host, s.program.currentPedigree.grid, s.program.simulation, 1, 1));
       }},
      {"the calculation in mode autosomal récessif",
       [](Session& s) {
         s.ChooseCalculation();
         s.LetTheRunEnd();
       },
       [](Session& s) {
         const PedigreeGrid& grid = s.program.currentPedigree.grid;
         EXPECT_EQ(WithoutCounts(grid), GridWithMarriedSon());
         ASSERT_TRUE(s.program.simulation.modeResults[AutosomalRecessive].possible);
         // An affected son of normal parents: both parents carry the allele
         // in every tree kept, and the son has two copies.
         const std::int32_t n = grid.At(2, 1).genotypeCount[2];
         EXPECT_GT(n, 0);
         EXPECT_EQ(grid.At(1, 1).genotypeCount, (std::array<std::int32_t, 3>{0, n, 0}));
         EXPECT_EQ(grid.At(1, 2).genotypeCount, (std::array<std::int32_t, 3>{0, n, 0}));
         EXPECT_EQ(grid.At(2, 1).genotypeCount, (std::array<std::int32_t, 3>{0, 0, n}));
         // His spouse carries nothing: her "Proba hétéro" is 0.
         EXPECT_EQ(grid.At(2, 2).genotypeCount, (std::array<std::int32_t, 3>{n, 0, 0}));
       }},
      {"back in the editor, the son's card",
       [](Session& s) {
         s.Up();
         s.Enter();
         s.LeftClickOn(2, 1);
       },
       [](Session& s) {
         ExpectCard(PersonCardLines(s.program.currentPedigree.grid, s.program.simulation, 2, 1),
                    {Line("femme", "Non"), Line("Atteint", "Oui"), Line("Marié", "Oui"), Line("Nb enfants", "    0"),
                     Line("Externe", "Non")},
                    {{"Proba a/a", 100.0}, {"Proba a/N", 0.0}, {"Proba N/N", 0.0}});
         EXPECT_TRUE(ScreenShowsCard(s.host, s.program.currentPedigree.grid, s.program.simulation, 2, 1));
         // The tree marks both parents as carriers with the red dot; the
         // affected son is hollow, his spouse light cyan.
         const Image shot = s.host.Screenshot();
         const auto centre = [&](int g, int slot) {
           const Point p = TreePixel(g, slot);
           return shot.At(p.x, p.y);
         };
         EXPECT_EQ(centre(1, 1), kRed);
         EXPECT_EQ(centre(1, 2), kRed);
         EXPECT_EQ(centre(2, 1), kBlack);
         EXPECT_EQ(centre(2, 2), kLightCyan);
       }},
      {"the founder's card, now with a child and her probabilities",
       [](Session& s) { s.LeftClickOn(1, 1); },
       [](Session& s) {
         ExpectCard(PersonCardLines(s.program.currentPedigree.grid, s.program.simulation, 1, 1),
                    {Line("femme", "Oui"), Line("Atteint", "Non"), Line("Marié", "Oui"), Line("Nb enfants", "    1"),
                     Line("Externe", "Oui"), Line("Proba hétéro", "   50")},
                    {{"Proba a/a", 0.0}, {"Proba a/N", 100.0}, {"Proba N/N", 0.0}});
         EXPECT_TRUE(ScreenShowsCard(s.host, s.program.currentPedigree.grid, s.program.simulation, 1, 1));
       }},
      {"the spouse's card: no phenotype line, no children line",
       [](Session& s) { s.LeftClickOn(2, 2); },
       [](Session& s) {
         ExpectCard(PersonCardLines(s.program.currentPedigree.grid, s.program.simulation, 2, 2),
                    {Line("femme", "Oui"), Line("Marié", "Non"), Line("Externe", "Oui"),
                     Line("Proba hétéro", "    0")},
                    {{"Proba a/a", 0.0}, {"Proba a/N", 0.0}, {"Proba N/N", 100.0}});
         EXPECT_TRUE(ScreenShowsCard(s.host, s.program.currentPedigree.grid, s.program.simulation, 2, 2));
       }},
  };

  for (std::size_t last = 0; last < steps.size(); ++last) {
    SCOPED_TRACE(steps[last].what);
    Session s;
    s.WriteSettings(kQuickRuns);
    for (std::size_t i = 0; i <= last; ++i) steps[i].script(s);
    s.Run();
    ASSERT_TRUE(s.waitingForInput);
    EXPECT_TRUE(s.host.ScriptEmpty());
    const PedigreeGrid& grid = s.program.currentPedigree.grid;
    if (const auto fault = FindLayoutFault(grid)) ADD_FAILURE() << DescribeLayoutFault(*fault);
    steps[last].check(s);
  }
}

// In mode "autosomal dominant" two normal parents cannot have an affected
// son: the calculation finds the mode impossible and every card says
// "non sens" under the mode's own notation.
TEST(EditorSession, CardsSayNonSensWhenTheModeIsImpossible) {
  Session s;
  s.WriteSettings(kQuickRuns);
  s.Down(2);
  s.Enter();  // "Choix mode de transmission"
  s.Down();
  s.Enter();   // "autosomal dominant"
  s.Escape();  // "  Retour"
  s.Up(2);     // the main menu reopens on its third item
  s.Enter();   // "Accède à l arbre"
  AddMarriedSon(s);
  s.ClickOutsideTree();
  s.ChooseCalculation();
  s.LetTheRunEnd();
  s.Up();
  s.Enter();
  s.LeftClickOn(2, 1);
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  EXPECT_TRUE(s.host.ScriptEmpty());

  EXPECT_EQ(s.program.simulation.currentMode, AutosomalDominant);
  EXPECT_FALSE(s.program.simulation.modeResults[AutosomalDominant].possible);
  const PedigreeGrid& grid = s.program.currentPedigree.grid;
  EXPECT_TRUE(IsWellFormed(grid));
  EXPECT_EQ(grid, GridWithMarriedSon());  // no tree kept, every counter 0
  const std::vector<CardLine> expected{Line("femme", "Non"),          Line("Atteint", "Oui"),
                                       Line("Marié", "Oui"),          Line("Nb enfants", "    0"),
                                       Line("Externe", "Non"),        Line("Proba A/A", "non sens"),
                                       Line("Proba A/n", "non sens"), Line("Proba n/n", "non sens")};
  EXPECT_EQ(PersonCardLines(grid, s.program.simulation, 2, 1), expected);
  EXPECT_TRUE(ScreenShowsCard(s.host, grid, s.program.simulation, 2, 1));
}

}  // namespace
}  // namespace sylvane::testing
