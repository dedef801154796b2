#include <gtest/gtest.h>

#include "platform/viewport.h"

namespace sylvane {
namespace {

TEST(Viewport, KeepsFourByThreeWithBlackBars) {
  EXPECT_EQ(FitFourByThree(1024, 768), (ViewRect{0, 0, 1024, 768}));
  EXPECT_EQ(FitFourByThree(1920, 1080), (ViewRect{240, 0, 1440, 1080}));  // bars left and right
  EXPECT_EQ(FitFourByThree(800, 1000), (ViewRect{0, 200, 800, 600}));     // bars above and below
  EXPECT_EQ(FitFourByThree(2048, 1536), (ViewRect{0, 0, 2048, 1536}));    // a high-density display
  EXPECT_EQ(FitFourByThree(0, 500), ViewRect{});
}

TEST(Viewport, PointerGivesScreenPixelsInGraphicsModeAtAnyWindowScale) {
  struct Case {
    int windowW, windowH, px, py;
    MousePoint expected;
  };
  const Case cases[] = {
      // The window at the screen's own size.
      {1024, 768, 0, 0, {0, 0}},
      {1024, 768, 1023, 767, {1023, 767}},
      {1024, 768, 512, 384, {512, 384}},
      // Twice the size: two window points per pixel.
      {2048, 1536, 1024, 768, {512, 384}},
      {2048, 1536, 2047, 1535, {1023, 767}},
      // A wide window: the picture sits between bars 240 points wide.
      {1920, 1080, 240, 0, {0, 0}},
      {1920, 1080, 960, 540, {512, 384}},
      {1920, 1080, 10, 540, {0, 384}},      // on the left bar: the left edge
      {1920, 1080, 1919, 1079, {1023, 767}},  // on the right bar: the right edge
  };
  for (const Case& c : cases) {
    const ViewRect view = FitFourByThree(c.windowW, c.windowH);
    EXPECT_EQ(PointerToScreen(c.px, c.py, view, 1024, 768), c.expected)
        << c.windowW << "x" << c.windowH << " at " << c.px << "," << c.py;
  }
}

TEST(Viewport, PointerGivesTheVirtualGridInTextMode) {
  // The character at column c, row r is at (8 (c - 1), 8 (r - 1)); the
  // console's 80 x 25 cells fill the picture.
  struct Case {
    int windowW, windowH;
  };
  for (const Case& w : {Case{1024, 768}, Case{1600, 1200}}) {
    const ViewRect view = FitFourByThree(w.windowW, w.windowH);
    const double cellW = view.w / 80.0, cellH = view.h / 25.0;
    // The middle of the character at column 10, row 5.
    const int px = static_cast<int>(view.x + 9.5 * cellW), py = static_cast<int>(view.y + 4.5 * cellH);
    const MousePoint p = PointerToScreen(px, py, view, kTextMouseWidth, kTextMouseHeight);
    EXPECT_EQ(p.x / 8, 9) << w.windowW;
    EXPECT_EQ(p.y / 8, 4) << w.windowW;
    EXPECT_EQ(PointerToScreen(view.x + view.w - 1, view.y + view.h - 1, view, 640, 200), (MousePoint{639, 199}));
  }
}

TEST(Viewport, SmoothsOnlyAPictureShownSmallerThanTheScreen) {
  // Shown smaller, the nearest pixel would drop rows and columns of the
  // screen; at its own size or larger it keeps every pixel sharp.
  struct Case {
    int windowW, windowH, screenW, screenH;
    bool smooth;
  };
  const Case cases[] = {
      {1024, 768, 1024, 768, false},   // the screen's own size
      {2048, 1536, 1024, 768, false},  // a high-density display
      {1920, 1080, 1024, 768, false},  // larger, with bars
      {800, 600, 1024, 768, true},     // a smaller window
      {1024, 600, 1024, 768, true},    // only its height is smaller
      {1023, 768, 1024, 768, true},    // one pixel too narrow
      {1024, 768, 640, 400, false},    // the text console enlarged
      {320, 240, 640, 400, true},      // the text console at the smallest window
      {0, 0, 1024, 768, false},        // a minimised window shows nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NeedsSmoothing(FitFourByThree(c.windowW, c.windowH), c.screenW, c.screenH), c.smooth)
        << c.windowW << "x" << c.windowH << " showing " << c.screenW << "x" << c.screenH;
  }
}

}  // namespace
}  // namespace sylvane
