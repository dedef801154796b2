#pragma once
// The entry of a carrier risk on a bar gauge used as a slider.

#include <cstdint>

#include "toolkit/screen_frame.h"

namespace sylvane {

// Shows a gauge "P(hétéro)x100" from 0 to 100 at the bottom right of the
// screen with its bar at `risk` (brought into 0..100), lets the user move it
// with Up and Down until any other key, and returns the value reached.
std::int16_t EnterCarrierRiskOnGauge(Toolkit& tk, std::int16_t risk);

}  // namespace sylvane
