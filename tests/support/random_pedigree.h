#pragma once
// Random well-formed pedigrees for property tests, grown the way the editor
// grows them: children added at the end of their parent's family, a spouse
// inserted right after the blood relative who marries.

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "pedigree/editing.h"
#include "pedigree/layout.h"
#include "pedigree/pedigree.h"

namespace sylvane::test {

inline Pedigree RandomPedigree(std::uint64_t seed, int steps = 40) {
  std::mt19937_64 random(seed);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };
  Pedigree pedigree;
  NewPedigree(pedigree);
  PedigreeGrid& grid = pedigree.grid;
  grid.At(1, 1).phenotype = static_cast<std::uint8_t>(below(3));
  grid.At(1, 2).phenotype = static_cast<std::uint8_t>(below(3));
  for (int step = 0; step < steps; ++step) {
    // Someone who can marry or have children: the founder or a blood
    // relative.
    std::vector<std::pair<int, int>> candidates;
    for (int cg = 1; cg <= kGenerations; ++cg) {
      for (int cs = 1; cs <= kSlots; ++cs) {
        const Person& c = grid.At(cg, cs);
        if (c.present && (!c.external || (cg == 1 && cs == 1))) candidates.emplace_back(cg, cs);
      }
    }
    const auto [g, s] = candidates[static_cast<std::size_t>(below(static_cast<int>(candidates.size())))];
    Person& p = grid.At(g, s);
    const bool canParent = p.married && p.sex != 2 && g < kGenerations && GenerationHasRoom(grid, g + 1);
    if (!p.married && GenerationHasRoom(grid, g) && below(2) == 0) {
      p.married = true;
      const std::uint8_t spouseSex = SpouseSexFor(p.sex);
      InsertSlot(grid, g, s + 1);
      Person& spouse = grid.At(g, s + 1);
      spouse.external = true;
      spouse.sex = spouseSex;
      spouse.phenotype = static_cast<std::uint8_t>(below(3));
      spouse.carrierRisk = static_cast<std::int16_t>(below(101));
      int parent = 0;
      if (ParentSlot(grid, g, s, parent)) ++grid.At(g - 1, parent).childCount;
    } else if (canParent) {
      const int c = FirstChildSlot(grid, g, s) + p.childCount;
      ++p.childCount;
      InsertSlot(grid, g + 1, c);
      Person& child = grid.At(g + 1, c);
      child.sex = static_cast<std::uint8_t>(below(3));
      child.phenotype = static_cast<std::uint8_t>(child.sex == 2 ? 2 : below(3));
    }
  }
  return pedigree;
}

}  // namespace sylvane::test
