/*
 * Brings genotype probabilities from the exact calculation or from saved counters into one array
 * of shares, and draws conclusions from them. An entry is `known` only where its source gives
 * something usable, and readers test that flag before the numbers. The small rules on genotype,
 * sex and phenotype serve both the search for a contradiction and the marks. GridMark reduces a
 * grid person to MarkFacts, and MarkFor alone chooses the mark.
 */
#include "figure/figure_shares.h"

#include <algorithm>

#include "figure/french_text.h"
#include "simulation/modes.h"
#include "text/cp437.h"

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
    // A double, so that the division below is not a whole-number one and three large counts cannot
    // overflow. Counts of 25, 50 and 25 give shares 0.25, 0.5 and 0.25.
    double total = 0;
    bool negative = false;
    for (std::int32_t count : person.genotypeCount) {
      negative = negative || count < 0;
      total += count;
    }
    // One negative count discards the person's other two as well, and the test on the total keeps
    // the division below from dividing by zero.
    if (negative || total <= 0) continue;
    shares[i].known = true;
    for (std::size_t g = 0; g < 3; ++g) shares[i].share[g] = person.genotypeCount[g] / total;
  }
  return shares;
}

std::int64_t SavedTreeCount(const PedigreeGrid& grid) {
  std::int64_t most = 0;
  for (const Person& person : grid.persons) {
    if (!person.present) continue;
    // Summed in 64 bits, as three 32-bit counts can exceed 32 bits together.
    std::int64_t total = 0;
    bool negative = false;
    for (std::int32_t count : person.genotypeCount) {
      negative = negative || count < 0;
      total += count;
    }
    if (!negative) most = std::max(most, total);
  }
  return most;
}

// Under mode 2 one copy affects everyone but a woman (sex 1), who needs two. A mode outside 1 to 3
// falls to the autosomal recessive rule.
bool GenotypeAffects(int mode, int sex, int genotype) {
  switch (mode) {
    case 1:
      return genotype >= 1;
    case 2:
      return sex == 1 ? genotype == 2 : genotype >= 1;
    case 3:
      return genotype >= 1;
    default:
      return genotype == 2;
  }
}

// Only sex 0 is barred from two copies; a person of unknown sex may still turn out to be a woman,
// though GenotypeAffects counts them with the men.
bool GenotypePossibleForSex(int mode, int sex, int genotype) {
  return !((mode == 2 || mode == 3) && sex == 0 && genotype == 2);
}

bool GenotypeAgrees(int mode, const Person& person, int genotype) {
  // An unknown phenotype agrees with any genotype, so only phenotypes below 2 are compared.
  if (person.phenotype == 2 || person.phenotype > 2) return true;
  return GenotypeAffects(mode, person.sex, genotype) == (person.phenotype == 1);
}

std::optional<std::string> SavedSharesContradiction(const PedigreeGrid& grid, int mode, const FigureShares& shares) {
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= kSlots; ++s) {
      const Person& person = grid.At(g, s);
      const PersonShares& share = shares[ShareIndex(g, s)];
      if (!person.present || !share.known) continue;
      for (int k = 0; k < 3; ++k) {
        const double p = share.share[static_cast<std::size_t>(k)];
        // No tolerance here: shares are counts over a total, so the smallest positive one stands
        // for at least one tree that had this genotype.
        if (p <= 0) continue;
        const bool sexFits = GenotypePossibleForSex(mode, person.sex, k);
        if (sexFits && GenotypeAgrees(mode, person, k)) continue;
        const std::string who = person.sex == 0 ? "un homme" : person.sex == 1 ? "une femme" : "un embryon";
        const std::string phenotype = person.phenotype == 1 ? (person.sex == 1 ? " atteinte" : " atteint")
                                                            : person.phenotype == 0 ? (person.sex == 1 ? " normale" : " normal") : "";
        // When the sex already rules the genotype out, the message gives that reason and leaves
        // the phenotype unsaid.
        return RomanNumeral(g) + "-" + std::to_string(s) + " : " +
               Utf8FromCp437(GenotypeLabel(mode, person.sex, k)) + " " + FrenchProbability(p) + " pour " + who +
               (sexFits ? phenotype : "") + (sexFits ? "" : " (un homme n'a qu'un X)");
      }
    }
  }
  return std::nullopt;
}

// The tests run in order of precedence. An affected person or one without probabilities gets no
// mark; hatching comes before the dot. In mode 0 an unaffected person with `oneCopy` 1 gets the
// dot, one with 0.9901 gets nothing.
PersonMark MarkFor(const MarkFacts& facts) {
  if (facts.affected || !facts.known) return PersonMark::None;
  if (facts.unknownPhenotype && IsCertain(facts.affectedProbability)) return PersonMark::PresumedAffected;
  const bool recessive = facts.mode == 0 || facts.mode == 2;
  if (recessive && facts.oneCopyIsCarrier && IsCertain(facts.oneCopy)) return PersonMark::CarrierDot;
  return PersonMark::None;
}

PersonMark GridMark(int mode, const Person& person, const PersonShares& shares) {
  if (mode < 0 || mode > 3) mode = 0;
  MarkFacts facts;
  facts.mode = mode;
  facts.affected = person.phenotype == 1;
  facts.unknownPhenotype = person.phenotype == 2;
  facts.oneCopyIsCarrier = mode == 0 || (mode == 2 && person.sex == 1);
  if (shares.known) {
    facts.known = true;
    facts.oneCopy = shares.share[1];
    for (int g = 0; g < 3; ++g) {
      // Adds up the shares of the genotypes that affect this person: 0.25, 0.5 and 0.25 give 0.25
      // in mode 0 and 0.75 in mode 1.
      if (GenotypeAffects(mode, person.sex, g)) facts.affectedProbability += shares.share[static_cast<std::size_t>(g)];
    }
    return MarkFor(facts);
  }
  // No calculation: only a founder's or in-law's own "Proba hétéro" says
  // anything, and only where the rules draw their genotype from it (never
  // for a man under the X-linked modes, nor for a normal person under the
  // dominant ones, whose genotype is fixed).
  if (!person.external || person.carrierRisk < 100) return PersonMark::None;
  if ((mode == 2 || mode == 3) && person.sex == 0) return PersonMark::None;
  if ((mode == 1 || mode == 3) && person.phenotype == 0) return PersonMark::None;
  facts.known = true;
  facts.oneCopy = 1.0;
  // With one copy certain, the chance of being affected is all or nothing. An unknown phenotype is
  // thus hatched in mode 1 and gets the dot in mode 0.
  facts.affectedProbability = GenotypeAffects(mode, person.sex, 1) ? 1.0 : 0.0;
  return MarkFor(facts);
}

}  // namespace sylvane
