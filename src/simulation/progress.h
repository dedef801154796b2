#pragma once
// What a run tells the screen while it goes on, and what the screen tells it.

#include <cstdint>

namespace sylvane {

// The engine's view of the screen and keyboard during a calculation. The
// program shows the status box, the gauge "% fin de tâche" and its lamp;
// tests and benchmarks record or ignore the calls.
class SimulationObserver {
 public:
  virtual ~SimulationObserver() = default;
  // A run of `mode` begins: status "en cours: " and the mode's name, gauge
  // at 0, lamp red.
  virtual void RunStarting(int mode) = 0;
  // A tree was accepted: `counter` is the loop counter after the error test
  // (the tree's number, or treeCount when the error has just stopped the
  // run) and `err` the error estimate. See ProgressFor.
  virtual void TreeAccepted(std::int32_t counter, double err) = 0;
  // Asked once per tree, after it is finished, without waiting: true when
  // the user pressed Escape and confirmed "On arrête".
  virtual bool StopRequested() = 0;
  // The run of `mode` is over and its result written: lamp green.
  virtual void RunFinished(int mode) = 0;
};

// An observer that shows nothing and never stops a run: for runs without a
// screen, such as the benchmarks' and the tests'.
class QuietObserver final : public SimulationObserver {
 public:
  void RunStarting(int) override {}
  void TreeAccepted(std::int32_t, double) override {}
  bool StopRequested() override { return false; }
  void RunFinished(int) override {}
};

enum class LampColour { Red, Yellow };

// What the gauge and the lamp show after an accepted tree.
struct ProgressDisplay {
  bool setsGauge;     // only every tenth counter moves the gauge
  double gaugeValue;  // 100 x maxError / (err + 0.001); the gauge keeps it in 0..100
  LampColour lamp;    // red while the counter ends in 00..69, yellow for 70..99
};

ProgressDisplay ProgressFor(std::int32_t counter, double err, double maxError);

}  // namespace sylvane
