#pragma once
// Pedigrees and probabilities the figure and report tests draw.

#include <random>
#include <string>

#include "exact/exact.h"
#include "figure/figure_shares.h"
#include "pedigree/grid_notation.h"
#include "pedigree/pedigree.h"

namespace sylvane::test {

// Three generations: the founder couple with five slots of children
// (a married son with two, an affected daughter, a married son with three);
// in the third generation a married childless grandson, a grandson of
// unknown phenotype and an embryo.
inline Pedigree ExamplePedigree() {
  Pedigree pedigree;
  pedigree.grid = GridFrom("F5 W | B2 S bfp1 B3 S | B S bp2 bf n");
  pedigree.SetName("Famille Lefèvre"_cp);
  return pedigree;
}

// Probabilities for every present person, as an exact calculation would
// give them: made up, but summing to 1.
inline ExactModeResult MadeUpExact(const PedigreeGrid& grid, int mode, std::uint64_t seed) {
  ExactModeResult result;
  result.mode = mode;
  result.possible = true;
  result.likelihood = 0.0123;
  std::mt19937_64 random(seed);
  for (std::size_t i = 0; i < grid.persons.size(); ++i) {
    if (!grid.persons[i].present) continue;
    double a = static_cast<double>(random() % 1000) + 1, b = static_cast<double>(random() % 1000),
           c = static_cast<double>(random() % 3);
    const double sum = a + b + c;
    result.persons[i].reached = true;
    result.persons[i].probability = {a / sum, b / sum, c / sum};
  }
  return result;
}

}  // namespace sylvane::test
