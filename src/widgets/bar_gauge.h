#pragma once
// The bar gauge: one vertical bar on a scale from 0 to a maximum, with
// eleven ticks, the maximum at the top, "0" at the bottom, a caption under
// the scale and a status lamp beside it. It is the progress display of a
// calculation and a slider for entering one whole number.
//
// Use: construct, then Show (or SetValue, then Show) before SetValue and
// AdjustValue move the bar; the lamp may be used at any time after Show.
// The bar moves by exclusive-or, so the frame is drawn only by Show and a
// move costs two bar drawings.

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/input.h"
#include "toolkit/screen_item.h"
#include "widgets/bar_edges.h"
#include "widgets/status_lamp.h"

namespace sylvane {

class BarGauge : public ScreenItem {
 public:
  // The drawing colour of the moving bar.
  static constexpr std::int16_t kBarColour = 15;

  // The gauge with its origin (the bottom of the scale, where the bar
  // stands) at a per-mille point, a caption (cut to 50 characters), the
  // value at the top of the scale and the scale's height in per-mille of the
  // screen height. The lamp's images are built in the scratch square; the
  // gauge itself is not drawn. A maximum below 1 counts as 1.
  BarGauge(Toolkit& tk, ScreenPoint origin, std::string_view caption, std::int16_t maxValue,
           std::int16_t height);
  BarGauge(BarGauge&&) = default;
  BarGauge& operator=(BarGauge&&) = delete;

  // Releases the lamp's images.
  void Done() { lamp_.Done(); }

  // Erases the gauge's area and draws the frame, the scale, the texts, the
  // lamp and the bar for the current value.
  void Show();
  // Moves the bar to v, clamped to 0..maxValue and truncated: the old bar is
  // drawn again in exclusive-or, which takes it away, then the new one,
  // and the toolkit's normal colours are put back in force. Once the gauge
  // is shown, only the edge pixels that differ between the two bars are
  // toggled (a move costs a few hundred pixels, not two bar drawings): the
  // faces are then already in the background colour, so filling them again
  // would change nothing.
  void SetValue(double v);
  // Lets the user move the bar with Up and Down (and the keys that read as
  // them) by a hundredth of the maximum, at least 1; any other key ends the
  // entry and is returned in `key`. The lamp is red during the entry and
  // green after it. Returns the value reached (kept on Escape too).
  std::int16_t AdjustValue(KeyCode& key);

  // Erases the area and draws everything but the bar; part of Show.
  void DrawFrame();
  // Draws the bar for v (at least 3 pixels high) in the drawing colour,
  // write mode and fill in force.
  void DrawBar(double v);

  StatusLamp& lamp() { return lamp_; }
  const StatusLamp& lamp() const { return lamp_; }
  std::int16_t value() const { return value_; }
  std::int16_t maxValue() const { return maxValue_; }
  std::int16_t scaleHeight() const { return scaleHeight_; }
  std::int16_t barWidth() const { return barWidth_; }
  const std::string& title() const { return title_; }
  // The origin in pixels: the bottom-left end of the scale.
  ScreenPoint originPixel() const { return ScreenPoint{col, row}; }

 private:
  Canvas& canvas() const { return toolkit().host.canvas(); }
  int BarHeight(double v) const;

  std::int16_t scaleHeight_ = 0;
  std::int16_t barWidth_ = 0;
  std::int16_t maxValue_ = 1;
  std::int16_t value_ = 0;
  std::int16_t color_ = kBarColour;
  StatusLamp lamp_;
  std::string title_;
  // Set by Show: from then on the bar on the screen is the one of value_.
  bool shown_ = false;
  BarEdges edges_;
};

}  // namespace sylvane
