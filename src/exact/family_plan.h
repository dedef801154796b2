#pragma once
// The nuclear families of one walk. Every step that is not a spouse heads a
// family: itself, the spouse that the walk draws for it (if any) and its
// children, each of whom heads a family of its own. Since every spouse
// marries in and nobody marries twice, the families form a tree rooted at the
// founder's, which is what lets the exact calculation peel them one by one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "pedigree/pedigree.h"
#include "simulation/family_walk.h"

namespace sylvane::exact {

inline constexpr std::size_t kMaxSteps = kGenerations * kSlots;
inline constexpr int kNoSpouse = -1;

class FamilyPlan {
 public:
  explicit FamilyPlan(const PedigreeGrid& grid);

  std::span<const WalkStep> Steps() const { return walk_.Steps(); }
  // The step of the spouse drawn with `head`, or kNoSpouse.
  int SpouseOf(std::size_t head) const { return spouse_[head]; }
  // The steps of head's children, in the walk's order.
  std::span<const std::uint8_t> ChildrenOf(std::size_t head) const {
    return {children_[head].data(), childCount_[head]};
  }

  // The index in PedigreeGrid::persons of the slot that `step` draws.
  static std::size_t GridIndex(const WalkStep& step) {
    return static_cast<std::size_t>((step.generation - 1) * kSlots + step.slot - 1);
  }

 private:
  FamilyWalk walk_;
  std::array<int, kMaxSteps> spouse_{};
  std::array<std::uint8_t, kMaxSteps> childCount_{};
  // The children of one head stand in one generation, so at most kSlots.
  std::array<std::array<std::uint8_t, kSlots>, kMaxSteps> children_{};
};

}  // namespace sylvane::exact
