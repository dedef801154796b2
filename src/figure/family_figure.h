#pragma once
// Any family in standard notation, as a drawing list: the symbols and marks
// of the grid's figure, and beside them what a family file may carry: a
// person of unknown sex as a diamond, the proband's arrow with "P", the
// slash of a deceased person, the identifier under the label, and the
// double line of a consanguineous couple. Rows are numbered I, II, ... for
// as many generations as the family has; labels give row and position
// (II-3). Placed by PlaceFamily.

#include <cstdint>
#include <string>

#include "family/calculation.h"
#include "family/family.h"
#include "figure/drawing.h"
#include "placement/family_placement.h"

namespace sylvane {

struct FamilyFigureOptions {
  int mode = 0;  // the mode whose notation and name are shown, 0..3
  // The calculation of that mode, or nothing for a figure without
  // probabilities. Its probabilities are written under the symbols when
  // printProbabilities holds; they decide the marks in any case.
  const family::FamilyModeResult* result = nullptr;
  bool printProbabilities = true;
  bool title = true;
  bool noModeCompatible = false;
  std::string note;  // an extra line under the title (UTF-8), or empty
  double cell = 0, gap = 0;  // 0: the figure's own
};

struct FamilyFigure {
  bool ok = false;
  Drawing drawing;
  FamilyPlacement placement;
  std::string message;  // why there is no figure, when not ok
};

// The figure of a family that passed CheckFamily; an empty one is refused.
FamilyFigure BuildFamilyFigure(const family::Family& family, const FamilyFigureOptions& options);

// The figure's label of a person: "II-3".
std::string FamilyLabel(const FamilyPlacement& placement, int person);

// The identifier as written under a symbol: at most `characters` of it,
// an ellipsis marking a cut.
std::string ShortIdentifier(const std::string& id, std::size_t characters);

}  // namespace sylvane
