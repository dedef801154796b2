/*
 * Checks the disc drawing at two levels: the vertical radius worked out from a pixel aspect, and
 * the pixels a filled disc leaves on a small canvas.
 */
#include "widgets/fill_disc.h"

#include <gtest/gtest.h>

namespace sylvane {
namespace {

TEST(FillDisc, VerticalRadiusFollowsThePixelAspect) {
  struct Case {
    int r;
    Aspect aspect;
    int expected;
  };
  // Fractions are dropped, not rounded: 10 * 7750 / 10000 is 7.75 and gives 7, while 10 * 10000 /
  // 7750 is about 12.9 and gives 12.
  const Case cases[] = {
      {10, Aspect{10000, 10000}, 10},  // square pixels
      {7, Aspect{10000, 10000}, 7},
      {10, Aspect{7750, 10000}, 7},    // Xasp / Yasp = 0.775
      {10, Aspect{10000, 7750}, 12},   // pixels taller than wide
      {0, Aspect{7750, 10000}, 0},
      {10, Aspect{0, 10000}, 10},      // a meaningless aspect counts as square
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DiscVerticalRadius(c.r, c.aspect), c.expected)
        << c.r << " " << c.aspect.x << "/" << c.aspect.y;
  }
}

TEST(FillDisc, FillsARoundDiscWithItsBorderInTheDrawingColour) {
  Canvas canvas(41, 41);
  canvas.SetColour(Yellow);
  canvas.SetFill(SolidFill, Red);
  FillDisc(canvas, 20, 20, 10);
  EXPECT_EQ(canvas.GetPixel(20, 20), Red);
  for (Point edge : {Point{10, 20}, Point{30, 20}, Point{20, 10}, Point{20, 30}}) {
    EXPECT_EQ(canvas.GetPixel(edge.x, edge.y), Yellow) << edge.x << "," << edge.y;
  }
  // 12,12 is inside the bounding square but about 11.3 from the centre, so it catches a fill that
  // spills into the corners.
  for (Point outside : {Point{9, 20}, Point{31, 20}, Point{20, 9}, Point{20, 31}, Point{12, 12}}) {
    EXPECT_EQ(canvas.GetPixel(outside.x, outside.y), Black) << outside.x << "," << outside.y;
  }
}

}  // namespace
}  // namespace sylvane
