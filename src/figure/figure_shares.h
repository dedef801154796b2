#pragma once
// The genotype probabilities a figure shows under each person, whichever
// calculation they come from: the exact calculation, the shares of the
// counters saved with the pedigree, or none.

#include <array>
#include <cstddef>

#include "exact/exact.h"
#include "pedigree/pedigree.h"

namespace sylvane {

enum class ProbabilitySource { None, Exact, Saved };

struct PersonShares {
  bool known = false;              // probabilities are given for this person
  std::array<double, 3> share{};  // genotypes 0, 1, 2, summing to 1
};

// Indexed like PedigreeGrid::persons.
using FigureShares = std::array<PersonShares, kGenerations * kSlots>;

inline std::size_t ShareIndex(int generation, int slot) {
  return static_cast<std::size_t>((generation - 1) * kSlots + slot - 1);
}

// Every reached person's exact probabilities; none when the mode is not
// possible.
FigureShares ExactShares(const ExactModeResult& result);

// Every person's counters as shares of their sum; none for a person with no
// counts (or with counts that a damaged record made negative).
FigureShares SavedShares(const PedigreeGrid& grid);

// The heterozygous carrier dot: for a person who is not affected, a
// probability of genotype 1 of at least 0.99, or, with no probabilities,
// "Proba hétéro" 100.
bool ShowsCarrierDot(const Person& person, const PersonShares& shares);

}  // namespace sylvane
