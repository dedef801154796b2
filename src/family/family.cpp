/*
 * Turns a person's test results and known genotype into one weight per allele count: the tests'
 * probabilities multiply, then a known genotype sets the other two counts to zero.
 */
#include "family/family.h"

namespace sylvane::family {

GenotypeWeights EvidenceWeights(const FamilyPerson& person) {
  GenotypeWeights weights{1.0, 1.0, 1.0};
  for (const TestResult& test : person.tests) {
    // A positive test of sensitivity 0.9 and specificity 0.8 gives about 0.2, 0.9, 0.9.
    const double withAllele = test.positive ? test.sensitivity : 1.0 - test.sensitivity;
    const double without = test.positive ? 1.0 - test.specificity : test.specificity;
    weights[0] *= without;
    weights[1] *= withAllele;
    weights[2] *= withAllele;
  }
  if (person.knownGenotype) {
    for (int g = 0; g < 3; ++g) {
      if (g != *person.knownGenotype) weights[static_cast<std::size_t>(g)] = 0.0;
    }
  }
  return weights;
}

}  // namespace sylvane::family
