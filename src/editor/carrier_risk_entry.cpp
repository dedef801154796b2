/*
 * Lets the user set a risk by moving the bar of a gauge.
 */
#include "editor/carrier_risk_entry.h"

#include "text/cp437.h"
#include "widgets/bar_gauge.h"

namespace sylvane {

std::int16_t EnterCarrierRiskOnGauge(Toolkit& tk, std::int16_t risk) {
  BarGauge gauge(tk, ScreenPoint{800, 950}, "P(hétéro)x100"_cp, 100, 300);
  gauge.SetValue(risk);
  gauge.Show();
  // The key that ended the adjustment is dropped, so Escape also keeps the value reached.
  KeyCode endKey = 0;
  const std::int16_t value = gauge.AdjustValue(endKey);
  gauge.Done();
  return value;
}

}  // namespace sylvane
