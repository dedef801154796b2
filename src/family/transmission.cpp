#include "family/transmission.h"

#include <cmath>

namespace sylvane::family {

namespace {

// The probabilities that a founder's maternal and paternal gametes (the
// chromosomes it had from its mother and from its father) carry the disease
// allele.
struct GameteLaw {
  double maternal = 0.0;
  double paternal = 0.0;
};

// The balance between new mutations and selection, to first order in the
// mutation rate mu, for a disease whose affected persons have the relative
// fitness f (0 <= f < 1; f = 0 for a lethal disease). Each generation mu
// new disease alleles arise per normal gamete; at the balance selection
// removes as many.
//
// Autosomal recessive: the affected are the homozygotes, q^2 of the
// persons; each generation (1 - f) q^2 of the disease alleles are lost, so
// (1 - f) q^2 = mu and q = sqrt(mu / (1 - f)), on both gametes.
//
// Autosomal dominant: the affected are the heterozygotes, 2q of the
// persons, holding q of the alleles; (1 - f) q = mu and q = mu / (1 - f).
//
// X-linked: let x be the probability that a mother's gamete carries the
// disease allele, which is also the share of affected men (a son's X is his
// mother's), and y the same for a father's X, which only fathers who
// reproduce hand on. Then, keeping the first order in mu:
//   recessive (affected men of fitness f, carrier women of full fitness):
//     a father's X carries the allele when he is an affected man who
//     reproduced, or by a new mutation: y = f x + mu; a mother's gamete
//     carries it when she was a carrier (x + y of the women, heterozygous
//     from either side) and passed it, with 1/2, or by a new mutation:
//     x = (x + y) / 2 + mu. Hence x = f x / 2 + x / 2 + 3 mu / 2, so
//     x = 3 mu / (1 - f) (affected men), y = mu (1 + 2f) / (1 - f), and the
//     carrier women x + y = 2 mu (2 + f) / (1 - f): 3 mu and 4 mu for a
//     lethal disease. An isolated affected boy's mother is then a carrier
//     with 4 mu x 1/2 / (4 mu x 1/2 + mu) = 2/3, his sister with 1/3.
//   dominant (affected men and carrier women of fitness f):
//     y = f x + mu and x = f (x + y) / 2 + mu, so x = y = mu / (1 - f).
//
// A founder woman (or anyone under the autosomal modes) then has 0, 1, 2
// copies from the two gametes taken apart; an X-linked founder man carries
// the allele with x.
GameteLaw BalanceGametes(int mode, double mu, double f) {
  switch (mode) {
    case 0: {
      const double q = std::sqrt(mu / (1.0 - f));
      return {q, q};
    }
    case 2:
      return {3.0 * mu / (1.0 - f), mu * (1.0 + 2.0 * f) / (1.0 - f)};
    default:
      return {mu / (1.0 - f), mu / (1.0 - f)};
  }
}

GenotypeWeights TwoGametes(double a, double b) {
  return {(1.0 - a) * (1.0 - b), a * (1.0 - b) + (1.0 - a) * b, a * b};
}

}  // namespace

double DiseaseGamete(int copies, bool single, double mutationRate) {
  const double carried = single ? static_cast<double>(copies) : 0.5 * copies;
  return carried + (1.0 - carried) * mutationRate;
}

GenotypeWeights ChildGenotypeLaw(int mode, Sex childSex, int fatherCopies, int motherCopies, const Model& model) {
  const double mu = model.mutationRate;
  const double fromMother = DiseaseGamete(motherCopies, false, mu);
  if (mode < 2) return TwoGametes(DiseaseGamete(fatherCopies, false, mu), fromMother);
  if (childSex == Sex::Male) return {1.0 - fromMother, fromMother, 0.0};
  return TwoGametes(DiseaseGamete(fatherCopies, true, mu), fromMother);
}

GenotypeWeights FounderGenotypeLaw(int mode, Sex sex, const Model& model) {
  const double q = model.alleleFrequency;
  const GameteLaw gametes = model.fitness ? BalanceGametes(mode, model.mutationRate, *model.fitness) : GameteLaw{q, q};
  if (mode >= 2 && sex == Sex::Male) return {1.0 - gametes.maternal, gametes.maternal, 0.0};
  return TwoGametes(gametes.maternal, gametes.paternal);
}

}  // namespace sylvane::family
