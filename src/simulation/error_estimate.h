#pragma once
// How much the last accepted tree moved the estimated genotype frequencies of
// the present blood relatives, in percentage points. A run stops when this
// falls below the maximum error.

#include <array>
#include <cstddef>

#include "pedigree/pedigree.h"

namespace sylvane {

// 100 x the length of the change, over every present blood relative, of the
// frequency vector count k / (n + 0.01) between `referenceGrid` and `grid`;
// then copies `grid` into `referenceGrid`.
double EstimateError(const PedigreeGrid& grid, PedigreeGrid& referenceGrid);

// The same estimate for the trees of one run, which do not change which
// persons count: each person's reference frequencies are kept from the
// previous accepted tree, so only the new ones are divided out, and the grid
// is not copied after every tree. Gives bit for bit what EstimateError gives
// when started from the same reference; the caller copies the grid into the
// reference grid when the run ends (the grid then still holds the counters of
// the last accepted tree).
class ErrorTracker {
 public:
  ErrorTracker(const PedigreeGrid& grid, const PedigreeGrid& referenceGrid);
  double Update(const PedigreeGrid& grid);

 private:
  std::array<std::size_t, kGenerations * kSlots> counted_{};  // grid indices
  std::size_t countedCount_ = 0;
  std::array<std::array<double, 3>, kGenerations * kSlots> reference_{};
};

}  // namespace sylvane
