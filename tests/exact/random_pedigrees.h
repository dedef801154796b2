#pragma once
// Random pedigrees for the exact calculation's tests: well-formed ones laid
// out as the editor lays them out, and damaged ones.

#include <random>
#include <vector>

#include "../simulation/test_pedigrees.h"
#include "brute_force.h"

namespace sylvane::testing {

struct FamilyShape {
  int maxPersons = 12;
  int generations = 3;        // 2..5
  double affectedShare = 0.2;  // of the persons of known phenotype are affected ...
  double unknownShare = 0.4;   // ... and this share is of unknown phenotype
};

// A founder couple with 1 to 3 children and, generation by generation, 0 to
// 3 children for each later couple, three in five of them married, until the shape's size or generations are
// reached. Sexes, phenotypes and the married-in persons' "Proba hétéro" are
// random; now and then a blood relative keeps a carrier risk other than 0.
PedigreeBuilder RandomFamily(std::mt19937& random, const FamilyShape& shape);

// The draws of a builder's pedigree, worked out from the builder's own
// record of who descends from whom rather than from the family walk.
std::vector<Draw> DrawsOfFamily(const PedigreeBuilder& builder);

// A random family with a few fields damaged: flags flipped (external
// founder, spouse or child; married), child counts changed, bytes of sex and
// phenotype outside their ranges, carrier risks outside 0..100.
PedigreeGrid DamagedFamily(std::mt19937& random);

}  // namespace sylvane::testing
