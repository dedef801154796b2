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
// persons count: each person's reference frequencies are those computed at
// the previous accepted tree, so only the new ones are divided out. Gives
// bit for bit what EstimateError gives, as long as nothing but Update writes
// `referenceGrid` during the run.
class ErrorTracker {
 public:
  ErrorTracker(const PedigreeGrid& grid, const PedigreeGrid& referenceGrid);
  double Update(const PedigreeGrid& grid, PedigreeGrid& referenceGrid);

 private:
  std::array<std::size_t, kGenerations * kSlots> counted_{};  // grid indices
  std::size_t countedCount_ = 0;
  std::array<std::array<double, 3>, kGenerations * kSlots> reference_{};
};

}  // namespace sylvane
