/*
 * Looks up genotype notation and turns a person's genotype counters into percentages.
 */
#include "simulation/modes.h"

#include <algorithm>
#include <cassert>

namespace sylvane {

const std::string& GenotypeLabel(int mode, int sex, int genotype) {
  // Clamping covers all three indices, so mode 7 reads the Suggest row.
  const auto clamp = [](int value, int last) { return static_cast<std::size_t>(std::clamp(value, 0, last)); };
  return genotypeLabels[clamp(mode, kModeCount - 1)][clamp(sex, 2)][clamp(genotype, 2)];
}

double GenotypeProbability(const Person& person, int genotype) {
  assert(genotype >= 0 && genotype <= 2);
  const std::int64_t n = std::int64_t{person.genotypeCount[0]} + person.genotypeCount[1] + person.genotypeCount[2];
  // The 0.01 keeps the division defined when all counters are zero; 50 of 100 gives 49.995.
  const double total = static_cast<double>(n) + 0.01;
  return static_cast<double>(person.genotypeCount[static_cast<std::size_t>(genotype)]) / total * 100.0;
}

}  // namespace sylvane
