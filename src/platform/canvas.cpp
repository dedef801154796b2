#include "platform/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace sylvane {

namespace {

// 8 x 8 fill patterns; a set bit shows the fill colour, a clear bit the
// background colour; bit 7 is the leftmost pixel. Patterns are aligned to
// the screen, so adjacent fills join without seams.
constexpr std::array<std::array<std::uint8_t, 8>, kFillPatternCount> kPatterns = {{
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},  // slashes
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},  // backslashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
}};

// tan 30 degrees, the slope at which a three-dimensional bar recedes.
constexpr double kTan30 = 0.57735026918962576;

int PaletteIndex(int colour) { return ((colour % kColourCount) + kColourCount) % kColourCount; }

// Lines whose ends lie this far outside are first cut to a box just larger
// than the screen, so that absurd coordinates cannot make the line walk
// billions of pixels.
constexpr int kFarCoordinate = 1 << 16;

bool CutToBox(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
              double bottom) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  if (t0 > t1) return false;
  const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  return true;
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {
  ResetGraphicsState();
}

void Canvas::ResetGraphicsState() {
  colour_ = White;
  background_ = Black;
  fill_ = FillSetting{SolidFill, White};
  writeMode_ = WriteMode::Copy;
  textScale_ = TextScale{};
  Clear();
}

void Canvas::SetColour(int colour) { colour_ = PaletteIndex(colour); }
void Canvas::SetBackground(int colour) { background_ = PaletteIndex(colour); }

void Canvas::SetFill(int pattern, int colour) {
  fill_.pattern = (pattern >= 0 && pattern < kFillPatternCount) ? pattern : SolidFill;
  fill_.colour = PaletteIndex(colour);
}

void Canvas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), static_cast<std::uint8_t>(background_));
  pen_ = Point{};
  ++changes_;
}

void Canvas::Plot(int x, int y, int colour, WriteMode mode) {
  if (!Inside(x, y)) return;
  std::uint8_t& p = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x)];
  p = mode == WriteMode::Xor ? static_cast<std::uint8_t>(p ^ colour) : static_cast<std::uint8_t>(colour);
}

void Canvas::PlotEdge(int x, int y) { Plot(x, y, colour_, writeMode_); }

void Canvas::FillPixel(int x, int y) {
  const auto& rows = kPatterns[static_cast<std::size_t>(fill_.pattern)];
  const bool on = (rows[static_cast<std::size_t>(y & 7)] >> (7 - (x & 7))) & 1;
  Plot(x, y, on ? fill_.colour : background_, WriteMode::Copy);
}

void Canvas::FillSpan(int x1, int x2, int y) {
  if (y < 0 || y >= height_) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, width_ - 1);
  if (x1 > x2) return;
  if (fill_.pattern == SolidFill || fill_.pattern == EmptyFill) {
    // One colour for the whole span.
    const auto colour = static_cast<std::uint8_t>(fill_.pattern == SolidFill ? fill_.colour : background_);
    auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    std::fill(row + x1, row + x2 + 1, colour);
    return;
  }
  for (int x = x1; x <= x2; ++x) FillPixel(x, y);
}

void Canvas::PutPixel(int x, int y, int colour) {
  Plot(x, y, PaletteIndex(colour), WriteMode::Copy);
  ++changes_;
}

int Canvas::GetPixel(int x, int y) const {
  if (!Inside(x, y)) return 0;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

template <typename Visit>
void Canvas::WalkLine(int x1, int y1, int x2, int y2, Visit&& visit) const {
  if (std::abs(x1) > kFarCoordinate || std::abs(x2) > kFarCoordinate || std::abs(y1) > kFarCoordinate ||
      std::abs(y2) > kFarCoordinate) {
    double a = x1, b = y1, c = x2, d = y2;
    if (!CutToBox(a, b, c, d, -2.0, -2.0, width_ + 1.0, height_ + 1.0)) return;
    x1 = static_cast<int>(std::lround(a));
    y1 = static_cast<int>(std::lround(b));
    x2 = static_cast<int>(std::lround(c));
    y2 = static_cast<int>(std::lround(d));
  }
  // Bresenham's walk: every pixel of the line once, both ends included.
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    if (Inside(x, y)) visit(x, y);
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void Canvas::CollectLine(int x1, int y1, int x2, int y2, std::vector<Point>& out) const {
  WalkLine(x1, y1, x2, y2, [&out](int x, int y) { out.push_back(Point{x, y}); });
}

void Canvas::DrawEdges(std::vector<Point>& pixels) {
  // Shared corners must be drawn once, or exclusive-or would take them away
  // again.
  std::sort(pixels.begin(), pixels.end(),
            [](const Point& a, const Point& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
  for (const Point& p : pixels) PlotEdge(p.x, p.y);
}

void Canvas::Line(int x1, int y1, int x2, int y2) {
  WalkLine(x1, y1, x2, y2, [this](int x, int y) { PlotEdge(x, y); });
  ++changes_;
}

void Canvas::LineTo(int x, int y) {
  Line(pen_.x, pen_.y, x, y);
  pen_ = Point{x, y};
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
  std::vector<Point> pixels;
  CollectLine(x1, y1, x2, y1, pixels);
  CollectLine(x2, y1, x2, y2, pixels);
  CollectLine(x2, y2, x1, y2, pixels);
  CollectLine(x1, y2, x1, y1, pixels);
  DrawEdges(pixels);
  ++changes_;
}

void Canvas::Bar(int x1, int y1, int x2, int y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int top = std::max(y1, 0), bottom = std::min(y2, height_ - 1);
  for (int y = top; y <= bottom; ++y) FillSpan(x1, x2, y);
  ++changes_;
}

void Canvas::Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int inTop = std::max(y1 + 1, 0), inBottom = std::min(y2 - 1, height_ - 1);
  for (int y = inTop; y <= inBottom; ++y) FillSpan(x1 + 1, x2 - 1, y);
  std::vector<Point> pixels;
  CollectLine(x1, y1, x2, y1, pixels);
  CollectLine(x2, y1, x2, y2, pixels);
  CollectLine(x2, y2, x1, y2, pixels);
  CollectLine(x1, y2, x1, y1, pixels);
  if (depth > 0) {
    // The top and side recede at 30 degrees: the rise is the depth times
    // tan 30 degrees, rounded down, so a bar never stands taller than its
    // face plus 0.58 of its depth (the gauge's frame leaves 0.6).
    const int rise = static_cast<int>(std::floor(depth * kTan30));
    CollectLine(x2, y1, x2 + depth, y1 - rise, pixels);
    CollectLine(x2 + depth, y1 - rise, x2 + depth, y2 - rise, pixels);
    CollectLine(x2 + depth, y2 - rise, x2, y2, pixels);
    if (top) {
      CollectLine(x1, y1, x1 + depth, y1 - rise, pixels);
      CollectLine(x1 + depth, y1 - rise, x2 + depth, y1 - rise, pixels);
    }
  }
  DrawEdges(pixels);
  ++changes_;
}

void Canvas::FillEllipse(int cx, int cy, int rx, int ry) {
  ++changes_;
  if (rx < 0 || ry < 0) return;
  // Radii beyond this cover any screen many times over; the limit keeps the
  // whole-number test below within 128 bits.
  constexpr int kMaxRadius = 1 << 24;
  rx = std::min(rx, kMaxRadius);
  ry = std::min(ry, kMaxRadius);
  if (rx == 0 || ry == 0) {
    std::vector<Point> pixels;
    CollectLine(cx - rx, cy - ry, cx + rx, cy + ry, pixels);
    DrawEdges(pixels);
    return;
  }
  // A pixel belongs to the ellipse when its offset lies inside the ellipse
  // of radii rx + 1/2 and ry + 1/2: that keeps it within the radii and
  // rounds the ends, where the exact radii would leave one-pixel tips. In
  // whole numbers: (2dx)^2 (2ry+1)^2 + (2dy)^2 (2rx+1)^2 <= (2rx+1)^2 (2ry+1)^2.
  const __int128 a2 = static_cast<__int128>(2LL * rx + 1) * (2LL * rx + 1);
  const __int128 b2 = static_cast<__int128>(2LL * ry + 1) * (2LL * ry + 1);
  const __int128 limit = a2 * b2;
  // The half-width of row dy, or -1 for a row outside the ellipse.
  const auto halfWidth = [&](long long dy) -> long long {
    if (dy < -ry || dy > ry) return -1;
    const __int128 rest = limit - static_cast<__int128>(2 * dy) * (2 * dy) * a2;
    const auto fits = [&](long long w) { return static_cast<__int128>(2 * w) * (2 * w) * b2 <= rest; };
    long long w = static_cast<long long>(std::sqrt(static_cast<long double>(rest) / static_cast<long double>(b2)) / 2);
    w = std::min<long long>(w, rx);
    while (w > 0 && !fits(w)) --w;
    while (w < rx && fits(w + 1)) ++w;
    return w;
  };
  const long long firstRow = std::max<long long>(-ry, -static_cast<long long>(cy));
  const long long lastRow = std::min<long long>(ry, static_cast<long long>(height_) - 1 - cy);
  for (long long dy = firstRow; dy <= lastRow; ++dy) {
    const long long w = halfWidth(dy);
    const long long above = halfWidth(dy - 1), below = halfWidth(dy + 1);
    const int y = static_cast<int>(cy + dy);
    const long long left = std::max<long long>(-w, -static_cast<long long>(cx));
    const long long right = std::min<long long>(w, static_cast<long long>(width_) - 1 - cx);
    for (long long dx = left; dx <= right; ++dx) {
      const long long ax = dx < 0 ? -dx : dx;
      const int x = static_cast<int>(cx + dx);
      if (ax == w || ax > above || ax > below) PlotEdge(x, y);
      else FillPixel(x, y);
    }
  }
}

void Canvas::FillPolygon(std::span<const Point> points) {
  ++changes_;
  if (points.empty()) return;
  std::vector<Point> border;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % points.size()];
    CollectLine(a.x, a.y, b.x, b.y, border);
  }
  int minY = points[0].y, maxY = points[0].y;
  for (const Point& p : points) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  minY = std::max(minY, 0);
  maxY = std::min(maxY, height_ - 1);
  std::vector<bool> isBorder(static_cast<std::size_t>(width_), false);
  std::sort(border.begin(), border.end(),
            [](const Point& a, const Point& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  border.erase(std::unique(border.begin(), border.end()), border.end());
  std::size_t next = 0;
  std::vector<double> crossings;
  for (int y = minY; y <= maxY; ++y) {
    // Vertices are pixel centres, so pixel (x, y) is sampled at the point
    // (x, y) itself: it is filled when that point lies inside by the
    // even-odd rule or on an edge, so the fill meets the border without a
    // gap and never crosses it. Rows through a vertex count each edge on
    // one side only (half-open in y), so peaks and valleys pair up.
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % points.size()];
      if ((a.y <= y) != (b.y <= y)) {
        crossings.push_back(a.x + (static_cast<double>(y) - a.y) * (static_cast<double>(b.x) - a.x) /
                            (static_cast<double>(b.y) - a.y));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    while (next < border.size() && border[next].y < y) ++next;
    std::size_t rowEnd = next;
    while (rowEnd < border.size() && border[rowEnd].y == y) isBorder[static_cast<std::size_t>(border[rowEnd++].x)] = true;
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      constexpr double kEdge = 1e-9;
      const double from = std::clamp(std::ceil(crossings[k] - kEdge), 0.0, static_cast<double>(width_));
      const double to = std::clamp(std::floor(crossings[k + 1] + kEdge), -1.0, static_cast<double>(width_ - 1));
      for (int x = static_cast<int>(from); x <= static_cast<int>(to); ++x) {
        if (!isBorder[static_cast<std::size_t>(x)]) FillPixel(x, y);
      }
    }
    for (std::size_t k = next; k < rowEnd; ++k) isBorder[static_cast<std::size_t>(border[k].x)] = false;
  }
  for (const Point& p : border) PlotEdge(p.x, p.y);
}

std::size_t Canvas::ImageSize(int x1, int y1, int x2, int y2) const {
  const std::size_t w = static_cast<std::size_t>(std::abs(static_cast<long long>(x2) - x1)) + 1;
  const std::size_t h = static_cast<std::size_t>(std::abs(static_cast<long long>(y2) - y1)) + 1;
  return 4 + w * h;
}

Image Canvas::Capture(int x1, int y1, int x2, int y2) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // An image is at most the screen's size larger in each direction than
  // what it can hold of the screen; a bigger rectangle is cut to that.
  const long long maxW = 3LL * width_, maxH = 3LL * height_;
  const int w = static_cast<int>(std::min<long long>(static_cast<long long>(x2) - x1 + 1, maxW));
  const int h = static_cast<int>(std::min<long long>(static_cast<long long>(y2) - y1 + 1, maxH));
  Image image(w, h, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.At(x, y) = static_cast<std::uint8_t>(GetPixel(x1 + x, y1 + y));
  }
  return image;
}

void Canvas::Put(int x, int y, const Image& image, PutMode mode) {
  ++changes_;
  for (int iy = 0; iy < image.height; ++iy) {
    const long long sy = static_cast<long long>(y) + iy;
    if (sy < 0 || sy >= height_) continue;
    for (int ix = 0; ix < image.width; ++ix) {
      const long long sx = static_cast<long long>(x) + ix;
      if (sx < 0 || sx >= width_) continue;
      Plot(static_cast<int>(sx), static_cast<int>(sy), image.At(ix, iy) & 0x0F,
           mode == PutMode::Xor ? WriteMode::Xor : WriteMode::Copy);
    }
  }
}

void Canvas::SetTextScale(int multX, int divX, int multY, int divY) {
  textScale_ = TextScale{multX > 0 ? multX : 1, divX > 0 ? divX : 1, multY > 0 ? multY : 1, divY > 0 ? divY : 1};
}

void Canvas::OutText(int x, int y, std::string_view cp437) {
  // Text is always drawn by copying: strokes of one glyph overlap, and
  // exclusive-or would cut holes where they cross.
  StrokeText(cp437, x, y, textScale_, [this](int x1, int y1, int x2, int y2) {
    WalkLine(x1, y1, x2, y2, [this](int px, int py) { Plot(px, py, colour_, WriteMode::Copy); });
  });
  ++changes_;
}

int Canvas::TextWidth(std::string_view cp437) const { return StrokeTextWidth(cp437, textScale_); }
int Canvas::TextHeight(std::string_view) const { return StrokeTextHeight(textScale_); }

Image Canvas::ToImage() const {
  Image image(width_, height_);
  image.pixels = pixels_;
  return image;
}

}  // namespace sylvane
