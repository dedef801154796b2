#pragma once
// A figure as plain data: what the layout hands to the renderer. Lengths are
// in points (1/72 inch), y grows downwards, the page's top-left corner is
// (0, 0). Texts are UTF-8.

#include <string>
#include <vector>

namespace sylvane {

// man, woman, embryo or unknown sex; a miscarriage (a small triangle)
enum class SymbolKind { Square, Circle, Diamond, Triangle };

// A person's symbol, or a symbol of the key (generation and slot 0).
struct SymbolItem {
  SymbolKind kind = SymbolKind::Square;
  double x = 0, y = 0;  // centre
  double size = 0;      // width and height
  bool filled = false;  // affected
  bool carrierDot = false;        // an unaffected certain carrier of a recessive allele
  bool unknownMark = false;       // phenotype unknown: a "?" beside the symbol
  // The person's row and place in it: generation and slot for a grid, row
  // and position (1, 2, ...) for any family.
  int generation = 0, slot = 0;
  bool presumedAffected = false;  // hatched: the genotype makes the person affected with certainty
  bool proband = false;           // an arrow from the lower left, with "P"
  bool deceased = false;          // a slash through the symbol
  bool pregnancy = false;         // a future child: a "P" inside the symbol
  std::string count = {};         // several siblings in one symbol: their number, or "n", inside it
};

enum class LineRole {
  Partner,  // between two partners, at the height of their centres
  Descent,  // from the middle of the partner line down to the sibship line
  Sibship,  // above the children of one couple
  Child,    // from the sibship line down to one child
  Other,    // frames and the like
};

struct LineItem {
  LineRole role = LineRole::Other;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The person the line belongs to: the family's head for Partner, Descent
  // and Sibship, the child for Child; 0 for none.
  int generation = 0, slot = 0;
  // A partner line drawn double: the couple are related (consanguineous).
  bool doubled = false;
  // In the figure of any family: the couple (FamilyPlacement::couples) a
  // Partner, Descent or Sibship line belongs to, or the parents' couple of
  // a Child line; -1 otherwise.
  int group = -1;
};

enum class TextAlign { Left, Centre, Right };

struct TextItem {
  std::string text;
  double x = 0, y = 0;  // the baseline's start, middle or end by `align`
  double size = 0;      // the font's size
  TextAlign align = TextAlign::Left;
  bool bold = false;
  // The text is drawn no wider than this (its font made smaller if need
  // be), so that it stays in the room the layout gave it; 0 for no limit.
  double maxWidth = 0;
  int generation = 0, slot = 0;  // the person it describes, 0 for none
};

struct Drawing {
  double width = 0, height = 0;
  std::vector<SymbolItem> symbols;
  std::vector<LineItem> lines;
  std::vector<TextItem> texts;
};

}  // namespace sylvane
