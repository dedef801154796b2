#include "app/results_screen.h"

#include <cstddef>
#include <string>
#include <utility>

#include "exact/exact.h"
#include "text/cp437.h"
#include "text/probability_text.h"
#include "toolkit/number_text.h"
#include "toolkit/screen_item.h"
#include "toolkit/text_output.h"

namespace sylvane {

namespace {

constexpr int kPanelWidth = 16;
constexpr int kPanels = 4;
constexpr int kInnerRows = 5;
// Columns of the four texts, counted from the box's left cell.
constexpr int kModeColumn = 1;
constexpr int kPossibleColumn = 16;
constexpr int kIndexColumn = 32;
constexpr int kExactColumn = 48;

ResultsLine LineFor(const PedigreeGrid& grid, int mode, const ModeResult& result) {
  // The number is appended to the blank: inserting the blank in front of
  // the number makes GCC 12 warn, wrongly, of overlapping copies.
  std::string index(1, ' ');
  index += FormatReal(result.probabilityIndex, 5, 4);
  // "suggère" has no rules: the calculation finds it not possible.
  const ExactModeResult exact = ExactCalculation(grid, mode);
  return ResultsLine{modeNames[static_cast<std::size_t>(mode)], result.possible ? " Oui" : " Non",
                     std::move(index), ExactLikelihoodText(exact.possible ? exact.likelihood : 0.0)};
}

}  // namespace

std::string ExactLikelihoodText(double likelihood) {
  if (likelihood == 0.0) return " Non";
  std::string text(1, ' ');
  text += FormatProbability(likelihood);
  return text;
}

std::vector<ResultsLine> ResultsLines(const PedigreeGrid& grid, bool comparedModes, TransmissionMode currentMode,
                                      const ModeResults& results) {
  std::vector<ResultsLine> lines;
  if (comparedModes) {
    for (int m = 0; m < kInheritanceModes; ++m) {
      lines.push_back(LineFor(grid, m, results[static_cast<std::size_t>(m)]));
    }
  } else if (currentMode < kModeCount) {
    lines.push_back(LineFor(grid, currentMode, results[currentMode]));
  }
  return lines;
}

void ShowResults(Toolkit& tk, const PedigreeGrid& grid, bool comparedModes, TransmissionMode currentMode,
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
  GotoCell(tk, col + kExactColumn, row + 1);
  WriteText(tk, "  exact");
  ++row;

  // Each text is written over what lies there, so the possible column
  // covers the end of a mode name longer than 15 characters.
  for (const ResultsLine& line : ResultsLines(grid, comparedModes, currentMode, results)) {
    GotoCell(tk, col + kModeColumn, row + 1);
    WriteText(tk, line.mode);
    GotoCell(tk, col + kPossibleColumn, row + 1);
    WriteText(tk, line.possible);
    GotoCell(tk, col + kIndexColumn, row + 1);
    WriteText(tk, line.index);
    GotoCell(tk, col + kExactColumn, row + 1);
    WriteText(tk, line.exact);
    ++row;
  }
}

}  // namespace sylvane
