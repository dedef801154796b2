/*
 * Converts between the tree's grid positions and screen pixels, starting both ways from the same
 * box corner in cells.
 */
#include "editor/tree_geometry.h"

#include <cmath>

namespace sylvane {

TreeBox LocateTreeBox(Toolkit& tk) {
  TreeBox box;
  box.cell = PerMilleToCell(tk, kTreeBoxCorner);
  box.origin = Point{box.cell.x * tk.cellWidth, box.cell.y * tk.cellHeight};
  return box;
}

GridPosition GridPositionAtPixel(Toolkit& tk, int x, int y) {
  const ScreenPoint c0 = PerMilleToCell(tk, kTreeBoxCorner);
  // Without a cell size (no graphics mode) no pointer can be on the tree.
  if (tk.cellWidth <= 0 || tk.cellHeight <= 0) return GridPosition{};
  const int cx = static_cast<int>(std::trunc(static_cast<double>(x) / tk.cellWidth));
  const int cy = static_cast<int>(std::trunc(static_cast<double>(y) / tk.cellHeight));
  if (cx < c0.x || cx > c0.x + kTreeBoxColumns || cy < c0.y || cy > c0.y + kTreeBoxRows) {
    return GridPosition{};
  }
  const int dx = (cx - c0.x) * tk.cellWidth;
  const int dy = (cy - c0.y) * tk.cellHeight;
  const int half = kTreeCellSize / 2;
  GridPosition position;
  // Adding half a step before truncating rounds to the nearest slot; the box check above keeps dx
  // from being negative. With cells 8 pixels wide, 7 cells give (56 + 20) / 40, slot 1, and 8
  // cells give (64 + 20) / 40, slot 2.
  position.slot = static_cast<int>(std::trunc(static_cast<double>(dx + half) / kTreeCellSize));
  position.generation = static_cast<int>(std::trunc(static_cast<double>(dy + half) / kTreeCellSize));
  return position;
}

}  // namespace sylvane
