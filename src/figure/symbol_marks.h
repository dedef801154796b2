#pragma once
// Where the marks around a symbol go, shared by the renderers and by the
// layout's checks: the proband's arrow, the slash of a deceased person, the
// hatching of a presumed affected one, the two strokes of a double partner
// line.

#include <algorithm>
#include <cmath>
#include <vector>

#include "figure/drawing.h"

namespace sylvane {

// The least size of the texts drawn beside a symbol ("?", "P").
inline constexpr double kSmallestMarkText = 7.0;

struct MarkSegment {
  double x1, y1, x2, y2;
};

// The arrow pointing at the symbol's lower left from further down-left; its
// head is a triangle at the tip.
struct ProbandArrow {
  MarkSegment shaft;
  double headX[3], headY[3];
  TextItem letter;  // "P", beside the arrow's tail
};

inline ProbandArrow ProbandArrowOf(const SymbolItem& s) {
  const double h = s.size / 2;
  const double tipX = s.x - h - 1, tipY = s.y + h * 0.55;
  const double tailX = tipX - h * 0.9, tailY = tipY + h * 0.7;
  ProbandArrow arrow{};
  arrow.shaft = {tailX, tailY, tipX, tipY};
  // The head: the tip and two points back along the shaft, either side of it.
  const double dx = tipX - tailX, dy = tipY - tailY;
  const double length = std::max(1e-9, std::hypot(dx, dy));
  const double ux = dx / length, uy = dy / length;
  const double back = h * 0.35, wide = h * 0.18;
  arrow.headX[0] = tipX;
  arrow.headY[0] = tipY;
  arrow.headX[1] = tipX - ux * back - uy * wide;
  arrow.headY[1] = tipY - uy * back + ux * wide;
  arrow.headX[2] = tipX - ux * back + uy * wide;
  arrow.headY[2] = tipY - uy * back - ux * wide;
  const double size = std::max(kSmallestMarkText, s.size * 0.4);
  arrow.letter = TextItem{"P", tailX - 1, tailY + size * 0.45, size, TextAlign::Right, true, size, 0, 0};
  return arrow;
}

// The "P" inside the symbol of a pregnancy (a future child), white on a
// filled symbol.
inline TextItem PregnancyLetterOf(const SymbolItem& s) {
  const double size = std::max(kSmallestMarkText * 0.8, s.size * 0.5);
  return TextItem{"P", s.x, s.y + size * 0.36, size, TextAlign::Centre, true, s.size * 0.8, 0, 0};
}

// The number of siblings a symbol stands for (or "n"), inside it like a
// pregnancy's "P", narrower for three digits; white on a filled symbol.
inline TextItem CountTextOf(const SymbolItem& s) {
  const double size = std::max(kSmallestMarkText * 0.8, s.size * (s.count.size() > 2 ? 0.36 : 0.5));
  return TextItem{s.count, s.x, s.y + size * 0.36, size, TextAlign::Centre, true, s.size * 0.8, 0, 0};
}

// The slash through a deceased person's symbol, from below left to above
// right, a little beyond the outline.
inline MarkSegment DeceasedSlashOf(const SymbolItem& s) {
  const double r = s.size * 0.68;
  return {s.x - r, s.y + r, s.x + r, s.y - r};
}

// The hatching lines' spacing and width, in points.
inline constexpr double kHatchStep = 3.2;
inline constexpr double kHatchWidth = 0.7;

// The gap between the two strokes of a double partner line.
inline constexpr double kDoubleLineGap = 3.0;

// The strokes a line is drawn with: itself, or for a double line two
// strokes either side of it (a horizontal line above and below, any other
// left and right).
inline std::vector<MarkSegment> LineStrokes(const LineItem& l) {
  if (!l.doubled) return {{l.x1, l.y1, l.x2, l.y2}};
  const double g = kDoubleLineGap / 2;
  if (l.y1 == l.y2) return {{l.x1, l.y1 - g, l.x2, l.y2 - g}, {l.x1, l.y1 + g, l.x2, l.y2 + g}};
  return {{l.x1 - g, l.y1, l.x2 - g, l.y2}, {l.x1 + g, l.y1, l.x2 + g, l.y2}};
}

// Everything a symbol and its marks cover (without the "?" beside it,
// which the layout's checks add).
struct MarkBox {
  double left, top, right, bottom;
};

inline MarkBox SymbolWithMarks(const SymbolItem& s) {
  const double h = s.size / 2;
  MarkBox box{s.x - h, s.y - h, s.x + h, s.y + h};
  if (s.deceased) {
    const MarkSegment slash = DeceasedSlashOf(s);
    box.left = std::min(box.left, slash.x1);
    box.right = std::max(box.right, slash.x2);
    box.top = std::min(box.top, slash.y2);
    box.bottom = std::max(box.bottom, slash.y1);
  }
  if (s.proband) {
    const ProbandArrow arrow = ProbandArrowOf(s);
    box.left = std::min(box.left, arrow.letter.x - arrow.letter.maxWidth);
    box.bottom = std::max(box.bottom, arrow.letter.y + 0.3 * arrow.letter.size);
  }
  return box;
}

}  // namespace sylvane
