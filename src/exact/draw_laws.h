#pragma once
// The probability of each genotype that one step of a simulated tree draws,
// worked out from the mode's rules themselves: the same thresholds, the same
// own-genotype draws and the same working records as the sampler uses, so
// that the exact calculation sums over exactly the model that is sampled.

#include <array>
#include <cstddef>

#include "pedigree/person.h"
#include "simulation/family_walk.h"
#include "simulation/rules.h"

namespace sylvane::exact {

// The probabilities of genotypes 0, 1 and 2.
using GenotypeLaw = std::array<double, 3>;

// What SampleOwnGenotype draws for `p`.
template <int Mode>
GenotypeLaw OwnGenotypeLaw(const Person& p) {
  const rules::OwnGenotypeRule rule = rules::OwnGenotype<Mode>(p);
  GenotypeLaw law{};
  if (!rule.draws) {
    law[static_cast<std::size_t>(rule.miss)] = 1.0;
    return law;
  }
  const double hit = rules::DrawChance(rule.threshold);
  law[static_cast<std::size_t>(rule.hit)] += hit;
  law[static_cast<std::size_t>(rule.miss)] += 1.0 - hit;
  return law;
}

// The genotype law of two independent alleles passed with chances a and b.
inline GenotypeLaw TwoAlleles(double a, double b) {
  return {(1.0 - a) * (1.0 - b), a * (1.0 - b) + (1.0 - a) * b, a * b};
}

// The chance that TransmitAllele passes the allele from `parent` to `child`.
template <int Mode>
double PassChance(const DrawnPerson& parent, const Person& child) {
  return rules::DrawChance(rules::TransmitThreshold<Mode>(parent, child));
}

// What SampleChild draws for `child` from the working records of A and B.
template <int Mode>
GenotypeLaw ChildGenotypeLaw(const DrawnPerson& child, const DrawnPerson& a, const DrawnPerson& b) {
  if (child.record.external) return OwnGenotypeLaw<Mode>(child.record);
  return TwoAlleles(PassChance<Mode>(a, child.record), PassChance<Mode>(b, child.record));
}

// A step's working record before its draw: the stored record, no genotype.
inline DrawnPerson UndrawnRecord(const Person& stored) { return DrawnPerson{stored, kNotDrawn}; }

// Makes `person` the working record of a step once genotype g is drawn and
// accepted, as its children and its spouse then see it: the stored record,
// where the founder and a spouse first take the FounderCode of the founder
// draw, then every step what RecordAccepted leaves. (Written in place: the
// record is read right after, and a copied temporary would cost more than
// the rest of the calculation.)
template <int Mode>
void RecordDrawn(DrawnPerson& person, const Person& stored, WalkStep::Kind kind, int g) {
  person.record = stored;
  person.genotype = kNotDrawn;
  if (kind != WalkStep::kChild) person.record.carrierRisk = rules::FounderCode(g);
  rules::RecordAccepted<Mode>(person, g);
}

}  // namespace sylvane::exact
