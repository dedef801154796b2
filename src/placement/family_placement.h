#pragma once
// A library of its own (sylvane_placement, over the family alone, no cairo):
// the figures and the window's family screen place a family the same way.
// The placement of any family, from its parent links alone:
//  - rows by generation: founders start in the top row, a child's row is
//    one below the lower of its parents, and a founder married in stands in
//    its spouse's row; nobody else moves, so siblings always share a row
//    and a partner from another generation is joined by a line across rows;
//  - an order in each row from a walk down the family, depth first, that
//    keeps each couple's children together as one block (its sibship), a
//    founder married in beside its spouse (a person with two partners
//    between them), and a child who partners someone of another sibship at
//    the end of its block facing that spouse, whose sibship follows;
//  - positions that keep the order and a least distance between neighbours
//    while pulling each couple over the middle of its children and the
//    children under their parents, by a few passes down and up the rows,
//    each solved exactly by pooling adjacent violators: linear in the size
//    of the family;
//  - each sibship line's span and level: lines of one row that would
//    overlap or touch stand at different heights.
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
  std::vector<int> children;  // in their row's order (siblings share one row)
  // For a couple with children: where its line of descent comes down (the
  // middle of an adjacent couple's partner line, else a free column beside
  // a partner), the ends of its sibship line (over the children and the
  // line of descent), and that line's level above the children's row: 0
  // the lowest, then upwards. Two sibship lines of one level and row never
  // overlap nor touch.
  double descentX = 0;
  // For a couple in two rows: the column beside the lower partner (`second`),
  // 0.4 of a room from it, where the partner line comes down to the height
  // of its centre and turns into its side; the line of descent leaves that
  // last stretch 0.3 of a room from the partner, clear of a symbol narrower
  // than 0.6 of a room.
  double entryX = 0;
  // ... unless partners stand on both its sides: then the line comes into
  // its top at entryX (0.15 of a room from its centre), and the line of
  // descent leaves the line's last step, above the row, down a free column.
  bool entryFromAbove = false;
  // For partners of one row who do not stand side by side: the ends of the
  // bridge over the persons between them and its level above the row (0
  // the lowest); two bridges of one level and row never overlap nor touch.
  double bridgeLeft = 0, bridgeRight = 0;
  int bridgeLevel = 0;
  double sibshipLeft = 0, sibshipRight = 0;
  int sibshipLevel = 0;
};

struct FamilyPlacement {
  std::vector<int> row;       // per person, 0 the top row
  std::vector<int> position;  // per person, 1, 2, ... from the left of its row
  std::vector<double> x;      // per person, the centre, from the tree's left edge
  std::vector<std::vector<int>> rows;  // the persons of each row, left to right
  std::vector<FamilyCouple> couples;   // every couple: parents of a child, or partners
  double width = 0;  // from the left edge of the leftmost room to the right edge of the rightmost
  double cell = 0;   // the room each person takes, as PlaceFamily was given it
  std::vector<bool> partnerOnRight;  // per person: its right neighbour is its partner
  std::vector<int> levels;   // per row, the levels of sibship lines above it (0: none)
  std::vector<int> bridges;  // per row, the levels of bridges over it (0: none)
};

// Places a family that passed CheckFamily: each person takes a room `cell`
// wide; neighbours who are not partners stand `gap` further apart.
FamilyPlacement PlaceFamily(const family::Family& family, double cell, double gap);

// The x nearest `x` where a vertical line passes row `row` touching no one
// and crossing no partner line: halfway between two neighbours who are not
// partners, or beyond either end of the row (`cell` the room of a person).
double FreeColumn(const FamilyPlacement& placement, int row, double x, double cell);

// Whether each couple's two partners are related by descent: they share an
// ancestor, or one is an ancestor of the other.
std::vector<bool> RelatedCouples(const family::Family& family, const std::vector<std::pair<int, int>>& couples);

}  // namespace sylvane
