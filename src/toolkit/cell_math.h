#pragma once
// Truncation of reals to the 16-bit cell and pixel numbers of the toolkit.

#include <cmath>
#include <cstdint>
#include <limits>

namespace sylvane {

// Truncates toward zero. Values beyond the 16-bit range (a division by a
// zero cell size, a point far off the screen) are brought to its ends
// instead of overflowing.
inline std::int16_t TruncToInt16(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kLow = std::numeric_limits<std::int16_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int16_t>::max();
  if (v <= kLow) return std::numeric_limits<std::int16_t>::min();
  if (v >= kHigh) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(std::trunc(v));
}

}  // namespace sylvane
