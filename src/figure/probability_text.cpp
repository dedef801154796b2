/*
 * Formats a number with four decimals: zero gives 0.0000, 0.00005 gives 5.0000e-05, infinity and
 * NaN give "?".
 */
#include "figure/probability_text.h"

#include <cmath>
#include <cstdio>

namespace sylvane {

std::string ProbabilityText(double value) {
  if (!std::isfinite(value)) return "?";
  char text[32];
  if (value != 0.0 && std::fabs(value) < 0.0001) {
    std::snprintf(text, sizeof text, "%.4e", value);
  } else {
    std::snprintf(text, sizeof text, "%.4f", value);
  }
  return text;
}

}  // namespace sylvane
