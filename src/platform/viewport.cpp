/*
 * Fits a centred 4:3 picture into an area and maps pointers through it in integer arithmetic; an
 * empty area gives an all-zero rectangle, for which the other functions return (0, 0) and false.
 */
#include "platform/viewport.h"

#include <algorithm>

namespace sylvane {

ViewRect FitFourByThree(int areaWidth, int areaHeight) {
  if (areaWidth <= 0 || areaHeight <= 0) return ViewRect{};
  ViewRect view;
  // Widest 4:3 rectangle that fits: limited by the width or by the height.
  if (static_cast<long long>(areaWidth) * 3 <= static_cast<long long>(areaHeight) * 4) {
    view.w = areaWidth;
    view.h = static_cast<int>(static_cast<long long>(areaWidth) * 3 / 4);
  } else {
    // An area of 1000 x 600 comes here, since 3000 > 2400: the picture is 800 x 600 at x = 100.
    view.h = areaHeight;
    view.w = static_cast<int>(static_cast<long long>(areaHeight) * 4 / 3);
  }
  view.x = (areaWidth - view.w) / 2;
  view.y = (areaHeight - view.h) / 2;
  return view;
}

MousePoint PointerToScreen(int px, int py, const ViewRect& view, int screenWidth, int screenHeight) {
  if (view.w <= 0 || view.h <= 0 || screenWidth <= 0 || screenHeight <= 0) return MousePoint{};
  // Stopping at w - 1 keeps the result below screenWidth: 799 * 640 / 800 gives 639.
  const long long rx = std::clamp<long long>(static_cast<long long>(px) - view.x, 0, view.w - 1);
  const long long ry = std::clamp<long long>(static_cast<long long>(py) - view.y, 0, view.h - 1);
  return MousePoint{static_cast<int>(rx * screenWidth / view.w), static_cast<int>(ry * screenHeight / view.h)};
}

bool NeedsSmoothing(const ViewRect& view, int screenWidth, int screenHeight) {
  if (view.w <= 0 || view.h <= 0) return false;
  return view.w < screenWidth || view.h < screenHeight;
}

}  // namespace sylvane
