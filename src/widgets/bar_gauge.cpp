/*
 * Draws a scale with a bar on it and moves the bar as its value changes. The constructor turns the
 * item's cell position into pixels, and from then on col and row are the pixel origin that all
 * drawing starts from. Show draws the frame and the bar and sets shown_; after that SetValue can
 * toggle edges through edges_ and otherwise draws both bars whole. AdjustValue turns keys into
 * calls of SetValue, which does the clamping.
 */
#include "widgets/bar_gauge.h"

#include <algorithm>

#include "text/cp437.h"
#include "toolkit/cell_math.h"
#include "toolkit/number_text.h"
#include "toolkit/screen_frame.h"
#include "widgets/key_code.h"

namespace sylvane {

namespace {

constexpr int kTickCount = 10;
constexpr int kMinBarHeight = 3;
// The lamp stands this far left of and above the origin.
constexpr int kLampLeft = 40;
constexpr int kLampUp = 100;

std::int16_t ToInt16(int v) { return TruncToInt16(static_cast<double>(v)); }

}  // namespace

BarGauge::BarGauge(Toolkit& tk, ScreenPoint origin, std::string_view caption,
                   std::int16_t maxValue, std::int16_t height)
    : ScreenItem(tk), maxValue_(std::max<std::int16_t>(maxValue, 1)), title_(CutText(caption)) {
  Init(origin.x, origin.y);
  // Saved before the second Place, which works out row anew from the height.
  const ScreenPoint cell{col, row};
  // Placing the item again with the height as its y gives the scale's
  // height in rows.
  y = height;
  Place();
  scaleHeight_ = ToInt16(row * tk.cellHeight);
  col = ToInt16(cell.x * tk.cellWidth);
  row = ToInt16(cell.y * tk.cellHeight);
  barWidth_ = static_cast<std::int16_t>(scaleHeight_ / 4);
  value_ = 0;
  // BarHeight gives at least kMinBarHeight even on a lower scale, so the table must reach that
  // far.
  edges_ = BarEdges(barWidth_, std::max<int>(scaleHeight_, kMinBarHeight));
  lamp_.Init(canvas(), ScreenPoint{ToInt16(col - kLampLeft), ToInt16(row - kLampUp)});
}

void BarGauge::DrawFrame() {
  Toolkit& tk = toolkit();
  Canvas& c = canvas();
  const int ox = col;
  const int oy = row;
  const std::string top = FormatReal(maxValue_, 6, 0);
  const int labelWidth = c.TextWidth(top) + 10;
  // With oy 400, a scale of 200 and a bar width of 50 this is 200 - 30 = 170, which leaves room
  // above the scale.
  const int topY = TruncToInt16((oy - scaleHeight_) - 0.6 * barWidth_);
  const int left = ox - labelWidth;
  const int bottom = oy + tk.cellHeight + 5;

  c.SetFill(SolidFill, c.Background());
  c.SetColour(White);
  c.Bar(left, bottom, ox + 2 * barWidth_, topY);
  c.Rectangle(left, bottom, ox + 2 * barWidth_ + 2, topY);

  c.SetColour(Yellow);
  c.Line(ox - 3, oy, ox - 3, oy - scaleHeight_);
  const double tickStep = scaleHeight_ / static_cast<double>(kTickCount);
  for (int i = 0; i <= kTickCount; ++i) {
    const int tickY = TruncToInt16(oy - i * tickStep);
    c.Line(ox - 3, tickY, ox - 10, tickY);
  }

  c.SetColour(White);
  c.OutText(ox - tk.cellWidth - 10, oy - tk.cellHeight, "0");
  c.OutText(left, oy - scaleHeight_ - tk.cellHeight, top);
  c.OutText(left + 2, oy + 2, title_);

  // Comes after the area is erased, because the lamp's images are put by exclusive-or.
  lamp_.RedrawAll();
}

int BarGauge::BarHeight(double v) const {
  // With a maximum of 200 and a scale of 150, a value of 50 gives 37.5, cut to 37; a value of 2
  // gives 1 and is raised to 3.
  const int barHeight = TruncToInt16((v / maxValue_) * scaleHeight_);
  return barHeight < kMinBarHeight ? kMinBarHeight : barHeight;
}

void BarGauge::DrawBar(double v) {
  const int ox = col;
  const int oy = row;
  canvas().Bar3D(ox, oy - BarHeight(v), ox + barWidth_, oy, barWidth_, true);
}

void BarGauge::Show() {
  DrawFrame();
  DrawBar(value_);
  shown_ = true;
}

void BarGauge::SetValue(double v) {
  if (v > maxValue_) v = maxValue_;
  // Also takes a value that is not a number to 0.
  if (!(v >= 0.0)) v = 0.0;
  const std::int16_t next = TruncToInt16(v);
  // Taking the bar away and drawing it again at the same height leaves the
  // same pixels; the calculation asks for many such moves, so they are
  // skipped.
  if (next != value_) {
    Canvas& c = canvas();
    c.SetColour(color_);
    c.SetWriteMode(WriteMode::Xor);
    // The edge table knows nothing of the face, so it can stand in for whole bars only when
    // filling the face would change nothing.
    const bool faceIsBackground = c.FillSettings() == FillSetting{SolidFill, c.Background()};
    if (!(shown_ && faceIsBackground &&
          edges_.Move(c, col, row, BarHeight(value_), BarHeight(next), color_))) {
      DrawBar(value_);
      DrawBar(next);
    }
    // Stored only after the move, since both ways of moving need the old value to take the old bar
    // away.
    value_ = next;
  }
  ApplyColours(toolkit());
}

std::int16_t BarGauge::AdjustValue(KeyCode& key) {
  lamp_.SetRed();
  // A maximum of 250 gives a step of 2; a maximum of 50 gives 0, which would never move the bar,
  // hence the 1.
  int step = TruncToInt16(maxValue_ / 100.0);
  if (step == 0) step = 1;
  for (;;) {
    key = ReadKeyCode(toolkit());
    if (key == keyDown) {
      SetValue(value_ - step);
    } else if (key == keyUp) {
      SetValue(value_ + step);
    } else {
      break;
    }
  }
  const std::int16_t result = value_;
  lamp_.SetGreen();
  return result;
}

}  // namespace sylvane
