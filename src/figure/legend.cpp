/*
 * Builds the legend in two stages: the content's flags are first turned into a list of entries,
 * then one pass places them from left to right, wrapping by estimated text widths. Samples and
 * texts are appended to the caller's drawing, and the notation lines follow underneath, one per
 * row. The same running position that places the items gives the returned height, so any change of
 * spacing must go through it.
 */
#include "figure/legend.h"

#include <algorithm>
#include <vector>

#include "figure/french_text.h"
#include "figure/pedigree_figure.h"

namespace sylvane {

std::vector<std::string> NotationLines(int mode, bool unknownSex) {
  // Modes 1 and 3 write the disease allele as a capital, the other modes as a small letter; the
  // normal allele takes the opposite case.
  const bool dominant = mode == 1 || mode == 3;
  const std::string d = dominant ? "A" : "a";  // the disease allele
  const std::string n = dominant ? "n" : "N";  // the normal one
  const std::string colon = kColon;
  std::vector<std::string> lines;
  lines.push_back("Génotypes" + colon + " " + d + " allèle de la maladie, " + n + " allèle normal.");
  // In modes 0 and 1 both sexes share one notation, so unknownSex changes nothing there; the other
  // modes need separate lines for women and men.
  if (mode == 0 || mode == 1) {
    lines.push_back(n + "/" + n + colon + " aucune copie, " + d + "/" + n + colon + " une copie (hétérozygote), " + d +
                    "/" + d + colon + " deux copies.");
  } else {
    lines.push_back("Femme" + colon + " " + n + "/" + n + ", " + d + "/" + n + " (une copie), " + d + "/" + d +
                    " (deux copies).");
    lines.push_back("Homme" + colon + " " + n + "/Y, " + d + "/Y (un seul X, face au Y).");
    if (unknownSex) lines.push_back(d + "/?" + colon + " une copie, le second chromosome (X ou Y) inconnu.");
  }
  lines.push_back("Sous chaque symbole" + colon + " la probabilité de chaque génotype.");
  return lines;
}

namespace {

enum class Sample { Symbol, Consanguineous };

// For a Consanguineous entry the symbol is only a placeholder: the layout draws a line and does
// not read it.
struct Entry {
  Sample sample;
  SymbolItem symbol;
  std::string text;
};

// Position and size are left for the layout loop to fill in.
SymbolItem Key(SymbolKind kind) {
  SymbolItem s;
  s.kind = kind;
  return s;
}

}  // namespace

// The order of the tests below is the order in which entries appear.
double AddLegend(Drawing& drawing, const LegendContent& c, double left, double top, double width) {
  std::vector<Entry> entries;
  auto add = [&](SymbolItem s, const std::string& text) { entries.push_back({Sample::Symbol, s, text}); };
  if (c.men) add(Key(SymbolKind::Square), "homme");
  if (c.women) add(Key(SymbolKind::Circle), "femme");
  if (c.diamonds) add(Key(SymbolKind::Diamond), c.diamondText);
  if (c.affected) {
    SymbolItem s = Key(SymbolKind::Square);
    s.filled = true;
    add(s, "atteint");
  }
  if (c.carrier) {
    SymbolItem s = Key(SymbolKind::Circle);
    s.carrierDot = true;
    add(s, "porteur certain d'un allèle récessif, non atteint");
  }
  if (c.presumedAffected) {
    SymbolItem s = Key(SymbolKind::Square);
    s.presumedAffected = true;
    add(s, "atteint présumé : phénotype inconnu, génotype de la maladie certain");
  }
  if (c.unknownPhenotype) {
    SymbolItem s = Key(SymbolKind::Square);
    s.unknownMark = true;
    add(s, "phénotype inconnu");
  }
  if (c.proband) {
    SymbolItem s = Key(SymbolKind::Square);
    s.proband = true;
    add(s, "cas index");
  }
  if (c.deceased) {
    SymbolItem s = Key(SymbolKind::Square);
    s.deceased = true;
    add(s, "décédé");
  }
  if (c.pregnancy) {
    SymbolItem s = Key(SymbolKind::Diamond);
    s.pregnancy = true;
    add(s, "grossesse (enfant à venir)");
  }
  if (c.consanguineous) entries.push_back({Sample::Consanguineous, SymbolItem{}, "couple apparenté (consanguin)"});

  const double size = 10;
  const double rowHeight = 20;
  drawing.texts.push_back(TextItem{std::string("Légende") + kColon, left, top + 15, kLegendTextSize, TextAlign::Left,
                                   true, 44, 0, 0});
  // The heading keeps the first 52 points of the legend; wrapped rows start at the same indent, so
  // nothing runs under it.
  double x = left + 52;
  double y = top + 12;  // the centre of the current row
  for (const Entry& e : entries) {
    // Room to spare: the estimate is short for words of wide letters ("homme").
    const double textWidth = 1.2 * EstimatedTextWidth(e.text, kLegendTextSize);
    // The lead is the room before the text: 10 for a plain symbol, 22 for the proband's, whose
    // extra 12 lie to the left of the symbol, and 22 for the couple's line.
    const double lead = e.sample == Sample::Symbol ? size + (e.symbol.proband ? 12 : 0) : 22;
    const double need = lead + 6 + textWidth + 14;
    // With left 28 and width 380, rows start at 80 and entries must end by 408. The first entry of
    // a row is placed even if it is too wide, since wrapping it would only leave an empty row.
    if (x > left + 52 && x + need > left + width) {
      x = left + 52;
      y += rowHeight;
    }
    if (e.sample == Sample::Symbol) {
      SymbolItem s = e.symbol;
      s.size = size;
      s.x = x + lead - size / 2;
      s.y = y;
      drawing.symbols.push_back(s);
    } else {
      drawing.lines.push_back(LineItem{LineRole::Other, x, y, x + lead, y, 0, 0, true});
    }
    drawing.texts.push_back(
        TextItem{e.text, x + lead + 6, y + 3, kLegendTextSize, TextAlign::Left, false, textWidth + 4, 0, 0});
    x += need;
  }
  // One row without notation gives a height of 12 + 10 = 22; the three lines of mode 0 add 4 + 30
  // + 3, making 59.
  double bottom = y + 10;
  if (c.notationMode >= 0) {
    bottom += 4;
    for (const std::string& line : NotationLines(c.notationMode, c.unknownSexNotation)) {
      bottom += 10;
      drawing.texts.push_back(TextItem{line, left, bottom, kLegendTextSize, TextAlign::Left, false,
                                       1.2 * EstimatedTextWidth(line, kLegendTextSize) + 4, 0, 0});
    }
    bottom += 3;
  }
  return bottom - top;
}

}  // namespace sylvane
