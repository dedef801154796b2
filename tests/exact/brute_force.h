#pragma once
// The oracle of the exact calculation's tests: every combination of the
// drawn persons' genotypes, each weighted by the probability that the
// sampler's own operations (the table of ModeRules, fed every pair of random
// numbers in turn) draw it, kept when every genotype is accepted. Its cost
// grows as 3^n, so it serves pedigrees of a dozen persons.

#include <array>
#include <vector>

#include "pedigree/pedigree.h"
#include "simulation/family_walk.h"

namespace sylvane::testing {

// One person drawn, in the order of the draws: its grid index, how it is
// drawn (as the founder, as a spouse of the draw `parentA`, or as a child of
// the draws `parentA` and `parentB`).
struct Draw {
  WalkStep::Kind kind;
  int gridIndex;
  int parentA = 0, parentB = 0;
};

struct Enumeration {
  double likelihood = 0.0;  // the probability that every genotype is accepted
  // Per grid index, given that they all are; all 0 for a person not drawn.
  std::array<std::array<double, 3>, kGenerations * kSlots> probability{};
  std::array<bool, kGenerations * kSlots> drawn{};
};

Enumeration Enumerate(const PedigreeGrid& grid, const std::vector<Draw>& draws, int mode);

// The draws of the family walk, for grids whose layout only the walk can
// tell (damaged ones included).
std::vector<Draw> DrawsOfWalk(const PedigreeGrid& grid);

}  // namespace sylvane::testing
