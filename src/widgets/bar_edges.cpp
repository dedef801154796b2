#include "widgets/bar_edges.h"

#include <algorithm>
#include <cstring>

namespace sylvane {

BarEdges::BarEdges(int barWidth, int maxHeight)
    : barWidth_(std::max(barWidth, 0)),
      maxHeight_(std::max(maxHeight, 0)),
      margin_(barWidth_ + 4),
      scratch_(barWidth_ + 2 * margin_ + 1, maxHeight_ + 2 * margin_ + 1),
      shapes_(static_cast<std::size_t>(maxHeight_) + 1) {
  scratch_.SetFill(SolidFill, Black);
  scratch_.SetColour(White);
  scratch_.SetWriteMode(WriteMode::Xor);
}

const BarEdges::Shape* BarEdges::ShapeFor(int height) {
  if (height < 1 || height > maxHeight_) return nullptr;
  Shape& tallest = shapes_[static_cast<std::size_t>(maxHeight_)];
  if (!tallest.ready) Build(tallest, maxHeight_);
  Shape& shape = shapes_[static_cast<std::size_t>(height)];
  if (!shape.ready) Build(shape, height);
  return shape.usable && tallest.usable ? &shape : nullptr;
}

void BarEdges::Build(Shape& shape, int height) {
  shape.ready = true;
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
    for (int x = 0; x < width; ++x) {
      if (row[x] == 0) continue;
      if (x == 0 || y == 0 || x == width - 1 || y == rows - 1) touchesBorder = true;
      if (shape.firstRow == rows) shape.firstRow = y;
      shape.xs.push_back(static_cast<std::int16_t>(x - left));
    }
  }
  shape.rowStart.push_back(static_cast<std::int32_t>(shape.xs.size()));
  // Drawing the same bar again in exclusive-or leaves the private canvas
  // black for the next height.
  scratch_.Bar3D(left, bottom - height, left + barWidth_, bottom, barWidth_, true);
  shape.usable = !touchesBorder;

  const Shape& tallest = shapes_[static_cast<std::size_t>(maxHeight_)];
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

void BarEdges::Toggle(Canvas& canvas, int ox, int oy, const Shape& shape, int row, int colour) const {
  const int y = oy + row - (margin_ + maxHeight_);
  if (y < 0 || y >= canvas.Height()) return;
  const int width = canvas.Width();
  const std::uint8_t* line = canvas.Pixels().data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  const auto r = static_cast<std::size_t>(row);
  for (std::int32_t i = shape.rowStart[r]; i < shape.rowStart[r + 1]; ++i) {
    const int x = ox + shape.xs[static_cast<std::size_t>(i)];
    if (x < 0 || x >= width) continue;
    canvas.PutPixel(x, y, line[x] ^ colour);
  }
}

bool BarEdges::Move(Canvas& canvas, int ox, int oy, int from, int to, int colour) {
  const Shape* a = ShapeFor(from);
  const Shape* b = ShapeFor(to);
  if (a == nullptr || b == nullptr) return false;
  // Above both first rows both bars are empty; below both sameAsTallestFrom
  // rows both are the tallest bar's, so the same.
  const int begin = std::min(a->firstRow, b->firstRow);
  const int end = std::max(a->sameAsTallestFrom, b->sameAsTallestFrom);
  for (int row = begin; row < end; ++row) {
    if (SameRow(*a, *b, row)) continue;
    Toggle(canvas, ox, oy, *a, row, colour);
    Toggle(canvas, ox, oy, *b, row, colour);
  }
  return true;
}

}  // namespace sylvane
