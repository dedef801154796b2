#pragma once
// The person card: a framed two-column table beside the tree with a
// person's sex, phenotype, marital status, children, whether the person
// married in, its carrier risk and the probability of each genotype found by
// the last calculation; and beside it a third box with the exact probability
// of each genotype under the current mode. The card only reads the pedigree.

#include <array>
#include <string>
#include <vector>

#include "pedigree/pedigree.h"
#include "simulation/engine.h"
#include "toolkit/screen_item.h"

namespace sylvane {

// The card's top-left corner as a per-mille point; three boxes of 11 cells
// with 9 inner rows: the labels, the simulated values, the exact values.
inline constexpr ScreenPoint kPersonCardCorner{100, 150};
inline constexpr int kPersonCardColumnWidth = 11;
inline constexpr int kPersonCardRows = 9;
inline constexpr int kPersonCardBoxes = 3;

struct CardLine {
  std::string label;
  std::string value;
  bool operator==(const CardLine&) const = default;
};

// "Proba " and the notation of genotype k for the current mode and the
// person's sex.
std::string GenotypeProbabilityLabel(const SimulationState& simulation, const Person& person, int genotype);

// The person's probability of genotype k in percent, with 2 decimals in 5
// characters, or "non sens" when the last calculation found the current
// mode impossible.
std::string GenotypeProbabilityText(const SimulationState& simulation, const Person& person, int genotype);

// The exact column's texts for genotypes 0, 1 and 2 of (generation, slot):
// the exact probability of the genotype under `mode` on `grid` as it is now,
// in percent with 2 decimals in 5 characters, or "non sens" when `mode` is
// "suggère", when the mode is not possible, or when the family walk does not
// reach the person.
std::array<std::string, 3> ExactGenotypeTexts(const PedigreeGrid& grid, int mode, int generation, int slot);

// The lines of the card of (generation, slot), top to bottom; none when that
// position holds no person (an empty slot or a position outside the grid).
std::vector<CardLine> PersonCardLines(const PedigreeGrid& grid, const SimulationState& simulation, int generation,
                                      int slot);

// Draws the card of (generation, slot) over the previous one, the exact
// column computed on `grid` as it is now; draws nothing at all, leaving the
// previous card, when the position holds no person.
void ShowPersonCard(Toolkit& tk, const PedigreeGrid& grid, const SimulationState& simulation, int generation,
                    int slot);

}  // namespace sylvane
