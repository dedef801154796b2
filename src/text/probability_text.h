#pragma once
// How the companion program and its reports write a probability for people:
// four decimals ("0.1875"), and, for a value too small to show in four
// decimals but not zero, scientific notation with four decimals
// ("3.2500e-05"), so that a tiny chance is never shown as a plain zero.
// Programs get the full value instead (JSON, CSV).

#include <string>

namespace sylvane {

// Values below this (and above 0) are written in scientific notation.
inline constexpr double kSmallestPlainProbability = 0.0001;

std::string FormatProbability(double p);

// The shortest text that reads back as exactly `value` ("0.1", "1e-300"),
// for machine-readable output.
std::string FullPrecision(double value);

}  // namespace sylvane
