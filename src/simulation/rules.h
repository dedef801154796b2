#pragma once
// The rules of the four modes of inheritance: how a child's genotype is drawn
// from its parents, how the founder's or a spouse's genotype is drawn from its
// own record, and whether a drawn genotype agrees with the phenotype. Every
// random number is drawn by TransmitAllele, one per call.
//
// The rules are templates over the mode and the random source so that the
// engine runs them inlined; ModeRules gives the same rules as a table of
// operations for any RandomSource.

#include <cstdint>

#include "pedigree/person.h"
#include "simulation/modes.h"
#include "simulation/random.h"

namespace sylvane {

inline constexpr std::int8_t kNotDrawn = -1;

// A person's working record while one tree is drawn. Until its genotype is
// drawn, `record.carrierRisk` holds the stored value; once the genotype is
// drawn and accepted it holds the transmission code (0 or 100) and
// `genotype` holds the genotype.
struct DrawnPerson {
  Person record;
  std::int8_t genotype = kNotDrawn;
};

namespace rules {

constexpr bool IsMale(const Person& p) { return p.sex == 0; }
constexpr bool IsNormal(const Person& p) { return p.phenotype == 0; }
constexpr bool IsAffected(const Person& p) { return p.phenotype == 1; }
// Phenotype 2, and any other byte a damaged record may hold.
constexpr bool IsUnknown(const Person& p) { return p.phenotype != 0 && p.phenotype != 1; }

// The percent chance that `parent` passes the disease allele. A parent of
// unknown phenotype whose genotype has been drawn passes it by that genotype
// (0, 50 or 100 %, and in the X-linked modes 50 % for a male with genotype 1
// or 2); the phenotype alone would contradict the genotype drawn. For normal
// and affected parents the table on the phenotype and the transmission code
// gives those same rates.
template <int Mode>
constexpr int TransmitThreshold(const DrawnPerson& parent) {
  const Person& p = parent.record;
  const bool xLinkedMale = (Mode == XLinkedRecessive || Mode == XLinkedDominant) && IsMale(p);
  if (IsUnknown(p) && parent.genotype != kNotDrawn) {
    if (xLinkedMale) return parent.genotype == 0 ? 0 : 50;
    return parent.genotype * 50;
  }
  const int code = p.carrierRisk;
  if constexpr (Mode == AutosomalRecessive) {
    return IsAffected(p) ? 100 : code / 2;
  } else if constexpr (Mode == AutosomalDominant) {
    return IsNormal(p) ? 0 : 100 - code / 2;
  } else if constexpr (Mode == XLinkedRecessive) {
    // An undrawn male of unknown phenotype passes by his code, as a drawn
    // one does: 0 % for code 0, 50 % for code 100.
    if (xLinkedMale) return IsNormal(p) ? 0 : IsAffected(p) ? 50 : code / 2;
    return IsAffected(p) ? 100 : code / 2;
  } else {
    if (xLinkedMale) return IsNormal(p) ? 0 : 50;
    return IsNormal(p) ? 0 : 100 - code / 2;
  }
}

// Draws one r in 1..100; the allele is 1 when r <= the threshold.
template <int Mode, class Source>
int TransmitAllele(const DrawnPerson& parent, Source& random) {
  const int threshold = TransmitThreshold<Mode>(parent);
  return random.UniformPercent() <= threshold ? 1 : 0;
}

// The genotype of an external person from its own record: fixed for some
// phenotypes, otherwise one allele drawn against the stored carrier risk
// (the risk itself in the recessive modes, 100 minus it in the dominant ones)
// plus a fixed second allele.
template <int Mode, class Source>
Genotype SampleOwnGenotype(const Person& p, Source& random) {
  const int risk = p.carrierRisk;
  const bool male = IsMale(p);
  const auto drawAgainst = [&random](int threshold) { return random.UniformPercent() <= threshold; };
  if constexpr (Mode == AutosomalRecessive) {
    if (IsAffected(p)) return HomozygousAffected;
    return drawAgainst(risk) ? Heterozygous : HomozygousNormal;
  } else if constexpr (Mode == AutosomalDominant) {
    if (IsNormal(p)) return HomozygousNormal;
    return drawAgainst(100 - risk) ? HomozygousAffected : Heterozygous;
  } else if constexpr (Mode == XLinkedRecessive) {
    if (male) return IsAffected(p) ? Heterozygous : HomozygousNormal;
    if (IsAffected(p)) return HomozygousAffected;
    return drawAgainst(risk) ? Heterozygous : HomozygousNormal;
  } else {
    if (male) return IsAffected(p) ? Heterozygous : HomozygousNormal;
    if (IsNormal(p)) return HomozygousNormal;
    return drawAgainst(100 - risk) ? HomozygousAffected : Heterozygous;
  }
}

// An external child is drawn from its own record; any other receives one
// allele from A, then one from B.
template <int Mode, class Source>
Genotype SampleChild(const DrawnPerson& child, const DrawnPerson& a, const DrawnPerson& b, Source& random) {
  if (child.record.external) return SampleOwnGenotype<Mode>(child.record, random);
  const int fromA = TransmitAllele<Mode>(a, random);
  const int fromB = TransmitAllele<Mode>(b, random);
  return static_cast<Genotype>(fromA + fromB);
}

// Whether genotype g agrees with the person's phenotype. Unknown agrees with
// everything; in the X-linked modes "male" is every sex but female.
template <int Mode>
constexpr bool Agrees(const Person& p, int g) {
  if (IsUnknown(p)) return true;
  const bool affected = IsAffected(p);
  if constexpr (Mode == AutosomalRecessive) {
    return affected ? g == 2 : g != 2;
  } else if constexpr (Mode == AutosomalDominant) {
    return affected ? g != 0 : g == 0;
  } else {
    if (p.sex != 1) return affected ? g == 1 : g == 0;
    if constexpr (Mode == XLinkedRecessive) return affected ? g == 2 : g != 2;
    return affected ? g != 0 : g == 0;
  }
}

// What an accepted genotype leaves in the working record: the genotype, and
// for a blood relative the transmission code (genotype 2 keeps the stored
// value except in the autosomal dominant mode, which writes 0).
template <int Mode>
constexpr void RecordAccepted(DrawnPerson& person, int g) {
  person.genotype = static_cast<std::int8_t>(g);
  if (person.record.external) return;
  if (g == 0) {
    person.record.carrierRisk = 0;
  } else if (g == 1) {
    person.record.carrierRisk = 100;
  } else if (Mode == AutosomalDominant) {
    person.record.carrierRisk = 0;
  }
}

// When g agrees, records it and counts it in the person's genotypeCount;
// otherwise leaves the record untouched.
template <int Mode>
bool Accept(DrawnPerson& person, int g) {
  if (!Agrees<Mode>(person.record, g)) return false;
  RecordAccepted<Mode>(person, g);
  ++person.record.genotypeCount[static_cast<std::size_t>(g)];
  return true;
}

// Draws X as a child of A and B (X is external, so from its own record),
// saves X's stored risk in `savedRisk` and gives X the code 100 for genotype
// 1, else 0. X may be the same record as A or B.
template <int Mode, class Source>
Genotype SampleFounder(DrawnPerson& x, const DrawnPerson& a, const DrawnPerson& b, std::int16_t& savedRisk,
                       Source& random) {
  savedRisk = x.record.carrierRisk;
  const Genotype g = SampleChild<Mode>(x, a, b, random);
  x.record.carrierRisk = g == Heterozygous ? 100 : 0;
  return g;
}

}  // namespace rules

// The three operations of one mode, as a table indexed by mode.
struct ModeRules {
  Genotype (*sampleChild)(const DrawnPerson& child, const DrawnPerson& a, const DrawnPerson& b,
                          RandomSource& random);
  bool (*accept)(DrawnPerson& person, int genotype);
  Genotype (*sampleFounder)(DrawnPerson& x, const DrawnPerson& a, const DrawnPerson& b, std::int16_t& savedRisk,
                            RandomSource& random);
};

// The rules of mode 0..3.
const ModeRules& RulesFor(int mode);

}  // namespace sylvane
