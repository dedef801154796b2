#include "widgets/status_lamp.h"

#include "widgets/fill_disc.h"

namespace sylvane {

namespace {

constexpr int kCentre = 20;
constexpr int kOuterRadius = 10;
constexpr int kInnerRadius = 7;

void Disc(Canvas& canvas, int colour, int radius) {
  canvas.SetFill(SolidFill, colour);
  FillDisc(canvas, kCentre, kCentre, radius);
}

void ReportSize(ScreenPoint& size) { size = ScreenPoint{20, 20}; }

// The dark lamp is black to its border: putting it must change nothing on
// the screen, so its outline is not drawn in the colour in force.
void DarkImage(Canvas& canvas, ScreenPoint& size) {
  const int outline = canvas.Colour();
  canvas.SetColour(Black);
  Disc(canvas, Black, kOuterRadius);
  canvas.SetColour(outline);
  ReportSize(size);
}

void RingImage(Canvas& canvas, ScreenPoint& size) {
  Disc(canvas, Cyan, kOuterRadius);
  Disc(canvas, Black, kInnerRadius);
  ReportSize(size);
}

void RedImage(Canvas& canvas, ScreenPoint& size) {
  Disc(canvas, Red, kInnerRadius);
  ReportSize(size);
}

void YellowImage(Canvas& canvas, ScreenPoint& size) {
  Disc(canvas, Yellow, kInnerRadius);
  ReportSize(size);
}

void GreenImage(Canvas& canvas, ScreenPoint& size) {
  Disc(canvas, Green, kInnerRadius);
  ReportSize(size);
}

}  // namespace

const std::array<DrawRoutine, kLampImageCount> LampImages = {
    DarkImage, RingImage, RedImage, YellowImage, GreenImage,
};

void StatusLamp::Init(Canvas& canvas, ScreenPoint p) {
  canvas_ = &canvas;
  for (int i = 0; i < kLampImageCount; ++i) {
    At(i) = Sprite(canvas, p, LampImages[static_cast<std::size_t>(i)]);
  }
  current_ = kLampRing;
}

void StatusLamp::Done() {
  for (Sprite& sprite : images_) sprite.Done();
}

void StatusLamp::Select(int i) {
  if (canvas_ == nullptr || i < 0 || i >= kLampImageCount) return;
  // Unlighting and relighting the same image puts it twice, which leaves
  // every pixel as it was; the simulation asks for the lamp's colour after
  // every accepted tree, so that case costs nothing.
  if (i == current_) return;
  At(current_).Redraw(*canvas_);
  current_ = static_cast<std::int16_t>(i);
  At(current_).Redraw(*canvas_);
}

void StatusLamp::RedrawAll() {
  if (canvas_ == nullptr) return;
  At(0).Redraw(*canvas_);
  At(kLampRing).Redraw(*canvas_);
  At(current_).Redraw(*canvas_);
}

}  // namespace sylvane
