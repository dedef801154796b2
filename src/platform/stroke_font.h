#pragma once
// The program's stroked font: the Hershey Roman Triplex glyphs, compiled into
// the program from a table generated at build time, scaled by separate width
// and height factors. Accented letters of code page 437 are the base letter
// with accent strokes; a character the font cannot show is drawn as a
// hollow box, so it is visibly there.
//
// Scale: at factors 22/40 by 22/40 the text "X" is 13 pixels wide and 15
// high, and every text is 15 high (the height of a capital). No glyph is
// wider than "X" by more than a twentieth. All ink lies between the top of
// the capitals and a descent of a fifth of their height below the baseline
// (3 pixels at 22/40): nothing rises above the top-left corner the text is
// placed at.

#include <functional>
#include <string_view>

namespace sylvane {

// Width factor multX/divX and height factor multY/divY. Zero or negative
// members count as 1.
struct TextScale {
  int multX = 1;
  int divX = 1;
  int multY = 1;
  int divY = 1;
  bool operator==(const TextScale&) const = default;
};

// Receives one straight stroke, from (x1, y1) to (x2, y2), in pixels.
using StrokeSink = std::function<void(int x1, int y1, int x2, int y2)>;

// The width in pixels of the code-page-437 text: the sum of its characters'
// advances at the scale.
int StrokeTextWidth(std::string_view cp437, const TextScale& scale);

// The height in pixels of any text at the scale: the height of a capital.
int StrokeTextHeight(const TextScale& scale);

// Gives every stroke of the text drawn with its top-left corner at (x, y):
// the top of the capitals on row y, the first character's advance box
// starting at column x.
void StrokeText(std::string_view cp437, int x, int y, const TextScale& scale,
                const StrokeSink& sink);

// True when the character has a glyph of its own (printable ASCII and the
// accented Latin letters of code page 437); false when it is drawn as the
// fallback box.
bool StrokeFontHasGlyph(unsigned char cp437);

}  // namespace sylvane
