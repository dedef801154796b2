// The calculation's screens: the observer that draws the progress and asks
// "On arrête", and LaunchCalculation on a prepared pedigree.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/calculation_screen.h"
#include "app/start_up.h"
#include "e2e/session.h"
#include "support/golden.h"
#include "text/cp437.h"
#include "toolkit/dialogs.h"

namespace sylvane::testing {
namespace {

// A program started up as the entry does, without its main menu.
class StartedProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartProcess(s.program).graphicsStarted);
    StartUp(s.program, 7);
    s.program.toolkit.soundSwitch = "Off";
  }
  BarGauge& gauge() { return *s.program.progressGauge; }
  Toolkit& tk() { return s.program.toolkit; }

  Session s;
};

TEST_F(StartedProgram, ARunStartsWithTheGaugeAtZeroAndTheLampRed) {
  CalculationScreen screen(tk(), gauge(), 0.01);
  gauge().SetValue(60);
  screen.RunStarting(XLinkedDominant);
  EXPECT_EQ(gauge().value(), 0);
  EXPECT_EQ(gauge().lamp().current(), kLampRed);
  screen.RunFinished(XLinkedDominant);
  EXPECT_EQ(gauge().lamp().current(), kLampGreen);
}

// The status box holds 27 characters: behind "en cours: " each mode name
// shows its first 17 characters only ("autosomal récessi", "lié au sexe
// réces", ...), then the gauge comes at 0 with its lamp red.
TEST(CalculationScreenStatus, EachModeShowsItsNameCutInTheStatusBox) {
  for (int m = 0; m < kInheritanceModes; ++m) {
    SCOPED_TRACE(m);
    const std::string name = modeNames[static_cast<std::size_t>(m)];
    ASSERT_GT(name.size(), 17u);

    Session expected;
    ASSERT_TRUE(StartProcess(expected.program).graphicsStarted);
    StartUp(expected.program, 7);
    ShowStatus(expected.program.toolkit, 450, 500, "en cours: " + name.substr(0, 17));
    expected.program.progressGauge->Show();
    expected.program.progressGauge->lamp().SetRed();

    Session run;
    ASSERT_TRUE(StartProcess(run.program).graphicsStarted);
    StartUp(run.program, 7);
    CalculationScreen screen(run.program.toolkit, *run.program.progressGauge, 0.01);
    screen.RunStarting(m);
    EXPECT_TRUE(run.host.Screenshot() == expected.host.Screenshot());
  }
}

// The bar moves on every tenth counter only; the lamp follows the last
// two digits of the counter.
TEST_F(StartedProgram, AcceptedTreesMoveTheBarAndTheLamp) {
  CalculationScreen screen(tk(), gauge(), 0.01, CalculationScreen::Clock::duration::zero());
  screen.RunStarting(AutosomalRecessive);
  const struct {
    std::int32_t counter;
    double err;
    std::int16_t value;
    int lamp;
  } steps[] = {
      {9, 0.0, 0, kLampRed},        // not a tenth counter: the bar stays
      {10, 0.039, 25, kLampRed},    // 100 x 0.01 / 0.04
      {75, 0.0, 25, kLampYellow},
      {80, 0.019, 50, kLampYellow},
      {100, 0.0, 100, kLampRed},    // 100 x 0.01 / 0.001 = 1000, kept at 100
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.counter);
    screen.TreeAccepted(step.counter, step.err);
    EXPECT_EQ(gauge().value(), step.value);
    EXPECT_EQ(gauge().lamp().current(), step.lamp);
  }
}

// What the gauge shows when every progress value is drawn at once, as the
// gauge's own operations draw it.
Image DrawnByTheGauge(std::int32_t trees) {
  Session direct;
  EXPECT_TRUE(StartProcess(direct.program).graphicsStarted);
  StartUp(direct.program, 7);
  BarGauge& g = *direct.program.progressGauge;
  ShowStatus(direct.program.toolkit, 450, 500, "en cours: "_cp + modeNames[0]);
  g.SetValue(0.0);
  g.Show();
  g.lamp().SetRed();
  for (std::int32_t c = 1; c <= trees; ++c) {
    const ProgressDisplay d = ProgressFor(c, 1.0 / c, 0.01);
    if (d.setsGauge) g.SetValue(d.gaugeValue);
    if (d.lamp == LampColour::Red) {
      g.lamp().SetRed();
    } else {
      g.lamp().SetYellow();
    }
  }
  g.lamp().SetGreen();
  return direct.host.Screenshot();
}

// The observer skips lighting the lamp that is already lit, and may hold
// bar moves back; at the end of a run the screen must be what drawing
// every value at once gives.
TEST_F(StartedProgram, ProgressDrawsWhatTheGaugeItselfDraws) {
  const Image expected = DrawnByTheGauge(250);
  const struct {
    const char* name;
    CalculationScreen::Clock::duration interval;
  } cases[] = {{"every move", CalculationScreen::Clock::duration::zero()},
               {"moves held back", std::chrono::hours(1)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session run;
    ASSERT_TRUE(StartProcess(run.program).graphicsStarted);
    StartUp(run.program, 7);
    CalculationScreen screen(run.program.toolkit, *run.program.progressGauge, 0.01, c.interval);
    screen.RunStarting(AutosomalRecessive);
    for (std::int32_t t = 1; t <= 250; ++t) screen.TreeAccepted(t, 1.0 / t);
    screen.RunFinished(AutosomalRecessive);
    EXPECT_TRUE(run.host.Screenshot() == expected);
  }
}

// A bar move held back is drawn before "On arrête" is asked.
TEST_F(StartedProgram, TheQuestionShowsTheLatestBar) {
  CalculationScreen screen(tk(), gauge(), 0.01, std::chrono::hours(1));
  screen.RunStarting(AutosomalRecessive);
  screen.TreeAccepted(10, 0.039);  // 25, held back
  screen.TreeAccepted(20, 0.019);  // 50, held back
  EXPECT_EQ(gauge().value(), 0);
  s.Escape();
  s.AnswerCancel();
  EXPECT_FALSE(screen.StopRequested());
  EXPECT_EQ(gauge().value(), 50);
}

TEST_F(StartedProgram, EscapeStopsOnlyWithConfirmation) {
  CalculationScreen screen(tk(), gauge(), 0.01);
  EXPECT_FALSE(screen.StopRequested());  // no key waiting: never waits

  s.host.QueueBytes("a");
  EXPECT_FALSE(screen.StopRequested());  // another key is read and ignored

  s.Escape();
  s.AnswerCancel();
  EXPECT_FALSE(screen.StopRequested());

  s.Escape();
  s.AnswerConfirmation();
  EXPECT_TRUE(screen.StopRequested());
  EXPECT_TRUE(s.host.ScriptEmpty());
}

TEST_F(StartedProgram, AClosedWindowIsAnsweredDuringTheRun) {
  CalculationScreen screen(tk(), gauge(), 0.01);
  s.host.QueueCloseRequest();
  s.AnswerCancel();
  EXPECT_FALSE(screen.StopRequested());  // asked, answered "Annulation"
  EXPECT_FALSE(s.host.CloseRequested());
  EXPECT_TRUE(s.host.ScriptEmpty());
  s.host.QueueCloseRequest();
  s.AnswerConfirmation();
  EXPECT_THROW(screen.StopRequested(), QuitRequested);
}

// An affected son of two normal founders: only the recessive modes can
// give him the disease, the X-linked one far more often.
TEST_F(StartedProgram, SuggereMakesTheBestModeCurrentAndKeepsItsCounters) {
  PedigreeGrid& grid = s.program.currentPedigree.grid;
  grid.At(1, 1).childCount = 1;
  Person son = EmptyPerson;
  son.sex = 0;
  son.phenotype = 1;
  son.present = true;
  grid.At(2, 1) = son;
  s.program.settings = Settings{4000, 0.0, "Off"};
  s.program.simulation.currentMode = Suggest;

  LaunchCalculation(s.program);

  const ModeResults& r = s.program.simulation.modeResults;
  EXPECT_TRUE(r[AutosomalRecessive].possible);
  EXPECT_FALSE(r[AutosomalDominant].possible);
  EXPECT_TRUE(r[XLinkedRecessive].possible);
  EXPECT_FALSE(r[XLinkedDominant].possible);
  EXPECT_GT(r[XLinkedRecessive].probabilityIndex, r[AutosomalRecessive].probabilityIndex);
  EXPECT_EQ(s.program.simulation.currentMode, XLinkedRecessive);
  // The grid holds the X-linked run's counters: the father is never a
  // carrier there, and every kept tree counted the son.
  const Person& father = grid.At(1, 2);
  EXPECT_EQ(father.genotypeCount[1] + father.genotypeCount[2], 0);
  const std::int32_t kept = static_cast<std::int32_t>(r[XLinkedRecessive].probabilityIndex * 4000.001 + 0.5);
  const Person& counted = grid.At(2, 1);
  EXPECT_EQ(counted.genotypeCount[0] + counted.genotypeCount[1] + counted.genotypeCount[2], kept);
  // A further calculation runs the best mode alone: the other verdicts stay.
  const ModeResults before = r;
  LaunchCalculation(s.program);
  EXPECT_EQ(s.program.simulation.currentMode, XLinkedRecessive);
  for (int m : {0, 1, 3}) EXPECT_EQ(r[static_cast<std::size_t>(m)], before[static_cast<std::size_t>(m)]) << m;
}

}  // namespace
}  // namespace sylvane::testing
