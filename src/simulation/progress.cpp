/*
 * Derives the gauge and lamp display from one accepted tree's counter and error.
 */
#include "simulation/progress.h"

namespace sylvane {

ProgressDisplay ProgressFor(std::int32_t counter, double err, double maxError) {
  ProgressDisplay display{};
  display.setsGauge = counter % 10 == 0;
  // With maxError 2, an err of 4 gives about 50.
  if (display.setsGauge) display.gaugeValue = 100.0 * (maxError / (err + 0.001));
  display.lamp = counter % 100 < 70 ? LampColour::Red : LampColour::Yellow;
  return display;
}

}  // namespace sylvane
