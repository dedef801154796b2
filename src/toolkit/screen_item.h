#pragma once
// The base of every placed screen object, and small arithmetic on points.

#include <cstdint>

#include "toolkit/screen_frame.h"

namespace sylvane {

// A per-mille point, a cell or a pixel, whichever the caller means.
struct ScreenPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// An object placed on the screen by a per-mille point. Init stores the
// point and calls Place, which turns it into the cell of the grid in force
// at that moment; the object keeps that cell across later mode switches.
class ScreenItem {
 public:
  explicit ScreenItem(Toolkit& tk) : tk_(&tk) {}
  virtual ~ScreenItem() = default;

  // Stores the per-mille point, sets fillChar to a blank, then Place.
  void Init(std::int16_t px, std::int16_t py);
  // Computes col, row from x, y in the cell grid of the mode in force.
  virtual void Place();

  Toolkit& toolkit() const { return *tk_; }

  std::int16_t col = 0;
  std::int16_t row = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  char fillChar = ' ';

 private:
  Toolkit* tk_;
};

// The cell of a per-mille point in the grid of the mode in force.
ScreenPoint PerMilleToCell(Toolkit& tk, ScreenPoint p);

ScreenPoint PointAdd(ScreenPoint a, ScreenPoint b);
ScreenPoint PointSub(ScreenPoint a, ScreenPoint b);
// Componentwise product; with b = (cellWidth, cellHeight) it turns a cell
// into its pen pixel.
ScreenPoint PointMul(ScreenPoint a, ScreenPoint b);
// Each coordinate divided by r and truncated toward zero.
ScreenPoint PointDivide(ScreenPoint p, double r);

}  // namespace sylvane
