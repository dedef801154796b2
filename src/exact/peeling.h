#pragma once
// The exact calculation of one mode by peeling over the nuclear families.

#include "exact/exact.h"
#include "pedigree/pedigree.h"

namespace sylvane::exact {

// The likelihood and every reached person's genotype probabilities under
// mode Mode (0..3) of `grid`.
template <int Mode>
ExactModeResult PeelPedigree(const PedigreeGrid& grid);

}  // namespace sylvane::exact
