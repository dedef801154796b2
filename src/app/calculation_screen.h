#pragma once
// What the user sees while a calculation runs: the status box with the mode
// being run, the gauge "% fin de tâche" and its lamp; and the Escape key,
// which asks "On arrête" between two trees.

#include "simulation/progress.h"
#include "toolkit/screen_frame.h"
#include "widgets/bar_gauge.h"

namespace sylvane {

struct Program;

// The screen side of a run, as the engine sees it.
class CalculationScreen final : public SimulationObserver {
 public:
  CalculationScreen(Toolkit& tk, BarGauge& gauge, double maxError)
      : tk_(tk), gauge_(gauge), maxError_(maxError) {}

  // "en cours: " and the mode's name in the status box at (450, 500), then
  // the gauge at 0, drawn whole, with its lamp red.
  void RunStarting(int mode) override;
  // Every tenth counter moves the bar; the lamp is red or yellow by the
  // counter's last two digits.
  void TreeAccepted(std::int32_t counter, double err) override;
  // Escape asks "On arrête"; "Confirmation" stops the run. A closed window
  // asks the quit question at once rather than after the calculation.
  bool StopRequested() override;
  // The lamp turns green.
  void RunFinished(int mode) override;

 private:
  // Lights lamp image i unless it is already the one lit: lighting the lit
  // image again would put it twice and leave the screen as it was, so the
  // two puts are saved.
  void Light(int i);

  Toolkit& tk_;
  BarGauge& gauge_;
  double maxError_;
};

// The main menu's "Lance le calcul": clears the screen, runs the current
// mode (or, in mode "suggère", the four modes in turn, after which the best
// becomes current) on the pedigree in memory with the settings' number of
// trees and maximum error, and leaves the results table on the screen.
void LaunchCalculation(Program& program);

}  // namespace sylvane
