#pragma once
// A drawing list as a PNG raster, drawn tile by tile and written row by row,
// so that neither cairo's limit of 32767 pixels on a side of one image nor
// the memory a whole picture of the largest pedigree takes at 1200 dpi
// (about a gigabyte) stands in the way. Each tile is the whole list drawn
// moved by whole pixels: it differs from one image's pixels by no more than
// a shade of antialiasing where a line crosses its edge, and a picture of
// one tile is exactly the one image.

#include <optional>
#include <string>

#include "figure/drawing.h"

namespace sylvane {

// Tiles are this many pixels on a side at most.
inline constexpr int kPngTile = 1024;

// The PNG (8-bit RGB, its pHYs chunk giving `dpi`) of `drawing` at `dpi`,
// white to its last pixel, drawn in tiles of at most
// `tile` pixels on a side; nothing when cairo or the compressor fails.
std::optional<std::string> RenderPng(const Drawing& drawing, int dpi, int tile = kPngTile);

}  // namespace sylvane
