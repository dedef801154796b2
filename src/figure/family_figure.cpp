#include "figure/family_figure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <queue>
#include <utility>
#include <vector>

#include "figure/figure_shares.h"
#include "figure/french_text.h"
#include "figure/legend.h"
#include "figure/pedigree_figure.h"

namespace sylvane {
namespace {

using family::Phenotype;
using family::Sex;

constexpr double kMargin = 28;
constexpr double kSymbol = 20;
constexpr double kCell = 74;
constexpr double kCompactCell = 50;
constexpr double kGap = 16;
constexpr double kNumeralColumn = 34;
constexpr double kLabelSize = 7;
constexpr double kProbabilitySize = 6.5;
constexpr double kLineStep = 8.5;
constexpr double kLinesRoom = 28;
constexpr double kSibshipDrop = 12;
constexpr double kMiscarriageScale = 0.6;  // a miscarriage's triangle beside a symbol
constexpr double kBracketGap = 3;  // between an adopted person's symbol and its brackets
constexpr double kBracketTip = 3;  // the brackets' short strokes
constexpr double kDash = 3, kDashGap = 2;  // the line to a child adopted in
constexpr double kLevelStep = 5;  // between two levels of sibship lines
constexpr double kBridgeDrop = 9;  // the lowest bridge over a row, above its symbols
// The lanes of partner lines that join two rows, just above a row's symbols.
constexpr double kLaneDrop = 2;
constexpr double kLaneStep = 1.5;
constexpr double kBridgeStep = 3;  // between two levels of bridges
constexpr double kLargestCell = 120;
constexpr std::size_t kLongestIdentifier = 24;

int GridSex(Sex sex) { return sex == Sex::Male ? 0 : sex == Sex::Female ? 1 : 2; }

class FamilyFigureBuilder {
 public:
  FamilyFigureBuilder(const family::Family& family, const FamilyFigureOptions& options)
      : family_(family), options_(options), mode_(std::clamp(options.mode, 0, 3)) {}

  FamilyFigure Build() {
    FamilyFigure figure;
    const bool printed = options_.result != nullptr && options_.printProbabilities && options_.result->possible;
    double cell = options_.cell > 0 ? options_.cell : printed ? kCell : kCompactCell;
    // Room for the identifiers, within reason: a longer one is cut.
    bool anyId = false;
    for (const family::FamilyPerson& p : family_.persons) {
      if (p.id.empty()) continue;
      anyId = true;
      cell = std::max(cell, std::min(kLargestCell, EstimatedTextWidth(ShortIdentifier(p.id, kLongestIdentifier),
                                                                      kLabelSize) + 10));
    }
    const double gap = options_.gap > 0 ? options_.gap : kGap;
    figure.placement = PlaceFamily(family_, cell, gap);
    if (!family_.twins.empty()) {
      twinGroup_.assign(family_.size(), -1);
      for (std::size_t g = 0; g < family_.twins.size(); ++g) {
        for (const std::int32_t m : family_.twins[g].members) {
          if (m >= 0 && static_cast<std::size_t>(m) < family_.size()) twinGroup_[static_cast<std::size_t>(m)] = static_cast<int>(g);
        }
      }
    }
    const FamilyPlacement& place = figure.placement;
    cell_ = cell;
    const double pitch = kSymbol + 12 + (anyId ? kLineStep : 0) + (printed ? 3 * kLineStep : 0) + kLinesRoom;

    Title();
    const double treeLeft = treeLeft_;
    // Rows a pitch apart, and further for a row whose sibship lines stand
    // at several levels.
    Lanes(place);
    rowY_.assign(place.rows.size(), 0);
    double y = treeTop_ + kSymbol / 2 + 4;
    sibshipBase_.assign(place.rows.size(), kSibshipDrop);
    bridgeBase_.assign(place.rows.size(), kBridgeDrop);
    for (std::size_t r = 0; r < place.rows.size(); ++r) {
      // Just above a row's symbols the lanes of the partner lines that pass
      // it, over them its bridges, and over those its sibship lines.
      bridgeBase_[r] = std::max(kBridgeDrop, kLaneDrop + lanesOver_[r] * kLaneStep + 2);
      sibshipBase_[r] = std::max(kSibshipDrop, bridgeBase_[r] + place.bridges[r] * kBridgeStep + 2);
      if (r > 0) y += pitch;
      y += sibshipBase_[r] - kSibshipDrop;
      if (place.levels[r] > 1) y += (place.levels[r] - 1) * kLevelStep;
      rowY_[r] = y;
    }
    auto centreY = [&](int row) { return rowY_[static_cast<std::size_t>(row)]; };
    auto X = [&](int p) { return treeLeft + place.x[static_cast<std::size_t>(p)]; };
    double bottom = treeTop_;
    for (std::size_t r = 0; r < place.rows.size(); ++r) {
      drawing_.texts.push_back(TextItem{RomanNumeral(static_cast<int>(r) + 1), kMargin, centreY(static_cast<int>(r)) + 4,
                                        10, TextAlign::Left, true, kNumeralColumn - 4, 0, 0});
    }
    for (std::size_t i = 0; i < family_.size(); ++i) {
      const int p = static_cast<int>(i);
      bottom = std::max(bottom, Person(p, X(p), centreY(place.row[i]), place, printed));
    }
    for (std::size_t k = 0; k < place.couples.size(); ++k) {
      CoupleLines(static_cast<int>(k), place, X, centreY);
    }
    drawing_.width = std::max({treeLeft + place.width + kMargin, kLegendMinWidth + 2 * kMargin, titleWidth_});
    legend_.diamondText = "sexe inconnu";
    legend_.notationMode = printed ? mode_ : -1;
    legend_.unknownSexNotation = legend_.diamonds;
    const double legendHeight = AddLegend(drawing_, legend_, kMargin, bottom + 16, drawing_.width - 2 * kMargin);
    drawing_.height = bottom + 16 + legendHeight + kMargin;
    for (TextItem& text : drawing_.texts) {
      if (text.maxWidth == 0) text.maxWidth = drawing_.width - 2 * kMargin;
    }
    figure.drawing = std::move(drawing_);
    figure.ok = true;
    return figure;
  }

 private:
  void Title() {
    if (!options_.title) {
      treeTop_ = kMargin;
      return;
    }
    const std::string name = family_.name.empty() ? "Famille" : family_.name;
    const ProbabilitySource source = options_.result != nullptr ? ProbabilitySource::Exact : ProbabilitySource::None;
    const std::string subtitle = FigureSubtitle(mode_, source, options_.noModeCompatible, 0);
    const FigureTitleBlock block = AddFigureTitle(drawing_, name, subtitle, options_.note, kMargin);
    titleWidth_ = block.width;
    treeTop_ = block.treeTop;
  }

  // The symbol and texts of one person; returns the lowest point they reach.
  double Person(int p, double x, double y, const FamilyPlacement& place, bool printed) {
    const family::FamilyPerson& person = family_.persons[static_cast<std::size_t>(p)];
    const int row = place.row[static_cast<std::size_t>(p)] + 1;
    const int slot = place.position[static_cast<std::size_t>(p)];
    SymbolItem symbol;
    symbol.kind = person.sex == Sex::Male ? SymbolKind::Square
                  : person.sex == Sex::Female ? SymbolKind::Circle
                                              : SymbolKind::Diamond;
    symbol.x = x;
    symbol.y = y;
    symbol.size = kSymbol;
    symbol.filled = person.phenotype == Phenotype::Affected;
    symbol.unknownMark = person.phenotype == Phenotype::Unknown;
    symbol.generation = row;
    symbol.slot = slot;
    symbol.proband = person.proband;
    symbol.deceased = person.deceased;
    symbol.pregnancy = person.hypothetical || person.birth == family::Birth::Pregnancy;
    if (person.birth == family::Birth::Miscarriage) {
      symbol.kind = SymbolKind::Triangle;
      symbol.size = kSymbol * kMiscarriageScale;
    }
    PersonShares shares;
    const family::FamilyModeResult* result = options_.result;
    if (result != nullptr && result->possible && static_cast<std::size_t>(p) < result->probabilities.size()) {
      shares.known = true;
      shares.share = result->probabilities[static_cast<std::size_t>(p)];
      MarkFacts facts;
      facts.mode = mode_;
      facts.affected = symbol.filled;
      facts.unknownPhenotype = symbol.unknownMark;
      facts.oneCopyIsCarrier = mode_ == 0 || (mode_ == 2 && person.sex == Sex::Female);
      facts.known = true;
      facts.oneCopy = shares.share[1];
      facts.affectedProbability = static_cast<std::size_t>(p) < result->affectedRisk.size()
                                      ? result->affectedRisk[static_cast<std::size_t>(p)]
                                      : 0.0;
      const PersonMark mark = MarkFor(facts);
      symbol.carrierDot = mark == PersonMark::CarrierDot;
      symbol.presumedAffected = mark == PersonMark::PresumedAffected;
    }
    drawing_.symbols.push_back(symbol);
    if (person.adopted != family::Adoption::None) Brackets(x, y, row, slot);
    legend_.men = legend_.men || person.sex == Sex::Male;
    legend_.women = legend_.women || person.sex == Sex::Female;
    legend_.diamonds = legend_.diamonds || person.sex == Sex::Unknown;
    legend_.affected = legend_.affected || symbol.filled;
    legend_.carrier = legend_.carrier || symbol.carrierDot;
    legend_.presumedAffected = legend_.presumedAffected || symbol.presumedAffected;
    legend_.unknownPhenotype = legend_.unknownPhenotype || symbol.unknownMark;
    legend_.proband = legend_.proband || symbol.proband;
    legend_.deceased = legend_.deceased || symbol.deceased;
    legend_.pregnancy = legend_.pregnancy || symbol.pregnancy;

    const double room = cell_ - 8;
    double baseline = y + kSymbol / 2 + 10;
    if (person.birth == family::Birth::Stillbirth) {
      drawing_.texts.push_back(TextItem{"SB", x, baseline, kLabelSize, TextAlign::Centre, true, room, row, slot});
      baseline += kLineStep;
    }
    drawing_.texts.push_back(
        TextItem{FamilyLabel(place, p), x, baseline, kLabelSize, TextAlign::Centre, false, room, row, slot});
    if (!person.id.empty()) {
      baseline += kLineStep;
      drawing_.texts.push_back(TextItem{ShortIdentifier(person.id, kLongestIdentifier), x, baseline, kLabelSize,
                                        TextAlign::Centre, false, room, row, slot});
    }
    if (person.age || person.year) {
      // The year of birth and the age, as the file gives them: "1950", "45 ans", "1950, 45 ans".
      std::string when = person.year ? std::to_string(*person.year) : std::string();
      if (person.age) {
        if (!when.empty()) when += ", ";
        when += std::to_string(*person.age) + (*person.age > 1 ? " ans" : " an");
      }
      baseline += kLineStep;
      drawing_.texts.push_back(TextItem{when, x, baseline, kLabelSize, TextAlign::Centre, false, room, row, slot});
    }
    if (printed) {
      for (const std::string& line : ProbabilityLines(mode_, GridSex(person.sex), shares)) {
        baseline += kLineStep;
        drawing_.texts.push_back(TextItem{line, x, baseline, kProbabilitySize, TextAlign::Centre, false, room, row, slot});
      }
    }
    return baseline + 3;
  }

  template <class XOf, class YOf>
  void CoupleLines(int k, const FamilyPlacement& place, XOf X, YOf centreY) {
    const FamilyCouple& c = place.couples[static_cast<std::size_t>(k)];
    const double h = kSymbol / 2;
    const int row = place.row[static_cast<std::size_t>(c.first)];
    const double y = centreY(row);
    const double left = X(c.first), right = X(c.second);
    const int g = row + 1, s = place.position[static_cast<std::size_t>(c.first)];
    auto line = [&](LineRole role, double x1, double y1, double x2, double y2, bool doubled) {
      LineItem l{role, x1, y1, x2, y2, g, s, doubled};
      l.group = k;
      drawing_.lines.push_back(l);
    };
    legend_.consanguineous = legend_.consanguineous || c.consanguineous;
    double descentX = (left + right) / 2;
    double descentTop = y;
    int childrenRow = row + 1;
    if (!c.sameRow) {
      // Partners in two rows: from the upper one's side into the free space
      // beside it, down through the free space of each row between, down
      // beside the other to its centre's height and into its side; the line
      // of descent leaves that last stretch.
      const int lowRow = place.row[static_cast<std::size_t>(c.second)];
      // The side towards the other, unless a partner stands there.
      double sign = right >= left ? 1 : -1;
      const std::vector<int>& members = place.rows[static_cast<std::size_t>(row)];
      const auto at = static_cast<std::size_t>(place.position[static_cast<std::size_t>(c.first)] - 1);
      auto joined = [&](double side) {
        return side > 0 ? place.partnerOnRight[static_cast<std::size_t>(members[at])]
                        : at > 0 && place.partnerOnRight[static_cast<std::size_t>(members[at - 1])];
      };
      if (joined(sign) && !joined(-sign)) sign = -sign;
      // Each such couple on a lane of its own, its columns and steps a
      // little apart from the others', so that two of them passing the same
      // gap do not run along each other.
      const int lane = lane_[static_cast<std::size_t>(k)];
      // Never the middle of a gap itself, where the line of descent from a
      // bridge comes down.
      // At most four steps aside, so as to stay clear of the symbols.
      const double shift = (lane % 2 == 0 ? 1 : -1) * ((lane / 2) % 4 + 1) * kLaneStep;
      const double rise = kLaneDrop + lane * kLaneStep;
      std::vector<std::pair<double, double>> path;
      double x;
      if (joined(sign)) {
        // Partners on both sides: up from its top beside the line from its
        // parents, over a partner, and down the nearest free gap.
        x = FreeColumn(place, row, left - treeLeft_, cell_) + treeLeft_ + shift;
        const double from = left + (x > left ? 1 : -1) * h * (0.3 + 0.15 * (lane % 4));
        path = {{from, y - h}, {from, y - h - rise}, {x, y - h - rise}};
      } else {
        // Nearer the partner than the middle of the gap, where other lines
        // pass.
        // Two such lines leaving one person on one side leave at heights
        // of their own.
        const double out = y + ((lane % 8) - 3.5) * (h / 5);
        x = left + sign * 0.4 * cell_ + shift;
        path = {{left + sign * h, out}, {x, out}};
      }
      const double entry = treeLeft_ + c.entryX;
      for (int r = row; r < lowRow; ++r) {
        const double step = centreY(r + 1) - h - rise;
        path.emplace_back(x, step);
        x = r + 1 == lowRow ? entry : FreeColumn(place, r + 1, entry - treeLeft_, cell_) + treeLeft_ + shift;
        path.emplace_back(x, step);
      }
      const double low = centreY(lowRow);
      descentX = treeLeft_ + c.descentX;
      descentTop = low + ((lane % 8) - 3.5) * (h / 5);
      if (c.entryFromAbove) {
        // The last step runs over everything the line needs there: from
        // where it came down, to the top it enters and to the line of
        // descent.
        const double step = path.back().second;
        const double reach = c.children.empty() ? entry : descentX;
        path.pop_back();  // the step's end: drawn below as part of the whole step
        const double from = path.back().first;
        const double lo = std::min({from, entry, reach}), hi = std::max({from, entry, reach});
        for (std::size_t q = 0; q + 1 < path.size(); ++q) {
          if (path[q] != path[q + 1]) {
            line(LineRole::Partner, path[q].first, path[q].second, path[q + 1].first, path[q + 1].second,
                 c.consanguineous);
          }
        }
        if (lo < hi) line(LineRole::Partner, lo, step, hi, step, c.consanguineous);
        line(LineRole::Partner, entry, step, entry, low - h, c.consanguineous);
        descentTop = step;
      } else {
        // At a height of its own, as it left.
        const double into = low + ((lane % 8) - 3.5) * (h / 5);
        path.emplace_back(entry, into);
        path.emplace_back(entry < right ? right - h : right + h, into);
        for (std::size_t q = 0; q + 1 < path.size(); ++q) {
          if (path[q] != path[q + 1]) {
            line(LineRole::Partner, path[q].first, path[q].second, path[q + 1].first, path[q + 1].second,
                 c.consanguineous);
          }
        }
      }
      childrenRow = lowRow + 1;
    } else if (c.adjacent) {
      line(LineRole::Partner, left + h, y, right - h, y, c.consanguineous);
    } else {
      // Over the persons between them: up from each partner's top, across
      // above the row, at a height of its own so that bridges do not merge.
      // Its ends stand further in the higher it is, so that two bridges
      // from one person do not share their way up.
      const double bridge = y - h - bridgeBase_[static_cast<std::size_t>(row)] - kBridgeStep * c.bridgeLevel;
      const double in = h * (0.2 + 0.6 * c.bridgeLevel / std::max(1, place.bridges[static_cast<std::size_t>(row)] - 1));
      const double a = left + in, b = right - in;
      line(LineRole::Partner, a, y - h, a, bridge, false);
      line(LineRole::Partner, a, bridge, b, bridge, c.consanguineous);
      line(LineRole::Partner, b, bridge, b, y - h, false);
      // The line of descent leaves the bridge between the left partner and
      // its neighbour, where no one stands.
      descentX = treeLeft_ + c.descentX;
      descentTop = bridge;
    }
    if (c.children.empty()) return;
    // The sibship line stands above the row under the parents', where the
    // children are unless they were brought down beside a partner.
    const int topRow = childrenRow;
    const double sibship = centreY(topRow) - h - sibshipBase_[static_cast<std::size_t>(topRow)] - c.sibshipLevel * kLevelStep;
    // Each child's way down: straight from the sibship line, or for a child
    // drawn further down (beside a partner from a later generation) through
    // the free space between the persons of every row it passes, with
    // steps just above each row.
    std::vector<std::vector<std::pair<double, double>>> paths;
    double lo = descentX, hi = descentX;
    // Twins of the row come down from one point of the sibship line, the
    // middle of their run of neighbours.
    const std::vector<double> apex = TwinApexes(c.children, place, topRow, X);
    for (std::size_t j = 0; j < c.children.size(); ++j) {
      const int child = c.children[j];
      const int childRow = place.row[static_cast<std::size_t>(child)];
      const double cx = X(child);
      std::vector<std::pair<double, double>> path;
      double x = childRow == topRow ? cx : FreeColumn(place, topRow, cx - treeLeft_, cell_) + treeLeft_;
      if (!std::isnan(apex[j])) x = apex[j];
      path.emplace_back(x, sibship);
      for (int r = topRow; r < childRow; ++r) {
        const double step = centreY(r + 1) - h - kSibshipDrop / 2;
        path.emplace_back(x, step);
        x = r + 1 == childRow ? cx : FreeColumn(place, r + 1, cx - treeLeft_, cell_) + treeLeft_;
        path.emplace_back(x, step);
      }
      const bool small = family_.persons[static_cast<std::size_t>(child)].birth == family::Birth::Miscarriage;
      path.emplace_back(cx, centreY(childRow) - (small ? h * kMiscarriageScale : h));
      lo = std::min(lo, path.front().first);
      hi = std::max(hi, path.front().first);
      paths.push_back(std::move(path));
    }
    line(LineRole::Descent, descentX, descentTop, descentX, sibship, false);
    line(LineRole::Sibship, lo, sibship, hi, sibship, false);
    TwinMarks(c.children, apex, sibship, centreY(topRow) - h, X, line);
    for (std::size_t j = 0; j < c.children.size(); ++j) {
      const int child = c.children[j];
      const auto& path = paths[j];
      // A child adopted in hangs from his adoptive parents by a dashed line.
      const bool dashed = family_.persons[static_cast<std::size_t>(child)].adopted == family::Adoption::In;
      for (std::size_t q = 0; q + 1 < path.size(); ++q) {
        if (path[q] == path[q + 1]) continue;
        const auto [ax, ay] = path[q];
        const auto [bx, by] = path[q + 1];
        const double length = std::hypot(bx - ax, by - ay);
        const int dashes = dashed ? std::max(1, static_cast<int>(length / (kDash + kDashGap))) : 0;
        for (int d = 0; d <= dashes; ++d) {
          double t0 = 0, t1 = 1;
          if (dashed) {
            t0 = d * (kDash + kDashGap) / length;
            t1 = std::min(1.0, t0 + kDash / length);
            if (t0 >= 1.0) break;
          }
          LineItem l{LineRole::Child, ax + (bx - ax) * t0, ay + (by - ay) * t0, ax + (bx - ax) * t1, ay + (by - ay) * t1,
                     place.row[static_cast<std::size_t>(child)] + 1, place.position[static_cast<std::size_t>(child)], false};
          l.group = k;
          drawing_.lines.push_back(l);
          if (!dashed) break;
        }
      }
    }
  }

  // An adopted person's symbol between square brackets.
  void Brackets(double x, double y, int row, int slot) {
    const double h = kSymbol / 2 + kBracketGap;
    for (const double side : {-1.0, 1.0}) {
      const double edge = x + side * h;
      const double tip = edge - side * kBracketTip;
      for (const auto& [x1, y1, x2, y2] : {std::array<double, 4>{edge, y - h, edge, y + h},
                                           std::array<double, 4>{edge, y - h, tip, y - h},
                                           std::array<double, 4>{edge, y + h, tip, y + h}}) {
        drawing_.lines.push_back(LineItem{LineRole::Other, x1, y1, x2, y2, row, slot, false});
      }
    }
  }

  // Per child of a sibship: the x of the point its twin line leaves the
  // sibship line from, or NaN for a child drawn on its own (no twin, or no
  // co-twin beside it in the row): the middle of each run of neighbours of
  // one twin group.
  template <class XOf>
  std::vector<double> TwinApexes(const std::vector<int>& children, const FamilyPlacement& place, int row,
                                 XOf X) const {
    std::vector<double> apex(children.size(), std::nan(""));
    if (twinGroup_.empty()) return apex;
    const auto groupOf = [&](std::size_t j) {
      const int child = children[j];
      return place.row[static_cast<std::size_t>(child)] == row ? twinGroup_[static_cast<std::size_t>(child)] : -1;
    };
    for (std::size_t j = 0; j < children.size();) {
      const int g = groupOf(j);
      std::size_t end = j + 1;
      while (g >= 0 && end < children.size() && groupOf(end) == g &&
             place.position[static_cast<std::size_t>(children[end])] ==
                 place.position[static_cast<std::size_t>(children[end - 1])] + 1) {
        ++end;
      }
      if (g >= 0 && end - j >= 2) {
        const double middle = (X(children[j]) + X(children[end - 1])) / 2;
        for (std::size_t q = j; q < end; ++q) apex[q] = middle;
      }
      j = end;
    }
    return apex;
  }

  // The marks of each run of twins: a bar across the lines of monozygotic
  // twins halfway down, a "?" under the point of twins of unknown zygosity.
  template <class XOf, class Line>
  void TwinMarks(const std::vector<int>& children, const std::vector<double>& apex, double sibship, double tops,
                 XOf X, Line& line) {
    for (std::size_t j = 0; j < children.size();) {
      if (std::isnan(apex[j])) {
        ++j;
        continue;
      }
      std::size_t end = j + 1;
      while (end < children.size() && apex[end] == apex[j]) ++end;
      const family::Zygosity zygosity =
          family_.twins[static_cast<std::size_t>(twinGroup_[static_cast<std::size_t>(children[j])])].zygosity;
      const double half = (sibship + tops) / 2;
      const auto at = [&](int child) { return (apex[j] + X(child)) / 2; };  // halfway along a twin's line
      if (zygosity == family::Zygosity::Monozygotic) {
        line(LineRole::Sibship, at(children[j]), half, at(children[end - 1]), half, false);
      } else if (zygosity == family::Zygosity::Unknown) {
        drawing_.texts.push_back(TextItem{"?", apex[j], half + kLabelSize / 3, kLabelSize, TextAlign::Centre});
      }
      j = end;
    }
  }

  // A lane for each couple in two rows, from the upper row to the lower:
  // first-fit by upper row, so that two couples whose lines pass one row
  // never share a lane; and the lanes each row needs.
  void Lanes(const FamilyPlacement& place) {
    lane_.assign(place.couples.size(), -1);
    lanesOver_.assign(place.rows.size(), 0);
    std::vector<int> crossing;
    for (std::size_t k = 0; k < place.couples.size(); ++k) {
      if (!place.couples[k].sameRow) crossing.push_back(static_cast<int>(k));
    }
    auto top = [&](int k) { return place.row[static_cast<std::size_t>(place.couples[static_cast<std::size_t>(k)].first)]; };
    auto bottom = [&](int k) { return place.row[static_cast<std::size_t>(place.couples[static_cast<std::size_t>(k)].second)]; };
    std::stable_sort(crossing.begin(), crossing.end(), [&](int a, int b) { return top(a) < top(b); });
    std::priority_queue<int, std::vector<int>, std::greater<>> free;
    using Busy = std::pair<int, int>;  // the last row a lane is used in, the lane
    std::priority_queue<Busy, std::vector<Busy>, std::greater<>> busy;
    int lanes = 0;
    for (int k : crossing) {
      while (!busy.empty() && busy.top().first < top(k)) {
        free.push(busy.top().second);
        busy.pop();
      }
      if (free.empty()) free.push(lanes++);
      const int lane = free.top();
      free.pop();
      lane_[static_cast<std::size_t>(k)] = lane;
      busy.emplace(bottom(k), lane);
      for (int r = top(k); r <= bottom(k); ++r) {
        lanesOver_[static_cast<std::size_t>(r)] = std::max(lanesOver_[static_cast<std::size_t>(r)], lane + 1);
      }
    }
  }

  const family::Family& family_;
  const FamilyFigureOptions& options_;
  int mode_;
  double cell_ = kCell;
  LegendContent legend_;
  Drawing drawing_;
  double treeTop_ = 0;
  double titleWidth_ = 0;
  double treeLeft_ = kMargin + kNumeralColumn;
  std::vector<double> rowY_;  // the centre of each row's symbols
  std::vector<int> lane_;        // per couple in two rows, its lane; -1 for the others
  std::vector<int> lanesOver_;   // per row, the lanes in use just above it
  std::vector<double> bridgeBase_;  // per row, the lowest bridge above its symbols' tops
  std::vector<double> sibshipBase_;  // per row, the lowest sibship line above its symbols' tops
  std::vector<int> twinGroup_;  // per person, its twin group or -1; empty for a family without twins
};

}  // namespace

std::string FamilyLabel(const FamilyPlacement& placement, int person) {
  return RomanNumeral(placement.row[static_cast<std::size_t>(person)] + 1) + "-" +
         std::to_string(placement.position[static_cast<std::size_t>(person)]);
}

std::string ShortIdentifier(const std::string& id, std::size_t characters) {
  std::size_t count = 0, i = 0;
  for (; i < id.size(); ++i) {
    if ((static_cast<unsigned char>(id[i]) & 0xC0) != 0x80 && count++ == characters) break;
  }
  if (i >= id.size()) return id;
  // Cut before the character that would be one too many, and one more for the ellipsis.
  std::size_t cut = i;
  do {
    --cut;
  } while (cut > 0 && (static_cast<unsigned char>(id[cut]) & 0xC0) == 0x80);
  return id.substr(0, cut) + "…";
}

FamilyFigure BuildFamilyFigure(const family::Family& family, const FamilyFigureOptions& options) {
  if (family.persons.empty()) {
    FamilyFigure figure;
    figure.message = "la famille est vide";
    return figure;
  }
  return FamilyFigureBuilder(family, options).Build();
}

}  // namespace sylvane
