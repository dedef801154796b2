/*
 * Paints the family tree into the view's area. DrawFamilyTree clears and frames the area, then
 * TreePainter draws the couples' lines, the row numerals and the persons, in that order, because
 * each symbol blackens its own square and so hides the lines that run under it. Positions, visible
 * ranges and zoom come from the FamilyView; only the heights of the lines between rows are worked
 * out here. Lines are cut at the area's edge by AreaLine, while symbols and texts are left out
 * unless they fit whole. The canvas's colour, fill and text size are shared by all steps, so each
 * sets what it needs.
 */
#include "family_screen/family_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "text/cp437.h"
#include "text/risk_text.h"
#include "toolkit/text_output.h"
#include "widgets/fill_disc.h"

namespace sylvane {

namespace {

using family::Phenotype;
using family::Sex;

// The identifiers' text size: about 7 pixels a letter.
constexpr int kLabelTextSize = 12;
constexpr int kNormalTextSize = 22;
constexpr int kSelectionColour = LightGreen;
// The heights of the lines over a row, in pixels at the readable size:
// lanes, bridges and sibship levels this far apart, and the room over a
// row's symbols the sibship lines keep within.
constexpr double kLaneStep = kFamilyLineSizes.laneStep;
constexpr double kBridgeStep = 3;
constexpr double kLevelStep = 4;
constexpr double kLinesRoom = 36;

long Round(double v) { return std::lround(v); }

// The edges count as inside.
bool Inside(const TreeArea& area, int x1, int y1, int x2, int y2) {
  return x1 >= area.left && y1 >= area.top && x2 <= area.right && y2 <= area.bottom;
}

// Lives for one drawing: it holds references to the document and the view, and takes the area and
// the symbol radius once, so neither may change before Draw returns.
class TreePainter {
 public:
  TreePainter(Toolkit& tk, const FamilyDocument& document, const FamilyView& view,
              const family::FamilyModeResult* result)
      : tk_(tk), canvas_(tk.host.canvas()), document_(document), view_(view), result_(result),
        area_(view.area()), r_(view.Radius()) {}

  void Draw() {
    int first = 0;
    int last = -1;
    view_.VisibleRows(first, last);
    const FamilyPlacement& place = view_.placement();
    canvas_.SetColour(tk_.foregroundColour);
    for (std::size_t k = 0; k < place.couples.size(); ++k) {
      const FamilyCouple& couple = place.couples[k];
      const int row = place.row[static_cast<std::size_t>(couple.first)];
      // Partners may stand on different rows. With rows 2 and 3 the lines can reach row 4, so the
      // couple is skipped only when the first visible row is 5 or more, or the last is 1 or less.
      const int lower = std::max(row, place.row[static_cast<std::size_t>(couple.second)]);
      // The couple's lines reach from its row down to its children's.
      if (lower + 1 < first || row > last) continue;
      Couple(static_cast<int>(k));
    }
    Numerals(first, last);
    for (int row = first; row <= last; ++row) {
      std::size_t from = 0;
      std::size_t to = 0;
      view_.VisibleInRow(row, from, to);
      const std::vector<int>& persons = place.rows[static_cast<std::size_t>(row)];
      // `to` is one past the last visible person of the row.
      for (std::size_t k = from; k < to; ++k) Person(persons[k]);
    }
    SetTextSize(tk_, kNormalTextSize);
    canvas_.SetColour(tk_.foregroundColour);
  }

 private:
  double X(int p) const { return view_.ScreenX(p); }
  double Y(int p) const { return view_.ScreenY(p); }

  void Line(double x1, double y1, double x2, double y2) { AreaLine(canvas_, area_, x1, y1, x2, y2); }

  // The routed lines of couple k, the figure's own, each height placed
  // over its row as the figure places it: over a row's symbols its lanes,
  // the step, its bridges, then its sibship lines, at a few pixels a place
  // (fewer for a row of many levels, so that they stay under the labels
  // of the row above).
  void Couple(int k) {
    const FamilyLines& lines = view_.lines();
    // A double line lies d to each side of the routed one, and at least 1 pixel, so the two
    // strokes stay apart at small radii.
    const double d = std::max(1, r_ / 4);  // half the gap of a double line
    // The lines of all couples lie in one array: couple k owns those from first[k] up to, but not
    // including, first[k + 1], so `first` needs one entry more than there are couples.
    for (std::size_t i = lines.first[static_cast<std::size_t>(k)]; i < lines.first[static_cast<std::size_t>(k) + 1]; ++i) {
      const FamilyLine& line = lines.lines[i];
      const double x1 = view_.PlaneX(line.from.x), y1 = LineY(line.from.y);
      const double x2 = view_.PlaneX(line.to.x), y2 = LineY(line.to.y);
      if (!line.doubled) {
        Line(x1, y1, x2, y2);
      } else if (line.from.y == line.to.y) {
        // A line along one height is doubled by shifting it up and down, any other by shifting it
        // left and right. The test compares the routed heights, not the pixels, so rounding cannot
        // change the choice.
        Line(x1, y1 - d, x2, y2 - d);
        Line(x1, y1 + d, x2, y2 + d);
      } else {
        Line(x1 - d, y1, x2 - d, y2);
        Line(x1 + d, y1, x2 + d, y2);
      }
    }
  }

  // Turns a routed height, given as a row, a band and a place in that band, into a screen y.
  // Screen y grows downwards, so everything above the symbols is subtracted from `top`, the upper
  // edge of the row's symbols. The offsets are in pixels at the readable size and are multiplied
  // by the zoom.
  double LineY(const LineHeight& at) const {
    const FamilyPlacement& place = view_.placement();
    const auto row = static_cast<std::size_t>(at.row);
    const double z = view_.Zoom();
    const double top = view_.RowY(at.row) - r_;
    const int lanes = view_.lines().lanes[row];
    // Each band starts above the one below it, with a minimum. Without lanes or bridges the
    // bridges start at 8 and the sibship lines at 18; five bridges push the sibship lines up to 8
    // + 15 + 3 = 26.
    const double bridgeBase = std::max(8.0, 2.0 + lanes * kLaneStep + 4);
    const double sibshipBase = std::max(18.0, bridgeBase + place.bridges[row] * kBridgeStep + 3);
    const int levels = place.levels[row];
    // The levels share what is left of kLinesRoom, at 2 to 4 pixels each. From a base of 18, four
    // levels would get 6 and are held to 4, seven get 3, and ten get 2. A single level skips the
    // division, which would be by zero.
    const double levelStep =
        levels > 1 ? std::clamp((kLinesRoom - sibshipBase) / (levels - 1), 2.0, kLevelStep) : kLevelStep;
    switch (at.band) {
      case LineBand::Symbol:
        // Here the place counts in radii from the symbol's centre: -1 is its top edge and 1 its
        // bottom edge.
        return view_.RowY(at.row) + at.at * r_;
      case LineBand::Lane:
        return top - (2 + at.at * kLaneStep) * z;
      case LineBand::Step:
        return top - (2 + lanes * kLaneStep + 1) * z;
      case LineBand::Bridge:
        return top - (bridgeBase + at.at * kBridgeStep) * z;
      case LineBand::Twin:
        // Halfway between the sibship line of that level and the top of the symbols.
        return (top - (sibshipBase + at.at * levelStep) * z + top) / 2;
      case LineBand::Sibship:
        break;
    }
    return top - (sibshipBase + at.at * levelStep) * z;
  }

  void Numerals(int first, int last) {
    SetTextSize(tk_, kNormalTextSize);
    canvas_.SetColour(tk_.foregroundColour);
    for (int row = first; row <= last; ++row) {
      // Rows count from 0, the numerals from 1.
      const std::string numeral = RowNumeral(row + 1);
      const int h = canvas_.TextHeight(numeral);
      const int y = static_cast<int>(Round(view_.RowY(row))) - h / 2;
      const int x = area_.left + 6;
      if (!Inside(area_, x, y, x + canvas_.TextWidth(numeral), y + h)) continue;
      canvas_.OutText(x, y, numeral);
    }
  }

  void Person(int p) {
    const family::FamilyPerson& person = document_.family.persons[static_cast<std::size_t>(p)];
    const int x = static_cast<int>(Round(X(p)));
    const int y = static_cast<int>(Round(Y(p)));
    // `edge` is the half-width of the symbol with its surroundings: 15 for a radius of 10, and 4
    // for a radius of 2. The deceased stroke and the selection frame both use it, so the test
    // below covers them as well.
    const int edge = r_ + std::max(2, r_ / 2);
    if (!Inside(area_, x - edge, y - edge, x + edge, y + edge)) return;
    canvas_.SetColour(tk_.foregroundColour);
    DrawFamilySymbol(canvas_, SymbolOf(person, p, result_), x, y, r_);
    // Below a radius of 6 neither the letter nor the number is drawn. A hypothetical person shows
    // "P" even when its count is not 1.
    if (person.hypothetical && r_ >= 6) {
      SetTextSize(tk_, kLabelTextSize);
      canvas_.SetColour(Black);
      canvas_.OutText(x - canvas_.TextWidth("P") / 2, y - canvas_.TextHeight("P") / 2, "P");
    } else if (person.count != 1 && r_ >= 6) {
      // The number of siblings the symbol stands for, or "n", inside it:
      // the largest stroked text that fits the symbol, white on an
      // affected one.
      const std::string number = person.count == family::kUnknownCount ? "n" : std::to_string(person.count);
      const int room = 2 * r_ - 2;
      int size = std::max(1, 2 * r_);
      SetTextSize(tk_, size);
      while (size > 1 && (canvas_.TextWidth(number) > room || canvas_.TextHeight(number) > room)) SetTextSize(tk_, --size);
      canvas_.SetColour(person.phenotype == family::Phenotype::Affected ? White : Black);
      canvas_.OutText(x - canvas_.TextWidth(number) / 2, y - canvas_.TextHeight(number) / 2, number);
    }
    canvas_.SetColour(tk_.foregroundColour);
    if (person.deceased) Line(x - edge, y + edge, x + edge, y - edge);
    if (person.adopted != family::Adoption::None) {
      // Between brackets.
      const int h = r_ + 2;
      const int tip = std::max(2, r_ / 3);
      // `side` mirrors one bracket into the other: the bar stands h away from the centre and the
      // ticks run back towards the symbol.
      for (const int side : {-1, 1}) {
        const int bx = x + side * h;
        Line(bx, y - h, bx, y + h);
        Line(bx, y - h, bx - side * tip, y - h);
        Line(bx, y + h, bx - side * tip, y + h);
      }
    }
    // An arrow from the lower left, with its tip just outside the corner of the symbol's square.
    // It reaches beyond `edge`, so it may be cut at the area's border.
    if (person.proband) {
      const int tipX = x - r_ - 2;
      const int tipY = y + r_ + 2;
      const int tail = std::max(4, r_);
      Line(tipX, tipY, tipX - tail, tipY + tail);
      Line(tipX, tipY, tipX - std::max(2, tail / 2), tipY);
      Line(tipX, tipY, tipX, tipY + std::max(2, tail / 2));
    }
    // The frame comes after the symbol and its marks, so that none of them covers it.
    if (p == view_.Selected()) {
      canvas_.SetColour(kSelectionColour);
      canvas_.Rectangle(x - edge, y - edge, x + edge, y + edge);
      canvas_.SetColour(tk_.foregroundColour);
    }
    if (view_.Readable()) Labels(person, p, x, y + edge + 3);
  }

  // The identifier, and for a future child its risk of being affected.
  void Labels(const family::FamilyPerson& person, int p, int x, int y) {
    SetTextSize(tk_, kLabelTextSize);
    canvas_.SetColour(LightGrey);
    // No more than a room's width of letters is ever measured.
    std::string id = Cp437(person.id).substr(0, 16);
    // The name is shortened a letter at a time until it fits; in code page 437 a letter is one
    // byte, so pop_back cannot leave half a character.
    const int room = static_cast<int>(kFamilyRoom + kFamilyGap) - 4;
    while (!id.empty() && canvas_.TextWidth(id) > room) id.pop_back();
    Label(id, x, y);
    // A risk is written only when the mode shown is possible and the result reaches as far as this
    // person.
    if (person.hypothetical && result_ != nullptr && result_->possible &&
        static_cast<std::size_t>(p) < result_->affectedRisk.size()) {
      canvas_.SetColour(Yellow);
      Label(Cp437(RiskPercent(result_->affectedRisk[static_cast<std::size_t>(p)])), x,
            y + canvas_.TextHeight("X") + 3);
    }
  }

  void Label(const std::string& text, int x, int y) {
    const int w = canvas_.TextWidth(text);
    const int h = canvas_.TextHeight(text);
    // The right edge is x - w / 2 + w because halving rounds down: a width of 7 runs from x - 3 to
    // x + 4.
    if (text.empty() || !Inside(area_, x - w / 2, y, x - w / 2 + w, y + h)) return;
    canvas_.OutText(x - w / 2, y, text);
  }

  Toolkit& tk_;
  Canvas& canvas_;
  const FamilyDocument& document_;
  const FamilyView& view_;
  const family::FamilyModeResult* result_;
  TreeArea area_;
  int r_;
};

}  // namespace

// Draws nothing itself; a null result simply means no carrier dot.
FamilySymbol SymbolOf(const family::FamilyPerson& person, int p, const family::FamilyModeResult* result) {
  FamilySymbol symbol;
  symbol.shape = person.sex == Sex::Male ? SymbolShape::Square
                 : person.sex == Sex::Female ? SymbolShape::Disc
                                             : SymbolShape::Diamond;
  symbol.fill = person.phenotype == Phenotype::Normal     ? SymbolFill::Normal
                : person.phenotype == Phenotype::Affected ? SymbolFill::Affected
                                                          : SymbolFill::Unknown;
  // The dot is reserved for persons recorded as normal, so an affected or unknown phenotype is
  // never overlaid with a computed state.
  if (symbol.fill == SymbolFill::Normal && result != nullptr && result->possible &&
      static_cast<std::size_t>(p) < result->probabilities.size()) {
    // One copy makes a carrier under the recessive modes, and for a woman
    // under the X-linked recessive one; a man's one copy there is a/Y.
    const bool oneCopyCarries = result->mode == 0 || (result->mode == 2 && person.sex == Sex::Female);
    // Index 1 is the probability of exactly one copy; it has to exceed 0.99, so 0.99 itself gives
    // no dot.
    symbol.carrierDot = oneCopyCarries && result->probabilities[static_cast<std::size_t>(p)][1] > 0.99;
  }
  return symbol;
}

void DrawFamilySymbol(Canvas& canvas, const FamilySymbol& symbol, int x, int y, int r) {
  // Kept because the drawing calls below may change the colour; it is set again at the end.
  const int outline = canvas.Colour();
  const int colour = symbol.fill == SymbolFill::Normal ? White : symbol.fill == SymbolFill::Unknown ? LightCyan : Black;
  canvas.SetFill(SolidFill, Black);
  // Blackens the whole square first, so lines drawn earlier do not show through an affected square
  // or in the corners around a disc or a diamond.
  canvas.Bar(x - r, y - r, x + r, y + r);
  switch (symbol.shape) {
    case SymbolShape::Square:
      if (symbol.fill == SymbolFill::Affected) {
        // An affected square is the black just laid down plus an outline in the current colour.
        canvas.Rectangle(x - r, y - r, x + r, y + r);
      } else {
        canvas.SetFill(SolidFill, colour);
        canvas.Bar(x - r, y - r, x + r, y + r);
      }
      break;
    case SymbolShape::Disc:
      canvas.SetFill(SolidFill, colour);
      FillDisc(canvas, x, y, r);
      break;
    case SymbolShape::Diamond: {
      // The four points touch the middles of the square's sides, so a diamond is as wide and as
      // high as the other shapes.
      const std::array<Point, 4> diamond{{{x - r, y}, {x, y - r}, {x + r, y}, {x, y + r}}};
      canvas.SetFill(SolidFill, colour);
      canvas.FillPolygon(diamond);
      break;
    }
  }
  if (symbol.carrierDot) {
    canvas.SetFill(SolidFill, Red);
    // Seven tenths of the radius in whole pixels: 10 gives 7, 5 gives 3, and a radius of 1 would
    // give 0, hence the minimum.
    FillDisc(canvas, x, y, std::max(1, r * 7 / 10));
  }
  canvas.SetColour(outline);
  // The fill is left solid black, whatever the caller had set before.
  canvas.SetFill(SolidFill, Black);
}

// Cuts the segment before rounding, so the visible part keeps its slope, and draws nothing when no
// part lies inside. For an area from x = 10 to 30, a level line from 0 to 40 gets t0 = 10/40 and
// t1 = 30/40 and is drawn from 10 to 30.
void AreaLine(Canvas& canvas, const TreeArea& area, double x1, double y1, double x2, double y2) {
  // Liang-Barsky: the part of the segment inside the rectangle.
  double t0 = 0;
  double t1 = 1;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  // Tests one side of the area. A negative p means the segment enters across that side, which
  // raises t0; a positive one means it leaves, which lowers t1. False means nothing is left. With
  // p = 0 the segment runs parallel to the side, and q alone tells whether it is within, which
  // also avoids dividing by zero for a segment that is a single point.
  const auto clip = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!clip(-dx, x1 - area.left) || !clip(dx, area.right - x1) || !clip(-dy, y1 - area.top) ||
      !clip(dy, area.bottom - y1)) {
    return;
  }
  canvas.Line(static_cast<int>(Round(x1 + t0 * dx)), static_cast<int>(Round(y1 + t0 * dy)),
              static_cast<int>(Round(x1 + t1 * dx)), static_cast<int>(Round(y1 + t1 * dy)));
}

void DrawFamilyTree(Toolkit& tk, const FamilyDocument& document, const FamilyView& view,
                    const family::FamilyModeResult* result) {
  const TreeArea& area = view.area();
  Canvas& canvas = tk.host.canvas();
  canvas.SetFill(SolidFill, tk.backgroundColour);
  canvas.Bar(area.left, area.top, area.right, area.bottom);
  canvas.SetColour(tk.foregroundColour);
  // The frame lies one pixel outside the area, where the clipped lines and the fitted texts cannot
  // overwrite it.
  canvas.Rectangle(area.left - 1, area.top - 1, area.right + 1, area.bottom + 1);
  TreePainter(tk, document, view, result).Draw();
  // Comes last because the painter has changed the canvas's colours and fill.
  ApplyColours(tk);
}

}  // namespace sylvane
