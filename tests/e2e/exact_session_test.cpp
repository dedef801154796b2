// Whole-program sessions of the exact answers the window shows beside the
// simulated ones: the results table's exact column after a run, and the
// person card's exact box, before any run and after an edit.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "../simulation/test_pedigrees.h"
#include "e2e/screen_checks.h"
#include "e2e/session.h"
#include "editor/person_card.h"
#include "storage/archive_bytes.h"
#include "storage/archive_record.h"
#include "text/cp437.h"

namespace sylvane::testing {
namespace {

// The archive the program finds: `pedigree` as its one entry, then the end
// record.
std::vector<std::uint8_t> ArchiveOf(Pedigree pedigree) {
  pedigree.SetName("Famille---");
  ArchiveRecord entry{};
  EncodePedigree(pedigree, entry);
  return Concat({entry, EndRecordFrom(entry)});
}

// From the main menu, opened on its first item: "outils", "Archives",
// "Récupère", entry 1, and back to the main menu, which reopens on
// "outils".
void RetrieveTheEntry(Session& s) {
  s.Down(3);
  s.Enter();  // "outils"
  s.Enter();  // "Archives"
  s.Enter();  // "Récupère"
  s.Space();  // entry 1
  s.Escape();
  s.Escape();
}

// From the main menu on "outils": "Lance le calcul" with the settings'
// number of trees and maximum error.
void CalculateFromTools(Session& s) {
  s.Up(2);
  s.Enter();
  s.LetTheRunEnd();
}

// Normal grandparents with the population's carrier risk of 1 in 25, an
// affected daughter at (2, 1), a son at (2, 2) married to a woman of the same
// risk at (2, 3), and their expected child at (3, 1): the son carries with
// 2/3 and the child is affected with 2/3 x 1/25 x 1/4 = 1/150. A tree is
// kept only three times in 10,000, so a run keeps a few dozen trees.
Pedigree RecessiveFamily() {
  PedigreeBuilder b(External(1, 0, 4), External(0, 0, 4));
  b.AddChild(0, Member(1, 1));
  const int son = b.AddChild(0, Member(0, 0));
  b.Marry(son, External(1, 0, 4));
  b.AddChild(son, Member(2, 2));
  return b.pedigree();
}

std::int32_t Kept(const Person& p) { return p.genotypeCount[0] + p.genotypeCount[1] + p.genotypeCount[2]; }

PedigreeGrid WithoutCounts(PedigreeGrid grid) {
  for (Person& p : grid.persons) p.genotypeCount = {};
  return grid;
}

// The family of a counsellor's question, run with the default settings: the
// exact column and box give 0.0003, 0.67 % and 66.67 % whatever the few
// trees kept say.
TEST(ExactSession, TheRecessiveFamilyAfterADefaultRun) {
  Session atResults;
  atResults.WriteArchive(ArchiveOf(RecessiveFamily()));
  RetrieveTheEntry(atResults);
  CalculateFromTools(atResults);
  atResults.Run();
  ASSERT_TRUE(atResults.waitingForInput);
  ASSERT_EQ(WithoutCounts(atResults.program.currentPedigree.grid), RecessiveFamily().grid)
      << "the entry was not retrieved";
  EXPECT_EQ(atResults.program.settings.treeCount, 100000);
  const ModeResult& simulated = atResults.program.simulation.modeResults[AutosomalRecessive];
  ASSERT_TRUE(simulated.possible);
  EXPECT_TRUE(ScreenShowsResult(atResults.host, 0, kResultsPossibleOffset, " Oui"));
  EXPECT_TRUE(ScreenShowsResult(atResults.host, -1, kResultsExactOffset, "  exact"));
  EXPECT_TRUE(ScreenShowsResult(atResults.host, 0, kResultsExactOffset, " 0.0003"));

  Session atCards;
  atCards.WriteArchive(ArchiveOf(RecessiveFamily()));
  RetrieveTheEntry(atCards);
  CalculateFromTools(atCards);
  atCards.Up();  // the main menu reopens on "Lance le calcul"
  atCards.Enter();  // "Accède à l arbre"
  atCards.LeftClickOn(3, 1);
  atCards.Run();
  ASSERT_TRUE(atCards.waitingForInput);
  EXPECT_TRUE(atCards.host.ScriptEmpty());
  const PedigreeGrid& grid = atCards.program.currentPedigree.grid;
  const SimulationState& simulation = atCards.program.simulation;
  // The run kept few trees, so its shares are rough; the exact box does not
  // depend on them.
  EXPECT_LT(Kept(grid.At(3, 1)), 1000);
  // The child is an embryo of unknown phenotype: "Marié", "Externe", then
  // its a/a line on the card's third row.
  EXPECT_TRUE(ScreenShowsCard(atCards.host, grid, simulation, 3, 1));
  EXPECT_TRUE(ScreenShowsCardExact(atCards.host, 1, "exact"));
  EXPECT_TRUE(ScreenShowsCardExact(atCards.host, 3, " 0.67"));
  EXPECT_TRUE(ScreenShowsCardExact(atCards.host, 4, "34.00"));
  EXPECT_TRUE(ScreenShowsCardExact(atCards.host, 5, "65.33"));

  Session atSon;
  atSon.WriteArchive(ArchiveOf(RecessiveFamily()));
  RetrieveTheEntry(atSon);
  CalculateFromTools(atSon);
  atSon.Up();
  atSon.Enter();
  atSon.LeftClickOn(2, 2);
  atSon.Run();
  ASSERT_TRUE(atSon.waitingForInput);
  // "femme", "Atteint", "Marié", "Nb enfants", "Externe", then a/a, a/N and
  // N/N on rows 6 to 8.
  EXPECT_TRUE(ScreenShowsCard(atSon.host, atSon.program.currentPedigree.grid, atSon.program.simulation, 2, 2));
  EXPECT_TRUE(ScreenShowsCardExact(atSon.host, 6, " 0.00"));
  EXPECT_TRUE(ScreenShowsCardExact(atSon.host, 7, "66.67"));
  EXPECT_TRUE(ScreenShowsCardExact(atSon.host, 8, "33.33"));
}

// Four affected children of parents who carry with 1 in 50: a tree is kept
// with 1/50 x 1/50 x (1/4)^4, about 1.6 in a million, so the 100,000 trees
// of a default run keep 0.16 of one on average (with the sessions' seed,
// none) and the simulated column says "Non" for a possible mode; the exact
// one gives the likelihood, in scientific notation since four decimals would
// show 0.
TEST(ExactSession, ATinyLikelihoodNoRunCanSee) {
  PedigreeBuilder b(External(1, 0, 2), External(0, 0, 2));
  for (int k = 0; k < 4; ++k) b.AddChild(0, Member(static_cast<std::uint8_t>(k % 2), 1));
  Session s;
  s.WriteArchive(ArchiveOf(b.pedigree()));
  RetrieveTheEntry(s);
  CalculateFromTools(s);
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  ASSERT_EQ(WithoutCounts(s.program.currentPedigree.grid), b.pedigree().grid) << "the entry was not retrieved";
  const ModeResult& simulated = s.program.simulation.modeResults[AutosomalRecessive];
  EXPECT_FALSE(simulated.possible) << simulated.probabilityIndex;
  EXPECT_TRUE(ScreenShowsResult(s.host, 0, kResultsPossibleOffset, " Non"));
  EXPECT_TRUE(ScreenShowsResult(s.host, 0, kResultsIndexOffset, " 0.0000"));
  EXPECT_TRUE(ScreenShowsResult(s.host, 0, kResultsExactOffset, " 1.5625e-06"));
}

// In the editor before any calculation, the founder's card says "non sens"
// for the simulation and gives her prior 50 % in the exact box; once an
// affected son is added she is a carrier for certain, and the next card
// says so, still before any run.
TEST(ExactSession, TheCardBeforeAnyRunAndAfterAnEdit) {
  const auto intoTheEditor = [](Session& s) {
    s.Enter();  // "Accède à l arbre"
    s.LeftClickOn(1, 1);
  };
  // The founder's lines: "femme", "Atteint", "Marié", "Nb enfants",
  // "Externe", "Proba hétéro", then a/a, a/N and N/N on rows 7 to 9.
  const auto expectExact = [](const Session& s, const std::array<const char*, 3>& aa_aN_NN) {
    EXPECT_TRUE(ScreenShowsCard(s.host, s.program.currentPedigree.grid, s.program.simulation, 1, 1));
    EXPECT_TRUE(ScreenShowsCardExact(s.host, 1, "exact"));
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(ScreenShowsCardExact(s.host, 7 + i, aa_aN_NN[static_cast<std::size_t>(i)])) << i;
    }
    const std::vector<CardLine> lines = PersonCardLines(s.program.currentPedigree.grid, s.program.simulation, 1, 1);
    ASSERT_EQ(lines.size(), 9u);
    for (std::size_t i = 6; i < 9; ++i) EXPECT_EQ(lines[i].value, "non sens"_cp) << i;
  };

  Session before;
  intoTheEditor(before);
  before.Run();
  ASSERT_TRUE(before.waitingForInput);
  expectExact(before, {" 0.00", "50.00", "50.00"});

  Session edited;
  intoTheEditor(edited);
  // A right click on the founder adds a child ("Ajoute un enfant"); the
  // child's menu makes him a man, affected and married; the spouse's menu
  // is left at once.
  edited.RightClickOn(1, 1);
  edited.Keys("dde x");
  edited.Keys("dde uee ue x");
  edited.Keys("x");
  edited.LeftClickOn(1, 1);
  edited.Run();
  ASSERT_TRUE(edited.waitingForInput);
  EXPECT_TRUE(edited.host.ScriptEmpty());
  ASSERT_EQ(edited.program.currentPedigree.grid.At(2, 1).phenotype, 1) << "the son was not added";
  expectExact(edited, {" 0.00", "100.00", " 0.00"});
}

}  // namespace
}  // namespace sylvane::testing
