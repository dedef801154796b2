#include "widgets/fill_disc.h"

namespace sylvane {

int DiscVerticalRadius(int r, Aspect aspect) {
  // An aspect with a zero member has no meaning; treat it as square pixels
  // rather than divide by zero.
  if (aspect.x <= 0 || aspect.y <= 0) return r;
  const double heightOverWidth = static_cast<double>(aspect.y) / static_cast<double>(aspect.x);
  return static_cast<int>(static_cast<double>(r) / heightOverWidth);
}

void FillDisc(Canvas& canvas, int x, int y, int r) {
  canvas.FillEllipse(x, y, r, DiscVerticalRadius(r, canvas.AspectRatio()));
}

}  // namespace sylvane
