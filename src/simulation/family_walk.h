#pragma once
// The order in which one tree is drawn: the founder, the founder's spouse,
// then depth-first each child of a couple in slot order, immediately followed
// by that child's spouse and descendants, before the next child. The order
// depends only on the layout fields (married, childCount), which a run never
// changes, so it is worked out once per run and every tree follows it.

#include <array>
#include <cstdint>
#include <span>

#include "pedigree/pedigree.h"

namespace sylvane {

struct WalkStep {
  enum Kind : std::uint8_t { kFounder, kSpouse, kChild };
  Kind kind;
  std::uint8_t generation;  // 1..5
  std::uint8_t slot;        // 1..10
  // Steps of the parents: for a child its parent and the parent's spouse
  // (the parent twice when it has no spouse); for a spouse the person it
  // married (both fields).
  std::uint8_t parentA;
  std::uint8_t parentB;
};

// Follows the layout from the founder with one slot cursor per generation.
// A damaged grid cannot lead it out of the grid: a spouse that would stand
// past slot 10 is not drawn and neither are the couple's children, children
// that would stand past slot 10 or in a sixth generation are not drawn, and
// every slot is visited at most once.
class FamilyWalk {
 public:
  explicit FamilyWalk(const PedigreeGrid& grid);

  std::span<const WalkStep> Steps() const { return {steps_.data(), count_}; }

 private:
  void PlanFamily(const PedigreeGrid& grid, int generation, int personStep);
  void PlanChildren(const PedigreeGrid& grid, int generation, int parentStep, int spouseStep, int childCount);
  int Add(WalkStep::Kind kind, int generation, int parentA, int parentB);

  std::array<WalkStep, kGenerations * kSlots> steps_{};
  std::size_t count_ = 0;
  std::array<int, kGenerations + 1> cursor_{};  // last slot taken, by generation
};

}  // namespace sylvane
