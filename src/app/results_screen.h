#pragma once
// The table a calculation leaves on the screen: for each mode that was run,
// whether it is possible and its probability index. The main menu is drawn
// over it afterwards, so it stays visible below the menu.

#include <string>
#include <vector>

#include "simulation/modes.h"
#include "toolkit/screen_frame.h"

namespace sylvane {

// One line of the table: the texts written at the three columns.
struct ResultsLine {
  std::string mode;      // the mode's name
  std::string possible;  // " Oui" or " Non"
  std::string index;     // a blank and the index in 5 characters, 4 decimals
  bool operator==(const ResultsLine&) const = default;
};

// The lines of the table: modes 0 to 3 when the calculation compared the
// four modes, otherwise `currentMode` alone.
std::vector<ResultsLine> ResultsLines(bool comparedModes, TransmissionMode currentMode,
                                      const ModeResults& results);

// Clears the screen and draws the table in a box of three 16-cell panels at
// the per-mille point (100, 700): the header, then one line per mode.
void ShowResults(Toolkit& tk, bool comparedModes, TransmissionMode currentMode,
                 const ModeResults& results);

}  // namespace sylvane
