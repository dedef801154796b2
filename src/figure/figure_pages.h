#pragma once
// A figure on pages of paper: named paper sizes, the largest page a PDF
// reader accepts, a part of a figure placed on a page (the report's figure
// pages and export's tiled pages), and a figure laid out on pages of one
// size: scaled to fit one page while its texts stay readable, else cut into
// parts at the smallest readable scale, one part a page.

#include <optional>
#include <string>
#include <vector>

#include "figure/drawing.h"

namespace sylvane {

// Paper in points, portrait.
struct PaperSize {
  double width = 0, height = 0;
};

// A4, A3 or letter, in any case; nothing for another name.
std::optional<PaperSize> PaperNamed(const std::string& name);

// The names PaperNamed knows, for messages.
inline constexpr const char* kPaperNames = "A4, A3 ou letter";

// No page of a PDF is wider or taller than this: the size readers accept.
inline constexpr double kLargestPdfPage = 14400;

// The smallest size any text of `drawing` is drawn at, with the renderer's
// own narrowing of a text too wide for its room; 0 for a drawing without
// text.
double SmallestTextSize(const Drawing& drawing);

// A segment cut to the rectangle [left, right] x [top, bottom]; false when
// nothing of it is inside.
bool ClipSegment(LineItem& l, double left, double top, double right, double bottom);

// Places the part [left, left + width] x [top, top + height] of `figure`
// on `page` at `scale`, its top-left corner at (x0, y0): each symbol and
// text on the part that holds its anchor, lines cut at the part's edges.
// Returns the part's bottom on the page.
double PlaceFigurePart(const Drawing& figure, double scale, double left, double top, double width, double height,
                       double x0, double y0, Drawing& page);

// Where to cut `figure` into parts no longer than `part` along x (`across`
// false) or y (true): the cuts from 0 to the figure's width (or height),
// as many parts as it takes, of balanced lengths, each cut put in a gap
// between persons near its balanced place, where the fewest lines cross
// (between branches rather than through a sibship).
std::vector<double> FigureCuts(const Drawing& figure, double part, bool across);

// Marks on `page` for the part [left, left + width] x [top, top + height]
// of `figure` placed at `scale` from (x0, y0): the generation numerals of
// its rows at its left when the figure's own are on another part, and an
// arrow where a line leaves the part to go on in another.
void AddPartMarks(const Drawing& figure, double scale, double left, double top, double width, double height, double x0,
                  double y0, Drawing& page);

// `figure` on pages of `paper` (each turned landscape when that fits the
// figure better), `margin` points free on every side: one page at the
// figure's size or smaller to fit, never with a text smaller than
// `smallestText` points; else cut into parts at the scale that keeps its
// smallest text at `smallestText`, one landscape page a part, each with a
// caption line naming it, the figure cut between branches (FigureCuts) and
// each part marked (AddPartMarks). `smallestText` 0: any scale fits one
// page.
std::vector<Drawing> FigureOnPages(const Drawing& figure, PaperSize paper, double margin, double smallestText);

}  // namespace sylvane
