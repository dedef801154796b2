#pragma once
// The status lamp beside a bar gauge: five exclusive-or images at one point.
// Image 0 is wholly black (putting it changes nothing), image 1 a cyan ring,
// images 2 to 4 a red, yellow and green centre. The ring and one centre lit
// together show a lamp. Lighting and unlighting are both one put of the same
// image, so no background is ever saved.

#include <array>
#include <cstdint>

#include "platform/canvas.h"
#include "platform/image.h"
#include "toolkit/screen_item.h"
#include "widgets/sprite.h"

namespace sylvane {

inline constexpr int kLampImageCount = 5;
inline constexpr int kLampRing = 1;
inline constexpr int kLampRed = 2;
inline constexpr int kLampYellow = 3;
inline constexpr int kLampGreen = 4;

// The drawing routines of the five images, in the order above.
extern const std::array<DrawRoutine, kLampImageCount> LampImages;

class StatusLamp {
 public:
  // A lamp without images; Init builds them. Until then nothing is drawn.
  StatusLamp() = default;

  // Builds the five images at pixel p (each drawn in the scratch square,
  // outlined in the drawing colour in force); the ring is the image
  // counted as lit. Draws nothing at p.
  void Init(Canvas& canvas, ScreenPoint p);
  // Releases the five images.
  void Done();

  // Unlights the lit image and lights image i (0..4; other values are
  // ignored), in one put of the pixels where the two images differ.
  // Selecting the lit image again changes nothing: its two puts would
  // cancel.
  void Select(int i);
  // Puts images 0, 1 and the lit one, in this order. Meant for a gauge area
  // that has just been erased: while the ring is the lit image it is put
  // twice and the lamp shows nothing.
  void RedrawAll();
  void SetRed() { Select(kLampRed); }
  void SetYellow() { Select(kLampYellow); }
  void SetGreen() { Select(kLampGreen); }

  std::int16_t current() const { return current_; }
  const Sprite& image(int i) const { return images_[static_cast<std::size_t>(i)]; }

 private:
  Sprite& At(int i) { return images_[static_cast<std::size_t>(i)]; }

  // Putting image i and then image j in exclusive-or is the same as putting
  // once their exclusive-or; cut to the pixels where they differ, that
  // picture is a fraction of the two puts, and the calculation changes the
  // lamp's colour often.
  struct Switch {
    ScreenPoint offset{};  // of the top-left corner from the images' own
    Image image{};
  };
  void BuildSwitches();

  Canvas* canvas_ = nullptr;
  std::array<Sprite, kLampImageCount> images_{};
  std::array<std::array<Switch, kLampImageCount>, kLampImageCount> switches_{};
  std::int16_t current_ = kLampRing;
};

}  // namespace sylvane
