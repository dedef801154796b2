#pragma once
// The exact calculation: for a grid and a mode of inheritance, the
// probability that a tree drawn by the simulation is kept (the value the
// probability index tends to), and every reached person's probability of
// each genotype given that the tree is kept (the values the counters' shares
// tend to). It sums over the same rules as the simulation, by peeling over
// the nuclear families, in time linear in the number of persons.

#include <array>
#include <cstddef>

#include "pedigree/pedigree.h"
#include "simulation/modes.h"

namespace sylvane {

// One person's exact result.
struct ExactPerson {
  bool reached = false;                 // the family walk draws this slot
  std::array<double, 3> probability{};  // genotypes 0, 1, 2; all 0 when not reached or not possible
};

// The exact result of one mode 0..3.
struct ExactModeResult {
  int mode = 0;
  double likelihood = 0.0;  // the probability that a drawn tree is kept, in 0..1
  bool possible = false;    // likelihood > 0; when false no probability is given
  // Indexed like PedigreeGrid::persons: (g, s) is entry 10 (g - 1) + s - 1.
  std::array<ExactPerson, kGenerations * kSlots> persons{};

  const ExactPerson& At(int generation, int slot) const {
    return persons[static_cast<std::size_t>((generation - 1) * kSlots + slot - 1)];
  }
};

// The exact calculation of `mode` (0..3) on `grid`, damaged grids included.
// Any other mode (such as "suggère", which has no rules of its own) gives a
// result that is not possible and reaches nobody.
ExactModeResult ExactCalculation(const PedigreeGrid& grid, int mode);

// The four modes together.
struct ExactComparison {
  std::array<ExactModeResult, kInheritanceModes> modes{};
  // Each mode's likelihood over the sum of the four (equal priors); all 0
  // and posteriorDefined false when every likelihood is 0.
  std::array<double, kInheritanceModes> posterior{};
  bool posteriorDefined = false;
  // The mode "suggère" would name: the largest likelihood, the earlier mode
  // on a tie, mode 0 when every likelihood is 0.
  int suggested = 0;
};

ExactComparison CompareModesExactly(const PedigreeGrid& grid);

}  // namespace sylvane
