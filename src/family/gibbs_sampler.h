#pragma once
// Past the exact bound, every person's genotype probabilities and risk of
// being affected estimated by a blocked Gibbs sampler, each with its Monte
// Carlo standard error.
//
// The chain's state is one genotype per person (among those the genotype
// elimination leaves possible). A block is a set of persons whose genotypes
// are drawn jointly and exactly given everyone else's: the factors that
// touch it, with the others' genotypes held fixed, are summed by the same
// elimination as the exact calculation (least fill first), then the block
// is drawn back from its last clique to its first. A block leaves out
// (holds fixed) just enough persons, chosen among the members of the
// cliques too large, for its tables to stay within a bound; several blocks
// leaving out different persons are built, and every person is in at least
// one of them. A sweep draws each block once, in an order drawn anew at
// every sweep, so that the persons held fixed change from one draw to the
// next and the chain moves where drawing one person at a time would stick.
//
// Each sweep adds, for every person, the probabilities of their genotypes
// given everyone else's genotypes (the average of which is the posterior,
// with less noise than counting the genotypes drawn). Several independent
// chains run on all the cores, each from its own start and its own stream
// of random numbers drawn from the seed, so that a run is repeated exactly
// by its seed and its number of chains. The standard error comes from the
// means of batches of consecutive sweeps of all the chains (and is never
// less than one over the number of sweeps, what they can resolve); the chains are
// compared by R-hat (the potential scale reduction: near 1 when they agree,
// above when one chain has not left the region it started in).
//
// A start is found by drawing the persons down the generations (every
// other chain with its founders drawn evenly among their genotypes, so that
// chains start apart), then, if
// the evidence does not fit it, by sweeps of a relaxed model in which
// nothing is impossible but what the evidence rules out weighs 1e-6, until
// a start of positive probability is reached. The sampler estimates no
// likelihood, so no posterior of the modes either.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "family/family.h"
#include "family/model.h"

namespace sylvane::family {

struct SamplerOptions {
  // The sweeps kept, over all the chains together (rounded up to a whole
  // number of batches per chain); a fifth as many more are run first and
  // not kept.
  std::size_t samples = 20000;
  std::uint64_t seed = 1;
  unsigned chains = 0;   // 0: one per core, at least 4
  unsigned threads = 0;  // 0: one per core
  // The entries all the tables of one block may take together.
  std::size_t blockEntries = std::size_t{1} << 15;
  // For tests: each chain's start, per person the index of its state (as
  // the exact calculation numbers them: 0, 1, 2 copies; N/Y, a/Y; for a
  // person of unknown sex under an X-linked mode son N/Y, son a/Y, daughter
  // 0, 1, 2). Empty: found as above.
  std::vector<std::vector<int>> starts;
  // Called on the calling thread about ten times a second with the part of
  // the work done (0..1) and the largest standard error so far (0 before
  // two batches are in).
  std::function<void(double done, double largestError)> progress;
};

struct SampledMode {
  int mode = 0;
  // False when the evidence is impossible under the mode: no start of
  // positive probability exists (or none was found, see noStartFound).
  bool possible = false;
  bool noStartFound = false;  // the genotype elimination left states, but no start was found
  // Per person, as FamilyModeResult: the probabilities of 0, 1, 2 copies
  // and the risk of being affected, each with its standard error.
  std::vector<GenotypeWeights> probabilities;
  std::vector<GenotypeWeights> probabilityErrors;
  std::vector<double> affectedRisk;
  std::vector<double> riskErrors;
  double largestError = 0.0;  // of every probability and risk
  double largestRHat = 1.0;   // over the probabilities and risks that vary
  std::size_t sweeps = 0;     // kept, over all chains
  std::size_t blocks = 0;     // drawn in each sweep
  std::size_t largestBlock = 0;  // persons in the largest block
};

// R-hat above this says the chains do not agree.
inline constexpr double kLargestAgreeingRHat = 1.05;

struct FamilySampling {
  std::string error;  // a French message when the family cannot be sampled
  std::vector<SampledMode> modes;  // in the order asked
  unsigned chains = 0;
  std::uint64_t seed = 0;
  std::size_t parts = 1;  // the family's unconnected parts

  bool ok() const { return error.empty(); }
  // Whether every possible mode's chains agree (R-hat within the bound).
  bool converged() const {
    for (const SampledMode& m : modes) {
      if (m.possible && !(m.largestRHat <= kLargestAgreeingRHat)) return false;
    }
    return true;
  }
};

// Samples the modes `modes` (each 0..3) of `family` under `model`; the
// family is refused for what the exact calculation refuses but the size of
// its tables, and, for now, when it holds monozygotic twins or twins of
// unknown zygosity, or persons adopted in.
FamilySampling SampleFamily(const Family& family, const Model& model, std::span<const int> modes,
                            const SamplerOptions& options = {});

}  // namespace sylvane::family
