#pragma once
// A library of its own (sylvane_placement, over the family alone, no cairo):
// the figures and the window's family screen place a family the same way.
// The placement of any family for its figure, from its parent links alone:
//  - rows by descent: founders start in the top row, a child's row is one
//    below the lower of its parents, and partners share a row (a founder
//    married in stands beside its spouse; of a couple from two generations,
//    as an uncle and his niece, the upper one comes down to the other's row);
//  - an order in each row from a walk down the family, depth first, that
//    puts partners side by side (a person with two partners between them)
//    and keeps each couple's children together, in the order of the file;
//  - positions that keep the order and a least distance between neighbours
//    while pulling each couple over the middle of its children and the
//    children under their parents, by a few passes down and up the rows,
//    each solved exactly by pooling adjacent violators: linear in the size
//    of the family.
// Consanguineous couples (the two share an ancestor, or one descends from
// the other) are found by marking one partner's ancestors and walking the
// other's, the walk stopping at the first shared one.

#include <cstddef>
#include <vector>

#include "family/family.h"

namespace sylvane {

struct FamilyCouple {
  int first = 0, second = 0;  // the two partners, `first` to the left
  bool consanguineous = false;
  // Neighbours in their row; when not, the partner line bridges over the
  // persons between them.
  bool adjacent = true;
  // In one row: always, but for a person who partners their own descendant,
  // who cannot stand in their row (`first` is then the upper one).
  bool sameRow = true;
  std::vector<int> children;  // in their rows' order
};

struct FamilyPlacement {
  std::vector<int> row;       // per person, 0 the top row
  std::vector<int> position;  // per person, 1, 2, ... from the left of its row
  std::vector<double> x;      // per person, the centre, from the tree's left edge
  std::vector<std::vector<int>> rows;  // the persons of each row, left to right
  std::vector<FamilyCouple> couples;   // every couple: parents of a child, or partners
  double width = 0;  // from the left edge of the leftmost room to the right edge of the rightmost
};

// Places a family that passed CheckFamily: each person takes a room `cell`
// wide; neighbours who are not partners stand `gap` further apart.
FamilyPlacement PlaceFamily(const family::Family& family, double cell, double gap);

// Whether each couple's two partners are related by descent: they share an
// ancestor, or one is an ancestor of the other.
std::vector<bool> RelatedCouples(const family::Family& family, const std::vector<std::pair<int, int>>& couples);

}  // namespace sylvane
