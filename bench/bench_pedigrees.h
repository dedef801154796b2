#pragma once
// The pedigrees and the silent observer that the calculation benchmarks
// share.

#include <cstdint>

#include "pedigree/pedigree.h"
#include "simulation/progress.h"

namespace sylvane::bench {

using sylvane::QuietObserver;

inline Person Relative(std::uint8_t sex, std::uint8_t phenotype, bool married, int childCount) {
  Person p = EmptyPerson;
  p.sex = sex;
  p.phenotype = phenotype;
  p.present = true;
  p.married = married;
  p.childCount = static_cast<std::int16_t>(childCount);
  return p;
}

inline Person Spouse(std::uint8_t sex, std::uint8_t phenotype, int carrierRisk) {
  Person p = FounderSpouseTemplate;
  p.sex = sex;
  p.phenotype = phenotype;
  p.carrierRisk = static_cast<std::int16_t>(carrierRisk);
  return p;
}

// The largest pedigree the layout allows: the founder couple, five married
// blood relatives with their spouses in each of generations 2 to 4, and ten
// children in generation 5; 42 persons, every phenotype unknown, so that
// every tree is kept.
inline Pedigree FullPedigree() {
  Pedigree p;
  NewPedigree(p);
  p.grid.At(1, 1).phenotype = 2;
  p.grid.At(1, 2).phenotype = 2;
  p.grid.At(1, 1).childCount = 10;
  for (int g = 2; g <= 5; ++g) {
    for (int s = 1; s <= 10; s += 2) {
      if (g < 5) {
        p.grid.At(g, s) = Relative(s % 4 == 1 ? 0 : 1, 2, true, 2);
        p.grid.At(g, s + 1) = Spouse(s % 4 == 1 ? 1 : 0, 2, 30);
      } else {
        p.grid.At(g, s) = Relative(0, 2, false, 0);
        p.grid.At(g, s + 1) = Relative(1, 2, false, 0);
      }
    }
  }
  return p;
}

// Three generations with phenotypes: the founder couple of unknown status,
// an affected son married to a normal wife, an unmarried normal daughter,
// and the son's two children, an affected daughter and a son of unknown
// status.
inline Pedigree ThreeGenerations() {
  Pedigree p;
  NewPedigree(p);
  p.grid.At(1, 1).phenotype = 2;
  p.grid.At(1, 2).phenotype = 2;
  p.grid.At(1, 1).childCount = 3;
  p.grid.At(2, 1) = Relative(0, 1, true, 2);
  p.grid.At(2, 2) = Spouse(1, 0, 20);
  p.grid.At(2, 3) = Relative(1, 0, false, 0);
  p.grid.At(3, 1) = Relative(1, 1, false, 0);
  p.grid.At(3, 2) = Relative(0, 2, false, 0);
  return p;
}

}  // namespace sylvane::bench
