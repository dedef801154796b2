/*
 * Works out family relations by adding up childCount from slot 1 onwards, so a change to one count
 * moves every later family of that generation.
 */
#include "pedigree/layout.h"

#include <algorithm>

namespace sylvane {

int FirstChildSlot(const PedigreeGrid& grid, int generation, int slot) {
  int first = 1;
  if (generation < 1 || generation > kGenerations) return first;
  const int last = std::min(slot - 1, kSlots);
  for (int i = 1; i <= last; ++i) {
    const Person& p = grid.At(generation, i);
    if (p.married && !p.external) first += p.childCount;
  }
  return first;
}

int NumberOfChildren(const PedigreeGrid& grid, int generation, int slot) {
  if (generation >= kGenerations) return 0;
  if (!PedigreeGrid::Contains(generation, slot)) return 0;
  int n = grid.At(generation, slot).childCount;
  // A single slot cannot hold both a married child and its spouse, so nothing needs taking off.
  if (n <= 1) return n;
  const int first = FirstChildSlot(grid, generation, slot);
  const int from = std::max(first, 1);
  const int to = std::min(first + n - 1, kSlots);
  for (int k = from; k <= to; ++k) {
    const Person& child = grid.At(generation + 1, k);
    // Each married child's spouse takes a slot of the family: a count of 3 with one married child
    // gives 2.
    if (child.married && !child.external) --n;
  }
  return n;
}

bool ParentSlot(const PedigreeGrid& grid, int generation, int slot, int& parent) {
  if (generation <= 1 || generation > kGenerations || slot < 1 || slot > kSlots) return false;
  int sum = 0;
  for (int i = 1; i <= kSlots; ++i) {
    sum += grid.At(generation - 1, i).childCount;
    // With counts 2, 0, 3 the sums run 2, 2, 5, so slot 3 belongs to parent 3. On failure `parent`
    // stays unchanged.
    if (sum >= slot) {
      parent = i;
      return true;
    }
  }
  return false;
}

bool GenerationHasRoom(const PedigreeGrid& grid, int generation) {
  if (generation < 1 || generation > kGenerations) return false;
  return !grid.At(generation, kSlots).present;
}

std::uint8_t SpouseSexFor(std::uint8_t partnerSex) { return partnerSex == 0 ? 1 : 0; }

}  // namespace sylvane
