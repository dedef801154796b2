#pragma once
// Number and padding helpers for the texts the screens show.

#include <string>
#include <string_view>

namespace sylvane {

// The fixed-point text of r with `decimals` digits after the point (no point
// when decimals is 0), right-aligned with leading blanks in `width`
// characters, longer when the number needs it, and cut to the 50 characters
// a text can hold. A negative width or number of decimals counts as 0.
std::string FormatReal(double r, int width, int decimals);

// s padded with blanks or cut to exactly n characters; n above 50 counts as
// 50 and n of 0 or less gives the empty text.
std::string PadRight(std::string_view s, int n);

}  // namespace sylvane
