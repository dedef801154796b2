/*
 * Reduces a family to one person per genotype variable and keeps the maps between both numberings.
 * Merged twins first share a representative; representatives are then numbered in family order,
 * their links rewritten to those numbers, and the other twins listed per variable. When no group
 * merges and no adopted-in person has parents to drop, everything stays empty, which the accessors
 * read as the identity.
 */
#include "family/genotype_variables.h"

#include <cstddef>

namespace sylvane::family::detail {

GenotypeVariables MergeGenotypeVariables(const Family& family, std::span<const std::uint8_t> mergeUnknown) {
  GenotypeVariables v;
  const std::size_t n = family.size();
  bool adoptedIn = false;
  // An adopted-in person without parents is already a founder and needs no change.
  for (const FamilyPerson& p : family.persons) adoptedIn = adoptedIn || (p.adopted == Adoption::In && p.father != kNoParent);
  // Each person's representative: itself, or the first twin of its merged group.
  std::vector<std::int32_t> representative;
  for (std::size_t g = 0; g < family.twins.size(); ++g) {
    const TwinGroup& group = family.twins[g];
    const bool merge = group.zygosity == Zygosity::Monozygotic ||
                       (group.zygosity == Zygosity::Unknown && g < mergeUnknown.size() && mergeUnknown[g] != 0);
    if (!merge) continue;
    if (representative.empty()) {
      representative.resize(n);
      for (std::size_t i = 0; i < n; ++i) representative[i] = static_cast<std::int32_t>(i);
    }
    // The representative is copied whole into merged, so its sex becomes the variable's; the first
    // member stands when no twin's sex is known.
    std::int32_t first = group.members[0];
    for (const std::int32_t m : group.members) {
      if (family.persons[static_cast<std::size_t>(m)].sex != Sex::Unknown) {
        first = m;
        break;
      }
    }
    for (const std::int32_t m : group.members) representative[static_cast<std::size_t>(m)] = first;
  }
  if (representative.empty() && !adoptedIn) return v;

  v.variableOf.assign(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    if (representative.empty() || representative[i] == static_cast<std::int32_t>(i)) {
      v.variableOf[i] = static_cast<std::int32_t>(v.personOf.size());
      v.personOf.push_back(static_cast<std::int32_t>(i));
    }
  }
  // A second pass is needed because a representative can come after its co-twin. If 0 and 1 are
  // merged and only 1 has a known sex, three persons give personOf 1, 2 and variableOf 0, 0, 1.
  for (std::size_t i = 0; i < n; ++i) {
    if (v.variableOf[i] < 0) v.variableOf[i] = v.variableOf[static_cast<std::size_t>(representative[i])];
  }
  const std::size_t variables = v.personOf.size();
  v.merged.name = family.name;
  v.merged.persons.reserve(variables);
  for (std::size_t k = 0; k < variables; ++k) {
    FamilyPerson p = family.persons[static_cast<std::size_t>(v.personOf[k])];
    if (p.adopted == Adoption::In) {
      p.father = kNoParent;
      p.mother = kNoParent;
    } else if (p.father != kNoParent) {
      // A parent who is a co-twin maps to the shared variable, so the children of both twins end
      // up under one person.
      p.father = v.variableOf[static_cast<std::size_t>(p.father)];
      p.mother = v.variableOf[static_cast<std::size_t>(p.mother)];
    }
    if (p.partner != kNoParent) p.partner = v.variableOf[static_cast<std::size_t>(p.partner)];
    v.merged.persons.push_back(std::move(p));
  }
  if (!representative.empty()) {
    // Counts go one slot ahead so that the running sum yields start offsets: co-twin counts 0, 2,
    // 1 become 0, 0, 2, 3.
    v.coTwinStart.assign(variables + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
      if (representative[i] != static_cast<std::int32_t>(i)) ++v.coTwinStart[static_cast<std::size_t>(v.variableOf[i]) + 1];
    }
    for (std::size_t k = 0; k < variables; ++k) v.coTwinStart[k + 1] += v.coTwinStart[k];
    v.coTwins.resize(v.coTwinStart[variables]);
    std::vector<std::uint32_t> next(v.coTwinStart.begin(), v.coTwinStart.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {
      if (representative[i] != static_cast<std::int32_t>(i)) {
        v.coTwins[next[static_cast<std::size_t>(v.variableOf[i])]++] = static_cast<std::int32_t>(i);
      }
    }
  }
  return v;
}

}  // namespace sylvane::family::detail
