#pragma once
// The layout rules that every pedigree grid keeps: the founder couple in
// generation 1, persons filling their generation without gaps, every married
// blood relative followed by its spouse, families that account for exactly
// the persons of the next generation. The archive checks grids it loads with
// them, and the editing tests check them after every edit.

#include <optional>
#include <string>

#include "pedigree/pedigree.h"

namespace sylvane {

// Which layout rule a grid breaks.
enum class LayoutRule {
  FieldRange,           // a person's sex or phenotype is not 0, 1 or 2
  Gap,                  // a present person after an empty slot
  FounderCouple,        // generation 1 is not exactly the founder and spouse
  SpouseAfterRelative,  // a married blood relative not followed by its spouse
  MarriedInPlace,       // a married-in person that is no one's spouse
  ChildCountOwner,      // children counted on someone who cannot have any
  LastGeneration,       // a person of generation 5 with children
  FamilyBoundary,       // a married child and its spouse in different families
  ChildCountSum,        // families do not add up to the next generation
};

// The first rule broken and where: generation 1..5 and slot 1..10, or slot 0
// when the fault belongs to a whole generation (the sum of its families).
struct LayoutFault {
  LayoutRule rule;
  int generation;
  int slot;
};

// The first broken rule, or nothing when the grid is well formed. Only
// present persons are looked at: what an empty slot holds does not matter.
// A grid with no person at all is well formed: the editor starts a new
// founder couple on it.
std::optional<LayoutFault> FindLayoutFault(const PedigreeGrid& grid);

bool IsWellFormed(const PedigreeGrid& grid);

// A one-line description of a fault, for test messages.
std::string DescribeLayoutFault(const LayoutFault& fault);

}  // namespace sylvane
