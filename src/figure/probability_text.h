#pragma once
// Probabilities and likelihoods as the companion prints them: 4 decimals,
// scientific notation below 0.0001.

#include <string>

namespace sylvane {

std::string ProbabilityText(double value);

}  // namespace sylvane
