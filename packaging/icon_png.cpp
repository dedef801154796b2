// Build-time tool: draws the program's icon, data/sylvane.svg, as a square
// PNG of the size asked for, so that the bitmap icon installed beside the
// scalable one is always the same picture.
//   icon_png ICON.svg SIZE OUTPUT.png
// The icon is drawn from rectangles (rounded or not), circles and lines
// with flat colours, and that is all this reads: an element or attribute of
// any other kind stops it with exit code 1 and names it, rather than leaving
// part of the picture out.

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Colour {
  double r = 0, g = 0, b = 0;
};

// The painting attributes an element has or inherits from its group.
struct Paint {
  std::optional<Colour> fill = Colour{};  // SVG's default: black
  std::optional<Colour> stroke;           // SVG's default: none
  double strokeWidth = 1.0;
};

struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  bool closing = false;       // </name>
  bool selfClosing = false;   // <name ... />
};

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "icon_png: " << message << '\n';
  std::exit(1);
}

// The elements of the file in order, comments and the XML declaration left
// out.
std::vector<Element> ReadElements(const std::string& text) {
  std::vector<Element> elements;
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string::npos) {
    // Comments are tested first and skipped up to their own end mark, because a '>' or a tag
    // inside one must not be taken for markup.
    if (text.compare(at, 4, "<!--") == 0) {
      const std::size_t end = text.find("-->", at);
      if (end == std::string::npos) Fail("unclosed comment");
      at = end + 3;
      continue;
    }
    const std::size_t end = text.find('>', at);
    if (end == std::string::npos) Fail("unclosed tag");
    std::string tag = text.substr(at + 1, end - at - 1);
    at = end + 1;
    if (!tag.empty() && tag.front() == '?') continue;
    Element e;
    // The slashes come off before the name is read, so a closing and a self-closing g both yield
    // the name "g" and only the flags tell them apart.
    if (!tag.empty() && tag.front() == '/') {
      e.closing = true;
      tag.erase(0, 1);
    }
    if (!tag.empty() && tag.back() == '/') {
      e.selfClosing = true;
      tag.pop_back();
    }
    std::size_t p = 0;
    while (p < tag.size() && !std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
    e.name = tag.substr(0, p);
    while (p < tag.size()) {
      while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
      if (p == tag.size()) break;
      const std::size_t eq = tag.find('=', p);
      if (eq == std::string::npos || eq + 1 >= tag.size() || tag[eq + 1] != '"') Fail("bad attribute in <" + e.name + ">");
      const std::size_t close = tag.find('"', eq + 2);
      if (close == std::string::npos) Fail("unclosed attribute in <" + e.name + ">");
      // Counted from the start of x="12", the equals sign is at 1 and the closing quote at 5, so
      // the value starts at 3 and is 5 - 1 - 2 = 2 characters long.
      e.attributes[tag.substr(p, eq - p)] = tag.substr(eq + 2, close - eq - 2);
      p = close + 1;
    }
    elements.push_back(std::move(e));
  }
  return elements;
}

// Without a fallback the attribute is required. The whole text must be a number: "12px" leaves
// strtod's end pointer on the 'p', an empty value leaves it at the start, and both stop the tool.
double Number(const Element& e, const std::string& name, std::optional<double> fallback = std::nullopt) {
  const auto it = e.attributes.find(name);
  if (it == e.attributes.end()) {
    if (!fallback) Fail("<" + e.name + "> lacks " + name);
    return *fallback;
  }
  char* end = nullptr;
  const double v = std::strtod(it->second.c_str(), &end);
  if (end == it->second.c_str() || *end != '\0') Fail("<" + e.name + "> " + name + "=\"" + it->second + "\" is not a number");
  return v;
}

// An empty result stands for "none". Each pair of hex digits is converted on its own and divided
// by 255: #ff8000 gives 1, 128 / 255 (about 0.502) and 0.
std::optional<Colour> ColourOf(const std::string& value) {
  if (value == "none") return std::nullopt;
  if (value.size() != 7 || value[0] != '#') Fail("colour \"" + value + "\" is not #rrggbb or none");
  const auto channel = [&](int i) {
    const std::string hex = value.substr(1 + 2 * i, 2);
    char* end = nullptr;
    const long v = std::strtol(hex.c_str(), &end, 16);
    if (*end != '\0') Fail("colour \"" + value + "\" is not #rrggbb");
    return static_cast<double>(v) / 255.0;
  };
  return Colour{channel(0), channel(1), channel(2)};
}

// The element's own painting attributes over those it inherits.
Paint PaintOf(const Element& e, Paint paint) {
  // `paint` is a copy, so the group's entry stays as it is for the next element. Writing "none"
  // empties an inherited fill or stroke, while leaving the attribute out keeps it.
  if (const auto it = e.attributes.find("fill"); it != e.attributes.end()) paint.fill = ColourOf(it->second);
  if (const auto it = e.attributes.find("stroke"); it != e.attributes.end()) paint.stroke = ColourOf(it->second);
  if (e.attributes.count("stroke-width")) paint.strokeWidth = Number(e, "stroke-width");
  return paint;
}

void CheckAttributes(const Element& e, const std::set<std::string>& geometry) {
  static const std::set<std::string> painting{"fill", "stroke", "stroke-width"};
  for (const auto& [name, value] : e.attributes) {
    if (!geometry.count(name) && !painting.count(name)) Fail("<" + e.name + "> attribute " + name + " is not drawn");
  }
}

// The fill goes first so that the stroke, centred on the outline, lies over its edge. The preserve
// calls keep the path for the next step, and cairo_new_path drops it so that the next shape does
// not include this one.
void FillAndStroke(cairo_t* cr, const Paint& paint) {
  if (paint.fill) {
    cairo_set_source_rgb(cr, paint.fill->r, paint.fill->g, paint.fill->b);
    cairo_fill_preserve(cr);
  }
  if (paint.stroke && paint.strokeWidth > 0) {
    cairo_set_source_rgb(cr, paint.stroke->r, paint.stroke->g, paint.stroke->b);
    cairo_set_line_width(cr, paint.strokeWidth);
    cairo_stroke_preserve(cr);
  }
  cairo_new_path(cr);
}

void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double rx, double ry) {
  if (rx <= 0 || ry <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  // Limiting each radius to half the side keeps opposite corners from overlapping: with w = 10, an
  // rx of 8 becomes 5 and the straight top edge shrinks to nothing.
  rx = std::min(rx, w / 2);
  ry = std::min(ry, h / 2);
  // Each corner a quarter ellipse, drawn as a quarter circle in a scaled
  // space.
  const auto corner = [&](double cx, double cy, double from) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, from, from + 1.5707963267948966);
    // The restore undoes the scaling but keeps the path, so the later stroke has the same width
    // all round.
    cairo_restore(cr);
  };
  cairo_new_sub_path(cr);
  // Angles grow clockwise because y points down, and the corners follow in that order from the top
  // right. cairo_arc joins each arc to the one before by a straight line; closing the path adds
  // the top edge.
  corner(x + w - rx, y + ry, -1.5707963267948966);
  corner(x + w - rx, y + h - ry, 0);
  corner(x + rx, y + h - ry, 1.5707963267948966);
  corner(x + rx, y + ry, 3.141592653589793);
  cairo_close_path(cr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: icon_png ICON.svg SIZE OUTPUT.png");
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) Fail(std::string("cannot read ") + argv[1]);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const int size = std::atoi(argv[2]);
  // atoi gives 0 for text that does not start with a number, and this range check refuses it.
  if (size < 1 || size > 1024) Fail("the size must be 1 to 1024 pixels");

  // The surface starts fully transparent, so whatever no shape covers stays so in the PNG.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  // Inherited paints, innermost group last; the svg element puts the defaults at the bottom.
  std::vector<Paint> groups;
  bool inSvg = false;
  for (const Element& e : ReadElements(text)) {
    if (e.closing) {
      if (e.name == "g" && !groups.empty()) groups.pop_back();
      else if (e.name == "svg") inSvg = false;
      else Fail("unexpected </" + e.name + ">");
      continue;
    }
    if (e.name == "svg") {
      CheckAttributes(e, {"xmlns", "width", "height", "viewBox"});
      std::istringstream box(e.attributes.count("viewBox") ? e.attributes.at("viewBox") : "");
      double x = 0, y = 0, w = 0, h = 0;
      if (!(box >> x >> y >> w >> h) || w <= 0 || w != h) Fail("<svg> needs a square viewBox");
      // Cairo applies the later call first to a point: the origin is subtracted, then the scale
      // applied. With size 128 and viewBox "10 10 64 64", x = 42 lands on (42 - 10) * 2 = 64.
      cairo_scale(cr, size / w, size / h);
      cairo_translate(cr, -x, -y);
      groups.assign(1, Paint{});
      inSvg = true;
      continue;
    }
    // `groups` is empty until svg has been read, so this test must come before groups.back().
    if (!inSvg) Fail("<" + e.name + "> outside <svg>");
    const Paint paint = PaintOf(e, groups.back());
    if (e.name == "g") {
      CheckAttributes(e, {});
      // A self-closing group has no closing tag to pop its paint, which would otherwise leak into
      // the elements after it.
      if (!e.selfClosing) groups.push_back(paint);
    } else if (e.name == "rect") {
      CheckAttributes(e, {"x", "y", "width", "height", "rx", "ry"});
      // A radius given alone serves for both: ry="4" without rx makes both 4. With neither, both
      // are 0 and the corners are square.
      const double rx = Number(e, "rx", e.attributes.count("ry") ? Number(e, "ry") : 0.0);
      const double ry = Number(e, "ry", rx);
      RoundedRectangle(cr, Number(e, "x", 0.0), Number(e, "y", 0.0), Number(e, "width"), Number(e, "height"), rx, ry);
      FillAndStroke(cr, paint);
    } else if (e.name == "circle") {
      CheckAttributes(e, {"cx", "cy", "r"});
      cairo_new_sub_path(cr);
      cairo_arc(cr, Number(e, "cx", 0.0), Number(e, "cy", 0.0), Number(e, "r"), 0, 6.283185307179586);
      FillAndStroke(cr, paint);
    } else if (e.name == "line") {
      CheckAttributes(e, {"x1", "y1", "x2", "y2"});
      cairo_move_to(cr, Number(e, "x1", 0.0), Number(e, "y1", 0.0));
      cairo_line_to(cr, Number(e, "x2", 0.0), Number(e, "y2", 0.0));
      Paint strokeOnly = paint;
      strokeOnly.fill.reset();  // a line has no inside
      FillAndStroke(cr, strokeOnly);
    } else {
      Fail("<" + e.name + "> is not drawn");
    }
  }
  cairo_destroy(cr);
  const cairo_status_t written = cairo_surface_write_to_png(surface, argv[3]);
  cairo_surface_destroy(surface);
  if (written != CAIRO_STATUS_SUCCESS) Fail(std::string("cannot write ") + argv[3]);
  return 0;
}
