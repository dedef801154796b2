#include "platform/stroke_font.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/font_tables.h"

namespace sylvane {

namespace {

// Font units: capitals stand from y = -12 (top) to y = 9 (baseline), 21
// units; the small letters' x-height is at y = -5; the deepest descenders
// reach y = 16, seven units below the baseline.
constexpr int kCapTop = -12;
constexpr int kBaseline = 9;
constexpr int kCapHeightUnits = 21;
constexpr int kXHeightTop = -5;
constexpr int kDescenderUnits = 7;

// The widest advance a glyph keeps: that of "X" and one unit. Wider glyphs
// ("m", "M", "W", "@" ...) are drawn condensed to it, so that a text of n
// characters fits the n cells of "X" width the screen is laid out in.
constexpr int kWidestAdvance = 21;

// An accented capital is drawn lower than the plain one so that its accent
// stays under the top of the capitals: the letter gives up this many units
// of its height to the accent.
constexpr int kCapitalAccentRoom = 6;

// Pixels per font unit at factor 1: 13/11 across and 100/77 down. At
// factor 22/40 the advance of "X" (20 units) is 13 pixels and the capital
// height 15 pixels.
constexpr long long kAcrossNum = 13, kAcrossDen = 11;
constexpr long long kDownNum = 100, kDownDen = 77;

// A point of a glyph in font units; condensed and accented glyphs move
// their points by fractions of a unit.
struct UnitPoint {
  double x;
  double y;
};

struct Stroke {
  std::vector<UnitPoint> points;
};

enum class Accent { None, Acute, Grave, Circumflex, Diaeresis, Ring, Tilde, Cedilla };

struct Composed {
  char base;
  Accent accent;
};

// The accented Latin letters of code page 437, as base letter and accent.
Composed ComposedLetter(unsigned char c) {
  switch (c) {
    case 128: return {'C', Accent::Cedilla};
    case 129: return {'u', Accent::Diaeresis};
    case 130: return {'e', Accent::Acute};
    case 131: return {'a', Accent::Circumflex};
    case 132: return {'a', Accent::Diaeresis};
    case 133: return {'a', Accent::Grave};
    case 134: return {'a', Accent::Ring};
    case 135: return {'c', Accent::Cedilla};
    case 136: return {'e', Accent::Circumflex};
    case 137: return {'e', Accent::Diaeresis};
    case 138: return {'e', Accent::Grave};
    case 139: return {'i', Accent::Diaeresis};
    case 140: return {'i', Accent::Circumflex};
    case 141: return {'i', Accent::Grave};
    case 142: return {'A', Accent::Diaeresis};
    case 143: return {'A', Accent::Ring};
    case 144: return {'E', Accent::Acute};
    case 147: return {'o', Accent::Circumflex};
    case 148: return {'o', Accent::Diaeresis};
    case 149: return {'o', Accent::Grave};
    case 150: return {'u', Accent::Circumflex};
    case 151: return {'u', Accent::Grave};
    case 152: return {'y', Accent::Diaeresis};
    case 153: return {'O', Accent::Diaeresis};
    case 154: return {'U', Accent::Diaeresis};
    case 160: return {'a', Accent::Acute};
    case 161: return {'i', Accent::Acute};
    case 162: return {'o', Accent::Acute};
    case 163: return {'u', Accent::Acute};
    case 164: return {'n', Accent::Tilde};
    case 165: return {'N', Accent::Tilde};
    default: return {0, Accent::None};
  }
}

bool IsOwnGlyph(unsigned char c) { return c >= kTriplexFirstChar && c < kTriplexFirstChar + kTriplexGlyphCount; }

const HersheyGlyph& GlyphOf(unsigned char c) { return kTriplexGlyphs[c - kTriplexFirstChar]; }

struct AdvanceBox {
  int left;
  int right;
};

// The advance box of an own glyph as the font file gives it, except for
// "J", whose record gives an empty box (left and right both -8) although
// its ink spans -6..6; it gets the box -8..8 of the same glyph in the
// font's bold companion, or it would sit on the next letter.
AdvanceBox FileBoxOf(unsigned char c) {
  const HersheyGlyph& g = GlyphOf(c);
  if (c == 'J' && g.left == g.right) return AdvanceBox{-8, 8};
  return AdvanceBox{g.left, g.right};
}

// The glyph of the character split into strokes, plus its advance box.
struct Shape {
  int left = 0;
  int right = 0;
  std::vector<Stroke> strokes;
};

Shape BaseShape(unsigned char c, bool dropDots) {
  Shape shape;
  const HersheyGlyph& g = GlyphOf(c);
  const AdvanceBox box = FileBoxOf(c);
  shape.left = box.left;
  shape.right = box.right;
  Stroke current;
  const auto flush = [&] {
    if (current.points.empty()) return;
    // The dot of an "i" sits wholly above the x-height; an accent replaces
    // it.
    const bool isDot = std::all_of(current.points.begin(), current.points.end(),
                                   [](const UnitPoint& p) { return p.y < kXHeightTop - 1; });
    if (!(dropDots && isDot)) shape.strokes.push_back(current);
    current.points.clear();
  };
  for (int i = 0; i < g.count; ++i) {
    const HersheyPoint& p = kTriplexPoints[g.first + i];
    if (p.x == kPenUp) flush();
    else current.points.push_back(UnitPoint{static_cast<double>(p.x), static_cast<double>(p.y)});
  }
  flush();
  return shape;
}

void AddStroke(Shape& shape, std::initializer_list<std::pair<int, int>> points) {
  Stroke s;
  for (const auto& [x, y] : points) s.points.push_back(UnitPoint{static_cast<double>(x), static_cast<double>(y)});
  shape.strokes.push_back(std::move(s));
}

// The capital drawn shorter, standing on the baseline, so that an accent
// fits above it under the top of the capitals.
void LowerCapital(Shape& shape) {
  constexpr double kept = static_cast<double>(kCapHeightUnits - kCapitalAccentRoom) / kCapHeightUnits;
  for (Stroke& s : shape.strokes) {
    for (UnitPoint& p : s.points) p.y = kBaseline - (kBaseline - p.y) * kept;
  }
}

// A glyph wider than the widest advance squeezed across to it, about the
// left end of its box.
void Condense(Shape& shape) {
  const int advance = shape.right - shape.left;
  if (advance <= kWidestAdvance) return;
  const double factor = static_cast<double>(kWidestAdvance) / advance;
  for (Stroke& s : shape.strokes) {
    for (UnitPoint& p : s.points) p.x = shape.left + (p.x - shape.left) * factor;
  }
  shape.right = shape.left + kWidestAdvance;
}

// Accent strokes centred on column cx, standing on row bottom (the lowest
// row of the accent); doubled strokes give them the weight of the triplex
// letters.
void AddAccent(Shape& shape, Accent accent, int cx, int bottom) {
  const int b = bottom;
  switch (accent) {
    case Accent::Acute:
      AddStroke(shape, {{cx - 1, b}, {cx + 3, b - 4}});
      AddStroke(shape, {{cx, b}, {cx + 4, b - 4}});
      break;
    case Accent::Grave:
      AddStroke(shape, {{cx + 1, b}, {cx - 3, b - 4}});
      AddStroke(shape, {{cx, b}, {cx - 4, b - 4}});
      break;
    case Accent::Circumflex:
      AddStroke(shape, {{cx - 4, b}, {cx, b - 4}, {cx + 4, b}});
      AddStroke(shape, {{cx - 3, b}, {cx, b - 3}, {cx + 3, b}});
      break;
    case Accent::Diaeresis:
      for (int side : {-3, 3}) {
        AddStroke(shape, {{cx + side - 1, b - 1}, {cx + side, b - 1}});
        AddStroke(shape, {{cx + side - 1, b}, {cx + side, b}});
      }
      break;
    case Accent::Ring:
      AddStroke(shape, {{cx, b - 4}, {cx + 2, b - 2}, {cx, b}, {cx - 2, b - 2}, {cx, b - 4}});
      break;
    case Accent::Tilde:
      AddStroke(shape, {{cx - 4, b - 1}, {cx - 2, b - 3}, {cx + 2, b - 1}, {cx + 4, b - 3}});
      AddStroke(shape, {{cx - 4, b}, {cx - 2, b - 2}, {cx + 2, b}, {cx + 4, b - 2}});
      break;
    case Accent::Cedilla:
      AddStroke(shape, {{cx, 9}, {cx, 11}, {cx + 2, 12}, {cx + 2, 14}, {cx - 2, 14}});
      break;
    case Accent::None:
      break;
  }
}

// A hollow box the width of a capital: what a character without a glyph
// shows.
Shape FallbackShape() {
  Shape shape;
  shape.left = -8;
  shape.right = 8;
  AddStroke(shape, {{-5, kCapTop}, {5, kCapTop}, {5, 9}, {-5, 9}, {-5, kCapTop}});
  return shape;
}

Shape AccentedShape(const Composed& composed) {
  const unsigned char base = static_cast<unsigned char>(composed.base);
  Shape shape = BaseShape(base, base == 'i');
  int minX = 127, maxX = -127;
  for (const Stroke& s : shape.strokes) {
    for (const UnitPoint& p : s.points) {
      minX = std::min(minX, static_cast<int>(p.x));
      maxX = std::max(maxX, static_cast<int>(p.x));
    }
  }
  const int cx = minX <= maxX ? (minX + maxX) / 2 : 0;
  const bool capital = base >= 'A' && base <= 'Z';
  if (composed.accent == Accent::Cedilla) {
    AddAccent(shape, Accent::Cedilla, cx, 0);
  } else if (capital) {
    // Nothing may rise above the top of the capitals, where the band of the
    // text row begins: the capital is lowered and the accent takes its top.
    LowerCapital(shape);
    AddAccent(shape, composed.accent, cx, kCapTop + 4);
  } else {
    // Small letters carry the accent between the x-height and the top of
    // the capitals.
    AddAccent(shape, composed.accent, cx, kXHeightTop - 3);
  }
  return shape;
}

Shape ShapeOf(unsigned char c) {
  Shape shape;
  if (IsOwnGlyph(c)) {
    shape = BaseShape(c, false);
  } else {
    const Composed composed = ComposedLetter(c);
    shape = composed.accent == Accent::None ? FallbackShape() : AccentedShape(composed);
  }
  Condense(shape);
  return shape;
}

int Advance(unsigned char c) {
  int advance = 16;  // the fallback box
  if (IsOwnGlyph(c)) {
    const AdvanceBox box = FileBoxOf(c);
    advance = box.right - box.left;
  } else if (const Composed composed = ComposedLetter(c); composed.accent != Accent::None) {
    const AdvanceBox box = FileBoxOf(static_cast<unsigned char>(composed.base));
    advance = box.right - box.left;
  }
  return std::min(advance, kWidestAdvance);
}

struct Factors {
  long long multX, divX, multY, divY;
};

Factors FactorsOf(const TextScale& s) {
  return Factors{s.multX > 0 ? s.multX : 1, s.divX > 0 ? s.divX : 1, s.multY > 0 ? s.multY : 1,
                 s.divY > 0 ? s.divY : 1};
}

}  // namespace

int StrokeTextWidth(std::string_view cp437, const TextScale& scale) {
  long long units = 0;
  for (char ch : cp437) units += Advance(static_cast<unsigned char>(ch));
  const Factors f = FactorsOf(scale);
  const long long num = units * kAcrossNum * f.multX;
  const long long den = kAcrossDen * f.divX;
  return static_cast<int>((2 * num + den) / (2 * den));
}

int StrokeTextHeight(const TextScale& scale) {
  const Factors f = FactorsOf(scale);
  const long long num = kCapHeightUnits * kDownNum * f.multY;
  const long long den = kDownDen * f.divY;
  return static_cast<int>((2 * num + den) / (2 * den));
}

void StrokeText(std::string_view cp437, int x, int y, const TextScale& scale, const StrokeSink& sink) {
  const Factors f = FactorsOf(scale);
  const double across = static_cast<double>(kAcrossNum * f.multX) / static_cast<double>(kAcrossDen * f.divX);
  const double down = static_cast<double>(kDownNum * f.multY) / static_cast<double>(kDownDen * f.divY);
  // Vertically the capital's top row and baseline row are both drawn, so
  // the ink of a capital is exactly the text height tall.
  const double ink = std::max(0.0, (kCapHeightUnits * down - 1.0) / kCapHeightUnits);
  // All ink stays between the top of the capitals and a descent of a fifth
  // of their height under the baseline (3 rows at the screen's size 22, the
  // rows a text cell has below its capitals), so that text rows written one
  // under the other neither touch nor erase each other. Descenders are
  // pressed into that depth; what rises above the capitals (brackets,
  // parentheses, slashes) is cut level with their top.
  const int capRows = StrokeTextHeight(scale);
  const int baselineRow = static_cast<int>(std::floor(kCapHeightUnits * ink + 0.5));
  const int descentRows = std::max(1, (capRows + 2) / 5);
  long long penUnits = 0;
  const auto px = [&](double u) { return x + static_cast<int>(std::floor(u * across + 0.5)); };
  const auto py = [&](double v) {
    if (v <= kBaseline) return y + std::max(0, static_cast<int>(std::floor((v - kCapTop) * ink + 0.5)));
    const double below = std::min(1.0, (v - kBaseline) / kDescenderUnits);
    return y + baselineRow + static_cast<int>(std::floor(below * descentRows + 0.5));
  };
  for (char ch : cp437) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const Shape shape = ShapeOf(c);
    for (const Stroke& s : shape.strokes) {
      const double origin = static_cast<double>(penUnits - shape.left);
      if (s.points.size() == 1) {
        const UnitPoint& p = s.points[0];
        const int ax = px(origin + p.x), ay = py(p.y);
        sink(ax, ay, ax, ay);
      }
      for (std::size_t i = 1; i < s.points.size(); ++i) {
        const UnitPoint& a = s.points[i - 1];
        const UnitPoint& b = s.points[i];
        sink(px(origin + a.x), py(a.y), px(origin + b.x), py(b.y));
      }
    }
    penUnits += Advance(c);
  }
}

bool StrokeFontHasGlyph(unsigned char cp437) {
  return IsOwnGlyph(cp437) || ComposedLetter(cp437).accent != Accent::None;
}

}  // namespace sylvane
