#pragma once
// The legend of a figure: the symbols and marks the figure draws (only
// those), each with its meaning, and under them how to read the genotype
// notation of the mode the probabilities are given in.

#include <string>

#include "figure/drawing.h"

namespace sylvane {

struct LegendContent {
  bool men = false, women = false, diamonds = false;
  std::string diamondText = "embryon";  // what a diamond stands for
  bool affected = false, carrier = false, presumedAffected = false, unknownPhenotype = false;
  bool proband = false, deceased = false, consanguineous = false;
  bool pregnancy = false;  // a future child drawn as a pregnancy
  // The mode (0..3) whose notation the probabilities use, or -1 when the
  // figure shows none.
  int notationMode = -1;
  bool unknownSexNotation = false;  // explain "a/?" (embryos or persons of unknown sex)
};

// Sizes of the legend's texts, in points.
inline constexpr double kLegendTextSize = 7;

// The narrowest width the legend is laid out in.
inline constexpr double kLegendMinWidth = 380;

// Adds the legend to `drawing` from (left, top), its entries wrapped to
// rows no wider than `width`; returns the height it takes.
double AddLegend(Drawing& drawing, const LegendContent& content, double left, double top, double width);

// The lines that explain the notation of `mode` (0..3).
std::vector<std::string> NotationLines(int mode, bool unknownSex);

}  // namespace sylvane
