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

long Round(double v) { return std::lround(v); }

bool Inside(const TreeArea& area, int x1, int y1, int x2, int y2) {
  return x1 >= area.left && y1 >= area.top && x2 <= area.right && y2 <= area.bottom;
}

class TreePainter {
 public:
  TreePainter(Toolkit& tk, const FamilyDocument& document, const FamilyView& view,
              const family::FamilyModeResult* result)
      : tk_(tk), canvas_(tk.host.canvas()), document_(document), view_(view), result_(result),
        area_(view.area()), r_(view.Radius()) {
    // Each person's twin group, for a family that has twins.
    const auto& family = document.family;
    if (!family.twins.empty()) {
      twinGroup_.assign(family.size(), -1);
      for (std::size_t g = 0; g < family.twins.size(); ++g) {
        for (const std::int32_t m : family.twins[g].members) {
          if (m >= 0 && static_cast<std::size_t>(m) < family.size()) twinGroup_[static_cast<std::size_t>(m)] = static_cast<int>(g);
        }
      }
    }
  }

  void Draw() {
    int first = 0;
    int last = -1;
    view_.VisibleRows(first, last);
    const FamilyPlacement& place = view_.placement();
    canvas_.SetColour(tk_.foregroundColour);
    for (const FamilyCouple& couple : place.couples) {
      const int row = place.row[static_cast<std::size_t>(couple.first)];
      const int lower = std::max(row, place.row[static_cast<std::size_t>(couple.second)]);
      // The couple's lines reach from its row down to its children's.
      if (lower + 1 < first || row > last) continue;
      Couple(couple);
    }
    Numerals(first, last);
    for (int row = first; row <= last; ++row) {
      std::size_t from = 0;
      std::size_t to = 0;
      view_.VisibleInRow(row, from, to);
      const std::vector<int>& persons = place.rows[static_cast<std::size_t>(row)];
      for (std::size_t k = from; k < to; ++k) Person(persons[k]);
    }
    SetTextSize(tk_, kNormalTextSize);
    canvas_.SetColour(tk_.foregroundColour);
  }

 private:
  double X(int p) const { return view_.ScreenX(p); }
  double Y(int p) const { return view_.ScreenY(p); }

  void Line(double x1, double y1, double x2, double y2) { AreaLine(canvas_, area_, x1, y1, x2, y2); }

  void Couple(const FamilyCouple& couple) {
    const double x1 = X(couple.first);
    const double y1 = Y(couple.first);
    const double x2 = X(couple.second);
    const double y2 = Y(couple.second);
    double midX = (x1 + x2) / 2;
    double midY = y1;
    if (!couple.sameRow) {
      Line(x1, y1 + r_, x2, y2 - r_);
      midX = x2;
      midY = y2;
    } else if (couple.adjacent) {
      const double offset = couple.consanguineous ? std::max(1, r_ / 4) : 0;
      Line(x1 + r_, y1 - offset, x2 - r_, y2 - offset);
      if (couple.consanguineous) Line(x1 + r_, y1 + offset, x2 - r_, y2 + offset);
    } else {
      // Over the persons between them.
      const double top = y1 - r_ - std::max(3.0, view_.RowPitch() / 8);
      Line(x1, y1 - r_, x1, top);
      Line(x2, y2 - r_, x2, top);
      Line(x1, top, x2, top);
      if (couple.consanguineous) Line(x1 + 2, top - 2, x2 - 2, top - 2);
      midY = top;
    }
    if (couple.children.empty()) return;
    const FamilyPlacement& place = view_.placement();
    const int childRow = place.row[static_cast<std::size_t>(couple.children.front())];
    const double sibshipY = view_.RowY(childRow) - view_.RowPitch() / 2 + (couple.sameRow ? 0 : r_);
    const double dropFrom = !couple.sameRow ? midY + r_ : midY;
    Line(midX, dropFrom, midX, sibshipY);
    double left = midX;
    double right = midX;
    const std::vector<double> apex = TwinApexes(couple.children);
    for (std::size_t j = 0; j < couple.children.size(); ++j) {
      const int child = couple.children[j];
      const double cx = X(child);
      // Twins come down from one point of the sibship line.
      const double from = std::isnan(apex[j]) ? cx : apex[j];
      left = std::min(left, from);
      right = std::max(right, from);
      Line(from, sibshipY, cx, Y(child) - r_);
      // A bar joins the lines of monozygotic twins halfway down.
      const bool nextTwin = j + 1 < couple.children.size() && !std::isnan(apex[j]) && apex[j + 1] == apex[j];
      if (nextTwin && ZygosityOf(child) == family::Zygosity::Monozygotic) {
        const double half = (sibshipY + Y(child) - r_) / 2;
        Line((from + cx) / 2, half, (from + X(couple.children[j + 1])) / 2, half);
      }
    }
    Line(left, sibshipY, right, sibshipY);
  }

  int GroupOf(int person) const { return twinGroup_.empty() ? -1 : twinGroup_[static_cast<std::size_t>(person)]; }
  family::Zygosity ZygosityOf(int person) const {
    const int g = GroupOf(person);
    return g < 0 ? family::Zygosity::Dizygotic : document_.family.twins[static_cast<std::size_t>(g)].zygosity;
  }

  // Per child: the x its twin line leaves the sibship line from (the middle
  // of a run of neighbouring twins of one group), or NaN.
  std::vector<double> TwinApexes(const std::vector<int>& children) const {
    std::vector<double> apex(children.size(), std::nan(""));
    if (twinGroup_.empty()) return apex;
    const FamilyPlacement& place = view_.placement();
    const auto groupOf = [&](int person) { return GroupOf(person); };
    for (std::size_t j = 0; j < children.size();) {
      const int g = groupOf(children[j]);
      std::size_t end = j + 1;
      while (g >= 0 && end < children.size() && groupOf(children[end]) == g &&
             place.row[static_cast<std::size_t>(children[end])] == place.row[static_cast<std::size_t>(children[j])] &&
             place.position[static_cast<std::size_t>(children[end])] ==
                 place.position[static_cast<std::size_t>(children[end - 1])] + 1) {
        ++end;
      }
      if (g >= 0 && end - j >= 2) {
        for (std::size_t q = j; q < end; ++q) apex[q] = (X(children[j]) + X(children[end - 1])) / 2;
      }
      j = end;
    }
    return apex;
  }

  void Numerals(int first, int last) {
    SetTextSize(tk_, kNormalTextSize);
    canvas_.SetColour(tk_.foregroundColour);
    for (int row = first; row <= last; ++row) {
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
    const int edge = r_ + std::max(2, r_ / 2);
    if (!Inside(area_, x - edge, y - edge, x + edge, y + edge)) return;
    canvas_.SetColour(tk_.foregroundColour);
    DrawFamilySymbol(canvas_, SymbolOf(person, p, result_), x, y, r_);
    if (person.hypothetical && r_ >= 6) {
      SetTextSize(tk_, kLabelTextSize);
      canvas_.SetColour(Black);
      canvas_.OutText(x - canvas_.TextWidth("P") / 2, y - canvas_.TextHeight("P") / 2, "P");
    }
    canvas_.SetColour(tk_.foregroundColour);
    if (person.deceased) Line(x - edge, y + edge, x + edge, y - edge);
    if (person.adopted != family::Adoption::None) {
      // Between brackets.
      const int h = r_ + 2;
      const int tip = std::max(2, r_ / 3);
      for (const int side : {-1, 1}) {
        const int bx = x + side * h;
        Line(bx, y - h, bx, y + h);
        Line(bx, y - h, bx - side * tip, y - h);
        Line(bx, y + h, bx - side * tip, y + h);
      }
    }
    if (person.proband) {
      const int tipX = x - r_ - 2;
      const int tipY = y + r_ + 2;
      const int tail = std::max(4, r_);
      Line(tipX, tipY, tipX - tail, tipY + tail);
      Line(tipX, tipY, tipX - std::max(2, tail / 2), tipY);
      Line(tipX, tipY, tipX, tipY + std::max(2, tail / 2));
    }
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
    const int room = static_cast<int>(kFamilyRoom + kFamilyGap) - 4;
    while (!id.empty() && canvas_.TextWidth(id) > room) id.pop_back();
    Label(id, x, y);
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
  std::vector<int> twinGroup_;  // per person, its twin group or -1; empty without twins
};

}  // namespace

FamilySymbol SymbolOf(const family::FamilyPerson& person, int p, const family::FamilyModeResult* result) {
  FamilySymbol symbol;
  symbol.shape = person.sex == Sex::Male ? SymbolShape::Square
                 : person.sex == Sex::Female ? SymbolShape::Disc
                                             : SymbolShape::Diamond;
  symbol.fill = person.phenotype == Phenotype::Normal     ? SymbolFill::Normal
                : person.phenotype == Phenotype::Affected ? SymbolFill::Affected
                                                          : SymbolFill::Unknown;
  if (symbol.fill == SymbolFill::Normal && result != nullptr && result->possible &&
      static_cast<std::size_t>(p) < result->probabilities.size()) {
    // One copy makes a carrier under the recessive modes, and for a woman
    // under the X-linked recessive one; a man's one copy there is a/Y.
    const bool oneCopyCarries = result->mode == 0 || (result->mode == 2 && person.sex == Sex::Female);
    symbol.carrierDot = oneCopyCarries && result->probabilities[static_cast<std::size_t>(p)][1] > 0.99;
  }
  return symbol;
}

void DrawFamilySymbol(Canvas& canvas, const FamilySymbol& symbol, int x, int y, int r) {
  const int outline = canvas.Colour();
  const int colour = symbol.fill == SymbolFill::Normal ? White : symbol.fill == SymbolFill::Unknown ? LightCyan : Black;
  canvas.SetFill(SolidFill, Black);
  canvas.Bar(x - r, y - r, x + r, y + r);
  switch (symbol.shape) {
    case SymbolShape::Square:
      if (symbol.fill == SymbolFill::Affected) {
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
      const std::array<Point, 4> diamond{{{x - r, y}, {x, y - r}, {x + r, y}, {x, y + r}}};
      canvas.SetFill(SolidFill, colour);
      canvas.FillPolygon(diamond);
      break;
    }
  }
  if (symbol.carrierDot) {
    canvas.SetFill(SolidFill, Red);
    FillDisc(canvas, x, y, std::max(1, r * 7 / 10));
  }
  canvas.SetColour(outline);
  canvas.SetFill(SolidFill, Black);
}

void AreaLine(Canvas& canvas, const TreeArea& area, double x1, double y1, double x2, double y2) {
  // Liang-Barsky: the part of the segment inside the rectangle.
  double t0 = 0;
  double t1 = 1;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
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
  canvas.Rectangle(area.left - 1, area.top - 1, area.right + 1, area.bottom + 1);
  TreePainter(tk, document, view, result).Draw();
  ApplyColours(tk);
}

}  // namespace sylvane
