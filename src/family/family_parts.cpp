/*
 * Numbers the connected parts of a family with a union-find: father, mother and partner links join
 * sets, then a scan in person order gives each new root the next number. An empty family has zero
 * parts.
 */
#include "family/family_parts.h"

#include <numeric>

namespace sylvane::family {

namespace {

// Union by halving paths: near-constant time per link.
class Components {
 public:
  explicit Components(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), std::size_t{0}); }
  std::size_t Find(std::size_t i) {
    while (parent_[i] != i) {
      // Pointing i at its grandparent shortens the chain for later searches; a root is its own
      // parent, so this cannot overshoot.
      parent_[i] = parent_[parent_[i]];
      i = parent_[i];
    }
    return i;
  }
  void Join(std::size_t a, std::size_t b) { parent_[Find(a)] = Find(b); }

 private:
  std::vector<std::size_t> parent_;
};

}  // namespace

FamilyParts FindParts(const Family& family) {
  const std::size_t n = family.size();
  Components components(n);
  const auto join = [&](std::size_t i, std::int32_t other) {
    if (other >= 0 && static_cast<std::size_t>(other) < n) components.Join(i, static_cast<std::size_t>(other));
  };
  for (std::size_t i = 0; i < n; ++i) {
    const FamilyPerson& p = family.persons[i];
    join(i, p.father);
    join(i, p.mother);
    join(i, p.partner);
  }
  FamilyParts parts;
  parts.partOf.assign(n, 0);
  constexpr auto kNone = static_cast<std::uint32_t>(-1);
  std::vector<std::uint32_t> numberOfRoot(n, kNone);
  for (std::size_t i = 0; i < n; ++i) {
    // Held by reference, so the number given to a root serves its later members. With 0 and 2
    // linked and 1 alone, partOf is 0, 1, 0.
    std::uint32_t& number = numberOfRoot[components.Find(i)];
    if (number == kNone) number = static_cast<std::uint32_t>(parts.count++);
    parts.partOf[i] = number;
  }
  return parts;
}

}  // namespace sylvane::family
