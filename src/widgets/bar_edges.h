#pragma once
// The edge pixels of a gauge's three-dimensional bar at every height, so
// that moving the bar by exclusive-or costs only the pixels that differ
// between the two heights instead of two whole bar drawings.
//
// Each height's edges are found once, by drawing the bar with the canvas's
// own three-dimensional bar on a private canvas and reading back the pixels;
// the result is therefore exactly the canvas's drawing. A pixel of both bars
// would be toggled twice, which leaves it as it is, so only the pixels of
// one bar alone are toggled.

#include <cstdint>
#include <vector>

#include "platform/canvas.h"

namespace sylvane {

class BarEdges {
 public:
  BarEdges() = default;
  // Bars of face width and depth `barWidth` and heights 1..maxHeight.
  BarEdges(int barWidth, int maxHeight);

  // Toggles with `colour`, on the canvas, the edge pixels of the bar of
  // height `from` and those of the bar of height `to`, both standing with
  // their bottom-left corner at (ox, oy); pixels the two share are left
  // alone. The result is that of drawing both bars in exclusive-or over a
  // bar area whose face is already in the fill colour. Returns false,
  // drawing nothing, for a height the table does not hold.
  bool Move(Canvas& canvas, int ox, int oy, int from, int to, int colour);

 private:
  // One height's edges: the x offsets of each row's pixels, row by row from
  // the top of the private canvas.
  struct Shape {
    bool ready = false;
    bool usable = false;
    std::vector<std::int32_t> rowStart;  // rows + 1 entries into xs
    std::vector<std::int16_t> xs;        // offsets from the bar's left edge
    int firstRow = 0;  // the first row with a pixel
    // From this row down every row is the same as the tallest bar's: there
    // the bars differ in their tops only, and a move need not look further.
    int sameAsTallestFrom = 0;
  };

  const Shape* ShapeFor(int height);
  void Build(Shape& shape, int height);
  static bool SameRow(const Shape& a, const Shape& b, int row);
  // Toggles the pixels of one row, at screen row y, that only one of the
  // two bars has.
  void ToggleRow(Canvas& canvas, int ox, int y, const Shape& a, const Shape& b, int row, int colour) const;

  int barWidth_ = 0;
  int maxHeight_ = 0;
  // The private canvas leaves this many pixels around the tallest bar, so
  // that nothing of it is clipped; a drawing that reaches the border all
  // the same is not used.
  int margin_ = 0;
  // Made at the first height asked for.
  Canvas scratch_{1, 1};
  std::vector<Shape> shapes_;
};

}  // namespace sylvane
