#include "figure/figure_pages.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "figure/cairo_output.h"
#include "figure/symbol_marks.h"

namespace sylvane {

std::optional<PaperSize> PaperNamed(const std::string& name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "a4") return PaperSize{595.28, 841.89};
  if (lower == "a3") return PaperSize{841.89, 1190.55};
  if (lower == "letter") return PaperSize{612, 792};
  return std::nullopt;
}

double SmallestTextSize(const Drawing& drawing) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  SetFigureFontOptions(cr);
  double smallest = 0;
  auto consider = [&](double size) { smallest = smallest == 0 ? size : std::min(smallest, size); };
  for (const TextItem& t : drawing.texts) {
    if (!t.text.empty()) consider(FittedTextSize(cr, t));
  }
  for (const SymbolItem& s : drawing.symbols) {
    if (s.unknownMark) consider(UnknownMark(s).size);
    if (s.proband) consider(ProbandArrowOf(s).letter.size);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return smallest;
}

bool ClipSegment(LineItem& l, double left, double top, double right, double bottom) {
  // Liang-Barsky: the part of the segment's parameter range inside each of
  // the four half-planes.
  double t0 = 0, t1 = 1;
  const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {l.x1 - left, right - l.x1, l.y1 - top, bottom - l.y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const double x1 = l.x1 + t0 * dx, y1 = l.y1 + t0 * dy;
  l.x2 = l.x1 + t1 * dx;
  l.y2 = l.y1 + t1 * dy;
  l.x1 = x1;
  l.y1 = y1;
  return true;
}

double PlaceFigurePart(const Drawing& f, double scale, double left, double top, double width, double height, double x0,
                       double y0, Drawing& page) {
  auto inPart = [&](double x, double y) {
    const bool lastColumn = left + width >= f.width - 1e-9, lastRow = top + height >= f.height - 1e-9;
    return x >= left && (x < left + width || (lastColumn && x <= f.width)) && y >= top &&
           (y < top + height || (lastRow && y <= f.height));
  };
  auto X = [&](double x) { return x0 + (x - left) * scale; };
  auto Y = [&](double y) { return y0 + (y - top) * scale; };
  for (SymbolItem s : f.symbols) {
    if (!inPart(s.x, s.y)) continue;
    s.x = X(s.x);
    s.y = Y(s.y);
    s.size *= scale;
    page.symbols.push_back(s);
  }
  for (LineItem l : f.lines) {
    if (!ClipSegment(l, left, top, left + width, top + height)) continue;
    l.x1 = X(l.x1);
    l.x2 = X(l.x2);
    l.y1 = Y(l.y1);
    l.y2 = Y(l.y2);
    page.lines.push_back(l);
  }
  for (TextItem t : f.texts) {
    if (!inPart(t.x, t.y)) continue;
    t.x = X(t.x);
    t.y = Y(t.y);
    t.size *= scale;
    t.maxWidth *= scale;
    page.texts.push_back(t);
  }
  const double right = X(std::min(f.width, left + width)), bottom = Y(std::min(f.height, top + height));
  page.lines.push_back(LineItem{LineRole::Other, x0, y0, right, y0, 0, 0});
  page.lines.push_back(LineItem{LineRole::Other, x0, bottom, right, bottom, 0, 0});
  return bottom;
}

std::vector<Drawing> FigureOnPages(const Drawing& f, PaperSize paper, double margin, double smallestText) {
  std::vector<Drawing> pages;
  if (f.width <= 0 || f.height <= 0) return pages;
  const double smallest = SmallestTextSize(f);
  const double least = smallestText > 0 && smallest > 0 ? smallestText / smallest : 0.0;
  constexpr double kCaption = 18;
  auto area = [&](bool landscape, bool caption) {
    const double w = (landscape ? paper.height : paper.width) - 2 * margin;
    const double h = (landscape ? paper.width : paper.height) - 2 * margin - (caption ? kCaption : 0);
    return std::pair<double, double>{w, h};
  };
  auto fit = [&](bool landscape) {
    const auto [w, h] = area(landscape, false);
    return std::min({1.0, w / f.width, h / f.height});
  };
  auto newPage = [&](bool landscape) {
    pages.emplace_back();
    pages.back().width = landscape ? paper.height : paper.width;
    pages.back().height = landscape ? paper.width : paper.height;
    return &pages.back();
  };
  const bool landscape = fit(true) > fit(false) + 1e-9;
  const double scale = fit(landscape);
  if (scale >= least - 1e-12) {
    Drawing* page = newPage(landscape);
    const auto [w, h] = area(landscape, false);
    PlaceFigurePart(f, scale, 0, 0, f.width, f.height, margin + (w - f.width * scale) / 2,
                    margin + (h - f.height * scale) / 2, *page);
    return pages;
  }
  // Too large to read on one page: parts of equal size at the smallest
  // readable scale, on pages turned as the figure is.
  const bool wide = f.width >= f.height;
  const auto [w, h] = area(wide, true);
  const int columns = static_cast<int>(std::ceil(f.width * least / w - 1e-9));
  const int rows = static_cast<int>(std::ceil(f.height * least / h - 1e-9));
  const double partWidth = f.width / columns, partHeight = f.height / rows;
  // Each item handed to the parts it may fall on (by its anchor, or for a
  // line the parts its extent meets), so that the parts together cost as
  // much as the figure.
  const auto parts = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  std::vector<Drawing> of(parts);
  auto column = [&](double x) { return std::clamp(static_cast<int>(std::floor(x / partWidth)), 0, columns - 1); };
  auto row = [&](double y) { return std::clamp(static_cast<int>(std::floor(y / partHeight)), 0, rows - 1); };
  auto at = [&](int r, int c) -> Drawing& { return of[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)]; };
  for (const SymbolItem& s : f.symbols) at(row(s.y), column(s.x)).symbols.push_back(s);
  for (const TextItem& t : f.texts) at(row(t.y), column(t.x)).texts.push_back(t);
  for (const LineItem& l : f.lines) {
    for (int r = row(std::min(l.y1, l.y2)); r <= row(std::max(l.y1, l.y2)); ++r) {
      for (int c = column(std::min(l.x1, l.x2)); c <= column(std::max(l.x1, l.x2)); ++c) at(r, c).lines.push_back(l);
    }
  }
  // A part with nothing on it gets no page.
  int used = 0;
  for (const Drawing& d : of) used += d.symbols.empty() && d.lines.empty() && d.texts.empty() ? 0 : 1;
  int part = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      Drawing& mine = at(r, c);
      if (mine.symbols.empty() && mine.lines.empty() && mine.texts.empty()) continue;
      mine.width = f.width;
      mine.height = f.height;
      Drawing* page = newPage(wide);
      page->texts.push_back(TextItem{"Partie " + std::to_string(++part) + " sur " + std::to_string(used) +
                                         " (rangée " + std::to_string(r + 1) + ", colonne " + std::to_string(c + 1) + ")",
                                     margin, margin + 9, 9, TextAlign::Left, true, w, 0, 0});
      PlaceFigurePart(mine, least, c * partWidth, r * partHeight, partWidth, partHeight, margin, margin + kCaption, *page);
      mine = Drawing{};
    }
  }
  return pages;
}

}  // namespace sylvane
