/*
 * Lays a figure out on paper, whole or in parts. FigureOnPages compares the scale at which the
 * figure fits one page with the least scale that keeps its smallest text readable, as measured by
 * SmallestTextSize. When the fit is too small, FigureCuts chooses the cuts along each axis, the
 * items are shared out among the parts, and each part is drawn by PlaceFigurePart and then marked
 * by AddPartMarks. Both map figure coordinates to the page in the same way, so they must get the
 * same scale, part and corner. ClipSegment serves both for lines that pass an edge.
 */
#include "figure/figure_pages.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include "figure/cairo_output.h"
#include "figure/symbol_marks.h"

namespace sylvane {

std::optional<PaperSize> PaperNamed(const std::string& name) {
  std::string lower;
  // The cast matters: tolower is undefined for a negative char, which a byte of an accented letter
  // can be.
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Points are 1/72 inch: 210 mm / 25.4 × 72 = 595.28. A3 is as wide as A4 is tall.
  if (lower == "a4") return PaperSize{595.28, 841.89};
  if (lower == "a3") return PaperSize{841.89, 1190.55};
  if (lower == "letter") return PaperSize{612, 792};
  return std::nullopt;
}

double SmallestTextSize(const Drawing& drawing) {
  // Nothing is drawn here; one pixel is enough to get a context that can measure text. It takes
  // the figure's font options first, as these can change the measured widths.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  SetFigureFontOptions(cr);
  double smallest = 0;
  // 0 stands for "nothing seen yet", so the first size replaces it instead of losing to it.
  auto consider = [&](double size) { smallest = smallest == 0 ? size : std::min(smallest, size); };
  for (const TextItem& t : drawing.texts) {
    if (!t.text.empty()) consider(FittedTextSize(cr, t));
  }
  // These letters belong to the symbols and are not in drawing.texts, so they have to be asked for
  // separately.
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
  // The segment is the point at t in 0..1, and p and q restate the left, right, top and bottom
  // limits as p·t <= q. From (0, 5) to (10, 5) in [2, 6] x [0, 10], left gives t0 = 0.2 and right
  // t1 = 0.6, so x runs from 2 to 6. The edges count as inside, and a refused segment is left
  // unchanged.
  const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {l.x1 - left, right - l.x1, l.y1 - top, bottom - l.y1};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: there is no crossing to compute, and a division would be by zero. The
    // segment lies wholly on one side, outside when q is negative.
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
  // The new start waits in locals, because the new end is still computed from the old one.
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
    // A part owns its left and top edges but not its right and bottom ones, so an anchor lying on
    // a cut is placed once, on the later part. The last column and row also take the figure's far
    // edge, which would otherwise belong to no part. The 1e-9 absorbs rounding in the sums.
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
    // Unlike an anchor, a line may appear on several parts, each showing its own piece. The loop
    // works on copies, so the figure stays whole.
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
    // The room shrinks with the text, so a text that was narrowed to fit keeps its proportions.
    t.maxWidth *= scale;
    page.texts.push_back(t);
  }
  // Rules along the part's top and bottom, stopping at the figure's own edge when the part reaches
  // past it.
  const double right = X(std::min(f.width, left + width)), bottom = Y(std::min(f.height, top + height));
  page.lines.push_back(LineItem{LineRole::Other, x0, y0, right, y0, 0, 0});
  page.lines.push_back(LineItem{LineRole::Other, x0, bottom, right, bottom, 0, 0});
  return bottom;
}

std::vector<double> FigureCuts(const Drawing& f, double part, bool across) {
  const double length = across ? f.height : f.width;
  std::vector<double> cuts{0};
  // A figure that fits, or a part length that is not positive, yields a single part: just the two
  // ends.
  if (part <= 0 || length <= part) {
    cuts.push_back(length);
    return cuts;
  }
  // What a cut must not pass through: the persons' symbols, and across the
  // rows their texts too. (A person stands whole on the part of its
  // symbol; a label wider than the symbol may reach past a cut between
  // columns, into the page's margin.)
  std::vector<std::pair<double, double>> blocked;
  for (const SymbolItem& s : f.symbols) {
    if (s.generation == 0) continue;
    // Leaves 3 units free on both sides: a symbol of size 30 at 100 blocks 82 to 118. Items of
    // generation 0 belong to no person and block nothing.
    const double at = across ? s.y : s.x, half = s.size / 2 + 3;
    blocked.emplace_back(at - half, at + half);
  }
  if (across) {
    for (const TextItem& t : f.texts) {
      // The anchor is the baseline, so more is kept free above than below: a text of size 10 at y
      // = 50 blocks 39 to 54.
      if (t.generation != 0) blocked.emplace_back(t.y - t.size - 1, t.y + 0.3 * t.size + 1);
    }
  }
  std::sort(blocked.begin(), blocked.end());
  std::vector<std::pair<double, double>> merged;
  for (const auto& b : blocked) {
    // Needs the sorted order: each interval can then only touch or overlap the last merged one.
    // The max keeps a long interval from being shortened by one inside it.
    if (!merged.empty() && b.first <= merged.back().second) {
      merged.back().second = std::max(merged.back().second, b.second);
    } else {
      merged.push_back(b);
    }
  }
  // The free stretches between them.
  std::vector<std::pair<double, double>> free;
  double from = 0;
  for (const auto& b : merged) {
    // With 82 to 118 blocked in a length of 300, the free stretches are 0 to 82 and 118 to 300.
    if (b.first > from) free.emplace_back(from, b.first);
    from = std::max(from, b.second);
  }
  if (from < length) free.emplace_back(from, length);
  // The lines a cut at c crosses: those running across it, counted from
  // their sorted ends.
  std::vector<double> starts, ends;
  for (const LineItem& l : f.lines) {
    const double a = across ? std::min(l.y1, l.y2) : std::min(l.x1, l.x2);
    const double b = across ? std::max(l.y1, l.y2) : std::max(l.x1, l.x2);
    // A line at right angles to the axis has no extent along it and cannot be crossed.
    if (b > a) {
      starts.push_back(a);
      ends.push_back(b);
    }
  }
  std::sort(starts.begin(), starts.end());
  std::sort(ends.begin(), ends.end());
  auto crossing = [&](double c) {
    return (std::lower_bound(starts.begin(), starts.end(), c) - starts.begin()) -
           (std::upper_bound(ends.begin(), ends.end(), c) - ends.begin());
  };
  // The small subtraction keeps a ratio that rounding left just above 2 from asking for 3 parts. A
  // length of 250 with parts of 100 gives 3 parts, evenly 83.3 long.
  const int parts = static_cast<int>(std::ceil(length / part - 1e-9));
  const double even = length / parts;
  while (length - cuts.back() > part + 1e-9) {
    const double previous = cuts.back();
    // Aims at the even place, but never beyond one part from the previous cut. In the example of
    // 250 and 100, the first ideal is 83.3 and the window 53.3 to 100. Each cut advances by at
    // least half a part, so the loop ends, and no part exceeds the allowed length.
    const double ideal = std::min(previous + part, std::max(previous + even, cuts.size() * even));
    const double low = std::max(previous + 0.5 * part, ideal - 0.3 * part), high = std::min(previous + part, ideal + 0.3 * part);
    double best = -1;
    long bestCrossing = 0;
    // The free stretches are sorted and disjoint, so their ends are sorted too, and the search can
    // skip those that end before the window.
    auto lo = std::lower_bound(free.begin(), free.end(), std::pair{low, low},
                               [](const auto& a, const auto& b) { return a.second < b.first; });
    for (auto it = lo; it != free.end() && it->first <= high; ++it) {
      const double a = std::max(it->first, low), b = std::min(it->second, high);
      if (a > b) continue;
      // One candidate from each stretch, its point nearest the ideal. The fewest crossed lines
      // win, and the distance to the ideal settles a tie.
      const double c = std::clamp(ideal, a, b);
      const long n = crossing(c);
      if (best < 0 || n < bestCrossing || (n == bestCrossing && std::fabs(c - ideal) < std::fabs(best - ideal))) {
        best = c;
        bestCrossing = n;
      }
    }
    // With no free stretch in the window the cut falls at the ideal place, even through a person,
    // so that the part still fits its page.
    cuts.push_back(best < 0 ? ideal : best);
  }
  cuts.push_back(length);
  return cuts;
}

namespace {

// Recognised by form, since nothing in the item says it is a numeral: bold, of no generation, and
// made only of Roman digits.
bool IsNumeral(const TextItem& t) {
  if (t.generation != 0 || !t.bold || t.text.empty()) return false;
  for (char c : t.text) {
    if (std::string_view("IVXLCDM").find(c) == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

void AddPartMarks(const Drawing& f, double scale, double left, double top, double width, double height, double x0,
                  double y0, Drawing& page) {
  auto X = [&](double x) { return x0 + (x - left) * scale; };
  auto Y = [&](double y) { return y0 + (y - top) * scale; };
  const double right = std::min(f.width, left + width), bottom = std::min(f.height, top + height);
  // The generation numerals, in the margin at the part's left, when the
  // figure's own stand left of it.
  if (left > 0) {
    for (const TextItem& t : f.texts) {
      // A numeral at or right of the part's left edge is skipped, as it is not left behind on an
      // earlier column. The rows are half-open, as in PlaceFigurePart.
      if (!IsNumeral(t) || t.x >= left || t.y < top || t.y >= bottom) continue;
      TextItem numeral = t;
      numeral.x = x0 - 3;
      numeral.y = Y(t.y);
      numeral.size *= scale;
      numeral.maxWidth = 0;
      numeral.align = TextAlign::Right;
      page.texts.push_back(numeral);
    }
  }
  // An arrow where a line meets an edge of the part to go on beyond it.
  const double size = std::max(kSmallestMarkText, 8 * scale);
  auto arrow = [&](const std::string& text, double x, double y, TextAlign align) {
    page.texts.push_back(TextItem{text, x, y, size, align, true, 0, 0, 0});
  };
  for (const LineItem& line : f.lines) {
    if (line.role == LineRole::Other) continue;
    LineItem l = line;
    // The clipped copy tells where the line meets the edge, the original whether it goes on beyond
    // it. Only level and upright lines get arrows; a slanted one gets none.
    if (!ClipSegment(l, left, top, right, bottom)) continue;
    const double lx = std::min(line.x1, line.x2), hx = std::max(line.x1, line.x2);
    const double ly = std::min(line.y1, line.y2), hy = std::max(line.y1, line.y2);
    if (l.y1 == l.y2) {
      if (hx > right + 1e-9) arrow("→", X(right) + 1, Y(l.y1) + size * 0.35, TextAlign::Left);
      if (lx < left - 1e-9) arrow("←", X(left) - 1, Y(l.y1) - 2, TextAlign::Right);
    } else if (l.x1 == l.x2) {
      if (hy > bottom + 1e-9) arrow("↓", X(l.x1) + 2, Y(bottom) - 1, TextAlign::Left);
      if (ly < top - 1e-9) arrow("↑", X(l.x1) + 2, Y(top) + size, TextAlign::Left);
    }
  }
}

std::vector<Drawing> FigureOnPages(const Drawing& f, PaperSize paper, double margin, double smallestText) {
  std::vector<Drawing> pages;
  if (f.width <= 0 || f.height <= 0) return pages;
  const double smallest = SmallestTextSize(f);
  // The scale that brings the smallest text down to the limit: 6 points wanted from a text of 10
  // gives 0.6. It is 0 without a limit or without text, and then one page will do.
  const double least = smallestText > 0 && smallest > 0 ? smallestText / smallest : 0.0;
  constexpr double kCaption = 18;
  auto area = [&](bool landscape, bool caption) {
    const double w = (landscape ? paper.height : paper.width) - 2 * margin;
    const double h = (landscape ? paper.width : paper.height) - 2 * margin - (caption ? kCaption : 0);
    return std::pair<double, double>{w, h};
  };
  auto fit = [&](bool landscape) {
    const auto [w, h] = area(landscape, false);
    // Capped at 1, so a small figure is never enlarged.
    return std::min({1.0, w / f.width, h / f.height});
  };
  auto newPage = [&](bool landscape) {
    pages.emplace_back();
    pages.back().width = landscape ? paper.height : paper.width;
    pages.back().height = landscape ? paper.width : paper.height;
    // The pointer holds only until the next call, since a growing vector may move its pages.
    return &pages.back();
  };
  // A tie stays portrait. On A4 with margins of 36, a figure of 1200 x 600 fits at 0.44 upright
  // and 0.64 turned, so it is turned; against a least scale of 0.6 it stays on one page.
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
  // Dividing by the scale turns the page's room into figure units: 770 points at 0.6 hold 1283
  // units. The room already excludes the caption line.
  const std::vector<double> xs = FigureCuts(f, w / least, false), ys = FigureCuts(f, h / least, true);
  const int columns = static_cast<int>(xs.size()) - 1, rows = static_cast<int>(ys.size()) - 1;
  // Each item handed to the parts it may fall on (by its anchor, or for a
  // line the parts its extent meets), so that the parts together cost as
  // much as the figure.
  const auto parts = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  std::vector<Drawing> of(parts);
  // The part holding x: the last cut at or before it.
  auto column = [&](double x) {
    // Agrees with PlaceFigurePart about an anchor on a cut: with cuts 0, 100, 200, x = 100 falls
    // in column 1. The clamp brings x = 200, the far edge, back into that last column.
    return std::clamp(static_cast<int>(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin()) - 1, 0, columns - 1);
  };
  auto row = [&](double y) {
    return std::clamp(static_cast<int>(std::upper_bound(ys.begin(), ys.end(), y) - ys.begin()) - 1, 0, rows - 1);
  };
  auto at = [&](int r, int c) -> Drawing& { return of[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)]; };
  for (const SymbolItem& s : f.symbols) at(row(s.y), column(s.x)).symbols.push_back(s);
  for (const TextItem& t : f.texts) {
    if (IsNumeral(t)) {
      // Every part of the row shows the numeral.
      for (int c = 0; c < columns; ++c) at(row(t.y), c).texts.push_back(t);
    } else {
      at(row(t.y), column(t.x)).texts.push_back(t);
    }
  }
  for (const LineItem& l : f.lines) {
    // Goes by the line's extent, which for a slanted line can include parts it misses; the
    // clipping leaves it out there.
    for (int r = row(std::min(l.y1, l.y2)); r <= row(std::max(l.y1, l.y2)); ++r) {
      for (int c = column(std::min(l.x1, l.x2)); c <= column(std::max(l.x1, l.x2)); ++c) at(r, c).lines.push_back(l);
    }
  }
  // A part with nothing on it gets no page.
  int used = 0;
  // Counted before any page is made, as each caption states the total.
  for (const Drawing& d : of) used += d.symbols.empty() && d.lines.empty() && d.texts.empty() ? 0 : 1;
  int part = 0;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      Drawing& mine = at(r, c);
      if (mine.symbols.empty() && mine.lines.empty() && mine.texts.empty()) continue;
      // The part takes the whole figure's size, because both functions below use it to recognise
      // the last row and column and to stop at the figure's edge.
      mine.width = f.width;
      mine.height = f.height;
      Drawing* page = newPage(wide);
      // The part number counts pages made, while the row and column give the place in the grid, so
      // the two can diverge when a part is skipped.
      page->texts.push_back(TextItem{"Partie " + std::to_string(++part) + " sur " + std::to_string(used) +
                                         " (rangée " + std::to_string(r + 1) + ", colonne " + std::to_string(c + 1) + ")",
                                     margin, margin + 9, 9, TextAlign::Left, true, w, 0, 0});
      const double x = xs[static_cast<std::size_t>(c)], y = ys[static_cast<std::size_t>(r)];
      const double cw = xs[static_cast<std::size_t>(c) + 1] - x, ch = ys[static_cast<std::size_t>(r) + 1] - y;
      PlaceFigurePart(mine, least, x, y, cw, ch, margin, margin + kCaption, *page);
      AddPartMarks(mine, least, x, y, cw, ch, margin, margin + kCaption, *page);
      // Releases the part's items once they are on the page, so the copies do not pile up beside
      // the finished pages.
      mine = Drawing{};
    }
  }
  return pages;
}

}  // namespace sylvane
