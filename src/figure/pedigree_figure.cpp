/*
 * Turns a pedigree grid into a list of symbols, lines and texts, in points with y growing
 * downwards. BuildFigure refuses grids that the placement cannot handle, then a FigureBuilder
 * works in a fixed order: title, persons, family lines, legend, page size. Each step leaves
 * something the next ones need: the title sets where the tree starts, the persons' pass stores
 * every x and notes which marks occur, and the legend's height closes the page. The title, label
 * and probability helpers are public, so other drawings can share their wording.
 */
#include "figure/pedigree_figure.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "figure/french_text.h"
#include "figure/legend.h"
#include "figure/tree_layout.h"
#include "text/probability_text.h"
#include "pedigree/invariants.h"
#include "pedigree/layout.h"
#include "simulation/modes.h"
#include "text/cp437.h"

namespace sylvane {
namespace {

// Sizes in points.
constexpr double kMargin = 28;
constexpr double kSymbol = 20;
constexpr double kCell = 74;
constexpr double kCompactCell = 50;  // without probabilities a person needs room for its label only
constexpr double kGap = 16;
constexpr double kNumeralColumn = 30;
constexpr double kLabelSize = 7;
constexpr double kProbabilitySize = 6.5;
constexpr double kLineStep = 8.5;
constexpr double kLinesRoom = 28;    // between the last text of a row and the next row's symbols
// Must stay below kLinesRoom, or the sibship line would run into the texts of the row above.
constexpr double kSibshipDrop = 12;  // the sibship line stands this far above the children

SymbolKind KindFor(const Person& person) {
  return person.sex == 0 ? SymbolKind::Square : person.sex == 1 ? SymbolKind::Circle : SymbolKind::Diamond;
}

std::string SourceText(ProbabilitySource source, std::int64_t savedTrees) {
  switch (source) {
    case ProbabilitySource::Exact:
      return "probabilités exactes";
    case ProbabilitySource::Saved:
      return "parts de la simulation enregistrée, " + FrenchWhole(savedTrees) +
             (savedTrees == 1 ? " arbre" : " arbres");
    case ProbabilitySource::None:
      break;
  }
  return "sans probabilités";
}

// Serves for one figure only: Build moves the drawing out. The grid and options are held by
// reference and must outlive the builder.
class FigureBuilder {
 public:
  // Mode 4, like any value outside 0..3, takes the notation and marks of mode 0. The default cell
  // is wide only when probabilities are really printed, the same condition that Build uses for the
  // row height.
  FigureBuilder(const Pedigree& pedigree, const FigureOptions& options)
      : grid_(pedigree.grid),
        options_(options),
        name_(NameWithoutPadding(Utf8FromCp437(pedigree.Name()))),
        mode_(options.mode >= 0 && options.mode <= 3 ? options.mode : 0),
        cell_(options.cell > 0 ? options.cell
              : options.source != ProbabilitySource::None && options.printProbabilities ? kCell
                                                                                       : kCompactCell),
        gap_(options.gap > 0 ? options.gap : kGap) {}

  Drawing Build() {
    const bool withProbabilities = options_.source != ProbabilitySource::None && options_.printProbabilities;
    // The pitch is 20 + 12 + 25.5 + 28 = 85.5 points with three probability lines, and 60 without.
    // It is the same for every row, even where a person has fewer lines.
    rowPitch_ = kSymbol + 12 + (withProbabilities ? 3 * kLineStep : 0) + kLinesRoom;
    const TreePlacement placement = PlaceTree(grid_, cell_, gap_);
    treeLeft_ = kMargin + kNumeralColumn;

    // Comes before any person, because CentreY depends on the treeTop_ set here.
    Title();
    double bottom = treeTop_;
    for (int g = 1; g <= kGenerations; ++g) {
      // Slots are filled from 1 on, so an empty first slot means the tree has ended.
      if (!grid_.At(g, 1).present) break;
      drawing_.texts.push_back(TextItem{GenerationNumeral(g), kMargin, CentreY(g) + 4, 10, TextAlign::Left,
                                        true, kNumeralColumn - 4, 0, 0});
      for (int s = 1; s <= kSlots && grid_.At(g, s).present; ++s) {
        // Stored before PersonAt, which reads it back.
        x_[ShareIndex(g, s)] = treeLeft_ + placement.x[ShareIndex(g, s)];
        bottom = std::max(bottom, PersonAt(g, s, withProbabilities));
      }
    }
    // A second pass, since the lines to the children need the x of the next generation, which the
    // first pass has not yet stored when it handles the parents.
    for (int g = 1; g <= kGenerations; ++g) {
      for (int s = 1; s <= kSlots && grid_.At(g, s).present; ++s) FamilyLines(g, s);
    }
    drawing_.width = std::max({treeLeft_ + placement.width + kMargin, kLegendMinWidth + 2 * kMargin, titleWidth_});
    // The notation is explained only if at least one probability line was written; a source that
    // knows nobody leaves it out.
    legend_.notationMode = withProbabilities && anyShown_ ? mode_ : -1;
    legend_.unknownSexNotation = legend_.diamonds;
    const double legendHeight = AddLegend(drawing_, legend_, kMargin, bottom + 16, drawing_.width - 2 * kMargin);
    drawing_.height = bottom + 16 + legendHeight + kMargin;
    // Title texts are added with a room of 0 because the page width is not known until the whole
    // tree is placed; they get the full width between the margins here.
    for (TextItem& text : drawing_.texts) {
      if (text.maxWidth == 0) text.maxWidth = drawing_.width - 2 * kMargin;
    }
    // The move is explicit because a member, unlike a local variable, would be copied on return.
    return std::move(drawing_);
  }

 private:
  double CentreY(int g) const { return treeTop_ + kSymbol / 2 + (g - 1) * rowPitch_; }

  void Title() {
    if (!options_.title) {
      treeTop_ = kMargin;
      return;
    }
    // Takes the mode from the options, not mode_, so that mode 4 keeps its own name in the title
    // while the notation follows mode 0.
    const std::string subtitle =
        FigureSubtitle(options_.mode, options_.source, options_.noModeCompatible, options_.savedTrees);
    const FigureTitleBlock block = AddFigureTitle(drawing_, name_, subtitle, options_.note, kMargin);
    titleWidth_ = block.width;
    treeTop_ = block.treeTop;
  }

  // The symbol and texts of one person; returns the lowest point they reach.
  double PersonAt(int g, int s, bool withProbabilities) {
    const Person& person = grid_.At(g, s);
    const std::size_t index = ShareIndex(g, s);
    const PersonShares none{};
    // The shares decide the marks even when they are not printed. With source None the options'
    // shares are ignored, and the mark rests on the person's own data.
    const PersonShares& shares = options_.source != ProbabilitySource::None ? options_.shares[index] : none;
    const double x = x_[index];
    const double y = CentreY(g);
    const PersonMark mark = GridMark(mode_, person, shares);
    SymbolItem symbol{KindFor(person), x, y, kSymbol, person.phenotype == 1, mark == PersonMark::CarrierDot,
                      person.phenotype == 2, g, s};
    symbol.presumedAffected = mark == PersonMark::PresumedAffected;
    drawing_.symbols.push_back(symbol);
    // The legend's flags gather what is drawn, so it explains no symbol that the figure lacks.
    legend_.men = legend_.men || person.sex == 0;
    legend_.women = legend_.women || person.sex == 1;
    legend_.diamonds = legend_.diamonds || person.sex > 1;
    legend_.affected = legend_.affected || symbol.filled;
    legend_.carrier = legend_.carrier || symbol.carrierDot;
    legend_.presumedAffected = legend_.presumedAffected || symbol.presumedAffected;
    legend_.unknownPhenotype = legend_.unknownPhenotype || symbol.unknownMark;
    double baseline = y + kSymbol / 2 + 10;
    // Leaves 4 points free on each side of the cell, so that texts of neighbours do not touch.
    const double room = cell_ - 8;
    drawing_.texts.push_back(TextItem{PersonLabel(g, s), x, baseline, kLabelSize, TextAlign::Centre, false, room, g, s});
    if (withProbabilities) {
      for (const std::string& line : ProbabilityLines(mode_, person.sex, shares)) {
        baseline += kLineStep;
        anyShown_ = true;
        drawing_.texts.push_back(TextItem{line, x, baseline, kProbabilitySize, TextAlign::Centre, false, room, g, s});
      }
    }
    // Leaves 3 points below the baseline for descending letters.
    return baseline + 3;
  }

  // The partner line of a couple and the lines down to its children.
  void FamilyLines(int g, int s) {
    const Person& person = grid_.At(g, s);
    // A couple is drawn once, from the partner in the lower slot: the founder in I-1, or a married
    // descendant whose in-law sits in the next slot.
    const bool heads = (g == 1 && s == 1) || (!person.external && person.married);
    // In the last slot, s + 1 would index the first person of the next generation, or run past the
    // array in the last one.
    if (!heads || s == kSlots) return;
    const double y = CentreY(g);
    const double left = x_[ShareIndex(g, s)];
    const double right = x_[ShareIndex(g, s + 1)];
    drawing_.lines.push_back(
        LineItem{LineRole::Partner, left + kSymbol / 2, y, right - kSymbol / 2, y, g, s});
    if (g == kGenerations || person.childCount <= 0) return;
    std::vector<std::pair<int, double>> children;
    const int first = FirstChildSlot(grid_, g, s);
    // childCount spans slots, in-laws included: with first 3 and count 3, an in-law in slot 4
    // leaves children 3 and 5.
    for (int c = first; c < first + person.childCount && c <= kSlots; ++c) {
      if (!grid_.At(g + 1, c).external) children.emplace_back(c, x_[ShareIndex(g + 1, c)]);
    }
    // front() and back() below need at least one child.
    if (children.empty()) return;
    const double middle = (left + right) / 2;
    const double childTop = CentreY(g + 1) - kSymbol / 2;
    const double sibship = childTop - kSibshipDrop;
    drawing_.lines.push_back(LineItem{LineRole::Descent, middle, y, middle, sibship, g, s});
    // Stretched to the couple's middle so that it always meets the descent line: a single child at
    // 100 under a middle of 130 gives a line from 100 to 130. Taking the first and last child as
    // the ends relies on x rising with the slot.
    drawing_.lines.push_back(LineItem{LineRole::Sibship, std::min(children.front().second, middle), sibship,
                                      std::max(children.back().second, middle), sibship, g, s});
    for (const auto& [c, cx] : children) {
      // Tagged with the child's generation and slot, while the other lines carry those of the
      // couple's head.
      drawing_.lines.push_back(LineItem{LineRole::Child, cx, sibship, cx, childTop, g + 1, c});
    }
  }

  const PedigreeGrid& grid_;
  const FigureOptions& options_;
  std::string name_;
  int mode_;
  double cell_;
  double gap_;
  LegendContent legend_;
  bool anyShown_ = false;
  Drawing drawing_;
  // Centres on the page, indexed by ShareIndex like the shares; slots with no one in them stay 0.
  std::array<double, kGenerations * kSlots> x_{};
  double rowPitch_ = 0;
  double treeTop_ = 0;
  double treeLeft_ = 0;
  double titleWidth_ = 0;
};

}  // namespace

std::string GenerationNumeral(int generation) { return RomanNumeral(generation); }

std::string FigureSubtitle(int mode, ProbabilitySource source, bool noModeCompatible, std::int64_t savedTrees) {
  if (noModeCompatible) return std::string("Mode") + kColon + " aucun mode compatible";
  // Clamping keeps an out-of-range mode inside the table of names, which are stored in CP437.
  const std::string name = Utf8FromCp437(modeNames[static_cast<std::size_t>(std::clamp(mode, 0, 4))]);
  return std::string("Mode") + kColon + " " + name + " — " + SourceText(source, savedTrees);
}

std::string PersonLabel(int generation, int slot) {
  return GenerationNumeral(generation) + "-" + std::to_string(slot);
}

std::vector<std::string> ProbabilityLines(int mode, int sex, const PersonShares& shares) {
  std::vector<std::string> lines;
  if (!shares.known) return lines;
  std::vector<std::pair<std::string, double>> byNotation;
  for (int g = 0; g < 3; ++g) {
    const std::string notation = Utf8FromCp437(GenotypeLabel(mode, sex, g));
    // Genotypes are matched by their printed notation, so no rule about sex or mode is repeated
    // here. A man's shares 0.5, 0.3 and 0.2 in an X-linked mode give two lines of 0.5000 each. The
    // linear search keeps the genotypes in order.
    auto same = std::find_if(byNotation.begin(), byNotation.end(),
                             [&](const auto& entry) { return entry.first == notation; });
    if (same == byNotation.end()) {
      byNotation.emplace_back(notation, shares.share[static_cast<std::size_t>(g)]);
    } else {
      same->second += shares.share[static_cast<std::size_t>(g)];
    }
  }
  for (const auto& [notation, p] : byNotation) lines.push_back(notation + " " + FigureProbability(p));
  return lines;
}

FigureTitleBlock AddFigureTitle(Drawing& drawing, const std::string& name, const std::string& subtitle,
                                const std::string& note, double margin) {
  drawing.texts.push_back(TextItem{name, margin, margin + 14, 14, TextAlign::Left, true, 0, 0, 0});
  drawing.texts.push_back(TextItem{subtitle, margin, margin + 30, 9, TextAlign::Left, false, 0, 0, 0});
  FigureTitleBlock block;
  block.width = std::max(EstimatedTextWidth(name, 14), EstimatedTextWidth(subtitle, 9));
  // With a margin of 28 the tree starts at 76, or at 88 with a note, whose baseline lies at 71.
  block.treeTop = margin + 48;
  if (!note.empty()) {
    drawing.texts.push_back(TextItem{note, margin, margin + 43, 8, TextAlign::Left, false, 0, 0, 0});
    block.width = std::max(block.width, EstimatedTextWidth(note, 8));
    block.treeTop += 12;
  }
  block.width += 2 * margin;
  return block;
}

double EstimatedTextWidth(const std::string& text, double size) {
  std::size_t characters = 0;
  for (unsigned char c : text) {
    // Skips UTF-8 continuation bytes, so "é" counts once. Each character is taken as 0.62 of the
    // size: "homme" at 7 points gives 5 × 0.62 × 7 = 21.7.
    if ((c & 0xC0) != 0x80) ++characters;
  }
  return static_cast<double>(characters) * 0.62 * size;
}

FigureResult BuildFigure(const Pedigree& pedigree, const FigureOptions& options) {
  FigureResult result;
  // Both checks precede the builder, which relies on filled slots being contiguous and couples
  // adjacent. On refusal ok stays false and the drawing stays as constructed.
  if (GridIsEmpty(pedigree.grid)) {
    result.message = "l'arbre est vide";
    return result;
  }
  if (auto fault = FindLayoutFault(pedigree.grid)) {
    result.message = "l'arbre ne suit pas les règles de disposition (génération " +
                     std::to_string(fault->generation) + ")";
    return result;
  }
  result.drawing = FigureBuilder(pedigree, options).Build();
  result.ok = true;
  return result;
}

}  // namespace sylvane
