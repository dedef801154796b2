/*
 * Measures how far genotype frequencies moved between two states of the counters: 100 times the
 * root of the summed squared differences, over persons who are present and not external.
 * EstimateError compares two whole grids and then overwrites the reference grid. ErrorTracker
 * keeps only the reference frequencies, and each Update replaces them.
 */
#include "simulation/error_estimate.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace sylvane {

namespace {

bool Counts(const Person& p) { return p.present && !p.external; }

// count k / (n + 0.01) for k = 0, 1, 2. The sum is taken in 64 bits, so that
// counters read from a damaged record cannot overflow it.
std::array<double, 3> Frequencies(const Person& p) {
  const std::int64_t n = std::int64_t{p.genotypeCount[0]} + p.genotypeCount[1] + p.genotypeCount[2];
  // The 0.01 keeps a person without counts from dividing by zero: 0 / 0.01 is 0.
  const double total = static_cast<double>(n) + 0.01;
  return {p.genotypeCount[0] / total, p.genotypeCount[1] / total, p.genotypeCount[2] / total};
}

}  // namespace

double EstimateError(const PedigreeGrid& grid, PedigreeGrid& referenceGrid) {
  double sum = 0.0;
  for (std::size_t i = 0; i < grid.persons.size(); ++i) {
    if (!Counts(grid.persons[i])) continue;
    const auto current = Frequencies(grid.persons[i]);
    const auto reference = Frequencies(referenceGrid.persons[i]);
    for (std::size_t k = 0; k < 3; ++k) {
      const double d = reference[k] - current[k];
      sum += d * d;
    }
  }
  referenceGrid = grid;
  return 100.0 * std::sqrt(sum);
}

// The persons to count are chosen once here, so present and external must not change between
// updates.
ErrorTracker::ErrorTracker(const PedigreeGrid& grid, const PedigreeGrid& referenceGrid) {
  for (std::size_t i = 0; i < grid.persons.size(); ++i) {
    if (!Counts(grid.persons[i])) continue;
    reference_[countedCount_] = Frequencies(referenceGrid.persons[i]);
    counted_[countedCount_++] = i;
  }
}

double ErrorTracker::Update(const PedigreeGrid& grid) {
  double sum = 0.0;
  for (std::size_t c = 0; c < countedCount_; ++c) {
    const auto current = Frequencies(grid.persons[counted_[c]]);
    for (std::size_t k = 0; k < 3; ++k) {
      const double d = reference_[c][k] - current[k];
      sum += d * d;
    }
    reference_[c] = current;
  }
  return 100.0 * std::sqrt(sum);
}

// A limit of 0.01 asks for 10000 kept trees; zero or less asks for infinitely many, which no count
// reaches.
ErrorStopRule::ErrorStopRule(double maxError)
    : maxError_(maxError),
      minKeptTrees_(maxError > 0 ? 100.0 / maxError : std::numeric_limits<double>::infinity()) {}

}  // namespace sylvane
