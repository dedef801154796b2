#pragma once
// The calculation written the plain way, as an oracle for the engine: every
// family keeps a copy of the whole grid and puts it back when its branch
// fails, persons are drawn through the table of ModeRules, and the error is
// EstimateError itself. Families that would run past slot 10 or generation 5
// stop there, as in the engine.

#include "pedigree/pedigree.h"
#include "simulation/engine.h"

namespace sylvane::testing {

void ReferenceRunSimulation(int mode, PedigreeGrid& grid, SimulationState& state, const RunSettings& settings,
                            RandomSource& random, SimulationObserver& observer);

}  // namespace sylvane::testing
