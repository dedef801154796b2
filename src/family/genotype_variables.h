#pragma once
// The step from a family to the genotype variables the calculation sums
// over: one variable per person, except that monozygotic twins (and the
// pairs of unknown zygosity taken as monozygotic) are one variable, and a
// person adopted in is a founder, the adoptive parents being no source of
// his genotype. The result is itself a family, one person per variable, so
// that any calculation on a family can run on it unchanged; what it must add
// is the co-twins' own evidence (phenotype, class, tests), listed per
// variable, and it reads each twin's answer from the shared variable.

#include <cstdint>
#include <span>
#include <vector>

#include "family/family.h"

namespace sylvane::family::detail {

struct GenotypeVariables {
  // One person per variable, in the family's order with the co-twins left
  // out: the first twin of a merged group stands for the group (the first
  // with a known sex, when the sexes are not all known), his children and
  // his co-twins' children are his, and a person adopted in has no parents.
  // Its twin groups are empty. Empty when nothing changes: the family is
  // then its own (see Of).
  Family merged;
  std::vector<std::int32_t> variableOf;  // per person of the family; empty when nothing changes
  std::vector<std::int32_t> personOf;    // per variable: the person it stands for; empty when nothing changes
  // The co-twins whose evidence multiplies onto variable v:
  // coTwins[coTwinStart[v] .. coTwinStart[v + 1]); empty when none.
  std::vector<std::uint32_t> coTwinStart;
  std::vector<std::int32_t> coTwins;

  bool Changed() const { return !variableOf.empty(); }
  const Family& Of(const Family& family) const { return Changed() ? merged : family; }
  std::int32_t VariableOf(std::size_t person) const {
    return variableOf.empty() ? static_cast<std::int32_t>(person) : variableOf[person];
  }
  std::int32_t PersonOf(std::size_t variable) const {
    return personOf.empty() ? static_cast<std::int32_t>(variable) : personOf[variable];
  }
  std::span<const std::int32_t> CoTwinsOf(std::size_t variable) const {
    if (coTwinStart.empty()) return {};
    return {coTwins.data() + coTwinStart[variable], coTwinStart[variable + 1] - coTwinStart[variable]};
  }
};

// The variables of `family`, whose twin groups must have passed CheckTwins
// and whose parent links must be in range. Group g is merged when it is
// monozygotic, or of unknown zygosity with mergeUnknown[g] set (mergeUnknown
// is indexed like family.twins, or empty for none).
GenotypeVariables MergeGenotypeVariables(const Family& family, std::span<const std::uint8_t> mergeUnknown);

}  // namespace sylvane::family::detail
