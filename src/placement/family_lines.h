#pragma once
// The lines of a placed family, routed once for every drawing of it (the
// figures and the window's family screen draw the same segments, each in
// its own units): the partner lines, drawn double for a consanguineous
// couple; the bridges of partners who do not stand side by side; a couple's
// line of descent, its sibship line, and the line down to each child; and
// the partner lines of couples in two rows, each on a lane of its own.
//
// Across, a segment's ends are in the placement's units, as `x` is. Up and
// down they are heights in the rows' own terms (a row, a band of heights
// there, a place in the band), which each drawing turns into its own
// units. Over a row's symbols its bands stand, bottom up: its lanes, the
// step of a child's line passing down through it, its bridges, then its
// sibship lines; a drawing keeps them apart, each band's places in order,
// so that the promises the routing keeps in these terms hold in the drawing:
//  - two sibship lines of one row and level never overlap nor touch, nor
//    two bridges of one row and level (the placement's levels);
//  - a sibling's line ends on its own couple's sibship line, which reaches
//    every child's line and the couple's line of descent;
//  - no segment runs along another one: two lanes' partner lines passing
//    one gap stand a little apart across and at heights of their own.
// Lines are upright or across, but for twins' lines, which slant from
// their common point to each twin.

#include <cstddef>
#include <vector>

#include "placement/family_placement.h"

namespace sylvane {

enum class LineBand {
  // At the row's symbols: `at` halves of a symbol below its centre (-1 its
  // top, 0 its centre).
  Symbol,
  // Just over the row's symbols, the lanes of partner lines in two rows:
  // lane `at`, 0 the lowest (FamilyLines::lanes of them).
  Lane,
  // Over the lanes, where a child's line on its way down through the row
  // (a child drawn further down than its siblings' row) steps aside.
  Step,
  // Over those, the bridges: level `at`, 0 the lowest (the placement's
  // `bridges` of them).
  Bridge,
  // Highest, the sibship lines: level `at`, 0 the lowest (the placement's
  // `levels` of them).
  Sibship,
  // Halfway down from the sibship line of level `at` to the row's symbols'
  // tops: the bar between monozygotic twins' lines.
  Twin,
};

struct LineHeight {
  int row = 0;
  LineBand band = LineBand::Symbol;
  double at = 0;
  bool operator==(const LineHeight&) const = default;
};

struct LinePoint {
  double x = 0;
  LineHeight y;
  bool operator==(const LinePoint&) const = default;
};

enum class FamilyLineRole {
  Partner,  // partners side by side, or the way from one row to another
  Bridge,   // up from each partner over the persons between them, and across
  Descent,  // from the couple's line down to its sibship line
  Sibship,  // over the couple's children
  Child,    // from the sibship line down to one child (twins' lines slant from one point)
  TwinBar,  // across the lines of monozygotic twins
};

struct FamilyLine {
  FamilyLineRole role = FamilyLineRole::Partner;
  LinePoint from, to;
  // Drawn double: the couple's partner line (a bridge's span, not its legs)
  // when the partners are related.
  bool doubled = false;
  int couple = 0;   // in FamilyPlacement::couples: the couple, or a child's parents
  int child = -1;   // the child of a Child line, else -1
  bool dashed = false;  // the line to a child adopted in
};

// The sizes the routing needs across, in the placement's units.
struct LineSizes {
  double symbol = 0;    // a symbol's width (and height)
  double laneStep = 0;  // how far apart two lanes' lines passing one gap stand
  double miscarriage = 1;  // a miscarriage's symbol, as a share of the others' size
};

struct FamilyLines {
  // Couple by couple in the placement's order, each couple's lines in the
  // order they are drawn: its partner line (or bridge, or way between two
  // rows), its line of descent, its sibship line, then its children's.
  std::vector<FamilyLine> lines;
  // Couple k's lines are lines[first[k]] up to lines[first[k + 1]].
  std::vector<std::size_t> first;
  // Per row, the lanes just over it that partner lines in two rows use.
  std::vector<int> lanes;
  // Where the "?" of twins of unknown zygosity stands: under the point
  // their lines leave, halfway down; couple by couple.
  std::vector<LinePoint> unknownZygosity;
};

// The lines of `family` as PlaceFamily placed it (its twins, who stand side
// by side, hang from one point of their sibship line; a miscarriage's
// smaller symbol is reached at its top; a child adopted in hangs by a
// dashed line): linear in its size.
FamilyLines RouteFamilyLines(const FamilyPlacement& placement, const family::Family& family, const LineSizes& sizes);

}  // namespace sylvane
