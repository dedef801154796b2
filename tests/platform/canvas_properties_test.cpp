// Properties that must hold for any arguments: exclusive-or puts undo
// themselves, fills stay inside their outline, nothing is drawn outside the
// screen. Random cases from a fixed seed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/canvas.h"

namespace sylvane {
namespace {

// A screen covered with a varied picture, so that a missed pixel shows.
Canvas Scenery(int w, int h) {
  Canvas c(w, h);
  // Neighbouring pixels mostly differ, and all values stay within the 16 palette indices: (1,0)
  // gets 7 + 0 + 1 = 8, (0,1) gets 0 + 3 + 1 = 4.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) c.PutPixel(x, y, (x * 7 + y * 3 + (x ^ y)) % 16);
  return c;
}

TEST(CanvasProperties, XorPutTwiceRestoresTheScreen) {
  std::mt19937 random(1234);
  // The range passes the 64 x 48 screen on all four sides, so captures and puts also fall partly
  // or wholly outside it.
  std::uniform_int_distribution<int> coordinate(-40, 100);
  for (int round = 0; round < 200; ++round) {
    Canvas c = Scenery(64, 48);
    const int x1 = coordinate(random), y1 = coordinate(random);
    // The corners are at most 29 apart and both are included, so up to 30 pixels a side are
    // requested.
    const Image sprite = c.Capture(x1, y1, x1 + random() % 30, y1 + random() % 30);
    const Image before = c.ToImage();
    const int px = coordinate(random), py = coordinate(random);
    c.Put(px, py, sprite, PutMode::Xor);
    c.Put(px, py, sprite, PutMode::Xor);
    ASSERT_EQ(c.ToImage(), before) << "round " << round;
  }
}

TEST(CanvasProperties, XorOutlinesDrawnTwiceRestoreTheScreen) {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> coordinate(-20, 80);
  for (int round = 0; round < 200; ++round) {
    Canvas c = Scenery(64, 48);
    const Image before = c.ToImage();
    c.SetWriteMode(WriteMode::Xor);
    // Colours run from 1 to 15. Zero is left out because exclusive-or with 0 changes nothing and
    // the test would pass without proving anything.
    c.SetColour(1 + round % 15);
    const int a = coordinate(random), b = coordinate(random), d = coordinate(random), e = coordinate(random);
    // The line and the rectangle may cross. Exclusive-or does not depend on order, so the screen
    // is still restored as long as both passes touch the same pixels equally often.
    for (int pass = 0; pass < 2; ++pass) {
      c.Line(a, b, d, e);
      c.Rectangle(a, b, d, e);
    }
    ASSERT_EQ(c.ToImage(), before) << "round " << round;
  }
}

// All four limits are inclusive.
struct Box {
  int minX, minY, maxX, maxY;
};

// Every pixel that changed lies inside the box.
void ExpectChangesInside(const Image& before, const Canvas& after, const Box& box, int round) {
  // A fatal assertion here leaves just this helper, not the calling test, so the round number in
  // the message is what identifies the failing case. A pixel repainted in its old colour goes
  // unnoticed, which is why the varied scenery matters.
  for (int y = 0; y < before.height; ++y) {
    for (int x = 0; x < before.width; ++x) {
      if (before.At(x, y) == after.GetPixel(x, y)) continue;
      ASSERT_TRUE(x >= box.minX && x <= box.maxX && y >= box.minY && y <= box.maxY)
          << "round " << round << ": pixel (" << x << ", " << y << ") changed outside";
    }
  }
}

TEST(CanvasProperties, FillsStayInsideTheirOutline) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-30, 90);
  std::uniform_int_distribution<int> radius(0, 40);
  for (int round = 0; round < 300; ++round) {
    Canvas c = Scenery(64, 48);
    c.SetColour(round % 16);
    // The factor 5 has no common divisor with 16, so successive rounds go through all 16 fill
    // colours before repeating.
    c.SetFill(round % kFillPatternCount, (round * 5) % 16);
    const Image before = c.ToImage();
    const int kind = round % 3;
    if (kind == 0) {
      const int cx = coordinate(random), cy = coordinate(random), rx = radius(random), ry = radius(random);
      c.FillEllipse(cx, cy, rx, ry);
      ExpectChangesInside(before, c, Box{cx - rx, cy - ry, cx + rx, cy + ry}, round);
    } else if (kind == 1) {
      // From 3 to 8 vertices in random order, so many of these polygons cross themselves.
      std::vector<Point> points(3 + random() % 6);
      // The box starts inside out, with limits far beyond any coordinate drawn, so the first point
      // sets all four.
      Box box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
      for (Point& p : points) {
        p = Point{coordinate(random), coordinate(random)};
        box = Box{std::min(box.minX, p.x), std::min(box.minY, p.y), std::max(box.maxX, p.x), std::max(box.maxY, p.y)};
      }
      c.FillPolygon(points);
      ExpectChangesInside(before, c, box, round);
    } else {
      const int x1 = coordinate(random), y1 = coordinate(random), x2 = coordinate(random), y2 = coordinate(random);
      c.Bar(x1, y1, x2, y2);
      // The bar's corners come in any order, so they are sorted before the limits are built.
      ExpectChangesInside(before, c, Box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)},
                          round);
    }
  }
}

TEST(CanvasProperties, PolygonFillNeverCrossesItsBorder) {
  // A convex polygon's fill lies between its border pixels on every row.
  std::mt19937 random(3);
  for (int round = 0; round < 100; ++round) {
    Canvas c(64, 64);
    c.SetColour(Yellow);
    c.SetFill(SolidFill, Red);
    // The radius is 5 to 29, which keeps the vertices between 3 and 61. The whole border is
    // therefore on the screen, and a fill pixel cannot lack its border through clipping.
    const int cx = 32, cy = 32, r = 5 + static_cast<int>(random() % 25);
    std::vector<Point> points;
    for (int i = 0; i < 7; ++i) {
      // A regular heptagon, turned by a further 0.1 radian each round to vary the slopes of its
      // edges.
      const double angle = i * 2.0 * 3.14159265358979 / 7 + round * 0.1;
      points.push_back(Point{cx + static_cast<int>(r * std::cos(angle)), cy + static_cast<int>(r * std::sin(angle))});
    }
    c.FillPolygon(points);
    for (int y = 0; y < 64; ++y) {
      // On a row without border pixels both stay -1, so any fill found there fails the second
      // assertion below.
      int firstBorder = -1, lastBorder = -1;
      for (int x = 0; x < 64; ++x) {
        if (c.GetPixel(x, y) == Yellow) {
          if (firstBorder < 0) firstBorder = x;
          lastBorder = x;
        }
      }
      for (int x = 0; x < 64; ++x) {
        if (c.GetPixel(x, y) == Red) {
          ASSERT_GT(x, firstBorder) << "round " << round << " row " << y;
          ASSERT_LT(x, lastBorder) << "round " << round << " row " << y;
        }
      }
    }
  }
}

TEST(CanvasProperties, ShapesFarOutsideTheScreenDrawNothingAndDoNotHang) {
  // Under the sanitizers these also show that no call writes outside the
  // buffer, whatever the coordinates.
  Canvas c = Scenery(32, 24);
  const Image before = c.ToImage();
  // Close to the limit of a 32-bit int: the coordinate itself fits, but the distance from -far to
  // far, 4000000000, does not. Spans like that of the first line need wider arithmetic or earlier
  // clipping.
  const int far = 2000000000;
  c.Line(-far, -far, -far + 10, far);
  c.Rectangle(far, far, far - 5, far - 5);
  // This bar covers all rows of the screen but ends at x = -40, so the horizontal limits alone
  // must reject it.
  c.Bar(-far, -50, -40, far);
  c.Bar3D(100, 100, 200, 200, 50, true);
  c.FillEllipse(-far, 10, 1000, 1000);
  c.FillEllipse(16, far, 5, 5);
  const std::vector<Point> big = {{-far, -far}, {-far + 1, -far}, {-far, -far + 1}};
  c.FillPolygon(big);
  c.Put(far, far, before, PutMode::Copy);
  c.Put(-far, 0, before, PutMode::Xor);
  c.OutText(far, far, "Sylvane");
  c.OutText(-far, 5, "Sylvane");
  EXPECT_EQ(c.ToImage(), before);
}

TEST(CanvasProperties, HugeShapesOverTheScreenAreClipped) {
  Canvas c(32, 24);
  c.SetColour(Yellow);
  c.SetFill(SolidFill, Red);
  const int far = 2000000000;
  c.Line(-far, 12, far, 12);  // across the whole screen
  for (int x = 0; x < 32; ++x) EXPECT_EQ(c.GetPixel(x, 12), Yellow);
  // With radii this large the border lies far off the screen, so the corners must show the fill
  // and not the drawing colour. It also paints over the yellow line.
  c.FillEllipse(16, 12, far, far);
  EXPECT_EQ(c.GetPixel(0, 0), Red);  // the whole screen is deep inside
  EXPECT_EQ(c.GetPixel(31, 23), Red);
  c.Bar(-far, -far, far, far);
  const Image capture = c.Capture(-far, -far, far, far);
  // The request spans about four billion columns; the result may be at most three screen widths,
  // 96 pixels.
  EXPECT_LE(capture.width, 3 * 32);  // cut, not billions of pixels
}

}  // namespace
}  // namespace sylvane
