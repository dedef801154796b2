#pragma once
// The table a calculation leaves on the screen: for each mode that was run,
// whether it is possible, its probability index, and the exact likelihood
// that the index estimates. The main menu is drawn over it afterwards, so it
// stays visible below the menu.

#include <string>
#include <vector>

#include "pedigree/pedigree.h"
#include "simulation/modes.h"
#include "toolkit/screen_frame.h"

namespace sylvane {

// One line of the table: the texts written at the four columns.
struct ResultsLine {
  std::string mode;      // the mode's name
  std::string possible;  // " Oui" or " Non"
  std::string index;     // a blank and the index in 5 characters, 4 decimals
  std::string exact;     // " Non", or a blank and the exact likelihood
  bool operator==(const ResultsLine&) const = default;
};

// The exact column's text: " Non" for a likelihood of 0, otherwise a blank
// and the likelihood as the companion program writes it (4 decimals, and
// scientific notation below 0.0001, so that a tiny likelihood never reads as
// a plain zero).
std::string ExactLikelihoodText(double likelihood);

// The lines of the table: modes 0 to 3 when the calculation compared the
// four modes, otherwise `currentMode` alone; the exact likelihoods computed
// on `grid`, for the listed modes only.
std::vector<ResultsLine> ResultsLines(const PedigreeGrid& grid, bool comparedModes, TransmissionMode currentMode,
                                      const ModeResults& results);

// Clears the screen and draws the table in a box of four 16-cell panels at
// the per-mille point (100, 700): the header, then one line per mode.
void ShowResults(Toolkit& tk, const PedigreeGrid& grid, bool comparedModes, TransmissionMode currentMode,
                 const ModeResults& results);

}  // namespace sylvane
