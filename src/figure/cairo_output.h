#pragma once
// Drawing lists rendered with cairo: vector pages for PDF, a raster for
// PNG; SVG is written by svg_output with the same measures. Texts are set
// in DejaVu Sans, found through fontconfig, with hinting off so that the
// same machine always gives the same pixels.
// Rendering gives the file's bytes; writing them safely is the caller's.

#include <optional>
#include <string>
#include <vector>

#include "figure/drawing.h"
#include "figure/symbol_marks.h"

typedef struct _cairo cairo_t;

namespace sylvane {

enum class FigureFormat { Svg, Pdf, Png };

// The family every text of a figure is set in.
inline constexpr const char* kFigureFontFamily = "DejaVu Sans";

// Fixed font options: no hinting, grey antialiasing, unhinted metrics, so
// that the output depends neither on the desktop's settings nor on the size.
void SetFigureFontOptions(cairo_t* cr);

// The font size `item` is drawn at: its own, made smaller when the text
// would be wider than its maxWidth.
double FittedTextSize(cairo_t* cr, const TextItem& item);

// The "?" beside the symbol of a person whose phenotype is unknown.
TextItem UnknownMark(const SymbolItem& symbol);

// The format named by a file's extension (.svg, .pdf, .png, any case).
std::optional<FigureFormat> FigureFormatForPath(const std::string& path);

// Draws the list on a context whose unit is the point, on white.
void RenderDrawing(cairo_t* cr, const Drawing& drawing);

// The file's bytes, or nothing when cairo fails. `dpi` (1..2400) sets the
// raster's resolution and is not used for vector output.
std::optional<std::string> RenderFigure(const Drawing& drawing, FigureFormat format, int dpi = 300);

// A PDF of several pages, each drawing one page of its own size.
std::optional<std::string> RenderPdfPages(const std::vector<Drawing>& pages, const std::string& title);

// The family name fontconfig gives for DejaVu Sans: "DejaVu Sans" when the
// font is installed, another family when it substitutes one.
std::string MatchedFontFamily();

}  // namespace sylvane
