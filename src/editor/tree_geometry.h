#pragma once
// Where the tree lies on the screen: the framed box that holds it, the point
// of every grid position inside it, and the way back from a pointer position
// to the grid position under it. The drawing and the hit test share these
// numbers, so a click always lands on the person drawn there.

#include "platform/canvas.h"
#include "toolkit/screen_item.h"

namespace sylvane {

// Pixels between two neighbouring slots and between two generations.
inline constexpr int kTreeCellSize = 40;
// The box's top-left corner as a per-mille point, and its size in cells.
inline constexpr ScreenPoint kTreeBoxCorner{450, 400};
inline constexpr int kTreeBoxColumns = 35;
inline constexpr int kTreeBoxRows = 12;

struct TreeBox {
  ScreenPoint cell;  // the box's top-left cell in the grid in force
  Point origin;      // that cell's pixel: slot s, generation g lie 40 s, 40 g from it
};

// The box in the cell grid of the mode in force.
TreeBox LocateTreeBox(Toolkit& tk);

// The centre of the symbol of (generation, slot), in pixels. Any numbers
// give a point; only grid positions hold persons.
inline Point PersonPoint(const TreeBox& box, int generation, int slot) {
  return Point{box.origin.x + kTreeCellSize * slot, box.origin.y + kTreeCellSize * generation};
}

// A position on the grid, 0 and 0 for none.
struct GridPosition {
  int generation = 0;
  int slot = 0;
  bool operator==(const GridPosition&) const = default;
};

// The grid position nearest to the pixel (x, y), at the resolution of whole
// cells: 0 and 0 outside the box (the column just right of it and the row
// just below it still count as inside). Inside, the result may be 0 in one
// coordinate (the top and left margins) or lie beyond 5 generations or 10
// slots.
GridPosition GridPositionAtPixel(Toolkit& tk, int x, int y);

}  // namespace sylvane
