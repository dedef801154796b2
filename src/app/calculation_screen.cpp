/*
 * Shows a run's progress and then its results. RunCalculation calls the observer's methods back
 * while it works: the counter of accepted trees becomes a bar value and a lamp colour, and the bar
 * value waits until MoveBar draws it. RunStarting has to come before the trees of a run, since it
 * resets the gauge and the time that the later calls measure from.
 */
#include "app/calculation_screen.h"

#include <cassert>
#include <cstddef>
#include <string>

#include "app/program.h"
#include "app/results_screen.h"
#include "simulation/engine.h"
#include "simulation/modes.h"
#include "text/cp437.h"
#include "toolkit/dialogs.h"
#include "toolkit/input.h"

namespace sylvane {

void CalculationScreen::RunStarting(int mode) {
  // A mode outside the table gives an empty name instead of an index past its end.
  const std::string name = mode >= 0 && mode < kModeCount ? modeNames[static_cast<std::size_t>(mode)] : "";
  ShowStatus(tk_, 450, 500, "en cours: " + name);
  barWaiting_ = false;
  gauge_.SetValue(0.0);
  lastBarMove_ = Clock::now();
  gauge_.Show();
  gauge_.lamp().SetRed();
}

void CalculationScreen::TreeAccepted(std::int32_t counter, double err) {
  const ProgressDisplay display = ProgressFor(counter, err, maxError_);
  if (display.setsGauge) {
    // A newer value replaces one still waiting. With an 8 ms interval, values at 3 and 6 ms after
    // the last move are only stored, and one at 9 ms is drawn.
    waitingValue_ = display.gaugeValue;
    barWaiting_ = true;
    if (Clock::now() - lastBarMove_ >= barInterval_) MoveBar();
  }
  Light(display.lamp == LampColour::Red ? kLampRed : kLampYellow);
}

bool CalculationScreen::StopRequested() {
  // EscapePressed also answers a closed window with the quit question.
  if (!EscapePressed(tk_)) return false;
  MoveBar();
  return Confirm(tk_, "On arrête"_cp);
}

void CalculationScreen::RunFinished(int) {
  MoveBar();
  gauge_.lamp().SetGreen();
}

void CalculationScreen::MoveBar() {
  if (!barWaiting_) return;
  gauge_.SetValue(waitingValue_);
  barWaiting_ = false;
  lastBarMove_ = Clock::now();
}

void CalculationScreen::Light(int i) {
  if (gauge_.lamp().current() != i) gauge_.lamp().Select(i);
}

void LaunchCalculation(Program& program) {
  Toolkit& tk = program.toolkit;
  // The gauge is built by StartUp.
  assert(program.progressGauge.has_value());
  ClearScreen(tk);
  CalculationScreen screen(tk, *program.progressGauge, program.settings.maxError);
  const RunSettings settings{program.settings.treeCount, program.settings.maxError};
  // The run may change currentMode, so the table's mode is read from the simulation afterwards.
  const bool compared = RunCalculation(program.currentPedigree.grid, program.simulation, settings,
                                       program.random, screen);
  // The table's exact column is computed on the grid the run has just used.
  ShowResults(tk, program.currentPedigree.grid, compared, program.simulation.currentMode,
              program.simulation.modeResults);
}

}  // namespace sylvane
