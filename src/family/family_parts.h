#pragma once
// The unconnected parts of a family: persons joined by a parent link or a
// partner link are in the same part. Parts share no factor of the
// calculation, so each is computed on its own; the family's likelihood is
// the product of theirs.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "family/family.h"

namespace sylvane::family {

struct FamilyParts {
  std::size_t count = 0;
  // Per person, its part: 0 for the part of person 0, then numbered in the
  // order of each part's first person.
  std::vector<std::uint32_t> partOf;
};

// The parts of `family`; links out of range are ignored.
FamilyParts FindParts(const Family& family);

}  // namespace sylvane::family
