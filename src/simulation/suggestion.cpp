/*
 * Ranks the inheritance modes by probability index, and keeps the leading mode's grid as the runs
 * succeed one another.
 */
#include "simulation/suggestion.h"

#include <cassert>

namespace sylvane {

TransmissionMode BestMode(const ModeResults& results) {
  double best = 0.0;
  int mode = 0;
  for (int m = 0; m < kInheritanceModes; ++m) {
    // Indices 0.2, 0.5, 0.5, 0.1 give mode 1, since an equal index does not replace the best.
    if (results[static_cast<std::size_t>(m)].probabilityIndex > best) {
      best = results[static_cast<std::size_t>(m)].probabilityIndex;
      mode = m;
    }
  }
  return static_cast<TransmissionMode>(mode);
}

void KeepBestModeGrid(int mode, TransmissionMode currentMode, const ModeResults& results,
                      const PedigreeGrid& grid, PedigreeGrid& suggestionGrid) {
  assert(mode >= 0 && mode < kInheritanceModes);
  if (currentMode != Suggest) return;
  bool beatsEarlier = true;
  // Mode 0 has nothing to compare with, so its run replaces whatever grid an earlier calculation
  // left.
  for (int m = 0; m < mode; ++m) {
    if (results[static_cast<std::size_t>(m)].probabilityIndex >= results[static_cast<std::size_t>(mode)].probabilityIndex) {
      beatsEarlier = false;
    }
  }
  if (beatsEarlier) suggestionGrid = grid;
}

}  // namespace sylvane
