#pragma once
// How much the last accepted tree moved the estimated genotype frequencies of
// the present blood relatives, in percentage points. A run stops when this
// falls below the maximum error, once it has kept enough trees for that to
// mean something.

#include <array>
#include <cstddef>
#include <cstdint>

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

// The stop rule of the error: an accepted tree whose error is below
// maxError ends the run, but only once the run has kept at least
// 100 / maxError trees. While fewer are kept, one tree that disagrees with an
// estimate still moves it by more than maxError percentage points, so a run
// of trees that happen to agree makes the error small without the estimates
// being any good. With maxError <= 0 the rule never fires. The bound is
// worked out once per run, so that the test after each tree divides nothing.
class ErrorStopRule {
 public:
  explicit ErrorStopRule(double maxError);

  bool EndsRun(std::int32_t keptTrees, double err) const {
    return err < maxError_ && static_cast<double>(keptTrees) >= minKeptTrees_;
  }

 private:
  double maxError_;
  double minKeptTrees_;  // 100 / maxError; infinite when the rule never fires
};

}  // namespace sylvane
