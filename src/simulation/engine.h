#pragma once
// The Monte Carlo calculation: random genotype trees drawn under one mode's
// rules, kept when every genotype agrees with every phenotype entered, and
// counted per person in genotypeCount.

#include <cstdint>

#include "pedigree/pedigree.h"
#include "simulation/modes.h"
#include "simulation/progress.h"
#include "simulation/random.h"

namespace sylvane {

// The parameters of a run, from the settings.
struct RunSettings {
  std::int32_t treeCount = 100000;  // the largest number of trees of a run
  double maxError = 0.01;           // a run stops once an accepted tree's error is below it,
                                    // after at least 100 / maxError kept trees
};

// What the calculation keeps for the whole run of the program besides the
// pedigree itself.
struct SimulationState {
  PedigreeGrid referenceGrid;   // the counters at the previous accepted tree
  PedigreeGrid suggestionGrid;  // in mode "suggère", the grid of the best mode so far
  ModeResults modeResults{};
  TransmissionMode currentMode = AutosomalRecessive;
};

// The state at start-up: `grid` is the new pedigree's grid.
void StartSimulation(SimulationState& state, const PedigreeGrid& grid);

// Sets the three counters of all 50 persons to 0.
void ClearGenotypeCounts(PedigreeGrid& grid);

// One run of mode 0..3 on `grid`: clears the counters, draws trees until
// treeCount trees are drawn, an accepted tree's error is below maxError once
// at least 100 / maxError trees are kept (ErrorStopRule), or the observer
// asks to stop, then writes the mode's entry of modeResults and,
// in mode "suggère", keeps the grid if the mode is the best so far. After the
// run only the counters of the grid differ from before.
void RunSimulation(int mode, PedigreeGrid& grid, SimulationState& state, const RunSettings& settings,
                   RandomSource& random, SimulationObserver& observer);

// A whole calculation for state.currentMode: that mode alone, or in mode
// "suggère" the four modes in turn, after which the grid holds the counters
// of the best mode and that mode becomes current. Returns whether the four
// modes were compared, so that the results table lists modes 0 to 3 rather
// than the current mode alone.
bool RunCalculation(PedigreeGrid& grid, SimulationState& state, const RunSettings& settings, RandomSource& random,
                    SimulationObserver& observer);

}  // namespace sylvane
