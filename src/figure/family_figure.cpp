/*
 * Turns a family into a drawing with its placement and a legend. Build fixes the cell width, has
 * the persons placed and the lines routed, then works out each row's height. Person and Lines use
 * those heights to add symbols, texts and strokes to one shared Drawing, and note in one shared
 * LegendContent what was used. The legend therefore comes last, under the lowest text, and only
 * then are the page's width and height known.
 */
#include "figure/family_figure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "figure/figure_shares.h"
#include "figure/french_text.h"
#include "figure/legend.h"
#include "figure/pedigree_figure.h"
#include "placement/family_lines.h"

namespace sylvane {
namespace {

using family::Phenotype;
using family::Sex;

constexpr double kMargin = 28;
constexpr double kSymbol = 20;
// The cell is this wide when probabilities are printed under the persons, and kCompactCell wide
// when they are not, unless the options give a width.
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
// A dash and its gap together repeat every 5 points.
constexpr double kDash = 3, kDashGap = 2;  // the line to a child adopted in
constexpr double kLevelStep = 5;  // between two levels of sibship lines
constexpr double kBridgeDrop = 9;  // the lowest bridge over a row, above its symbols
// The lanes of partner lines that join two rows, just above a row's symbols.
constexpr double kLaneDrop = 2;
constexpr double kLaneStep = 1.5;
constexpr double kBridgeStep = 3;  // between two levels of bridges
constexpr double kLargestCell = 120;
constexpr std::size_t kLongestIdentifier = 24;

// The sex as the index ProbabilityLines takes: 0 male, 1 female, 2 for anything else.
int GridSex(Sex sex) { return sex == Sex::Male ? 0 : sex == Sex::Female ? 1 : 2; }

// Serves for one figure: Build moves the drawing out at its end. It keeps references to the family
// and the options, so both must outlive it.
class FamilyFigureBuilder {
 public:
  // The mode is clamped to 0..3 here; the methods read mode_, not the option.
  FamilyFigureBuilder(const family::Family& family, const FamilyFigureOptions& options)
      : family_(family), options_(options), mode_(std::clamp(options.mode, 0, 3)) {}

  FamilyFigure Build() {
    FamilyFigure figure;
    // Probabilities need a result, the option and a possible family; without any one of these the
    // compact layout is used.
    const bool printed = options_.result != nullptr && options_.printProbabilities && options_.result->possible;
    double cell = options_.cell > 0 ? options_.cell : printed ? kCell : kCompactCell;
    // Room for the identifiers, within reason: a longer one is cut.
    bool anyId = false;
    for (const family::FamilyPerson& p : family_.persons) {
      if (p.id.empty()) continue;
      anyId = true;
      // An estimated width of 80 asks for a cell of 90. The identifiers can widen the cell to 120
      // at most, but a wider one from the options is kept. The 10 added covers the 8 that Person
      // takes off for its text room.
      cell = std::max(cell, std::min(kLargestCell, EstimatedTextWidth(ShortIdentifier(p.id, kLongestIdentifier),
                                                                      kLabelSize) + 10));
    }
    const double gap = options_.gap > 0 ? options_.gap : kGap;
    figure.placement = PlaceFamily(family_, cell, gap);
    const FamilyPlacement& place = figure.placement;
    cell_ = cell;
    // The distance between the centres of two rows, before any extra for lines. With identifiers
    // and probabilities it is 20 + 12 + 8.5 + 25.5 + 28 = 94; with neither it is 60.
    const double pitch = kSymbol + 12 + (anyId ? kLineStep : 0) + (printed ? 3 * kLineStep : 0) + kLinesRoom;

    Title();
    const double treeLeft = treeLeft_;
    // Rows a pitch apart, and further for a row whose sibship lines stand
    // at several levels.
    const FamilyLines routed = RouteFamilyLines(place, family_, LineSizes{kSymbol, kLaneStep, kMiscarriageScale});
    const std::vector<int>& lanesOver = routed.lanes;
    rowY_.assign(place.rows.size(), 0);
    double y = treeTop_ + kSymbol / 2 + 4;
    sibshipBase_.assign(place.rows.size(), kSibshipDrop);
    bridgeBase_.assign(place.rows.size(), kBridgeDrop);
    for (std::size_t r = 0; r < place.rows.size(); ++r) {
      // Just above a row's symbols the lanes of the partner lines that pass
      // it, over them its bridges, and over those its sibship lines.
      bridgeBase_[r] = std::max(kBridgeDrop, kLaneDrop + lanesOver[r] * kLaneStep + 2);
      // No bridge leaves the usual 12, since 9 + 0 + 2 is less; one bridge over a base of 9 gives
      // 14.
      sibshipBase_[r] = std::max(kSibshipDrop, bridgeBase_[r] + place.bridges[r] * kBridgeStep + 2);
      if (r > 0) y += pitch;
      // The pitch already holds the usual drop, so only the excess is added, 2 for a base of 14.
      // As y runs on from row to row, all lower rows move down too.
      y += sibshipBase_[r] - kSibshipDrop;
      // The first level needs no extra room; three levels add 10.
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
      // Person returns how far down its texts go; the deepest one decides where the legend starts.
      bottom = std::max(bottom, Person(p, X(p), centreY(place.row[i]), place, printed));
    }
    Lines(place, routed);
    // The page takes the widest of the tree, the legend and the title. It must be known before the
    // legend is laid out in it.
    drawing_.width = std::max({treeLeft + place.width + kMargin, kLegendMinWidth + 2 * kMargin, titleWidth_});
    legend_.diamondText = "sexe inconnu";
    // Without printed probabilities the legend gets -1 in place of a mode.
    legend_.notationMode = printed ? mode_ : -1;
    legend_.unknownSexNotation = legend_.diamonds;
    const double legendHeight = AddLegend(drawing_, legend_, kMargin, bottom + 16, drawing_.width - 2 * kMargin);
    drawing_.height = bottom + 16 + legendHeight + kMargin;
    // Texts still without a limit, such as the "?" of unknown zygosity, may be as wide as the page
    // between its margins. This waits until the legend has been added and the width is final.
    for (TextItem& text : drawing_.texts) {
      if (text.maxWidth == 0) text.maxWidth = drawing_.width - 2 * kMargin;
    }
    figure.drawing = std::move(drawing_);
    figure.ok = true;
    return figure;
  }

 private:
  // Sets treeTop_, from which the row heights start, so it must run before them. Without a title
  // the tree begins at the margin and titleWidth_ stays 0.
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
    // Rows count from 0 in the placement and from 1 in the drawing, where 0 means no person.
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
    // A count of 1 leaves the text empty, so nothing is written inside the symbol.
    if (person.count != 1) symbol.count = person.count == family::kUnknownCount ? "n" : std::to_string(person.count);
    // This replaces the shape chosen by sex. The triangle is 12 points instead of 20, around the
    // same centre.
    if (person.birth == family::Birth::Miscarriage) {
      symbol.kind = SymbolKind::Triangle;
      symbol.size = kSymbol * kMiscarriageScale;
    }
    PersonShares shares;
    const family::FamilyModeResult* result = options_.result;
    // The result may hold fewer probabilities than there are persons. A person beyond its end gets
    // neither carrier dot nor hatching, and the shares stay as constructed.
    if (result != nullptr && result->possible && static_cast<std::size_t>(p) < result->probabilities.size()) {
      shares.known = true;
      shares.share = result->probabilities[static_cast<std::size_t>(p)];
      MarkFacts facts;
      facts.mode = mode_;
      facts.affected = symbol.filled;
      facts.unknownPhenotype = symbol.unknownMark;
      // One copy counts as carrying for everybody in mode 0, but only for Sex::Female in mode 2,
      // and for nobody in modes 1 and 3.
      facts.oneCopyIsCarrier = mode_ == 0 || (mode_ == 2 && person.sex == Sex::Female);
      facts.known = true;
      facts.oneCopy = shares.share[1];
      facts.affectedProbability = static_cast<std::size_t>(p) < result->affectedRisk.size()
                                      ? result->affectedRisk[static_cast<std::size_t>(p)]
                                      : 0.0;
      const PersonMark mark = MarkFor(facts);
      // MarkFor returns a single mark, so a symbol never has both the dot and the hatching.
      symbol.carrierDot = mark == PersonMark::CarrierDot;
      symbol.presumedAffected = mark == PersonMark::PresumedAffected;
    }
    drawing_.symbols.push_back(symbol);
    if (person.adopted != family::Adoption::None) Brackets(x, y, row, slot);
    // These flags are only ever turned on, so after the last person they tell what occurs anywhere
    // in the family.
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

    // Leaves 4 points free on each side of a centred text, so that neighbours do not touch.
    const double room = cell_ - 8;
    // Uses the full symbol size even for a miscarriage's smaller triangle, which keeps the labels
    // of a row on one baseline.
    double baseline = y + kSymbol / 2 + 10;
    // The mark takes the first line and pushes the label and all that follows down by 8.5.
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
        // French keeps the singular for 0 and 1: "0 an", "1 an", "2 ans".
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
    // Leaves a little room under the last baseline for descenders. A person with only a label
    // reaches y + 23.
    return baseline + 3;
  }

  // A routed height in the figure: over a row's symbols, its lanes, the
  // step of a child's line passing it, its bridges, then its sibship lines.
  double LineY(const LineHeight& at) const {
    const auto row = static_cast<std::size_t>(at.row);
    const double centre = rowY_[row];
    const double h = kSymbol / 2;
    switch (at.band) {
      case LineBand::Symbol:
        // Here `at` is a fraction of half the symbol: -1 is its top, 0 its centre, 1 its bottom.
        return centre + at.at * h;
      case LineBand::Lane:
        // Lane 2 lies 10 + 2 + 3 = 15 points above the centre.
        return centre - h - (kLaneDrop + at.at * kLaneStep);
      case LineBand::Step:
        return centre - h - kSibshipDrop / 2;
      case LineBand::Bridge:
        return centre - h - bridgeBase_[row] - kBridgeStep * at.at;
      case LineBand::Twin:
        // Halfway between the sibship line of that level and the symbols' top: with a base of 12
        // and level 0, 6 points above the top.
        return (centre - h - sibshipBase_[row] - at.at * kLevelStep + (centre - h)) / 2;
      case LineBand::Sibship:
        break;
    }
    // Each level lies 5 points above the one before: level 2 over a base of 12 is 10 + 12 + 10 =
    // 32 above the centre.
    return centre - h - sibshipBase_[row] - at.at * kLevelStep;
  }

  // Needs rowY_, bridgeBase_ and sibshipBase_ filled in, as LineY reads them. It also completes
  // the legend's consanguinity flag, so it runs before AddLegend.
  void Lines(const FamilyPlacement& place, const FamilyLines& routed) {
    for (const FamilyCouple& c : place.couples) legend_.consanguineous = legend_.consanguineous || c.consanguineous;
    drawing_.lines.reserve(drawing_.lines.size() + routed.lines.size());
    for (const FamilyLine& line : routed.lines) {
      // A line belongs to the couple's head, a line to a child to the child.
      const int owner = line.child >= 0 ? line.child : place.couples[static_cast<std::size_t>(line.couple)].first;
      // A twin bar counts as a sibship line, and any role not named here becomes a partner line.
      const LineRole role = line.role == FamilyLineRole::Descent                                          ? LineRole::Descent
                            : line.role == FamilyLineRole::Sibship || line.role == FamilyLineRole::TwinBar ? LineRole::Sibship
                            : line.role == FamilyLineRole::Child                                          ? LineRole::Child
                                                                                                           : LineRole::Partner;
      const double ax = treeLeft_ + line.from.x, ay = LineY(line.from.y);
      const double bx = treeLeft_ + line.to.x, by = LineY(line.to.y);
      const int g = place.row[static_cast<std::size_t>(owner)] + 1, s = place.position[static_cast<std::size_t>(owner)];
      // A dashed line in dashes of its own.
      const double length = std::hypot(bx - ax, by - ay);
      // A line of 12 points gives 2, so d runs from 0 to 2 and the dashes cover 0-3, 5-8 and
      // 10-12, the last one cut at the line's end. A solid line gives 0 and makes one pass over
      // its full length.
      const int dashes = line.dashed ? std::max(1, static_cast<int>(length / (kDash + kDashGap))) : 0;
      for (int d = 0; d <= dashes; ++d) {
        double t0 = 0, t1 = 1;
        if (line.dashed) {
          t0 = d * (kDash + kDashGap) / length;
          t1 = std::min(1.0, t0 + kDash / length);
          // When the length is an exact multiple of 5 the last dash would start at the line's end,
          // so it is left out.
          if (t0 >= 1.0) break;
        }
        LineItem item{role, ax + (bx - ax) * t0, ay + (by - ay) * t0, ax + (bx - ax) * t1, ay + (by - ay) * t1, g, s,
                      line.doubled};
        item.group = line.couple;
        drawing_.lines.push_back(item);
        if (!line.dashed) break;
      }
    }
    // The baseline is lowered by a third of the text size, about 2.3 points, to centre the "?" on
    // its point.
    for (const LinePoint& at : routed.unknownZygosity) {
      drawing_.texts.push_back(
          TextItem{"?", treeLeft_ + at.x, LineY(at.y) + kLabelSize / 3, kLabelSize, TextAlign::Centre});
    }
  }

  // An adopted person's symbol between square brackets.
  void Brackets(double x, double y, int row, int slot) {
    // The upright strokes stand 13 points either side of the centre and their tips turn inwards to
    // 10. The room is that of a full symbol, whatever the symbol's own size.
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

  const family::Family& family_;
  const FamilyFigureOptions& options_;
  int mode_;
  double cell_ = kCell;
  // Filled by Person and Lines, and read once by AddLegend.
  LegendContent legend_;
  Drawing drawing_;
  double treeTop_ = 0;
  double titleWidth_ = 0;
  double treeLeft_ = kMargin + kNumeralColumn;
  std::vector<double> rowY_;  // the centre of each row's symbols
  std::vector<double> bridgeBase_;  // per row, the lowest bridge above its symbols' tops
  std::vector<double> sibshipBase_;  // per row, the lowest sibship line above its symbols' tops
};

}  // namespace

// A person in the second row (row 1 in the placement) at position 3 is "II-3".
std::string FamilyLabel(const FamilyPlacement& placement, int person) {
  return RomanNumeral(placement.row[static_cast<std::size_t>(person)] + 1) + "-" +
         std::to_string(placement.position[static_cast<std::size_t>(person)]);
}

// The limit counts UTF-8 characters, not bytes, and includes the ellipsis: "abcdef" with a limit
// of 4 becomes "abc…", while "abcd" is returned whole.
std::string ShortIdentifier(const std::string& id, std::size_t characters) {
  std::size_t count = 0, i = 0;
  for (; i < id.size(); ++i) {
    // Continuation bytes (10xxxxxx) are not counted. The loop stops at the first byte of the
    // character after the limit.
    if ((static_cast<unsigned char>(id[i]) & 0xC0) != 0x80 && count++ == characters) break;
  }
  if (i >= id.size()) return id;
  // Cut before the character that would be one too many, and one more for the ellipsis.
  std::size_t cut = i;
  // Steps back over a whole character, so that none is split. For "abcé12" and a limit of 4 the
  // loop above stops at byte 5, and the cut passes both bytes of "é" to reach 3.
  do {
    --cut;
  } while (cut > 0 && (static_cast<unsigned char>(id[cut]) & 0xC0) == 0x80);
  return id.substr(0, cut) + "…";
}

// An empty family is answered with a message alone, before any layout; `ok` is set to true only by
// Build.
FamilyFigure BuildFamilyFigure(const family::Family& family, const FamilyFigureOptions& options) {
  if (family.persons.empty()) {
    FamilyFigure figure;
    figure.message = "la famille est vide";
    return figure;
  }
  return FamilyFigureBuilder(family, options).Build();
}

}  // namespace sylvane
