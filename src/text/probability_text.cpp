#include "text/probability_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sylvane {

std::string FormatProbability(double p) {
  char buffer[64];
  const bool tiny = p != 0.0 && std::fabs(p) < kSmallestPlainProbability;
  std::snprintf(buffer, sizeof buffer, tiny ? "%.4e" : "%.4f", p);
  return buffer;
}

std::string FullPrecision(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace sylvane
