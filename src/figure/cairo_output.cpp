/*
 * Paints a Drawing through cairo and collects a finished PDF in a string, while PNG and SVG
 * requests go to their own modules. RenderDrawing paints background, lines, symbols and texts in
 * that order, so later items cover earlier ones. Its helpers share the cairo context's state:
 * black is the resting colour, and a helper that paints in white goes back to black.
 * FittedTextSize must run before a text is shown, because it also selects the font face. The PDF
 * bytes are complete only once the surface has been finished.
 */
#include "figure/cairo_output.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "figure/png_output.h"
#include "figure/svg_output.h"
#include "figure/symbol_marks.h"

namespace sylvane {

void SetFigureFontOptions(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

// Leaves the face selected and the font at item.size, not at the fitted size, so the caller must
// set the returned size itself. Width is taken as proportional to size: with size 10, maxWidth 50
// and an advance of 80 the result is 6.25.
double FittedTextSize(cairo_t* cr, const TextItem& item) {
  cairo_select_font_face(cr, kFigureFontFamily, CAIRO_FONT_SLANT_NORMAL,
                         item.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, item.size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, item.text.c_str(), &extents);
  if (item.maxWidth > 0 && extents.x_advance > item.maxWidth) return item.size * item.maxWidth / extents.x_advance;
  return item.size;
}

// The text starts 1.5 to the right of the symbol's box, and its baseline lies 0.64 of the text
// size below the box's top. A symbol of size 20 centred at x = 100 gives x = 111.5.
TextItem UnknownMark(const SymbolItem& s) {
  // Never smaller than a label, even beside the legend's small symbols.
  const double size = std::max(kSmallestMarkText, s.size * 0.55);
  return TextItem{"?", s.x + s.size / 2 + 1.5, s.y - s.size / 2 + size * 0.64, size, TextAlign::Left, true, 0, 0, 0};
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// Cairo may call this several times for one document, so it appends. The closure must be a
// std::string that outlives the surface.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

void Text(cairo_t* cr, const TextItem& item) {
  if (item.text.empty() || item.size <= 0) return;
  // FittedTextSize leaves the font at item.size, so the fitted size is set here and the width
  // measured again for the alignment.
  cairo_set_font_size(cr, FittedTextSize(cr, item));
  cairo_text_extents_t extents;
  cairo_text_extents(cr, item.text.c_str(), &extents);
  const double width = extents.x_advance;
  double x = item.x;
  if (item.align == TextAlign::Centre) x -= width / 2;
  if (item.align == TextAlign::Right) x -= width;
  cairo_move_to(cr, x, item.y);
  cairo_show_text(cr, item.text.c_str());
  // cairo_show_text leaves a current point after the last glyph; clearing it keeps the next path
  // from starting there.
  cairo_new_path(cr);
}

// Adds the outline to the path without painting it. Filling, clipping and stroking each consume
// the path, so callers build it again for every use.
void SymbolPath(cairo_t* cr, const SymbolItem& s) {
  const double h = s.size / 2;
  switch (s.kind) {
    case SymbolKind::Square:
      cairo_rectangle(cr, s.x - h, s.y - h, s.size, s.size);
      break;
    case SymbolKind::Circle:
      // Without a new sub-path, cairo_arc would join an existing current point to the circle with
      // a line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, s.x, s.y, h, 0, 2 * kPi);
      break;
    case SymbolKind::Diamond:
      cairo_move_to(cr, s.x, s.y - h);
      cairo_line_to(cr, s.x + h, s.y);
      cairo_line_to(cr, s.x, s.y + h);
      cairo_line_to(cr, s.x - h, s.y);
      cairo_close_path(cr);
      break;
    case SymbolKind::Triangle:
      cairo_move_to(cr, s.x, s.y - h);
      cairo_line_to(cr, s.x + h, s.y + h);
      cairo_line_to(cr, s.x - h, s.y + h);
      cairo_close_path(cr);
      break;
  }
}

void Segment(cairo_t* cr, const MarkSegment& m, double width) {
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, m.x1, m.y1);
  cairo_line_to(cr, m.x2, m.y2);
  cairo_stroke(cr);
}

// Diagonal lines across the symbol, kept inside its outline.
void Hatching(cairo_t* cr, const SymbolItem& s) {
  // A clip can only shrink until the state is restored; the restore also brings back the line
  // width and cap.
  cairo_save(cr);
  SymbolPath(cr, s);
  cairo_clip(cr);
  const double h = s.size / 2;
  cairo_set_line_width(cr, kHatchWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // For size 20, t starts at -20, where the line only touches the box's top left corner, and runs
  // towards 20, where it would touch the bottom right one, so the whole box is crossed.
  for (double t = -2 * h; t <= 2 * h; t += kHatchStep) {
    cairo_move_to(cr, s.x + t - h, s.y + h);
    cairo_line_to(cr, s.x + t + h, s.y - h);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Works in layers: fill, hatching, outline, then the marks, so that the outline covers the
// hatching's cut ends. Marks inside a filled symbol are white, and black is set again after each
// because the later steps rely on it.
void Symbol(cairo_t* cr, const SymbolItem& s) {
  SymbolPath(cr, s);
  if (s.filled) {
    cairo_set_source_rgb(cr, 0, 0, 0);
  } else {
    cairo_set_source_rgb(cr, 1, 1, 1);
  }
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  if (s.presumedAffected && !s.filled) Hatching(cr, s);
  SymbolPath(cr, s);
  // The outline grows with the symbol, 1.2 at size 20, but is never thinner than 0.6.
  cairo_set_line_width(cr, std::max(0.6, s.size * 0.06));
  cairo_stroke(cr);
  if (s.carrierDot) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, s.x, s.y, s.size * 0.16, 0, 2 * kPi);
    if (s.filled) cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
  }
  // A pregnancy's letter takes precedence over a sibling count, so at most one of the two is
  // written.
  if (s.pregnancy) {
    if (s.filled) cairo_set_source_rgb(cr, 1, 1, 1);
    Text(cr, PregnancyLetterOf(s));
    cairo_set_source_rgb(cr, 0, 0, 0);
  } else if (!s.count.empty()) {
    if (s.filled) cairo_set_source_rgb(cr, 1, 1, 1);
    Text(cr, CountTextOf(s));
    cairo_set_source_rgb(cr, 0, 0, 0);
  }
  if (s.unknownMark) Text(cr, UnknownMark(s));
  if (s.deceased) Segment(cr, DeceasedSlashOf(s), std::max(0.6, s.size * 0.05));
  if (s.proband) {
    const ProbandArrow arrow = ProbandArrowOf(s);
    Segment(cr, arrow.shaft, std::max(0.6, s.size * 0.05));
    cairo_move_to(cr, arrow.headX[0], arrow.headY[0]);
    cairo_line_to(cr, arrow.headX[1], arrow.headY[1]);
    cairo_line_to(cr, arrow.headX[2], arrow.headY[2]);
    cairo_close_path(cr);
    cairo_fill(cr);
    Text(cr, arrow.letter);
  }
}

bool Healthy(cairo_surface_t* surface) { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }

}  // namespace

// What follows the last dot decides: "fig.v2.PDF" gives Pdf, while a path with no dot, or ending
// in one, gives nothing.
std::optional<FigureFormat> FigureFormatForPath(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  std::string ext = path.substr(dot + 1);
  // std::tolower needs a value that fits unsigned char, hence the cast for bytes above 127.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "svg") return FigureFormat::Svg;
  if (ext == "pdf") return FigureFormat::Pdf;
  if (ext == "png") return FigureFormat::Png;
  return std::nullopt;
}

void RenderDrawing(cairo_t* cr, const Drawing& drawing) {
  SetFigureFontOptions(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, 0, 0, drawing.width, drawing.height);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_width(cr, 1.0);
  for (const LineItem& line : drawing.lines) {
    cairo_set_line_width(cr, line.role == LineRole::Other && !line.doubled ? 0.5 : 1.0);
    for (const MarkSegment& stroke : LineStrokes(line)) {
      cairo_move_to(cr, stroke.x1, stroke.y1);
      cairo_line_to(cr, stroke.x2, stroke.y2);
    }
    cairo_stroke(cr);
  }
  for (const SymbolItem& symbol : drawing.symbols) Symbol(cr, symbol);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const TextItem& text : drawing.texts) Text(cr, text);
}

std::optional<std::string> RenderFigure(const Drawing& drawing, FigureFormat format, int dpi) {
  // Declared before the surface and so destroyed after it: an early return can still make the
  // closing surface write here.
  std::string bytes;
  if (format == FigureFormat::Png) return RenderPng(drawing, dpi);
  if (format == FigureFormat::Svg) return SvgFromDrawing(drawing);
  Surface surface(cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, drawing.width, drawing.height));
  if (!Healthy(surface.get())) return std::nullopt;
  {
    Context cr(cairo_create(surface.get()));
    RenderDrawing(cr.get(), drawing);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  }
  // Finishing writes the rest of the file, so an error can still appear here and the status is
  // read once more.
  cairo_surface_finish(surface.get());
  if (!Healthy(surface.get())) return std::nullopt;
  return bytes;
}

std::optional<std::string> RenderPdfPages(const std::vector<Drawing>& pages, const std::string& title) {
  if (pages.empty()) return std::nullopt;
  std::string bytes;
  Surface surface(cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, pages[0].width, pages[0].height));
  if (!Healthy(surface.get())) return std::nullopt;
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  {
    Context cr(cairo_create(surface.get()));
    for (const Drawing& page : pages) {
      // Cairo wants the page size before anything is drawn on that page.
      cairo_pdf_surface_set_size(surface.get(), page.width, page.height);
      RenderDrawing(cr.get(), page);
      cairo_show_page(cr.get());
    }
    // An error stays on the context once raised, so one check after the loop covers all the pages.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  }
  cairo_surface_finish(surface.get());
  if (!Healthy(surface.get())) return std::nullopt;
  return bytes;
}

std::string MatchedFontFamily() {
  std::string family;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFigureFontFamily));
  if (pattern == nullptr) return family;
  // Both substitutions must be applied to the pattern before FcFontMatch is asked for the best
  // font.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* name = nullptr;
  if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
    // The name points into the match, so it is copied before the match is destroyed. On failure
    // the result stays empty.
    family = reinterpret_cast<const char*>(name);
  }
  if (match != nullptr) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return family;
}

}  // namespace sylvane
