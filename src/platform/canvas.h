#pragma once
// The graphics screen: a byte-per-pixel buffer of palette indices with the
// graphics state (drawing colour, background, fill, write mode, pen, text
// scale) and the drawing primitives. Coordinates are pixels, (0, 0) at the top
// left; everything is clipped to the screen, so no call ever writes outside
// the buffer whatever its arguments. No windowing library is involved: the
// same calls give the same pixels everywhere, which the tests rely on.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/image.h"
#include "platform/palette.h"
#include "platform/stroke_font.h"

namespace sylvane {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// Copy replaces pixels; Xor combines the drawing colour with the pixel
// already there, so drawing the same line twice restores the screen.
enum class WriteMode { Copy, Xor };

// How Canvas::Put combines an image with the screen.
enum class PutMode { Copy, Xor };

// Fill patterns. Pattern 1 is solid fill colour, pattern 0 is the background
// colour; the others are 8 x 8 hatchings of the fill colour over the
// background colour.
enum FillPattern : int {
  EmptyFill = 0,
  SolidFill = 1,
  LineFill = 2,
  LightSlashFill = 3,
  SlashFill = 4,
  BackslashFill = 5,
  LightBackslashFill = 6,
  HatchFill = 7,
  CrossHatchFill = 8,
  InterleaveFill = 9,
  WideDotFill = 10,
  CloseDotFill = 11,
};
inline constexpr int kFillPatternCount = 12;

struct FillSetting {
  int pattern = SolidFill;
  int colour = White;
  bool operator==(const FillSetting&) const = default;
};

// Two integers whose ratio is the pixel's width over its height.
struct Aspect {
  int x = 10000;
  int y = 10000;
};

class Canvas {
 public:
  static constexpr int kDefaultWidth = 1024;
  static constexpr int kDefaultHeight = 768;

  // A screen of the given size (at least 1 x 1), in the state that
  // ResetGraphicsState gives.
  explicit Canvas(int width = kDefaultWidth, int height = kDefaultHeight);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The largest coordinates: width - 1 and height - 1.
  int MaxX() const { return width_ - 1; }
  int MaxY() const { return height_ - 1; }
  // Square pixels: (10000, 10000).
  Aspect AspectRatio() const { return Aspect{}; }

  // What entering graphics mode does: the screen cleared to black, drawing
  // colour white, background black, solid white fill, copy mode, pen at
  // (0, 0), text scale 1 (factors 1/1).
  void ResetGraphicsState();

  // Graphics state. Colours are taken modulo 16 so that any value is a
  // palette index; an unknown fill pattern counts as solid.
  void SetColour(int colour);
  int Colour() const { return colour_; }
  void SetBackground(int colour);
  int Background() const { return background_; }
  void SetFill(int pattern, int colour);
  void SetFill(const FillSetting& setting) { SetFill(setting.pattern, setting.colour); }
  FillSetting FillSettings() const { return fill_; }
  void SetWriteMode(WriteMode mode) { writeMode_ = mode; }
  WriteMode GetWriteMode() const { return writeMode_; }
  void MoveTo(int x, int y) { pen_ = Point{x, y}; }
  int PenX() const { return pen_.x; }
  int PenY() const { return pen_.y; }

  // The whole screen filled with the background colour. The pen goes to
  // (0, 0).
  void Clear();

  // One pixel in the given colour (copy). Outside the screen: nothing.
  void PutPixel(int x, int y, int colour);
  // The pixel's palette index; 0 outside the screen.
  int GetPixel(int x, int y) const;

  // A line from (x1, y1) to (x2, y2), both ends included, one pixel wide,
  // in the drawing colour and write mode. The pen does not move.
  void Line(int x1, int y1, int x2, int y2);
  // A line from the pen to (x, y); the pen moves there.
  void LineTo(int x, int y);
  // The outline of the rectangle with corners (x1, y1) and (x2, y2), in the
  // drawing colour and write mode; every pixel of it is drawn once.
  void Rectangle(int x1, int y1, int x2, int y2);
  // The rectangle, both corners included, filled with the fill setting; no
  // outline.
  void Bar(int x1, int y1, int x2, int y2);
  // A three-dimensional bar: the front face (x1, y1)-(x2, y2) has its
  // inside filled with the fill setting; its outline, the right side
  // receding by `depth` pixels to the right and depth x tan 30 degrees
  // (rounded down) upwards, and
  // when `top` is set the top, are drawn in the drawing colour and write
  // mode, every edge pixel once. Drawn twice in exclusive-or mode with a
  // solid background fill, the edges vanish.
  void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);
  // The ellipse centred on (cx, cy) with radii rx, ry: every pixel (x, y)
  // with ((x-cx)/(rx+1/2))^2 + ((y-cy)/(ry+1/2))^2 <= 1, so it reaches
  // exactly rx and ry from the centre. Its border pixels (those with a
  // neighbour outside) are drawn in the drawing colour and write mode, the
  // rest is filled with the fill setting. Symmetric about both axes. A zero
  // radius gives a line; a negative radius draws nothing; radii above 2^24
  // count as 2^24.
  void FillEllipse(int cx, int cy, int rx, int ry);
  // The closed polygon through the points (pixel centres): pixels inside by
  // the even-odd rule, or on an edge, are filled with the fill setting,
  // except the border's pixels; then the border
  // (the lines between consecutive points and from the last back to the
  // first) is drawn in the drawing colour and write mode.
  void FillPolygon(std::span<const Point> points);

  // The byte size of the image of the rectangle (x1, y1)-(x2, y2): 4 bytes
  // of width and height plus one byte per pixel.
  std::size_t ImageSize(int x1, int y1, int x2, int y2) const;
  // The rectangle's pixels, corners included; pixels outside the screen
  // read as 0. A rectangle more than three screens wide or high is cut to
  // that size, so absurd corners cannot exhaust memory.
  Image Capture(int x1, int y1, int x2, int y2) const;
  // The image with its top-left corner at (x, y): copy replaces every
  // pixel, background included; exclusive-or combines, so putting an image
  // twice at one place restores the screen. Clipped to the screen.
  void Put(int x, int y, const Image& image, PutMode mode);

  // Text. The scale multiplies the font's width by multX/divX and its
  // height by multY/divY; zero or negative values count as 1.
  void SetTextScale(int multX, int divX, int multY, int divY);
  TextScale GetTextScale() const { return textScale_; }
  // The code-page-437 text drawn in the drawing colour (copy) with its
  // top-left corner at (x, y). The pen does not move.
  void OutText(int x, int y, std::string_view cp437);
  // The text's width and height in pixels at the scale in force. The height
  // is the same for every text: the height of a capital letter.
  int TextWidth(std::string_view cp437) const;
  int TextHeight(std::string_view cp437) const;

  // The pixels, row-major, width * height palette indices.
  std::span<const std::uint8_t> Pixels() const { return pixels_; }
  // The screen as an image (for screenshots and comparisons).
  Image ToImage() const;
  // Raised by every call that may change a pixel; lets a presenter skip
  // frames that did not change.
  std::uint64_t ChangeCount() const { return changes_; }

 private:
  void Plot(int x, int y, int colour, WriteMode mode);
  void PlotEdge(int x, int y);
  void FillPixel(int x, int y);
  void FillSpan(int x1, int x2, int y);
  // Calls visit(x, y) for every on-screen pixel of the line, both ends
  // included, each once.
  template <typename Visit>
  void WalkLine(int x1, int y1, int x2, int y2, Visit&& visit) const;
  void CollectLine(int x1, int y1, int x2, int y2, std::vector<Point>& out) const;
  void DrawEdges(std::vector<Point>& pixels);
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
  int colour_ = White;
  int background_ = Black;
  FillSetting fill_{};
  WriteMode writeMode_ = WriteMode::Copy;
  Point pen_{};
  TextScale textScale_{};
  std::uint64_t changes_ = 0;
};

}  // namespace sylvane
