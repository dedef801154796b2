#pragma once
// The rules of the four modes of inheritance: how a child's genotype is drawn
// from its parents, how the founder's or a spouse's genotype is drawn from its
// own record, and whether a drawn genotype agrees with the phenotype. Random
// numbers are drawn only by TransmitAllele, one per call, and by
// SampleOwnGenotype, one when the record does not fix the genotype.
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

// A child's sex as the X-linked transmission sees it: a son receives his
// father's Y, a daughter his X, and an embryo, whose sex is not known, either
// with equal chance. Any byte other than 0 and 1 reads as an embryo.
enum class ChildSex { Son, Daughter, Unknown };
constexpr ChildSex ChildSexOf(const Person& child) {
  return child.sex == 0 ? ChildSex::Son : child.sex == 1 ? ChildSex::Daughter : ChildSex::Unknown;
}

// The percent chance that `parent` passes the disease allele to `child`; the
// allele is passed when a draw r in 1..100 is at most this threshold (values
// outside 0..100, from a damaged carrier risk, act as 0 and 100).
//
// A parent of unknown phenotype whose genotype has been drawn passes it by
// that genotype (0, 50 or 100 %); the phenotype alone would contradict the
// genotype drawn. For normal and affected parents the table on the phenotype
// and the transmission code gives those same rates. In the X-linked modes a
// father passes his X to every daughter and to no son: always when he
// carries the allele, never otherwise, and to an embryo half the time when
// he carries it.
template <int Mode>
constexpr int TransmitThreshold(const DrawnPerson& parent, const Person& child) {
  const Person& p = parent.record;
  constexpr bool xLinked = Mode == XLinkedRecessive || Mode == XLinkedDominant;
  if (xLinked && IsMale(p)) {
    // Whether he carries the allele, in percent: by his drawn genotype, and
    // by his phenotype and code only while he is not drawn yet (a damaged
    // record drawn from itself).
    int carries;
    if (parent.genotype != kNotDrawn) {
      carries = parent.genotype == 0 ? 0 : 100;
    } else {
      carries = IsNormal(p) ? 0 : IsAffected(p) ? 100 : p.carrierRisk;
    }
    switch (ChildSexOf(child)) {
      case ChildSex::Son:
        return 0;
      case ChildSex::Daughter:
        return carries;
      default:
        return carries / 2;
    }
  }
  if (IsUnknown(p) && parent.genotype != kNotDrawn) return parent.genotype * 50;
  const int code = p.carrierRisk;
  if constexpr (Mode == AutosomalRecessive || Mode == XLinkedRecessive) {
    return IsAffected(p) ? 100 : code / 2;
  } else {
    return IsNormal(p) ? 0 : 100 - code / 2;
  }
}

// The chance, in 0..1, that a draw r in 1..100 is at most `threshold`.
constexpr double DrawChance(int threshold) {
  return threshold <= 0 ? 0.0 : threshold >= 100 ? 1.0 : threshold / 100.0;
}

// Draws one r in 1..100; the allele is 1 when r <= the threshold.
template <int Mode, class Source>
int TransmitAllele(const DrawnPerson& parent, const Person& child, Source& random) {
  const int threshold = TransmitThreshold<Mode>(parent, child);
  return random.UniformPercent() <= threshold ? 1 : 0;
}

// How the genotype of an external person follows from its own record: either
// fixed (no random number), or `hit` when a draw r in 1..100 is at most
// `threshold` and `miss` otherwise.
struct OwnGenotypeRule {
  bool draws;
  int threshold;
  Genotype hit;
  Genotype miss;  // the genotype when nothing is drawn

  static constexpr OwnGenotypeRule Fixed(Genotype g) { return {false, 0, g, g}; }
  static constexpr OwnGenotypeRule Draw(int threshold, Genotype hit, Genotype miss) {
    return {true, threshold, hit, miss};
  }
};

// The genotype of an external person from its own record. An affected person
// in the dominant modes is homozygous with 100 minus the stored carrier risk;
// a person of normal or unknown phenotype that can carry the allele without
// showing it, and a person of unknown phenotype in the dominant modes, is
// heterozygous with the stored carrier risk ("Proba hétéro"); an external man
// in the X-linked modes carries the allele exactly when he is affected.
template <int Mode>
constexpr OwnGenotypeRule OwnGenotype(const Person& p) {
  const int risk = p.carrierRisk;
  if constexpr (Mode == XLinkedRecessive || Mode == XLinkedDominant) {
    if (IsMale(p)) return OwnGenotypeRule::Fixed(IsAffected(p) ? Heterozygous : HomozygousNormal);
  }
  if constexpr (Mode == AutosomalRecessive || Mode == XLinkedRecessive) {
    if (IsAffected(p)) return OwnGenotypeRule::Fixed(HomozygousAffected);
    return OwnGenotypeRule::Draw(risk, Heterozygous, HomozygousNormal);
  } else {
    if (IsNormal(p)) return OwnGenotypeRule::Fixed(HomozygousNormal);
    if (IsUnknown(p)) return OwnGenotypeRule::Draw(risk, Heterozygous, HomozygousNormal);
    return OwnGenotypeRule::Draw(100 - risk, HomozygousAffected, Heterozygous);
  }
}

template <int Mode, class Source>
Genotype SampleOwnGenotype(const Person& p, Source& random) {
  const OwnGenotypeRule rule = OwnGenotype<Mode>(p);
  if (!rule.draws) return rule.miss;
  return random.UniformPercent() <= rule.threshold ? rule.hit : rule.miss;
}

// An external child is drawn from its own record; any other receives one
// allele from A, then one from B.
template <int Mode, class Source>
Genotype SampleChild(const DrawnPerson& child, const DrawnPerson& a, const DrawnPerson& b, Source& random) {
  if (child.record.external) return SampleOwnGenotype<Mode>(child.record, random);
  const int fromA = TransmitAllele<Mode>(a, child.record, random);
  const int fromB = TransmitAllele<Mode>(b, child.record, random);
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

// The transmission code that the draw of a founder or spouse leaves in its
// carrier risk: 100 for a heterozygote, else 0.
constexpr std::int16_t FounderCode(int g) { return g == Heterozygous ? 100 : 0; }

// Draws X as a child of A and B (X is external, so from its own record),
// saves X's stored risk in `savedRisk` and gives X its FounderCode. X may be
// the same record as A or B.
template <int Mode, class Source>
Genotype SampleFounder(DrawnPerson& x, const DrawnPerson& a, const DrawnPerson& b, std::int16_t& savedRisk,
                       Source& random) {
  savedRisk = x.record.carrierRisk;
  const Genotype g = SampleChild<Mode>(x, a, b, random);
  x.record.carrierRisk = FounderCode(g);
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
