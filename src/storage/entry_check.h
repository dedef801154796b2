#pragma once
// Whether an archived pedigree may replace the one in memory.

#include "pedigree/pedigree.h"

namespace sylvane {

// True when the grid keeps the layout rules of a pedigree and every present
// person's sex and phenotype is 0, 1 or 2. Slots not present are not looked
// at: stored pedigrees keep stale records there.
bool IsLoadableEntry(const Pedigree& pedigree);

}  // namespace sylvane
