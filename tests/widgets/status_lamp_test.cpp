/*
 * Checks a lamp that is drawn by exclusive-or puts of small images sharing one centre. Showing the
 * gauge leaves the ring as the current image but nothing on screen. The first colour therefore
 * puts the ring once more, which makes it appear, and later changes swap the centre without
 * touching it. The tests read pixels back from the headless canvas and compare them with the index
 * the lamp reports.
 */
#include "widgets/status_lamp.h"

#include <gtest/gtest.h>

#include "headless_toolkit.h"
#include "text/cp437.h"
#include "widgets/bar_gauge.h"

namespace sylvane {
namespace {

Image LampSquare(const Canvas& canvas, const StatusLamp& lamp) {
  const ScreenPoint p = lamp.image(0).position();
  return canvas.Capture(p.x - 10, p.y - 10, p.x + 10, p.y + 10);
}

bool AllBlack(const Image& image) {
  for (std::uint8_t pixel : image.pixels) {
    if (pixel != Black) return false;
  }
  return true;
}

class StatusLampTest : public ::testing::Test {
 protected:
  StatusLampTest() : gauge(h.tk, ScreenPoint{800, 950}, "% fin de tâche"_cp, 100, 300) {}

  int LampPixel(int dx, int dy) {
    const ScreenPoint p = gauge.lamp().image(0).position();
    return h.canvas().GetPixel(p.x + dx, p.y + dy);
  }

  // Must stay declared before the gauge: members are built in declaration order, and the gauge's
  // constructor needs the toolkit in here.
  HeadlessToolkit h;
  BarGauge gauge;
};

TEST_F(StatusLampTest, ShowsNothingAfterTheGaugeIsShownBecauseTheRingIsPutTwice) {
  gauge.Show();
  EXPECT_TRUE(AllBlack(LampSquare(h.canvas(), gauge.lamp())));
  EXPECT_EQ(gauge.lamp().current(), kLampRing);
}

TEST_F(StatusLampTest, FirstColourLightsTheRingAroundItsCentre) {
  gauge.Show();
  struct Case {
    void (StatusLamp::*light)();
    int lit;
    int colour;
  };
  // The rows run in order on one lamp, each starting from the image the row before left lit; the
  // first starts from the invisible ring.
  const Case cases[] = {
      {&StatusLamp::SetRed, kLampRed, Red},
      {&StatusLamp::SetYellow, kLampYellow, Yellow},
      {&StatusLamp::SetGreen, kLampGreen, Green},
      {&StatusLamp::SetGreen, kLampGreen, Green},  // asked again: unchanged
      {&StatusLamp::SetRed, kLampRed, Red},
  };
  for (const Case& c : cases) {
    (gauge.lamp().*c.light)();
    EXPECT_EQ(gauge.lamp().current(), c.lit);
    EXPECT_EQ(LampPixel(0, 0), c.colour);
    EXPECT_EQ(LampPixel(3, -2), c.colour);
    EXPECT_EQ(LampPixel(9, 0), Cyan);
    EXPECT_EQ(LampPixel(0, -9), Cyan);
    EXPECT_EQ(LampPixel(10, 10), Black);
  }
}

TEST_F(StatusLampTest, UnlightingAColourLeavesTheRingAlone) {
  gauge.Show();
  gauge.lamp().SetYellow();
  // Putting yellow a second time cancels it, and the black image then changes no pixel, so the
  // ring remains.
  gauge.lamp().Select(0);  // the black image: a lamp with no centre
  EXPECT_EQ(LampPixel(0, 0), Black);
  EXPECT_EQ(LampPixel(9, 0), Cyan);
  const Image ringOnly = LampSquare(h.canvas(), gauge.lamp());
  gauge.lamp().Select(kLampImageCount);  // not an image: ignored
  EXPECT_EQ(gauge.lamp().current(), 0);
  EXPECT_EQ(LampSquare(h.canvas(), gauge.lamp()), ringOnly);
}

// Select must give what putting the lit image and then the new one gives,
// over whatever is under the lamp.
TEST_F(StatusLampTest, SelectEqualsPuttingTheOldImageAndThenTheNew) {
  gauge.Show();
  Canvas& canvas = h.canvas();
  const ScreenPoint p = gauge.lamp().image(0).position();
  canvas.SetColour(LightMagenta);
  // Crosses both the ring and the centre and runs past the lamp's square, so the exclusive-or is
  // tested over pixels that are not black.
  canvas.Line(p.x - 15, p.y - 12, p.x + 12, p.y + 15);  // something under the lamp
  Canvas expected = canvas;
  int lit = gauge.lamp().current();
  for (int next : {2, 3, 2, 4, 0, 1, 3, 3, 0, 4, 1, 2}) {
    gauge.lamp().Select(next);
    // Skipping a repeat, such as the second 3 in a row, loses nothing: two exclusive-or puts of
    // one image cancel out.
    if (next != lit) {
      for (int k : {lit, next}) {
        expected.Put(p.x - 10, p.y - 10, gauge.lamp().image(k).image(), PutMode::Xor);
      }
      lit = next;
    }
    ASSERT_EQ(canvas.ToImage(), expected.ToImage()) << "after " << next;
  }
}

TEST(StatusLamp, ImageZeroIsBlackAndBuildingLeavesTheScratchSquareBlack) {
  HeadlessToolkit h;
  Canvas& canvas = h.canvas();
  canvas.SetFill(SolidFill, White);
  // Covers the scratch square and its surroundings in white, so that black inside 10..30 and white
  // at 9 and 31 show exactly what building cleared.
  canvas.Bar(0, 0, 60, 60);
  canvas.SetColour(Yellow);
  StatusLamp lamp;
  lamp.Init(canvas, ScreenPoint{100, 100});
  EXPECT_TRUE(AllBlack(lamp.image(0).image()));
  EXPECT_EQ(lamp.image(0).putMode(), PutMode::Xor);
  EXPECT_TRUE(AllBlack(canvas.Capture(10, 10, 30, 30)));
  EXPECT_EQ(canvas.GetPixel(9, 9), White);
  EXPECT_EQ(canvas.GetPixel(31, 31), White);
  // The ring's outline comes in the drawing colour in force.
  EXPECT_EQ(lamp.image(kLampRing).image().At(0, 10), Yellow);
  EXPECT_EQ(lamp.image(kLampRing).image().At(2, 10), Cyan);
}

}  // namespace
}  // namespace sylvane
