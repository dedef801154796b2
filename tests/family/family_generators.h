#pragma once
// Small random families for the comparison with brute force, a random
// model to go with them, and persons for families written by hand.

#include <cstdint>
#include <string>

#include "family/family.h"
#include "family/model.h"

namespace sylvane::family::test {

// A family of 3 to `maxPersons` persons grown at random: children of
// existing couples, remarriages (half-sibs), marriages between persons
// already in the family (cousins, sibs, uncle and niece: loops, and loops
// within loops), persons of unknown sex (always childless), every
// phenotype, classes 1 to 3, and now and then tests, a known genotype or a
// founder's own genotype prior.
Family RandomSmallFamily(std::uint64_t seed, int maxPersons = 12);

// q in 0.01 .. 0.5 and penetrances in 0 .. 1 for classes 1 to 3 in every
// mode (class 1 now and then at the complete-penetrance defaults).
Model RandomModel(std::uint64_t seed);

// A person for a family written by hand: parents by index, class 1.
inline FamilyPerson Person(const std::string& id, Sex sex, std::int32_t father = kNoParent,
                           std::int32_t mother = kNoParent, Phenotype phenotype = Phenotype::Unknown) {
  FamilyPerson p;
  p.id = id;
  p.sex = sex;
  p.father = father;
  p.mother = mother;
  p.phenotype = phenotype;
  return p;
}

}  // namespace sylvane::family::test
