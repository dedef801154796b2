#include "text/probability_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sylvane {

std::string FormatProbability(double p) {
  char buffer[64];
  // A value that is the smallest plain one but for the last bits of a
  // double's rounding (0.0001 computed as 9.99999999e-05) is written plain,
  // like its neighbours, not as "1.0000e-04".
  const bool tiny = p != 0.0 && std::fabs(p) < kSmallestPlainProbability * (1.0 - 1e-9);
  std::snprintf(buffer, sizeof buffer, tiny ? "%.4e" : "%.4f", p);
  return buffer;
}

std::string FullPrecision(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace sylvane
