#pragma once
// The single-locus model of a family calculation: founders drawn by
// Hardy-Weinberg at the allele frequency q (an X-linked man carries the
// allele with q), or at the balance of new mutations and selection when a
// fitness is given; Mendelian transmission with new mutations at the rate
// mu per gamete (transmission.h); and P(affected | genotype) given
// by the penetrance of the person's liability class, for women and men apart
// under the X-linked modes.

#include <array>
#include <map>
#include <optional>

#include "family/family.h"

namespace sylvane::family {

struct Penetrance {
  // Autosomal modes: every person. X-linked modes: women.
  GenotypeWeights female{};
  // X-linked modes: men, N/Y then a/Y. Unused in the autosomal modes.
  std::array<double, 2> male{};

  bool operator==(const Penetrance&) const = default;
};

// Complete penetrance: AR 0, 0, 1; AD 0, 1, 1; XLR women 0, 0, 1 and men
// 0, 1; XLD women 0, 1, 1 and men 0, 1.
Penetrance DefaultPenetrance(int mode);

struct Model {
  double alleleFrequency = 0.01;  // 0 < q < 1
  // New mutations per gamete, normal to disease allele, in every
  // transmission: 0 <= mu < 1 (0, Mendel's law alone, unless given).
  double mutationRate = 0.0;
  // The relative fitness of the affected, 0 <= f < 1 (0: a lethal
  // disease): when given, with mu > 0, founders without a prior of their
  // own take the balance of mutation and selection in place of q.
  std::optional<double> fitness;
  // Per mode, the penetrance of each liability class given. Class 1 is
  // always present (the defaults unless set); a person of a class missing
  // here cannot be computed under that mode.
  std::array<std::map<int, Penetrance>, kFamilyModes> penetrance{};
  // Per mode, the lifetime penetrance of the liability classes that have
  // one besides their penetrance (at the persons' age): P(affected at some
  // time in life | genotype), at least the penetrance. It changes nothing
  // in the calculation; it gives an unaffected person of the class the risk
  // of becoming affected later.
  std::array<std::map<int, Penetrance>, kFamilyModes> lifetime{};

  Model();  // q = 0.01, class 1 at the defaults in every mode
  // The penetrance of class `liabilityClass` under `mode`, or nullptr.
  const Penetrance* Find(int mode, int liabilityClass) const;
  // The lifetime penetrance of the class under `mode`, or nullptr.
  const Penetrance* FindLifetime(int mode, int liabilityClass) const;
};

}  // namespace sylvane::family
