// Whole-program sessions that run calculations from the main menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "e2e/screen_checks.h"
#include "e2e/session.h"
#include "editor/person_card.h"
#include "support/golden.h"
#include "text/cp437.h"

namespace sylvane::testing {
namespace {

std::int32_t CountsOf(const Person& p) { return p.genotypeCount[0] + p.genotypeCount[1] + p.genotypeCount[2]; }

// "Sans nom" has no blood relative whose estimate could move, so its error
// is always 0; with the default maximum error 0.01 the run still keeps the
// 10000 trees that the error needs before it may end the run.
TEST(CalculationSession, RightAfterStartUpRunsSansNomInModeZero) {
  Session s;
  s.ChooseCalculation();
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  const ModeResults& results = s.program.simulation.modeResults;
  EXPECT_TRUE(results[AutosomalRecessive].possible);
  EXPECT_DOUBLE_EQ(results[AutosomalRecessive].probabilityIndex, 10000.0 / 10000.001);
  for (int m = 1; m < kModeCount; ++m) EXPECT_FALSE(results[static_cast<std::size_t>(m)].possible) << m;
  const PedigreeGrid& grid = s.program.currentPedigree.grid;
  for (int slot : {1, 2}) {
    SCOPED_TRACE(::testing::Message() << "founder " << slot);
    EXPECT_EQ(CountsOf(grid.At(1, slot)), 10000);
    // The card shows the founder's 50 % chance of being a carrier (within
    // five standard deviations of 10000 trees).
    const std::vector<CardLine> lines = PersonCardLines(grid, s.program.simulation, 1, slot);
    const auto carrier = std::find_if(lines.begin(), lines.end(),
                                      [](const CardLine& line) { return line.label == Cp437("Proba a/N"); });
    ASSERT_NE(carrier, lines.end());
    EXPECT_NEAR(std::stod(carrier->value), 50.0, 2.5) << carrier->value;
  }
  EXPECT_EQ(s.program.currentPedigree.Name(), "Sans nom");
  // One results line under the menu, the green lamp cleared away.
  ExpectMatchesGolden(s.host.Screenshot(), "app_results_one_mode");
}

TEST(CalculationSession, SuggereComparesTheFourModes) {
  Session s;
  s.Down(2);
  s.Enter();  // "Choix mode de transmission"
  s.Down(4);
  s.Enter();   // "suggère"
  s.Escape();  // "  Retour"
  s.Up();      // the main menu reopens on its third item
  s.Enter();   // "Lance le calcul"
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  const ModeResults& results = s.program.simulation.modeResults;
  for (int m = 0; m < kInheritanceModes; ++m) {
    EXPECT_TRUE(results[static_cast<std::size_t>(m)].possible) << m;
    EXPECT_DOUBLE_EQ(results[static_cast<std::size_t>(m)].probabilityIndex, 10000.0 / 10000.001) << m;
  }
  EXPECT_FALSE(results[Suggest].possible);
  // Every index is equal: the lowest mode is the best and becomes current.
  EXPECT_EQ(s.program.simulation.currentMode, AutosomalRecessive);
  ExpectMatchesGolden(s.host.Screenshot(), "app_results_four_modes");
}

// With no maximum error a run draws every tree unless stopped. Keys other
// than Escape are read and ignored, one per tree, so the Escape queued
// behind two of them is read after the third tree.
TEST(CalculationSession, EscapeWithConfirmationStopsTheRunAtTheTreeDrawn) {
  Session s;
  s.WriteSettings(Settings{100000, 0.0, "Off"});
  s.ChooseCalculation();
  s.host.QueueBytes("xx\x1b");
  s.AnswerConfirmation();  // "On arrête"
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  const ModeResult& result = s.program.simulation.modeResults[AutosomalRecessive];
  EXPECT_TRUE(result.possible);
  EXPECT_DOUBLE_EQ(result.probabilityIndex, 3.0 / 3.001);
  EXPECT_EQ(CountsOf(s.program.currentPedigree.grid.At(1, 1)), 3);
  // The table of the stopped run still has its exact column: "Sans nom"
  // agrees with every tree.
  EXPECT_TRUE(ScreenShowsResult(s.host, 0, kResultsIndexOffset, " 0.9997"));
  EXPECT_TRUE(ScreenShowsResult(s.host, -1, kResultsExactOffset, "  exact"));
  EXPECT_TRUE(ScreenShowsResult(s.host, 0, kResultsExactOffset, " 1.0000"));
}

TEST(CalculationSession, EscapeWithCancelLetsTheRunGoOn) {
  Session s;
  s.WriteSettings(Settings{500, 0.0, "Off"});
  s.ChooseCalculation();
  s.Escape();
  s.AnswerCancel();  // "On arrête"
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  EXPECT_DOUBLE_EQ(s.program.simulation.modeResults[AutosomalRecessive].probabilityIndex, 500.0 / 500.001);
  EXPECT_EQ(CountsOf(s.program.currentPedigree.grid.At(1, 1)), 500);
}

// The screen while a run waits for the answer to "On arrête": the status
// box, the gauge with its red lamp, and the question.
TEST(CalculationSession, ShowsTheStatusBoxGaugeAndLampWhileRunning) {
  Session s;
  s.WriteSettings(Settings{100000, 0.0, "Off"});
  s.ChooseCalculation();
  s.Escape();
  s.Run();
  ASSERT_TRUE(s.waitingForInput);
  ASSERT_TRUE(s.program.progressGauge.has_value());
  EXPECT_EQ(s.program.progressGauge->lamp().current(), kLampRed);
  ExpectMatchesGolden(s.host.Screenshot(), "app_calculation_running");
}

TEST(CalculationSession, ClosingTheWindowDuringARunAsksTheQuitQuestionAtOnce) {
  Session s;
  s.WriteSettings(Settings{100000, 0.0, "Off"});
  s.ChooseCalculation();
  s.host.QueueCloseRequest();
  s.AnswerConfirmation();
  s.Run();
  ASSERT_FALSE(s.waitingForInput);
  EXPECT_EQ(s.exitCode, 0);
  EXPECT_EQ(s.host.StdoutLines().back(), "Au revoir");
  // The run was cut short long before its 100000 trees.
  EXPECT_LT(CountsOf(s.program.currentPedigree.grid.At(1, 1)), 100);
}

}  // namespace
}  // namespace sylvane::testing
