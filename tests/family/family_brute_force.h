#pragma once
// The family calculation by brute force, for families of a dozen persons:
// every assignment of a genotype to every person (and of a sex to every
// person of unknown sex under the X-linked modes) is weighed by the
// founders' laws, the transmissions from parent to child allele by allele,
// and the evidence, then summed. Written without the engine's states or
// tables, so that the two share nothing but the model: its own
// transmission (with new mutations at the model's rate), penetrance and
// evidence weights. Founders are at Hardy-Weinberg (or their own prior):
// the model must give no fitness.

#include <vector>

#include "family/family.h"
#include "family/model.h"

namespace sylvane::family::test {

struct BruteForceResult {
  double likelihood = 0.0;
  std::vector<GenotypeWeights> probabilities;  // as FamilyModeResult::probabilities
  std::vector<double> affectedRisk;
};

BruteForceResult BruteForce(const Family& family, const Model& model, int mode);

}  // namespace sylvane::family::test
