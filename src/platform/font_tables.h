#pragma once
// Glyph tables generated at build time from the font files of the system's
// font packages (see tools/). They are constant data compiled into the
// program; no font file is opened at run time.

#include <cstdint>

namespace sylvane {

// One point of a Hershey glyph in font units (y grows downwards), or a pen
// lift when x is kPenUp.
struct HersheyPoint {
  std::int8_t x;
  std::int8_t y;
};
inline constexpr std::int8_t kPenUp = -128;

// A Hershey glyph: its advance runs from `left` to `right`; its points are
// kTriplexPoints[first .. first + count).
struct HersheyGlyph {
  std::int8_t left;
  std::int8_t right;
  std::uint16_t first;
  std::uint16_t count;
};

// Roman Triplex, characters 32..127.
inline constexpr int kTriplexFirstChar = 32;
inline constexpr int kTriplexGlyphCount = 96;
extern const HersheyGlyph kTriplexGlyphs[kTriplexGlyphCount];
extern const HersheyPoint kTriplexPoints[];

// The 8 x 16 VGA glyphs for the 256 characters of code page 437: 16 rows of
// one byte each, the leftmost pixel in the high bit.
extern const std::uint8_t kVgaGlyphs[256][16];

}  // namespace sylvane
