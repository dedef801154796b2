/*
 * Finds which pixels the outline of a bar covers and moves a bar on a canvas by toggling only the
 * pixels that two heights do not share. Move asks ShapeFor for both heights; ShapeFor has Build
 * draw a height on the scratch canvas the first time it is asked for and keeps the result. Every
 * shape is measured against the tallest one, so that one must be built first. Move then walks the
 * rows that can differ and ToggleRow merges the two sorted rows of offsets.
 */
#include "widgets/bar_edges.h"

#include <algorithm>
#include <cstring>

namespace sylvane {

BarEdges::BarEdges(int barWidth, int maxHeight)
    : barWidth_(std::max(barWidth, 0)),
      maxHeight_(std::max(maxHeight, 0)),
      margin_(barWidth_ + 4),
      shapes_(static_cast<std::size_t>(maxHeight_) + 1) {}

const BarEdges::Shape* BarEdges::ShapeFor(int height) {
  // A table made by the default constructor has maxHeight_ 0, so every height is refused here
  // before the empty shapes_ is indexed.
  if (height < 1 || height > maxHeight_) return nullptr;
  Shape& tallest = shapes_[static_cast<std::size_t>(maxHeight_)];
  // Build compares each new shape with the tallest row by row, so the tallest must have its
  // rowStart filled before any other height is built.
  if (!tallest.ready) Build(tallest, maxHeight_);
  Shape& shape = shapes_[static_cast<std::size_t>(height)];
  if (!shape.ready) Build(shape, height);
  return shape.usable && tallest.usable ? &shape : nullptr;
}

void BarEdges::Build(Shape& shape, int height) {
  shape.ready = true;
  const int scratchWidth = barWidth_ + 2 * margin_ + 1;
  const int scratchHeight = maxHeight_ + 2 * margin_ + 1;
  // Fill and colour are set once per scratch canvas: a black face over black leaves only the white
  // edges to be found as non-zero pixels.
  if (scratch_.Width() != scratchWidth || scratch_.Height() != scratchHeight) {
    scratch_ = Canvas(scratchWidth, scratchHeight);
    scratch_.SetFill(SolidFill, Black);
    scratch_.SetColour(White);
  }
  const int left = margin_;
  const int bottom = margin_ + maxHeight_;
  scratch_.Bar3D(left, bottom - height, left + barWidth_, bottom, barWidth_, true);
  const int width = scratch_.Width();
  const int rows = scratch_.Height();
  const std::uint8_t* pixels = scratch_.Pixels().data();
  shape.rowStart.reserve(static_cast<std::size_t>(rows) + 1);
  bool touchesBorder = false;
  shape.firstRow = rows;
  for (int y = 0; y < rows; ++y) {
    shape.rowStart.push_back(static_cast<std::int32_t>(shape.xs.size()));
    const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    int x = 0;
    while (x < width) {
      // Most of the private canvas is black: skip it eight pixels at a time.
      if (x + 8 <= width) {
        std::uint64_t word;
        std::memcpy(&word, row + x, sizeof word);
        if (word == 0) {
          x += 8;
          continue;
        }
      }
      if (row[x] != 0) {
        // An edge pixel on the border may mean that part of the bar was clipped, so the shape is
        // marked unusable and Move returns false.
        if (x == 0 || y == 0 || x == width - 1 || y == rows - 1) touchesBorder = true;
        if (shape.firstRow == rows) shape.firstRow = y;
        shape.xs.push_back(static_cast<std::int16_t>(x - left));
      }
      ++x;
    }
  }
  // The closing entry gives the last row an end too, so rowStart[r + 1] is valid for every row.
  shape.rowStart.push_back(static_cast<std::int32_t>(shape.xs.size()));
  // The face was filled with black; putting the edge pixels back to black
  // leaves the private canvas black for the next height.
  for (int y = shape.firstRow; y < rows; ++y) {
    const auto r = static_cast<std::size_t>(y);
    for (std::int32_t i = shape.rowStart[r]; i < shape.rowStart[r + 1]; ++i) {
      scratch_.PutPixel(left + shape.xs[static_cast<std::size_t>(i)], y, Black);
    }
  }
  shape.usable = !touchesBorder;

  const Shape& tallest = shapes_[static_cast<std::size_t>(maxHeight_)];
  // Goes up from the bottom while the rows match. For the tallest shape itself every row matches,
  // so the result is 0.
  shape.sameAsTallestFrom = rows;
  while (shape.sameAsTallestFrom > 0 && SameRow(shape, tallest, shape.sameAsTallestFrom - 1)) {
    --shape.sameAsTallestFrom;
  }
}

bool BarEdges::SameRow(const Shape& a, const Shape& b, int row) {
  const auto r = static_cast<std::size_t>(row);
  const std::int32_t count = a.rowStart[r + 1] - a.rowStart[r];
  if (count != b.rowStart[r + 1] - b.rowStart[r]) return false;
  return std::memcmp(a.xs.data() + a.rowStart[r], b.xs.data() + b.rowStart[r],
                     static_cast<std::size_t>(count) * sizeof(std::int16_t)) == 0;
}

void BarEdges::ToggleRow(Canvas& canvas, int ox, int y, const Shape& a, const Shape& b, int row,
                         int colour) const {
  if (y < 0 || y >= canvas.Height()) return;
  const int width = canvas.Width();
  const std::uint8_t* line = canvas.Pixels().data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  const auto toggle = [&](int offset) {
    const int x = ox + offset;
    // line[x] is read straight from the pixel array, so x must be checked against the canvas width
    // first.
    if (x >= 0 && x < width) canvas.PutPixel(x, y, line[x] ^ colour);
  };
  // Both rows are sorted by x; a pixel of both would be toggled twice, so
  // only the pixels of one row alone are toggled.
  const auto r = static_cast<std::size_t>(row);
  const std::int16_t* pa = a.xs.data() + a.rowStart[r];
  const std::int16_t* endA = a.xs.data() + a.rowStart[r + 1];
  const std::int16_t* pb = b.xs.data() + b.rowStart[r];
  const std::int16_t* endB = b.xs.data() + b.rowStart[r + 1];
  while (pa != endA && pb != endB) {
    if (*pa < *pb) {
      toggle(*pa++);
    } else if (*pb < *pa) {
      toggle(*pb++);
    } else {
      ++pa;
      ++pb;
    }
  }
  while (pa != endA) toggle(*pa++);
  while (pb != endB) toggle(*pb++);
}

bool BarEdges::Move(Canvas& canvas, int ox, int oy, int from, int to, int colour) {
  const Shape* a = ShapeFor(from);
  const Shape* b = ShapeFor(to);
  if (a == nullptr || b == nullptr) return false;
  if (a == b) return true;
  // Above both first rows both bars are empty; below both sameAsTallestFrom
  // rows both are the tallest bar's, so the same.
  const int begin = std::min(a->firstRow, b->firstRow);
  const int end = std::max(a->sameAsTallestFrom, b->sameAsTallestFrom);
  // Scratch row margin_ + maxHeight_ is the bar's bottom and must land on oy. With barWidth 25 and
  // maxHeight 100 the margin is 29, so top is oy - 129 and row 129 falls on oy.
  const int top = oy - (margin_ + maxHeight_);
  for (int row = begin; row < end; ++row) ToggleRow(canvas, ox, top + row, *a, *b, row, colour);
  return true;
}

}  // namespace sylvane
