#include "widgets/bar_gauge.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "headless_toolkit.h"
#include "support/golden.h"
#include "text/cp437.h"

namespace sylvane {
namespace {

// The progress gauge of the calculation: per-mille (800, 950), maximum 100,
// scale 300 per mille high.
BarGauge ProgressGauge(Toolkit& tk) {
  return BarGauge(tk, ScreenPoint{800, 950}, "% fin de tâche"_cp, 100, 300);
}

// The rectangle of the screen a gauge can touch: its erased area, its lamp
// and the top of a full bar.
Image GaugeArea(const Canvas& canvas, const BarGauge& gauge) {
  const ScreenPoint o = gauge.originPixel();
  return canvas.Capture(o.x - 110, o.y - gauge.scaleHeight() - 60, o.x + 2 * gauge.barWidth() + 60,
                        o.y + 30);
}

TEST(BarGauge, PlacesItsOriginScaleAndLampFromPerMille) {
  HeadlessToolkit h;
  ASSERT_TRUE(h.started);
  ASSERT_EQ(h.tk.cellWidth, 13);
  ASSERT_EQ(h.tk.cellHeight, 18);
  BarGauge gauge = ProgressGauge(h.tk);
  // Cell (62, 39) of the 78 x 42 grid; 300 per mille of 42 rows is 12 rows.
  EXPECT_EQ(gauge.originPixel(), (ScreenPoint{62 * 13, 39 * 18}));
  EXPECT_EQ(gauge.scaleHeight(), 12 * 18);
  EXPECT_EQ(gauge.barWidth(), 54);
  EXPECT_EQ(gauge.x, 800);
  EXPECT_EQ(gauge.y, 300);
  EXPECT_EQ(gauge.value(), 0);
  EXPECT_EQ(gauge.lamp().current(), kLampRing);
  EXPECT_EQ(gauge.lamp().image(0).position(), (ScreenPoint{62 * 13 - 40, 39 * 18 - 100}));
  EXPECT_EQ(gauge.title(), "% fin de tâche"_cp);

  const std::string longCaption(60, 'a');
  BarGauge cut(h.tk, ScreenPoint{300, 700}, longCaption, 2000, 400);
  EXPECT_EQ(cut.title(), std::string(50, 'a'));
}

// A full bar's top recedes upwards; it must stay under the frame's top
// edge, which lies 0.6 of the bar's depth above the scale. Nothing of any
// of the program's gauges is drawn above that edge.
TEST(BarGauge, AFullBarStaysInsideItsFrame) {
  struct Case {
    ScreenPoint origin;
    std::int16_t maxValue;
    std::int16_t height;
  };
  for (const Case& c : {Case{{800, 950}, 100, 300}, Case{{300, 700}, 2000, 400}, Case{{600, 700}, 100, 400}}) {
    HeadlessToolkit h;
    ASSERT_TRUE(h.started);
    BarGauge gauge(h.tk, c.origin, "Nb arbres", c.maxValue, c.height);
    gauge.SetValue(c.maxValue);
    gauge.Show();
    const ScreenPoint o = gauge.originPixel();
    const int frameTop = static_cast<int>(std::trunc((o.y - gauge.scaleHeight()) - 0.6 * gauge.barWidth()));
    const Canvas& canvas = h.canvas();
    for (int y = 0; y < frameTop; ++y)
      for (int x = 0; x < canvas.Width(); ++x)
        ASSERT_EQ(canvas.GetPixel(x, y), Black) << "max " << c.maxValue << " at " << x << ", " << y;
    // The bar's top is drawn, between the frame's edge and the scale.
    int barTop = -1;
    for (int y = frameTop + 1; y < o.y && barTop < 0; ++y)
      if (canvas.GetPixel(o.x + 2 * gauge.barWidth(), y) == White) barTop = y;
    EXPECT_GT(barTop, frameTop) << c.maxValue;
    EXPECT_LT(barTop, o.y - gauge.scaleHeight()) << c.maxValue;
  }
}

TEST(BarGauge, SetValueClampsAndTruncates) {
  HeadlessToolkit h;
  BarGauge gauge = ProgressGauge(h.tk);
  gauge.Show();
  struct Case {
    double v;
    int expected;
  };
  const Case cases[] = {
      {37.9, 37}, {150.0, 100}, {100.0, 100}, {-5.0, 0}, {0.4, 0}, {99.99, 99},
      {1e300, 100}, {-1e300, 0}, {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    gauge.SetValue(c.v);
    EXPECT_EQ(gauge.value(), c.expected) << c.v;
  }
}

TEST(BarGauge, MovingTheBarGivesTheSamePictureAsDrawingItAfresh) {
  HeadlessToolkit h;
  BarGauge moved = ProgressGauge(h.tk);
  moved.Show();
  for (double v : {20.0, 80.0, 100.0, 0.0, 63.0}) moved.SetValue(v);
  const Image afterMoves = GaugeArea(h.canvas(), moved);

  HeadlessToolkit fresh;
  BarGauge drawn = ProgressGauge(fresh.tk);
  drawn.SetValue(63.0);
  drawn.Show();
  EXPECT_EQ(GaugeArea(fresh.canvas(), drawn), afterMoves);

  // The toolkit's normal state is back after a move.
  const Canvas& c = h.canvas();
  EXPECT_EQ(c.GetWriteMode(), WriteMode::Copy);
  EXPECT_EQ(c.Colour(), Yellow);
  EXPECT_EQ(c.FillSettings(), (FillSetting{SolidFill, Black}));
}

// SetValue toggles only the edges that differ; the picture must be the one
// that drawing the old bar and then the new one in exclusive-or gives.
TEST(BarGauge, MovesLikeDrawingBothBarsInExclusiveOr) {
  struct Case {
    int width;
    int height;
    ScreenPoint origin;
    std::int16_t maxValue;
    std::int16_t scale;
  };
  const Case cases[] = {
      {1024, 768, ScreenPoint{800, 950}, 100, 300},
      {1024, 768, ScreenPoint{300, 700}, 2000, 400},
      {640, 480, ScreenPoint{800, 950}, 100, 300},
      {1024, 768, ScreenPoint{985, 400}, 100, 390},  // the bar runs off the screen
  };
  const double values[] = {0, 1, 2, 50, 49, 100, 99, 37.5, 0, 100, 3, 64, 64.9, 65};
  for (const Case& c : cases) {
    HeadlessToolkit fast(c.width, c.height);
    HeadlessToolkit plain(c.width, c.height);
    BarGauge moved(fast.tk, c.origin, "Nb arbres", c.maxValue, c.scale);
    BarGauge drawn(plain.tk, c.origin, "Nb arbres", c.maxValue, c.scale);
    moved.Show();
    drawn.Show();
    double old = 0;
    for (double fraction : values) {
      const double v = fraction / 100.0 * c.maxValue;
      moved.SetValue(v);
      Canvas& canvas = plain.canvas();
      canvas.SetColour(White);
      canvas.SetWriteMode(WriteMode::Xor);
      drawn.DrawBar(std::trunc(old));
      drawn.DrawBar(std::trunc(v));
      ApplyColours(plain.tk);
      old = v;
      ASSERT_EQ(fast.canvas().ToImage(), canvas.ToImage())
          << c.width << "x" << c.height << " max " << c.maxValue << " at " << v;
    }
  }
}

TEST(BarGauge, ValueZeroStillShowsABarThreePixelsHigh) {
  HeadlessToolkit h;
  BarGauge gauge = ProgressGauge(h.tk);
  gauge.Show();
  const ScreenPoint o = gauge.originPixel();
  const int middle = o.x + gauge.barWidth() / 2;
  // The face's top edge is 3 pixels above the origin; above it lies the
  // receding top, whose upper edge is the next white pixel.
  EXPECT_EQ(h.canvas().GetPixel(middle, o.y), White);
  EXPECT_EQ(h.canvas().GetPixel(middle, o.y - 1), Black);
  EXPECT_EQ(h.canvas().GetPixel(middle, o.y - 3), White);
  EXPECT_EQ(h.canvas().GetPixel(o.x, o.y - 4), Black);
}

TEST(BarGauge, ReferenceImagesAtZeroMidScaleAndFullWithEachLampColour) {
  struct Case {
    double value;
    void (StatusLamp::*light)();
    const char* name;
  };
  const Case cases[] = {
      {0.0, &StatusLamp::SetRed, "widgets_gauge_0_red"},
      {50.0, &StatusLamp::SetYellow, "widgets_gauge_50_yellow"},
      {100.0, &StatusLamp::SetGreen, "widgets_gauge_100_green"},
  };
  for (const Case& c : cases) {
    HeadlessToolkit h;
    BarGauge gauge = ProgressGauge(h.tk);
    gauge.SetValue(0.0);
    gauge.Show();
    (gauge.lamp().*c.light)();
    gauge.SetValue(c.value);
    ExpectMatchesGolden(GaugeArea(h.canvas(), gauge), c.name);
  }
}

TEST(BarGauge, AnotherShowRedrawsTheLitLampAndTheBar) {
  HeadlessToolkit h;
  BarGauge gauge = ProgressGauge(h.tk);
  gauge.Show();
  gauge.lamp().SetYellow();
  gauge.SetValue(42.0);
  const Image before = GaugeArea(h.canvas(), gauge);
  gauge.Show();
  EXPECT_EQ(GaugeArea(h.canvas(), gauge), before);
}

// Runs AdjustValue on a gauge of the given maximum set to `start`, with the
// keys typed as text (each character one key) or as key events.
struct Adjusted {
  int value;
  KeyCode key;
};

Adjusted Adjust(std::int16_t maxValue, double start, const std::string& keys) {
  HeadlessToolkit h;
  BarGauge gauge(h.tk, ScreenPoint{600, 700}, "precision", maxValue, 400);
  gauge.SetValue(start);
  gauge.Show();
  h.host.QueueBytes(keys);
  KeyCode key = 0;
  const int value = gauge.AdjustValue(key);
  EXPECT_EQ(gauge.value(), value);
  EXPECT_EQ(gauge.lamp().current(), kLampGreen);
  EXPECT_TRUE(h.host.ScriptEmpty());
  return Adjusted{value, key};
}

TEST(BarGauge, AdjustValueStepsAndStopsAtTheBounds) {
  const std::string up = std::string("\0H", 2);
  const std::string down = std::string("\0P", 2);
  const std::string left = std::string("\0K", 2);
  struct Case {
    std::int16_t maxValue;
    double start;
    std::string keys;
    int value;
    KeyCode key;
  };
  const Case cases[] = {
      {100, 50, up + up + up + "\r", 53, keyEnter},
      {100, 50, down + "\x1b", 49, keyEsc},          // Escape keeps the value
      {100, 100, up + up + "\r", 100, keyEnter},     // stays at the top
      {100, 0, down + "\r", 0, keyEnter},            // stays at the bottom
      {100, 1, down + down + up + "\r", 1, keyEnter},
      {100, 50, "hH" + std::string("x"), 52, 'X'},   // H is Up, in either case
      {100, 50, "pPp\r", 47, keyEnter},              // P is Down
      {100, 50, "88" + std::string("2") + "\r", 51, keyEnter},  // keypad digits
      {100, 50, "k", 50, keyLeft},                   // K ends like Left
      {100, 50, "M", 50, keyRight},                  // M ends like Right
      {100, 50, up + left, 51, keyLeft},
      {2000, 1000, up + "\r", 1020, keyEnter},       // steps of 20
      {2000, 1000, down + down + "\r", 960, keyEnter},
      {2000, 1990, up + "\r", 2000, keyEnter},
      {2000, 10, down + "\r", 0, keyEnter},
      {50, 25, up + "\r", 26, keyEnter},             // steps never below 1
  };
  for (const Case& c : cases) {
    const Adjusted got = Adjust(c.maxValue, c.start, c.keys);
    EXPECT_EQ(got.value, c.value) << c.maxValue << " from " << c.start;
    EXPECT_EQ(got.key, c.key) << c.maxValue << " from " << c.start;
  }
}

TEST(BarGauge, AdjustValueWaitsForKeysInsteadOfSpinning) {
  HeadlessToolkit h;
  BarGauge gauge = ProgressGauge(h.tk);
  gauge.Show();
  h.host.QueueBytes(std::string("\0H", 2));
  KeyCode key = 0;
  // The script runs out while the gauge waits for its next key: the headless
  // host reports the wait instead of the test hanging.
  EXPECT_THROW(gauge.AdjustValue(key), HeadlessScriptEnded);
  EXPECT_EQ(gauge.value(), 1);
}

}  // namespace
}  // namespace sylvane
