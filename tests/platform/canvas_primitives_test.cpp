// Primitives at exact pixels on small screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace sylvane {
namespace {

// The screen as rows of characters: '.' for 0, hexadecimal digits for the
// other palette indices; only the rectangle (0, 0)-(w - 1, h - 1).
std::vector<std::string> Rows(const Canvas& c, int w, int h) {
  std::vector<std::string> rows;
  for (int y = 0; y < h; ++y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      const int p = c.GetPixel(x, y);
      row += p == 0 ? '.' : "0123456789ABCDEF"[p];
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(CanvasState, StartsAsEnteringGraphicsModeLeavesIt) {
  Canvas c(640, 480);
  EXPECT_EQ(c.MaxX(), 639);
  EXPECT_EQ(c.MaxY(), 479);
  EXPECT_EQ(c.AspectRatio().x, c.AspectRatio().y);
  c.SetColour(Yellow);
  c.SetBackground(Blue);
  c.SetFill(HatchFill, Red);
  c.SetWriteMode(WriteMode::Xor);
  c.MoveTo(10, 20);
  c.SetTextScale(22, 40, 22, 40);
  c.Clear();
  EXPECT_EQ(c.GetPixel(5, 5), Blue);  // clear uses the background
  c.ResetGraphicsState();
  EXPECT_EQ(c.Colour(), White);
  EXPECT_EQ(c.Background(), Black);
  EXPECT_EQ(c.FillSettings(), (FillSetting{SolidFill, White}));
  EXPECT_EQ(c.GetWriteMode(), WriteMode::Copy);
  EXPECT_EQ(c.PenX(), 0);
  EXPECT_EQ(c.PenY(), 0);
  EXPECT_EQ(c.GetPixel(5, 5), Black);
  EXPECT_EQ(c.GetTextScale(), TextScale{});
}

TEST(CanvasState, FillSettingIsReadBackAndRestored) {
  Canvas c(16, 16);
  c.SetFill(CrossHatchFill, LightCyan);
  const FillSetting saved = c.FillSettings();
  c.SetFill(SolidFill, c.Background());
  c.Bar(0, 0, 3, 3);
  c.SetFill(saved);
  EXPECT_EQ(c.FillSettings(), (FillSetting{CrossHatchFill, LightCyan}));
  c.SetFill(99, 17);  // unknown pattern: solid; colour taken modulo 16
  EXPECT_EQ(c.FillSettings(), (FillSetting{SolidFill, 1}));
}

TEST(CanvasLine, IncludesBothEndsInEveryDirection) {
  Canvas c(8, 5);
  c.SetColour(2);
  c.Line(1, 1, 6, 1);
  c.SetColour(3);
  c.Line(0, 4, 0, 2);
  c.SetColour(4);
  c.Line(7, 4, 5, 2);
  EXPECT_EQ(Rows(c, 8, 5), (std::vector<std::string>{
                               "........",
                               ".222222.",
                               "3....4..",
                               "3.....4.",
                               "3......4",
                           }));
  EXPECT_EQ(c.PenX(), 0);  // a line does not move the pen
}

TEST(CanvasLine, XorTwiceRestoresAndLineToMovesThePen) {
  Canvas c(10, 10);
  c.SetFill(SolidFill, Green);
  c.Bar(0, 0, 9, 4);
  const Image before = c.ToImage();
  c.SetColour(Yellow);
  c.SetWriteMode(WriteMode::Xor);
  c.MoveTo(1, 1);
  c.LineTo(8, 7);
  EXPECT_EQ(c.PenX(), 8);
  EXPECT_EQ(c.PenY(), 7);
  EXPECT_EQ(c.GetPixel(1, 1), Green ^ Yellow);
  c.Line(1, 1, 8, 7);
  EXPECT_EQ(c.ToImage(), before);
}

TEST(CanvasRectangle, OutlineOnlyAndEachCornerOnceInXor) {
  Canvas c(6, 5);
  c.SetColour(5);
  c.Rectangle(4, 3, 1, 1);  // corners in any order
  EXPECT_EQ(Rows(c, 6, 5), (std::vector<std::string>{
                               "......",
                               ".5555.",
                               ".5..5.",
                               ".5555.",
                               "......",
                           }));
  c.SetWriteMode(WriteMode::Xor);
  c.Rectangle(1, 1, 4, 3);
  EXPECT_EQ(Rows(c, 6, 5), std::vector<std::string>(5, "......"));
}

TEST(CanvasBar, FillsBothCornersWithTheFillAndNoOutline) {
  Canvas c(6, 4);
  c.SetColour(White);
  c.SetFill(SolidFill, Red);
  c.Bar(1, 1, 3, 2);
  EXPECT_EQ(Rows(c, 6, 4), (std::vector<std::string>{
                               "......",
                               ".444..",
                               ".444..",
                               "......",
                           }));
}

TEST(CanvasBar, PatternsAreDistinctAndEmptyIsBackground) {
  std::vector<Image> seen;
  for (int pattern = 0; pattern < kFillPatternCount; ++pattern) {
    Canvas c(8, 8);
    c.SetBackground(Blue);
    c.SetFill(pattern, Yellow);
    c.Bar(0, 0, 7, 7);
    const Image image = c.ToImage();
    for (const Image& other : seen) EXPECT_NE(image, other) << "pattern " << pattern;
    seen.push_back(image);
  }
  for (std::uint8_t p : seen[EmptyFill].pixels) EXPECT_EQ(p, Blue);
  for (std::uint8_t p : seen[SolidFill].pixels) EXPECT_EQ(p, Yellow);
}

TEST(CanvasBar3D, FaceFilledEdgesInColourTopAndSideOfTheDepth) {
  Canvas c(12, 10);
  c.SetColour(White);
  c.SetFill(SolidFill, Red);
  c.Bar3D(1, 4, 5, 8, 4, true);  // the top and side rise by 2
  // The face's inside has the fill, its outline the drawing colour, and the
  // receding edges reach depth pixels right and depth x tan 30 degrees up.
  for (int y = 5; y <= 7; ++y)
    for (int x = 2; x <= 4; ++x) EXPECT_EQ(c.GetPixel(x, y), Red) << x << "," << y;
  for (int x = 1; x <= 5; ++x) {
    EXPECT_EQ(c.GetPixel(x, 4), White);
    EXPECT_EQ(c.GetPixel(x, 8), White);
  }
  EXPECT_EQ(c.GetPixel(9, 2), White);   // top right back corner (5 + 4, 4 - 2)
  EXPECT_EQ(c.GetPixel(5, 2), White);   // top left back corner (1 + 4, 2)
  EXPECT_EQ(c.GetPixel(9, 6), White);   // bottom of the side (5 + 4, 8 - 2)
  EXPECT_EQ(c.GetPixel(10, 2), Black);  // nothing beyond the depth
  for (int x = 0; x < 12; ++x) EXPECT_EQ(c.GetPixel(x, 1), Black) << x;  // nor above the rise
}

// The rise is the depth times tan 30 degrees rounded down: under 0.6 of the
// depth, the room a gauge's frame leaves above a full bar.
TEST(CanvasBar3D, TopRisesByTheDepthTimesTanThirtyDegreesRoundedDown) {
  struct Case {
    int depth;
    int rise;
  };
  for (const Case& k : {Case{1, 0}, Case{2, 1}, Case{4, 2}, Case{7, 4}, Case{54, 31}, Case{72, 41},
                        Case{100, 57}, Case{173, 99}}) {
    Canvas c(400, 300);
    c.SetColour(White);
    const int top = 250;
    c.Bar3D(10, top, 20, 280, k.depth, true);
    int highest = c.Height();
    for (int y = 0; y < c.Height() && highest == c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x)
        if (c.GetPixel(x, y) != Black) {
          highest = y;
          break;
        }
    EXPECT_EQ(top - highest, k.rise) << "depth " << k.depth;
    EXPECT_LT(top - highest, 0.6 * k.depth) << "depth " << k.depth;
    EXPECT_EQ(c.GetPixel(20 + k.depth, top - k.rise), White) << "depth " << k.depth;  // the back corner
  }
}

TEST(CanvasBar3D, WithoutTopDrawsNoTopEdge) {
  Canvas c(12, 10);
  c.SetColour(White);
  c.Bar3D(1, 4, 5, 8, 4, false);
  EXPECT_EQ(c.GetPixel(3, 1), Black);  // the top's back edge is missing
  EXPECT_EQ(c.GetPixel(9, 3), White);  // the side is there
}

TEST(CanvasBar3D, XorDrawnTwiceOverSolidBackgroundLeavesOnlyTheBackground) {
  // The progress gauge moves its bar this way: the face fill is the
  // background colour and the edges are exclusive-or.
  Canvas c(40, 40);
  c.SetColour(White);
  c.SetFill(SolidFill, Black);
  c.SetWriteMode(WriteMode::Xor);
  c.Bar3D(5, 10, 15, 35, 10, true);
  EXPECT_EQ(c.GetPixel(5, 35), White);
  c.Bar3D(5, 10, 15, 35, 10, true);
  for (std::uint8_t p : c.Pixels()) ASSERT_EQ(p, Black);
}

TEST(CanvasEllipse, SymmetricInsideItsRadiiWithBorderInTheDrawingColour) {
  Canvas c(11, 9);
  c.SetColour(Yellow);
  c.SetFill(SolidFill, Red);
  c.FillEllipse(5, 4, 5, 3);
  EXPECT_EQ(Rows(c, 11, 9), (std::vector<std::string>{
                                "...........",
                                "...EEEEE...",
                                ".EE44444EE.",
                                "E444444444E",
                                "E444444444E",
                                "E444444444E",
                                ".EE44444EE.",
                                "...EEEEE...",
                                "...........",
                            }));
}

TEST(CanvasEllipse, RoundDiscOfRadiusTenSpansTwentyOnePixels) {
  Canvas c(41, 41);
  c.SetColour(Yellow);
  c.SetFill(SolidFill, White);
  c.FillEllipse(20, 20, 10, 10);
  int minX = 99, maxX = -1, minY = 99, maxY = -1;
  for (int y = 0; y < 41; ++y) {
    for (int x = 0; x < 41; ++x) {
      if (c.GetPixel(x, y) == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
      EXPECT_EQ(c.GetPixel(40 - x, y), c.GetPixel(x, y));
      EXPECT_EQ(c.GetPixel(x, 40 - y), c.GetPixel(x, y));
      EXPECT_EQ(c.GetPixel(y, x), c.GetPixel(x, y));  // a circle is symmetric about its diagonal
    }
  }
  EXPECT_EQ(minX, 10);
  EXPECT_EQ(maxX, 30);
  EXPECT_EQ(minY, 10);
  EXPECT_EQ(maxY, 30);
  EXPECT_EQ(c.GetPixel(20, 20), White);
  EXPECT_EQ(c.GetPixel(10, 20), Yellow);
}

TEST(CanvasEllipse, DegenerateRadii) {
  Canvas c(9, 5);
  c.SetColour(Green);
  c.FillEllipse(4, 2, 3, 0);  // a horizontal line
  EXPECT_EQ(Rows(c, 9, 5)[2], ".2222222.");
  Canvas d(9, 5);
  d.FillEllipse(4, 2, -1, 2);  // nothing
  EXPECT_EQ(Rows(d, 9, 5), std::vector<std::string>(5, "........."));
}

TEST(CanvasPolygon, DiamondFilledWithBorder) {
  Canvas c(9, 9);
  c.SetColour(Yellow);
  c.SetFill(SolidFill, LightCyan);
  const std::vector<Point> diamond = {{0, 4}, {4, 0}, {8, 4}, {4, 8}};
  c.FillPolygon(diamond);
  EXPECT_EQ(Rows(c, 9, 9), (std::vector<std::string>{
                               "....E....",
                               "...EBE...",
                               "..EBBBE..",
                               ".EBBBBBE.",
                               "EBBBBBBBE",
                               ".EBBBBBE.",
                               "..EBBBE..",
                               "...EBE...",
                               "....E....",
                           }));
}

TEST(CanvasPolygon, EvenOddLeavesTheCentreOfAStarOpen) {
  // A pentagram: its centre is crossed twice, so it stays unfilled.
  Canvas c(41, 41);
  c.SetColour(White);
  c.SetFill(SolidFill, Red);
  const std::vector<Point> star = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
  c.FillPolygon(star);
  EXPECT_EQ(c.GetPixel(20, 22), Black);  // centre
  EXPECT_EQ(c.GetPixel(20, 8), Red);     // top point
  EXPECT_EQ(c.GetPixel(6, 15), Red);     // left point
}

TEST(CanvasImage, SizeCaptureAndPut) {
  Canvas c(30, 30);
  EXPECT_EQ(c.ImageSize(10, 10, 30, 30), 4u + 21u * 21u);
  c.PutPixel(10, 10, Red);
  c.PutPixel(30, 30, Green);  // outside the 30 x 30 screen: nothing
  c.PutPixel(29, 29, Green);
  const Image image = c.Capture(10, 10, 30, 30);
  ASSERT_EQ(image.width, 21);
  ASSERT_EQ(image.height, 21);
  EXPECT_EQ(image.At(0, 0), Red);
  EXPECT_EQ(image.At(19, 19), Green);
  EXPECT_EQ(image.At(20, 20), 0);  // outside the screen reads as 0

  Canvas d(30, 30);
  d.SetBackground(Blue);
  d.Clear();
  d.Put(0, 0, image, PutMode::Copy);
  EXPECT_EQ(d.GetPixel(0, 0), Red);
  EXPECT_EQ(d.GetPixel(1, 1), Black);  // copy replaces the background too
  EXPECT_EQ(d.GetPixel(21, 21), Blue);
  d.Put(0, 0, image, PutMode::Xor);
  EXPECT_EQ(d.GetPixel(0, 0), Black);
  EXPECT_EQ(d.GetPixel(19, 19), Black);
}

TEST(CanvasText, PlacedByItsTopLeftCornerInTheDrawingColour) {
  Canvas c(100, 60);
  c.SetTextScale(22, 40, 22, 40);
  c.SetColour(Yellow);
  c.OutText(20, 30, "X");
  int minX = 99, maxX = -1, minY = 99, maxY = -1;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 100; ++x) {
      const int p = c.GetPixel(x, y);
      if (p == 0) continue;
      EXPECT_EQ(p, Yellow);
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  EXPECT_EQ(minY, 30);
  EXPECT_EQ(maxY, 30 + 15 - 1);
  EXPECT_GE(minX, 20);
  EXPECT_LT(maxX, 20 + 13);
  EXPECT_EQ(c.PenX(), 0);  // text does not move the pen
}

}  // namespace
}  // namespace sylvane
