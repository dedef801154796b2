#pragma once
// The exact calculation on any family: a factor graph over the persons'
// genotypes (each founder's prior, one transmission factor per child, one
// evidence factor per person) summed by variable elimination in an order
// that keeps a loop-free family linear in its size and a looped one as
// small as its loops allow, in logs or with scaling so that a family of
// 100,000 persons does not underflow. Every person's posterior comes from
// one more pass, not one calculation per person. The order (least fill
// first) is chosen once per call, for all the modes asked, and the sizes of
// its tables are known before any is allocated.
//
// The family is expected to have passed CheckFamily. What those checks do
// not cover and the calculation needs is refused with a French message in
// `error`: a parent link out of range, a father who is not a man or a
// mother who is not a woman, a person whose class has no penetrance for a
// mode asked, an allele frequency outside ]0, 1[, a penetrance, prior or
// test figure that is not a probability, a known genotype outside 0..2, a
// mode outside 0..3, an empty family, twin groups that fail CheckTwins, and
// tables above the limits (counted over the genotypes left possible by the
// evidence and the Mendelian constraints). A family in unconnected parts is
// computed part by part.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "family/family.h"
#include "family/model.h"

namespace sylvane::family {

struct CalculationLimits {
  // The largest table (entries) that one elimination step may need. A family
  // whose loops need more is refused at once, with a message saying so.
  std::size_t maxTableEntries = std::size_t{1} << 26;
  // All the tables of one mode together (each clique's and each message's),
  // which is what the calculation keeps in memory at once.
  std::size_t maxTotalEntries = std::size_t{1} << 27;
  // Whether each person's genotypes are first reduced to those the evidence
  // and the Mendelian constraints leave possible, so that the tables count
  // only those states (the same answers, smaller tables). Off only to
  // compare the two.
  bool eliminateGenotypes = true;
};

struct FamilyModeResult {
  int mode = 0;
  bool possible = false;   // the likelihood is above 0 (even when it underflows a double)
  double likelihood = 0.0;  // 0 when not possible; may underflow to 0 when possible
  double log10Likelihood = 0.0;  // -infinity when not possible
  // Per person (indexed as Family::persons): the posterior probability of
  // 0, 1 and 2 disease alleles given everything observed. For an X-linked
  // man p0 is N/Y, p1 a/Y, p2 0; for a person of unknown sex under an
  // X-linked mode p1 is a/Y son and a/N daughter together. All 0 when the
  // mode is not possible.
  std::vector<GenotypeWeights> probabilities;
  // Per person: the probability of being or becoming affected, the sum over
  // genotypes (and, for unknown sex under an X-linked mode, over both sexes)
  // of the posterior times the penetrance of the person's class.
  std::vector<double> affectedRisk;
};

// A pair of twins of unknown zygosity (Family::twins[group]) and the
// probability with which the calculation took it as monozygotic: the answer
// is then the mixture of the two calculations, P times the likelihood with
// the pair as one genotype and 1 - P times the likelihood with two, and each
// person's posterior the two posteriors weighted by their share of it.
struct TwinMixture {
  enum class Rule : std::uint8_t {
    Weinberg,        // by default: 1/2 for a pair of the same sex, 1/3 when a sex is unknown
    Given,           // the probability the caller gave
    DifferentSexes,  // 0: twins of different sexes are never monozygotic
  };
  std::size_t group = 0;
  double mzProbability = 0.0;
  Rule rule = Rule::Weinberg;
};

struct FamilyCalculation {
  std::string error;  // a French message when the family cannot be computed; the rest is then empty
  std::vector<FamilyModeResult> modes;  // in the order asked
  // Each asked mode's posterior with equal priors, computed from the logs;
  // all 0 when no mode is possible.
  std::vector<double> posterior;
  // The mode "suggère" would name among those asked: the largest
  // likelihood, the earlier on a tie (likelihoods that agree to a relative
  // 1e-12, rounding apart, are a tie); -1 when no mode is possible.
  int suggested = -1;
  std::size_t largestTable = 0;  // entries of the largest table the elimination built (over the modes asked)
  std::vector<TwinMixture> twinMixtures;  // the pairs of unknown zygosity, in the family's order of groups
  // The unconnected parts of the family, each computed on its own: the
  // likelihood is the product of theirs.
  std::size_t parts = 1;
  // Set with `error` when the family is refused because its tables would
  // exceed the limits: the sampler can still estimate its answers.
  bool beyondBound = false;

  bool ok() const { return error.empty(); }
};

// The pairs of unknown zygosity of a family whose twins pass CheckTwins and
// the probability CalculateFamily takes for each (empty when there are none
// or when it would refuse them).
std::vector<TwinMixture> TwinMixturesOf(const Family& family, std::optional<double> mzProbability = std::nullopt);

// Computes the modes `modes` (each 0..3) of `family` under `model`.
// Monozygotic twins are one genotype, every twin's phenotype and evidence on
// it; dizygotic twins are ordinary siblings; a person adopted in is a
// founder. A pair of unknown zygosity is a mixture (TwinMixture) with
// `mzProbability` when given (in [0, 1]), else by Weinberg's rule; a group
// of more than two of unknown zygosity is refused, and so are more than 10
// such pairs (each doubles the work). A symbol of several siblings
// (FamilyPerson::count) of unknown phenotype contributes nothing and its
// answer is any one sibling's; one of known phenotype is refused.
FamilyCalculation CalculateFamily(const Family& family, const Model& model, std::span<const int> modes,
                                  const CalculationLimits& limits = {},
                                  std::optional<double> mzProbability = std::nullopt);

}  // namespace sylvane::family
