#pragma once
// Family layout: who is whose spouse, parent or child follows from the
// positions in the grid. A married blood relative's spouse stands in the next
// slot; the families of a generation follow one another in the next
// generation in the order of their parents' slots. Nothing is cached: every
// answer is recomputed from the grid. Positions outside the grid, and damaged
// counts, never lead outside generations 1..5 and slots 1..10.

#include <cstdint>

#include "pedigree/pedigree.h"

namespace sylvane {

// The first slot of generation g + 1 that belongs to the family of (g, s):
// 1 plus the childCount of every married blood relative before slot s.
int FirstChildSlot(const PedigreeGrid& grid, int generation, int slot);

// The children of (g, s), spouses of married children not counted.
int NumberOfChildren(const PedigreeGrid& grid, int generation, int slot);

// The slot, in generation g - 1, of the parent whose family holds slot s of
// generation g; false when there is none.
bool ParentSlot(const PedigreeGrid& grid, int generation, int slot, int& parent);

// True when generation g exists and its slot 10 is free.
bool GenerationHasRoom(const PedigreeGrid& grid, int generation);

// The sex given to a new spouse: female for a male partner, otherwise male.
std::uint8_t SpouseSexFor(std::uint8_t partnerSex);

}  // namespace sylvane
