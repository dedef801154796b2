#pragma once
// A rectangle of palette indices: what Canvas::Capture returns and
// Canvas::Put draws, and what the PNG functions read and write.

#include <cstdint>
#include <vector>

namespace sylvane {

struct Image {
  int width = 0;
  int height = 0;
  // Row-major palette indices, width * height bytes.
  std::vector<std::uint8_t> pixels;

  Image() = default;
  Image(int w, int h, std::uint8_t fill = 0)
      : width(w < 0 ? 0 : w), height(h < 0 ? 0 : h),
        pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

  bool Empty() const { return width == 0 || height == 0; }
  std::uint8_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  std::uint8_t& At(int x, int y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  bool operator==(const Image&) const = default;
};

}  // namespace sylvane
