#include "simulation/family_walk.h"

namespace sylvane {

FamilyWalk::FamilyWalk(const PedigreeGrid& grid) {
  cursor_[1] = 1;
  const int founder = Add(WalkStep::kFounder, 1, 0, 0);
  PlanFamily(grid, 1, founder);
}

int FamilyWalk::Add(WalkStep::Kind kind, int generation, int parentA, int parentB) {
  const int index = static_cast<int>(count_);
  steps_[count_++] = WalkStep{kind, static_cast<std::uint8_t>(generation),
                              static_cast<std::uint8_t>(cursor_[static_cast<std::size_t>(generation)]),
                              static_cast<std::uint8_t>(parentA), static_cast<std::uint8_t>(parentB)};
  return index;
}

// The person of `generation` at its cursor has been drawn as `personStep`.
void FamilyWalk::PlanFamily(const PedigreeGrid& grid, int generation, int personStep) {
  auto& cursor = cursor_[static_cast<std::size_t>(generation)];
  const Person& person = grid.At(generation, cursor);
  int spouseStep = personStep;
  if (person.married) {
    if (cursor >= kSlots) return;  // no slot for the spouse: the family stops here
    ++cursor;
    spouseStep = Add(WalkStep::kSpouse, generation, personStep, personStep);
  }
  if (person.childCount > 0) PlanChildren(grid, generation, personStep, spouseStep, person.childCount);
}

void FamilyWalk::PlanChildren(const PedigreeGrid& grid, int generation, int parentStep, int spouseStep,
                              int childCount) {
  if (generation >= kGenerations) return;
  const int childGeneration = generation + 1;
  auto& cursor = cursor_[static_cast<std::size_t>(childGeneration)];
  for (int k = 1; k <= childCount; ++k) {
    if (cursor >= kSlots) return;  // the family would run past the last slot
    ++cursor;
    const int childSlot = cursor;
    const int childStep = Add(WalkStep::kChild, childGeneration, parentStep, spouseStep);
    PlanFamily(grid, childGeneration, childStep);
    // A married child's spouse took the next slot of this family.
    if (grid.At(childGeneration, childSlot).married) ++k;
  }
}

}  // namespace sylvane
