/*
 * Turns per-mille points into cells of the grid in force and does componentwise arithmetic on
 * points. Init goes through the virtual Place, so a derived class can change how its cell is
 * computed.
 */
#include "toolkit/screen_item.h"

#include "toolkit/cell_math.h"

namespace sylvane {

void ScreenItem::Init(std::int16_t px, std::int16_t py) {
  x = px;
  y = py;
  fillChar = ' ';
  Place();
}

void ScreenItem::Place() {
  // Divide first, then multiply: the cells of the program's layouts depend
  // on this order of the real arithmetic.
  col = TruncToInt16(x / 1000.0 * tk_->screenCols);
  // With 24 rows, a y of 333 gives 7.992 and so row 7.
  row = TruncToInt16(y / 1000.0 * tk_->screenRows);
}

// Goes through a temporary item so that a bare point lands in the same cell as an object placed
// there.
ScreenPoint PerMilleToCell(Toolkit& tk, ScreenPoint p) {
  ScreenItem item(tk);
  item.Init(p.x, p.y);
  return ScreenPoint{item.col, item.row};
}

ScreenPoint PointAdd(ScreenPoint a, ScreenPoint b) {
  return ScreenPoint{static_cast<std::int16_t>(a.x + b.x), static_cast<std::int16_t>(a.y + b.y)};
}

ScreenPoint PointSub(ScreenPoint a, ScreenPoint b) {
  return ScreenPoint{static_cast<std::int16_t>(a.x - b.x), static_cast<std::int16_t>(a.y - b.y)};
}

ScreenPoint PointMul(ScreenPoint a, ScreenPoint b) {
  return ScreenPoint{static_cast<std::int16_t>(a.x * b.x), static_cast<std::int16_t>(a.y * b.y)};
}

ScreenPoint PointDivide(ScreenPoint p, double r) {
  return ScreenPoint{TruncToInt16(p.x / r), TruncToInt16(p.y / r)};
}

}  // namespace sylvane
