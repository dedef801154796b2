#pragma once
// What the user sees while a calculation runs: the status box with the mode
// being run, the gauge "% fin de tâche" and its lamp; and the Escape key,
// which asks "On arrête" between two trees.

#include <chrono>

#include "simulation/progress.h"
#include "toolkit/screen_frame.h"
#include "widgets/bar_gauge.h"

namespace sylvane {

struct Program;

// The screen side of a run, as the engine sees it.
//
// The bar could move every tenth tree, hundreds of thousands of times a
// second, while the window shows at most about 60 pictures a second. So the
// bar moves at most once per `barInterval`; a value that comes sooner waits
// and the latest one is drawn at the next move, and always before the run
// asks "On arrête" or ends. Every picture the
// user can see therefore shows the bar at a value at most one interval old,
// and the questions and the end of the run show exactly the latest value.
class CalculationScreen final : public SimulationObserver {
 public:
  using Clock = std::chrono::steady_clock;
  // Half a frame of a 60 Hz window.
  static constexpr Clock::duration kBarInterval = std::chrono::milliseconds(8);

  CalculationScreen(Toolkit& tk, BarGauge& gauge, double maxError, Clock::duration barInterval = kBarInterval)
      : tk_(tk), gauge_(gauge), maxError_(maxError), barInterval_(barInterval) {}

  // "en cours: " and the mode's name in the status box at (450, 500), then
  // the gauge at 0, drawn whole, with its lamp red.
  void RunStarting(int mode) override;
  // Every tenth counter moves the bar; the lamp is red or yellow by the
  // counter's last two digits.
  void TreeAccepted(std::int32_t counter, double err) override;
  // Escape asks "On arrête"; "Confirmation" stops the run. A closed window
  // is answered with the quit question at once, not after the calculation.
  bool StopRequested() override;
  // The bar shows the last value and the lamp turns green.
  void RunFinished(int mode) override;

 private:
  // Draws the waiting bar value, if any.
  void MoveBar();
  // Lights lamp image i unless it is already the one lit: lighting the lit
  // image again would put it twice and leave the screen as it was, so the
  // two puts are saved.
  void Light(int i);

  Toolkit& tk_;
  BarGauge& gauge_;
  double maxError_;
  Clock::duration barInterval_;
  Clock::time_point lastBarMove_{};
  bool barWaiting_ = false;
  double waitingValue_ = 0.0;
};

// The main menu's "Lance le calcul": clears the screen, runs the current
// mode (or, in mode "suggère", the four modes in turn, after which the best
// becomes current) on the pedigree in memory with the settings' number of
// trees and maximum error, and leaves the results table on the screen.
void LaunchCalculation(Program& program);

}  // namespace sylvane
