#pragma once
// The genotype probabilities a figure shows under each person, whichever
// calculation they come from: the exact calculation, the shares of the
// counters saved with the pedigree, or none; and the mark a person's symbol
// carries because of them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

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

// The number of trees the saved counters come from: the largest sum of one
// person's three counters (every kept tree counts once for each person it
// draws); 0 when the grid has no counters.
std::int64_t SavedTreeCount(const PedigreeGrid& grid);

// Why saved shares cannot come from a run of `mode` (0..3): the first person,
// by generation and slot, with a share on a genotype that contradicts their
// phenotype under that mode or that their sex cannot have ("II-1 : a/Y
// 1,0000 pour un homme normal"); nothing when every share fits the mode.
std::optional<std::string> SavedSharesContradiction(const PedigreeGrid& grid, int mode, const FigureShares& shares);

// The marks a symbol carries beside its fill.
enum class PersonMark {
  None,
  // An unaffected person who is certainly a carrier of a recessive allele:
  // one copy, in a mode where one copy leaves the person unaffected.
  CarrierDot,
  // A person of unknown phenotype whose genotype makes them affected with
  // certainty: drawn hatched.
  PresumedAffected,
};

// "Certainly": 1 within the rounding of the calculation, not a threshold
// such as 0.99 (a person at 0.9901 is not a certain carrier).
inline constexpr double kCertaintyTolerance = 1e-9;
inline bool IsCertain(double p) { return p >= 1.0 - kCertaintyTolerance; }

// What decides a mark, for a person of any kind of family.
struct MarkFacts {
  int mode = 0;  // 0..3
  bool affected = false;
  bool unknownPhenotype = false;
  // One copy makes a carrier who shows nothing: the recessive modes, except
  // for a man (or a person of unknown sex) under the X-linked one.
  bool oneCopyIsCarrier = false;
  bool known = false;              // probabilities are given
  double oneCopy = 0;              // P(one copy of the disease allele)
  double affectedProbability = 0;  // P(being affected) given everything observed
};

PersonMark MarkFor(const MarkFacts& facts);

// Whether `genotype` makes a grid person of sex `sex` affected under `mode`
// with the complete penetrance of the rules (in the X-linked modes every
// sex but female counts as male, as the rules' acceptance does).
bool GenotypeAffects(int mode, int sex, int genotype);

// Whether a grid person of sex `sex` can have `genotype` at all under `mode`
// (a man has no second X).
bool GenotypePossibleForSex(int mode, int sex, int genotype);

// Whether `genotype` agrees with the grid person's phenotype under `mode`.
bool GenotypeAgrees(int mode, const Person& person, int genotype);

// The mark of a grid person under `mode` (4 reads as 0). With probabilities
// it follows them; without, a founder or in-law whose "Proba hétéro" is 100
// is certainly heterozygous.
PersonMark GridMark(int mode, const Person& person, const PersonShares& shares);

}  // namespace sylvane
