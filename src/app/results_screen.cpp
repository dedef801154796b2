#include "app/results_screen.h"

#include <cstddef>
#include <string>
#include <utility>

#include "text/cp437.h"
#include "toolkit/number_text.h"
#include "toolkit/screen_item.h"
#include "toolkit/text_output.h"

namespace sylvane {

namespace {

constexpr int kPanelWidth = 16;
constexpr int kPanels = 3;
constexpr int kInnerRows = 5;
// Columns of the three texts, counted from the box's left cell.
constexpr int kModeColumn = 1;
constexpr int kPossibleColumn = 16;
constexpr int kIndexColumn = 32;

ResultsLine LineFor(int mode, const ModeResult& result) {
  // The number is appended to the blank: inserting the blank in front of
  // the number makes GCC 12 warn, wrongly, of overlapping copies.
  std::string index(1, ' ');
  index += FormatReal(result.probabilityIndex, 5, 4);
  return ResultsLine{modeNames[static_cast<std::size_t>(mode)], result.possible ? " Oui" : " Non",
                     std::move(index)};
}

}  // namespace

std::vector<ResultsLine> ResultsLines(bool comparedModes, TransmissionMode currentMode,
                                      const ModeResults& results) {
  std::vector<ResultsLine> lines;
  if (comparedModes) {
    for (int m = 0; m < kInheritanceModes; ++m) lines.push_back(LineFor(m, results[static_cast<std::size_t>(m)]));
  } else if (currentMode < kModeCount) {
    lines.push_back(LineFor(currentMode, results[currentMode]));
  }
  return lines;
}

void ShowResults(Toolkit& tk, bool comparedModes, TransmissionMode currentMode,
                 const ModeResults& results) {
  ClearScreen(tk);
  const ScreenPoint cell = PerMilleToCell(tk, ScreenPoint{100, 700});
  const int col = cell.x;
  int row = cell.y;
  DrawBox(tk, col, row, kPanels, kInnerRows, kPanelWidth);

  GotoCell(tk, col + kModeColumn, row + 1);
  WriteText(tk, "  mode");
  GotoCell(tk, col + kPossibleColumn, row + 1);
  WriteText(tk, "  possible ?");
  GotoCell(tk, col + kIndexColumn, row + 1);
  WriteText(tk, "  Indice de proba");
  ++row;

  // Each text is written over what lies there, so the possible column
  // covers the end of a mode name longer than 15 characters.
  for (const ResultsLine& line : ResultsLines(comparedModes, currentMode, results)) {
    GotoCell(tk, col + kModeColumn, row + 1);
    WriteText(tk, line.mode);
    GotoCell(tk, col + kPossibleColumn, row + 1);
    WriteText(tk, line.possible);
    GotoCell(tk, col + kIndexColumn, row + 1);
    WriteText(tk, line.index);
    ++row;
  }
}

}  // namespace sylvane
