#pragma once
// What every calculation on a family under one mode is made of, read once
// from the family and the model: each person's genotype states (0, 1, 2
// copies; N/Y and a/Y for an X-linked man; both sexes for a person of
// unknown sex under an X-linked mode), their weights (a founder's law, the
// evidence of phenotype, tests and known genotype, the penetrance), and the
// transmission from parents to child. The exact calculation sums over them;
// the genotype elimination drops the states they make impossible; the
// sampler draws from them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "family/family.h"
#include "family/model.h"

namespace sylvane::family::detail {

// The states of a person's genotype variable under a mode:
// - autosomal modes, and women under the X-linked ones: 0, 1, 2 copies;
// - X-linked men: N/Y, a/Y;
// - persons of unknown sex under the X-linked modes: son N/Y, son a/Y, then
//   daughter with 0, 1, 2 copies, each sex with probability 1/2.
enum class Kind : std::uint8_t { ThreeCopies, Man, UnknownSex };
inline constexpr int kMaxStates = 5;
using StateWeights = std::array<double, kMaxStates>;

Kind KindOf(Sex sex, int mode);
std::uint8_t StateCount(Kind kind);
// The copies of the disease allele that `state` of a person of `kind` holds.
int CopiesOf(Kind kind, int state);

struct PersonFactors {
  Kind kind = Kind::ThreeCopies;
  std::uint8_t states = 3;
  StateWeights law{};         // a founder's prior per state; 1 for a child
  StateWeights evidence{};    // P(phenotype, tests, known genotype | state)
  StateWeights penetrance{};  // P(affected | state) for the person's class
};

struct ModeFactors {
  int mode = 0;
  std::vector<PersonFactors> persons;  // as Family::persons
  // P(child state s | father state f, mother state m) per kind of child, at
  // s + childStates * (f + fatherStates * m).
  std::uint8_t fatherStates = 3;
  std::array<std::array<double, kMaxStates * 3 * 3>, 3> transmission{};

  double Transmission(Kind child, int f, int m, int s) const {
    return transmission[static_cast<std::size_t>(child)]
                       [static_cast<std::size_t>(s) +
                        StateCount(child) * (static_cast<std::size_t>(f) + fatherStates * static_cast<std::size_t>(m))];
  }
};

// Why the calculation cannot take `family` under `model` for `modes` (the
// refusals calculation.h lists, but the limits of its tables), in French;
// empty when it can.
std::string CalculationRefusal(const Family& family, const Model& model, std::span<const int> modes);

// The factors of `family` under `mode`, for a family and model the
// calculation accepts (every class has a penetrance for the mode).
ModeFactors FactorsOfMode(const Family& family, const Model& model, int mode);
// The same into `factors`, whose memory is used again.
void FactorsOfMode(const Family& family, const Model& model, int mode, ModeFactors& factors);

// The genotype elimination: per person, the bit set of the states (bit s
// for state s) that some assignment of positive probability gives them.
// First the states the person's own weights rule out (a phenotype under a
// penetrance of 0 or 1, a known genotype, a test of sensitivity or
// specificity 1, a founder's prior of 0), then, over and over until nothing
// changes, those that no choice in a nuclear family (a couple and all their
// children) allows. Empty when some person is left with no state: the mode
// is then not possible. What is dropped is impossible, but what is left
// need not all be possible where loops join nuclear families.
std::vector<std::uint8_t> PossibleStates(const Family& family, const ModeFactors& factors);

}  // namespace sylvane::family::detail
