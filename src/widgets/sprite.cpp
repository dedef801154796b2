/*
 * Has a routine draw in a fixed square of the canvas, captures the result and puts it around a
 * centre. MoveTo relies on visible_ to know whether an old picture must be put again first.
 */
#include "widgets/sprite.h"

namespace sylvane {

namespace {

void ClearScratchSquare(Canvas& canvas) {
  canvas.SetFill(SolidFill, Black);
  canvas.Bar(kScratchLeft, kScratchTop, kScratchRight, kScratchBottom);
}

}  // namespace

Sprite::Sprite(Canvas& canvas, ScreenPoint position, DrawRoutine routine) : position_(position) {
  ClearScratchSquare(canvas);
  routine(canvas, size_);
  // A reported size of (20, 20) makes the far corner (30, 30), the limit of the area that is
  // cleared.
  const int right = kScratchLeft + size_.x;
  const int bottom = kScratchTop + size_.y;
  imageSize_ = canvas.ImageSize(kScratchLeft, kScratchTop, right, bottom);
  image_ = canvas.Capture(kScratchLeft, kScratchTop, right, bottom);
  ClearScratchSquare(canvas);
}

void Sprite::Done() {
  image_ = Image{};
  imageSize_ = 0;
}

void Sprite::PutAt(Canvas& canvas, ScreenPoint centre) const {
  if (image_.Empty()) return;
  canvas.Put(centre.x - kSpriteHalf, centre.y - kSpriteHalf, image_, putMode_);
}

void Sprite::MoveTo(Canvas& canvas, ScreenPoint p) {
  if (visible_) {
    PutAt(canvas, position_);
  } else {
    visible_ = true;
  }
  position_ = p;
  PutAt(canvas, position_);
}

void Sprite::Redraw(Canvas& canvas) {
  // Without this a visible exclusive-or image would be put twice and vanish.
  Forget();
  MoveTo(canvas, position_);
}

}  // namespace sylvane
