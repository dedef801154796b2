#pragma once
// A drawing list written as SVG by hand rather than through cairo's SVG
// surface, which turns every text into glyph outlines: here the texts stay
// text (<text> elements in UTF-8), so the figure's names and probabilities
// can be searched, copied and edited, and read by a screen reader. Sizes
// and positions are those the cairo renderer draws.

#include <string>

#include "figure/drawing.h"

namespace sylvane {

// The SVG document of `drawing`, its unit the point.
std::string SvgFromDrawing(const Drawing& drawing);

}  // namespace sylvane
