#pragma once
// Choosing among the four modes of inheritance after a calculation in mode
// "suggère".

#include "pedigree/pedigree.h"
#include "simulation/modes.h"

namespace sylvane {

// The mode 0..3 with the highest probability index; the lowest-numbered one
// on a tie, and mode 0 when every index is 0.
TransmissionMode BestMode(const ModeResults& results);

// After the run of mode m in mode "suggère": keeps the grid's counters in
// `suggestionGrid` when m is 0 or its index is strictly greater than that of
// every mode before it. The kept counters are thus always those of the mode
// that BestMode names, ties included.
void KeepBestModeGrid(int mode, TransmissionMode currentMode, const ModeResults& results,
                      const PedigreeGrid& grid, PedigreeGrid& suggestionGrid);

}  // namespace sylvane
