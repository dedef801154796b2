#pragma once
// The figure's own placement of the persons, not the window's slot grid:
// every family is a block holding its couple and, side by side, the blocks
// of its children; the couple stands centred over its children (the middle
// of the partner line over the middle between the first and the last
// child), and sibling blocks are pushed together row by row as far as
// `gap` between the cells of every row they share allows, so no two
// families overlap.

#include <array>

#include "pedigree/pedigree.h"

namespace sylvane {

struct TreePlacement {
  // The centre of every present person, from the tree's left edge; indexed
  // like PedigreeGrid::persons. Generation g is row g.
  std::array<double, kGenerations * kSlots> x{};
  double width = 0;  // from the left edge of the leftmost cell to the right edge of the rightmost
};

// Places a well-formed grid: each person takes a cell `cell` wide, partners
// side by side, neighbouring blocks `gap` apart.
TreePlacement PlaceTree(const PedigreeGrid& grid, double cell, double gap);

}  // namespace sylvane
