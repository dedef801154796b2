#include "editor/person_card.h"

#include <algorithm>

#include "exact/exact.h"
#include "pedigree/layout.h"
#include "simulation/modes.h"
#include "toolkit/number_text.h"
#include "toolkit/screen_item.h"
#include "toolkit/text_output.h"

namespace sylvane {
namespace {

// The entry of modeResults for the current mode. The mode is set by the
// program itself, but a value past the table counts as the last mode rather
// than reading beyond it.
const ModeResult& CurrentModeResult(const SimulationState& simulation) {
  const int mode = std::min<int>(simulation.currentMode, kModeCount - 1);
  return simulation.modeResults[static_cast<std::size_t>(mode)];
}

}  // namespace

std::string GenotypeProbabilityLabel(const SimulationState& simulation, const Person& person, int genotype) {
  return CutText("Proba "_cp + GenotypeLabel(simulation.currentMode, person.sex, genotype));
}

std::string GenotypeProbabilityText(const SimulationState& simulation, const Person& person, int genotype) {
  if (!CurrentModeResult(simulation).possible) return "non sens"_cp;
  return FormatReal(GenotypeProbability(person, genotype), 5, 2);
}

std::array<std::string, 3> ExactGenotypeTexts(const PedigreeGrid& grid, int mode, int generation, int slot) {
  std::array<std::string, 3> texts{"non sens"_cp, "non sens"_cp, "non sens"_cp};
  if (!PedigreeGrid::Contains(generation, slot)) return texts;
  // "suggère" has no rules of its own: the calculation finds it not
  // possible, as it does any value past the four modes.
  const ExactModeResult exact = ExactCalculation(grid, mode);
  const ExactPerson& person = exact.At(generation, slot);
  if (!exact.possible || !person.reached) return texts;
  for (std::size_t k = 0; k < texts.size(); ++k) texts[k] = FormatReal(person.probability[k] * 100.0, 5, 2);
  return texts;
}

std::vector<CardLine> PersonCardLines(const PedigreeGrid& grid, const SimulationState& simulation, int generation,
                                      int slot) {
  Person p;
  if (!FetchPerson(grid, generation, slot, p)) return {};
  std::vector<CardLine> lines;
  if (p.sex != 2) lines.push_back({"femme"_cp, YesNoText(p.sex == 1)});
  if (p.phenotype != 2) lines.push_back({"Atteint"_cp, YesNoText(p.phenotype == 1)});
  lines.push_back({"Marié"_cp, YesNoText(p.married)});
  if ((p.married && !p.external) || generation * slot == 1) {
    lines.push_back({"Nb enfants"_cp, FormatReal(NumberOfChildren(grid, generation, slot), 5, 0)});
  }
  lines.push_back({"Externe"_cp, YesNoText(p.external)});
  if (p.external) lines.push_back({"Proba hétéro"_cp, FormatReal(p.carrierRisk, 5, 0)});
  // From homozygous affected down to homozygous normal.
  for (int k = 2; k >= 0; --k) {
    lines.push_back({GenotypeProbabilityLabel(simulation, p, k), GenotypeProbabilityText(simulation, p, k)});
  }
  return lines;
}

void ShowPersonCard(Toolkit& tk, const PedigreeGrid& grid, const SimulationState& simulation, int generation,
                    int slot) {
  const std::vector<CardLine> lines = PersonCardLines(grid, simulation, generation, slot);
  if (lines.empty()) return;
  const ScreenPoint corner = PerMilleToCell(tk, kPersonCardCorner);
  DrawBox(tk, corner.x, corner.y, kPersonCardBoxes, kPersonCardRows, kPersonCardColumnWidth);
  int row = corner.y;
  for (const CardLine& line : lines) {
    ++row;
    GotoCell(tk, corner.x, row);
    WriteText(tk, line.label);
    GotoCell(tk, corner.x + kPersonCardColumnWidth, row);
    WriteText(tk, line.value);
  }
  const int exactColumn = corner.x + 2 * kPersonCardColumnWidth;
  GotoCell(tk, exactColumn, corner.y + 1);
  WriteText(tk, "exact");
  // The three genotype lines close the card, genotype 2 first, so the last
  // line written is genotype 0's. They are written top to bottom, as the
  // lines are: each text clears its cell's height and a little more.
  const std::array<std::string, 3> exact = ExactGenotypeTexts(grid, simulation.currentMode, generation, slot);
  for (int k = 2; k >= 0; --k) {
    GotoCell(tk, exactColumn, row - k);
    WriteText(tk, exact[static_cast<std::size_t>(k)]);
  }
}

}  // namespace sylvane
