/*
 * Instantiates the rule templates for each inheritance mode with RandomSource and serves them from
 * a constant table.
 */
#include "simulation/rules.h"

#include <array>
#include <cassert>

namespace sylvane {

namespace {

template <int Mode>
constexpr ModeRules MakeRules() {
  return ModeRules{
      &rules::SampleChild<Mode, RandomSource>,
      &rules::Accept<Mode>,
      &rules::SampleFounder<Mode, RandomSource>,
  };
}

// Entries must follow the TransmissionMode values, because RulesFor indexes by mode; Suggest has
// no entry.
constexpr std::array<ModeRules, kInheritanceModes> kRules = {
    MakeRules<AutosomalRecessive>(), MakeRules<AutosomalDominant>(), MakeRules<XLinkedRecessive>(),
    MakeRules<XLinkedDominant>()};

}  // namespace

const ModeRules& RulesFor(int mode) {
  assert(mode >= 0 && mode < kInheritanceModes);
  return kRules[static_cast<std::size_t>(mode)];
}

}  // namespace sylvane
