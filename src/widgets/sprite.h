#pragma once
// A sprite: a small picture drawn once by a drawing routine, captured from
// the screen, and afterwards put anywhere with a single image put. Lamp
// images are put with exclusive-or, so putting one a second time at the same
// place takes it away again without saving the background; person symbols
// are put by copying.
//
// All coordinates are graphics-mode pixels.

#include <cstddef>

#include "platform/canvas.h"
#include "platform/image.h"
#include "toolkit/screen_item.h"

namespace sylvane {

// Draws a shape centred on pixel (20, 20), inside the scratch square
// (10, 10)-(30, 30), and reports the size of the rectangle to capture from
// (10, 10) on; every routine of the program reports (20, 20). Routines set
// only the fill; outlines come in the drawing colour in force.
using DrawRoutine = void (*)(Canvas& canvas, ScreenPoint& size);

// The scratch square in which sprites are drawn and captured. It lies on the
// visible screen: building a sprite leaves it black.
inline constexpr int kScratchLeft = 10;
inline constexpr int kScratchTop = 10;
inline constexpr int kScratchRight = 30;
inline constexpr int kScratchBottom = 30;
// The picture is put with its top-left corner this far up and left of the
// sprite's position, so the position is the centre of a 20-pixel shape.
inline constexpr int kSpriteHalf = 10;

class Sprite {
 public:
  // An empty sprite: nothing is captured and every put draws nothing.
  Sprite() = default;
  // Builds the picture: clears the scratch square to black, runs the
  // routine there, captures the rectangle it reports, and clears the square
  // again. The fill is left at solid black. Not visible; put with
  // exclusive-or.
  Sprite(Canvas& canvas, ScreenPoint position, DrawRoutine routine);

  Sprite(Sprite&&) = default;
  Sprite& operator=(Sprite&&) = default;
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // Releases the image; the sprite then draws nothing.
  void Done();

  // If visible, puts the image at the old position first (with exclusive-or
  // that takes it away); then puts it at p, which becomes the position, and
  // the sprite is visible.
  void MoveTo(Canvas& canvas, ScreenPoint p);
  // Marks the sprite as not put, drawing nothing: the next MoveTo leaves the
  // picture that is on the screen where it is.
  void Forget() { visible_ = false; }
  // Puts the image exactly once at its position (Forget, then MoveTo to the
  // same place).
  void Redraw(Canvas& canvas);

  void SetPutMode(PutMode mode) { putMode_ = mode; }
  PutMode putMode() const { return putMode_; }
  ScreenPoint position() const { return position_; }
  bool visible() const { return visible_; }
  ScreenPoint size() const { return size_; }
  std::size_t imageSize() const { return imageSize_; }
  const Image& image() const { return image_; }

 private:
  void PutAt(Canvas& canvas, ScreenPoint centre) const;

  ScreenPoint position_{};
  Image image_{};
  bool visible_ = false;
  std::size_t imageSize_ = 0;
  ScreenPoint size_{};
  PutMode putMode_ = PutMode::Xor;
};

}  // namespace sylvane
