/*
 * Turns a drawing list into SVG text by appending elements to one string in painting order: white
 * page, lines, symbols, then texts. A temporary writer first sets up a tiny cairo context, which
 * serves only to measure text. The body is three groups whose stroke, fill and font the elements
 * inherit, so the helpers write just what differs from their group. Positions of arrows, slashes,
 * letters and double strokes come from the shared mark functions, which keeps them equal to those
 * of other users.
 */
#include "figure/svg_output.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "figure/cairo_output.h"
#include "figure/symbol_marks.h"

namespace sylvane {
namespace {

// A length with at most three decimals and no trailing zeros.
std::string Number(double value) {
  // The fixed three decimals guarantee a point, so stripping zeros cannot eat into the whole part:
  // 100 goes from "100.000" to "100." to "100". A tiny negative such as -0.0004 ends as "-0",
  // hence the last test.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  std::string text = buffer;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

// Text as XML character data: markup escaped, and the control characters
// XML cannot hold (a damaged name may carry them) left out.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Without the cast, a signed char would make the bytes of accented UTF-8 letters negative
        // and drop them. Tabs and line breaks are dropped too.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    }
  }
  return out;
}

struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

class SvgWriter {
 public:
  SvgWriter() {
    // A context only to measure the texts with the renderer's font and options.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    // The context holds its own reference to the surface, so the surface can be released right
    // after.
    measure_.reset(cairo_create(surface));
    cairo_surface_destroy(surface);
    SetFigureFontOptions(measure_.get());
  }

  std::string Write(const Drawing& d) {
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Number(d.width) + "pt\" height=\"" +
            Number(d.height) + "pt\" viewBox=\"0 0 " + Number(d.width) + " " + Number(d.height) + "\">\n";
    out_ += "<rect x=\"0\" y=\"0\" width=\"" + Number(d.width) + "\" height=\"" + Number(d.height) +
            "\" fill=\"#fff\"/>\n";
    // The pattern is a vertical strip 0.7 wide in a tile of 3.2, turned so that the hatching runs
    // from upper left to lower right.
    if (std::any_of(d.symbols.begin(), d.symbols.end(), [](const SymbolItem& s) { return s.presumedAffected; })) {
      out_ += "<defs><pattern id=\"hatch\" patternUnits=\"userSpaceOnUse\" width=\"" + Number(kHatchStep) +
              "\" height=\"" + Number(kHatchStep) + "\" patternTransform=\"rotate(-45)\"><rect x=\"0\" y=\"0\" width=\"" +
              Number(kHatchWidth) + "\" height=\"" + Number(kHatchStep) + "\" fill=\"#000\"/></pattern></defs>\n";
    }
    out_ += "<g stroke=\"#000\" stroke-linecap=\"square\" fill=\"none\">\n";
    for (const LineItem& l : d.lines) {
      for (const MarkSegment& m : LineStrokes(l)) {
        // Half width is for single lines of the role Other; a doubled one gets two strokes of
        // width 1.
        Line(m, l.role == LineRole::Other && !l.doubled ? "0.5" : "1");
      }
    }
    // Symbols follow the lines so that their opaque fill covers line ends running beneath them.
    out_ += "</g>\n<g stroke=\"#000\">\n";
    for (const SymbolItem& s : d.symbols) Symbol(s);
    out_ += "</g>\n<g font-family=\"" + std::string(kFigureFontFamily) + ", sans-serif\" fill=\"#000\">\n";
    for (const TextItem& t : d.texts) Text(t);
    // These letters wait for the text group, since in the symbols' group they would inherit its
    // black stroke.
    for (const SymbolItem& s : d.symbols) {
      if (s.unknownMark) Text(UnknownMark(s));
      if (s.proband) Text(ProbandArrowOf(s).letter);
      // Both texts sit at the symbol's centre, so a pregnancy's letter takes precedence over a
      // count.
      if (s.pregnancy) Text(PregnancyLetterOf(s), s.filled ? "#fff" : "");
      else if (!s.count.empty()) Text(CountTextOf(s), s.filled ? "#fff" : "");
    }
    out_ += "</g>\n</svg>\n";
    // A member is not moved implicitly on return; Write assigns it afresh at its start.
    return std::move(out_);
  }

 private:
  void Line(const MarkSegment& m, const std::string& width) {
    out_ += "<line x1=\"" + Number(m.x1) + "\" y1=\"" + Number(m.y1) + "\" x2=\"" + Number(m.x2) + "\" y2=\"" +
            Number(m.y2) + "\" stroke-width=\"" + width + "\"/>\n";
  }

  void Symbol(const SymbolItem& s) {
    const std::string stroke = Number(std::max(0.6, s.size * 0.06));
    // A filled symbol stays solid black even when presumed affected. The pattern is transparent
    // between its strips, hence two passes.
    if (s.presumedAffected && !s.filled) {
      // White under the hatching, then the outline on top.
      Outline(s, " fill=\"#fff\" stroke=\"none\"/>\n");
      Outline(s, " fill=\"url(#hatch)\" stroke-width=\"" + stroke + "\"/>\n");
    } else {
      Outline(s, std::string(" fill=\"") + (s.filled ? "#000" : "#fff") + "\" stroke-width=\"" + stroke + "\"/>\n");
    }
    if (s.carrierDot) {
      out_ += "<circle cx=\"" + Number(s.x) + "\" cy=\"" + Number(s.y) + "\" r=\"" + Number(s.size * 0.16) +
              "\" fill=\"" + (s.filled ? "#fff" : "#000") + "\" stroke=\"none\"/>\n";
    }
    const std::string thin = Number(std::max(0.6, s.size * 0.05));
    if (s.deceased) Line(DeceasedSlashOf(s), thin);
    if (s.proband) {
      const ProbandArrow arrow = ProbandArrowOf(s);
      Line(arrow.shaft, thin);
      out_ += "<polygon points=\"";
      for (int i = 0; i < 3; ++i) out_ += Number(arrow.headX[i]) + "," + Number(arrow.headY[i]) + (i < 2 ? " " : "");
      out_ += "\" fill=\"#000\" stroke=\"none\"/>\n";
    }
  }

  // Each case leaves its tag open, so `paint` must start with a space and close the element.
  void Outline(const SymbolItem& s, const std::string& paint) {
    const double h = s.size / 2;
    switch (s.kind) {
      case SymbolKind::Square:
        out_ += "<rect x=\"" + Number(s.x - h) + "\" y=\"" + Number(s.y - h) + "\" width=\"" + Number(s.size) +
                "\" height=\"" + Number(s.size) + "\"" + paint;
        break;
      case SymbolKind::Circle:
        out_ += "<circle cx=\"" + Number(s.x) + "\" cy=\"" + Number(s.y) + "\" r=\"" + Number(h) + "\"" + paint;
        break;
      case SymbolKind::Diamond:
        out_ += "<polygon points=\"" + Number(s.x) + "," + Number(s.y - h) + " " + Number(s.x + h) + "," +
                Number(s.y) + " " + Number(s.x) + "," + Number(s.y + h) + " " + Number(s.x - h) + "," +
                Number(s.y) + "\"" + paint;
        break;
      // Centre 10,10 and size 8 give the corners 10,6 then 14,14 then 6,14.
      case SymbolKind::Triangle:
        out_ += "<polygon points=\"" + Number(s.x) + "," + Number(s.y - h) + " " + Number(s.x + h) + "," +
                Number(s.y + h) + " " + Number(s.x - h) + "," + Number(s.y + h) + "\"" + paint;
        break;
    }
  }

  // `fill` another colour than the group's black, or empty.
  void Text(const TextItem& t, const std::string& fill = "") {
    // Tested after escaping, so a text made only of control characters writes no element.
    const std::string text = Escaped(t.text);
    if (text.empty() || t.size <= 0) return;
    out_ += "<text x=\"" + Number(t.x) + "\" y=\"" + Number(t.y) + "\" font-size=\"" +
            Number(FittedTextSize(measure_.get(), t)) + "\"";
    if (t.bold) out_ += " font-weight=\"bold\"";
    if (!fill.empty()) out_ += " fill=\"" + fill + "\"";
    if (t.align == TextAlign::Centre) out_ += " text-anchor=\"middle\"";
    if (t.align == TextAlign::Right) out_ += " text-anchor=\"end\"";
    out_ += ">" + text + "</text>\n";
  }

  std::unique_ptr<cairo_t, ContextDeleter> measure_;
  std::string out_;
};

}  // namespace

std::string SvgFromDrawing(const Drawing& drawing) { return SvgWriter().Write(drawing); }

}  // namespace sylvane
