#include "exact/family_plan.h"

#include <cassert>

namespace sylvane::exact {

FamilyPlan::FamilyPlan(const PedigreeGrid& grid) : walk_(grid) {
  spouse_.fill(kNoSpouse);
  const auto steps = walk_.Steps();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const WalkStep& step = steps[i];
    if (step.kind == WalkStep::kSpouse) {
      spouse_[step.parentA] = static_cast<int>(i);
    } else if (step.kind == WalkStep::kChild) {
      // The walk draws a child from its parent and that parent's spouse (the
      // parent twice when it has none), and the spouse before the children.
      assert(step.parentB == step.parentA || static_cast<int>(step.parentB) == spouse_[step.parentA]);
      auto& count = childCount_[step.parentA];
      assert(count < kSlots);
      children_[step.parentA][count++] = static_cast<std::uint8_t>(i);
    }
  }
}

}  // namespace sylvane::exact
