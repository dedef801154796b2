#pragma once
// The family screen's tree: every person in view as the grid editor draws
// persons (squares for men, discs for women, diamonds for an unknown sex;
// white when normal, hollow when affected, light cyan when the phenotype is
// unknown, a red dot for a normal person almost certainly a carrier), the
// partner lines (double for a consanguineous couple), the lines down to the
// children (the figure's own lines, routed once by RouteFamilyLines: each
// sibship on its own line, at a level of its own where spans would meet,
// bridges over the persons between partners, lanes from row to row, twins
// from one point), the rows' Roman numerals, the proband's arrow, the slash of the
// deceased, a future child as a pregnancy ("P") with its risk, the
// identifiers under the symbols at the readable size, and the selection.
// Lines and symbols are kept inside the tree area; only the persons and
// rows in view are visited.

#include <vector>

#include "family/calculation.h"
#include "family_screen/family_document.h"
#include "family_screen/family_view.h"
#include "toolkit/screen_frame.h"

namespace sylvane {

// The shape and fill of a symbol, as the grid editor's ten symbols have
// them.
enum class SymbolShape { Square, Disc, Diamond };
enum class SymbolFill { Normal, Affected, Unknown };

struct FamilySymbol {
  SymbolShape shape = SymbolShape::Diamond;
  SymbolFill fill = SymbolFill::Unknown;
  bool carrierDot = false;
};

// The symbol of person p: the carrier dot for a normal person whose
// probability of carrying one copy is above 99 % in `result` (when given
// and possible) under a mode where one copy does not make one affected.
FamilySymbol SymbolOf(const family::FamilyPerson& person, int p, const family::FamilyModeResult* result);

// The symbol centred on (x, y) with half side r: at r = 10 the grid
// editor's 21 x 21 pictures, the square around them cleared; outlines in
// the drawing colour in force.
void DrawFamilySymbol(Canvas& canvas, const FamilySymbol& symbol, int x, int y, int r);

// The tree area cleared and framed, then the family drawn in it.
// `result` is the mode the answers are in (or nullptr).
void DrawFamilyTree(Toolkit& tk, const FamilyDocument& document, const FamilyView& view,
                    const family::FamilyModeResult* result);

// The line from (x1, y1) to (x2, y2), the part inside `area` only.
void AreaLine(Canvas& canvas, const TreeArea& area, double x1, double y1, double x2, double y2);

}  // namespace sylvane
