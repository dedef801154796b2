/*
 * Builds five small images and changes which one is lit with a single exclusive-or put. Init draws
 * the sprites, then BuildSwitches works out for each pair the picture that turns one into the
 * other. Select puts that picture and records the new image in current_, without touching the
 * sprites' own visible marks, so current_ alone tells what is lit. RedrawAll puts the whole images
 * again on an erased area.
 */
#include "widgets/status_lamp.h"

#include <algorithm>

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
  // Painted over the cyan disc, so only the band between the two radii stays cyan; the order
  // matters.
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

// The order must match the kLamp constants, which serve as indexes here and in images_.
const std::array<DrawRoutine, kLampImageCount> LampImages = {
    DarkImage, RingImage, RedImage, YellowImage, GreenImage,
};

void StatusLamp::Init(Canvas& canvas, ScreenPoint p) {
  canvas_ = &canvas;
  for (int i = 0; i < kLampImageCount; ++i) {
    At(i) = Sprite(canvas, p, LampImages[static_cast<std::size_t>(i)]);
  }
  // Needs all five images captured, since it compares them pixel by pixel.
  BuildSwitches();
  current_ = kLampRing;
}

void StatusLamp::BuildSwitches() {
  for (int i = 0; i < kLampImageCount; ++i) {
    for (int j = 0; j < kLampImageCount; ++j) {
      const Image& a = At(i).image();
      const Image& b = At(j).image();
      Switch& change = switches_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      change = Switch{};
      if (i == j || a.width != b.width || a.height != b.height) continue;
      // The bounds start inside out, so right stays -1 when no pixel differs and the pair keeps
      // its empty picture.
      int left = a.width, top = a.height, right = -1, bottom = -1;
      for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
          if (a.At(x, y) == b.At(x, y)) continue;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
      if (right < 0) continue;
      change.offset = ScreenPoint{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top)};
      // Differing pixels in columns 3 to 17 give an offset of 3 and a width of 15.
      change.image = Image(right - left + 1, bottom - top + 1);
      for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
          change.image.At(x - left, y - top) = static_cast<std::uint8_t>(a.At(x, y) ^ b.At(x, y));
        }
      }
    }
  }
}

void StatusLamp::Done() {
  for (Sprite& sprite : images_) sprite.Done();
  for (auto& row : switches_) row.fill(Switch{});
}

void StatusLamp::Select(int i) {
  if (canvas_ == nullptr || i < 0 || i >= kLampImageCount) return;
  // Unlighting and relighting the same image puts it twice, which leaves
  // every pixel as it was; the simulation asks for the lamp's colour after
  // every accepted tree, so that case costs nothing.
  if (i == current_) return;
  const Switch& change = switches_[static_cast<std::size_t>(current_)][static_cast<std::size_t>(i)];
  // After RedrawAll with the ring lit, the ring has been put twice and nothing shows. Selecting
  // red then puts ring ^ red, which brings out the ring and the red centre together.
  if (!change.image.Empty()) {
    const ScreenPoint p = At(i).position();
    canvas_->Put(p.x - kSpriteHalf + change.offset.x, p.y - kSpriteHalf + change.offset.y, change.image,
                 PutMode::Xor);
  }
  current_ = static_cast<std::int16_t>(i);
}

void StatusLamp::RedrawAll() {
  if (canvas_ == nullptr) return;
  // Redraw puts each image once whatever was there, so over a lamp still showing these puts would
  // take it away.
  At(0).Redraw(*canvas_);
  At(kLampRing).Redraw(*canvas_);
  At(current_).Redraw(*canvas_);
}

}  // namespace sylvane
