#include "platform/stroke_font.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/font_tables.h"

namespace sylvane {

namespace {

// Font units: capitals stand from y = -12 (top) to y = 9 (baseline), 21
// units; the small letters' x-height is at y = -5.
constexpr int kCapTop = -12;
constexpr int kCapHeightUnits = 21;
constexpr int kXHeightTop = -5;

// Pixels per font unit at factor 1: 13/11 across and 100/77 down. At
// factor 22/40 the advance of "X" (20 units) is 13 pixels and the capital
// height 15 pixels.
constexpr long long kAcrossNum = 13, kAcrossDen = 11;
constexpr long long kDownNum = 100, kDownDen = 77;

struct Stroke {
  std::vector<HersheyPoint> points;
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

// The glyph of the character split into strokes, plus its advance box.
struct Shape {
  int left = 0;
  int right = 0;
  std::vector<Stroke> strokes;
};

Shape BaseShape(unsigned char c, bool dropDots) {
  Shape shape;
  const HersheyGlyph& g = GlyphOf(c);
  shape.left = g.left;
  shape.right = g.right;
  Stroke current;
  const auto flush = [&] {
    if (current.points.empty()) return;
    // The dot of an "i" sits wholly above the x-height; an accent replaces
    // it.
    const bool isDot = std::all_of(current.points.begin(), current.points.end(),
                                   [](const HersheyPoint& p) { return p.y < kXHeightTop - 1; });
    if (!(dropDots && isDot)) shape.strokes.push_back(current);
    current.points.clear();
  };
  for (int i = 0; i < g.count; ++i) {
    const HersheyPoint& p = kTriplexPoints[g.first + i];
    if (p.x == kPenUp) flush();
    else current.points.push_back(p);
  }
  flush();
  return shape;
}

void AddStroke(Shape& shape, std::initializer_list<std::pair<int, int>> points) {
  Stroke s;
  for (const auto& [x, y] : points) s.points.push_back(HersheyPoint{static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)});
  shape.strokes.push_back(std::move(s));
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

Shape ShapeOf(unsigned char c) {
  if (IsOwnGlyph(c)) return BaseShape(c, false);
  const Composed composed = ComposedLetter(c);
  if (composed.accent == Accent::None) return FallbackShape();
  const unsigned char base = static_cast<unsigned char>(composed.base);
  Shape shape = BaseShape(base, base == 'i');
  int minX = 127, maxX = -127;
  for (const Stroke& s : shape.strokes) {
    for (const HersheyPoint& p : s.points) {
      minX = std::min<int>(minX, p.x);
      maxX = std::max<int>(maxX, p.x);
    }
  }
  const int cx = minX <= maxX ? (minX + maxX) / 2 : 0;
  const bool capital = base >= 'A' && base <= 'Z';
  if (composed.accent == Accent::Cedilla) {
    AddAccent(shape, Accent::Cedilla, cx, 0);
  } else {
    // Small letters carry the accent between the x-height and the top of
    // the capitals; capitals carry it above their top.
    AddAccent(shape, composed.accent, cx, capital ? kCapTop - 2 : kXHeightTop - 3);
  }
  return shape;
}

int Advance(unsigned char c) {
  if (IsOwnGlyph(c)) return GlyphOf(c).right - GlyphOf(c).left;
  const Composed composed = ComposedLetter(c);
  if (composed.accent == Accent::None) return 16;
  const HersheyGlyph& g = GlyphOf(static_cast<unsigned char>(composed.base));
  return g.right - g.left;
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
  long long penUnits = 0;
  const auto px = [&](double u) { return x + static_cast<int>(std::floor(u * across + 0.5)); };
  const auto py = [&](int v) { return y + static_cast<int>(std::floor((v - kCapTop) * ink + 0.5)); };
  for (char ch : cp437) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const Shape shape = ShapeOf(c);
    for (const Stroke& s : shape.strokes) {
      if (s.points.size() == 1) {
        const HersheyPoint& p = s.points[0];
        const int ax = px(static_cast<double>(penUnits + p.x - shape.left)), ay = py(p.y);
        sink(ax, ay, ax, ay);
      }
      for (std::size_t i = 1; i < s.points.size(); ++i) {
        const HersheyPoint& a = s.points[i - 1];
        const HersheyPoint& b = s.points[i];
        sink(px(static_cast<double>(penUnits + a.x - shape.left)), py(a.y),
             px(static_cast<double>(penUnits + b.x - shape.left)), py(b.y));
      }
    }
    penUnits += Advance(c);
  }
}

bool StrokeFontHasGlyph(unsigned char cp437) {
  return IsOwnGlyph(cp437) || ComposedLetter(cp437).accent != Accent::None;
}

}  // namespace sylvane
