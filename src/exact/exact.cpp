#include "exact/exact.h"

#include "exact/peeling.h"
#include "simulation/suggestion.h"

namespace sylvane {

ExactModeResult ExactCalculation(const PedigreeGrid& grid, int mode) {
  switch (mode) {
    case AutosomalRecessive:
      return exact::PeelPedigree<AutosomalRecessive>(grid);
    case AutosomalDominant:
      return exact::PeelPedigree<AutosomalDominant>(grid);
    case XLinkedRecessive:
      return exact::PeelPedigree<XLinkedRecessive>(grid);
    case XLinkedDominant:
      return exact::PeelPedigree<XLinkedDominant>(grid);
    default: {
      // No rules, so no tree: not possible, and nobody is drawn.
      ExactModeResult none;
      none.mode = mode;
      return none;
    }
  }
}

ExactComparison CompareModesExactly(const PedigreeGrid& grid) {
  ExactComparison comparison;
  double sum = 0.0;
  // The mode that "suggère" names is decided by BestMode itself, on the
  // exact likelihoods in place of the indices that they are the limit of.
  ModeResults asIndices{};
  for (int m = 0; m < kInheritanceModes; ++m) {
    const auto k = static_cast<std::size_t>(m);
    comparison.modes[k] = ExactCalculation(grid, m);
    sum += comparison.modes[k].likelihood;
    asIndices[k].possible = comparison.modes[k].possible;
    asIndices[k].probabilityIndex = comparison.modes[k].likelihood;
  }
  comparison.posteriorDefined = sum > 0.0;
  if (comparison.posteriorDefined) {
    for (std::size_t k = 0; k < comparison.posterior.size(); ++k) {
      comparison.posterior[k] = comparison.modes[k].likelihood / sum;
    }
  }
  comparison.suggested = BestMode(asIndices);
  return comparison;
}

}  // namespace sylvane
