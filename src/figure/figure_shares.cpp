#include "figure/figure_shares.h"

namespace sylvane {

FigureShares ExactShares(const ExactModeResult& result) {
  FigureShares shares{};
  if (!result.possible) return shares;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    const ExactPerson& person = result.persons[i];
    if (!person.reached) continue;
    shares[i].known = true;
    shares[i].share = person.probability;
  }
  return shares;
}

FigureShares SavedShares(const PedigreeGrid& grid) {
  FigureShares shares{};
  for (std::size_t i = 0; i < shares.size(); ++i) {
    const Person& person = grid.persons[i];
    if (!person.present) continue;
    double total = 0;
    bool negative = false;
    for (std::int32_t count : person.genotypeCount) {
      negative = negative || count < 0;
      total += count;
    }
    if (negative || total <= 0) continue;
    shares[i].known = true;
    for (std::size_t g = 0; g < 3; ++g) shares[i].share[g] = person.genotypeCount[g] / total;
  }
  return shares;
}

bool ShowsCarrierDot(const Person& person, const PersonShares& shares) {
  if (person.phenotype == 1) return false;
  if (shares.known) return shares.share[1] >= 0.99;
  return person.carrierRisk >= 100;
}

}  // namespace sylvane
