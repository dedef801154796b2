#pragma once
// The plan of a family's exact calculation, the same for every mode: the
// order in which the persons' genotypes are summed out, chosen greedily by
// the least fill (the fewest new links between the neighbours of the person
// summed out, then the fewest neighbours), and the cliques that order makes.
//
// The graph is the family's moral graph: each child is linked to its father
// and its mother and the two parents to each other, since the child's
// transmission factor joins the three. Summing out a person joins all its
// remaining neighbours; the person and those neighbours form its clique,
// whose table has the product of their state counts as entries. A loop-free
// family only ever makes cliques of a child and its two parents; each loop
// makes larger ones.
//
// Inside the plan a person is named by its position in the order: position
// k is the k-th person summed out, and clique k is the clique made when it
// is summed out. A clique lists its members' positions in increasing order,
// so that the first is k itself and the rest, the separator, is the scope of
// the message it passes on; that message goes to the clique of the
// separator's first member (the parent clique), which holds the whole
// separator. The cliques with an empty separator are the roots (one per
// connected part). Numbering persons by position keeps each pass over the
// cliques walking through memory in order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "family/family.h"

namespace sylvane::family::detail {

struct EliminationPlan {
  std::vector<std::int32_t> order;        // order[k]: the person summed out k-th
  std::vector<std::int32_t> position;     // position[person] = k
  std::vector<std::uint32_t> cliqueStart;  // clique k is members[cliqueStart[k] .. cliqueStart[k + 1])
  std::vector<std::int32_t> members;      // positions
  std::vector<std::int32_t> parent;  // the parent clique, -1 for a root
  // The cliques that pass their message to clique k: children[childStart[k] .. childStart[k + 1]).
  std::vector<std::uint32_t> childStart;
  std::vector<std::int32_t> children;
  // The factors multiplied into clique k: factors[factorStart[k] ..
  // factorStart[k + 1]). For a family, the positions of the persons whose
  // own factor (prior or transmission, and evidence) it is; for scopes
  // given, their indices among them.
  std::vector<std::uint32_t> factorStart;
  std::vector<std::int32_t> factors;
  // True when the separator of clique k is its parent clique's whole list,
  // so that its message maps one to one onto the parent clique's table.
  std::vector<std::uint8_t> separatorIsParent;

  // Set when a clique would exceed the bound: its entries (with the state
  // counts the plan was built with), and nothing else of the plan is valid.
  std::size_t refusedTable = 0;
  // And the clique refused: the variable summed out, then its neighbours.
  std::vector<std::int32_t> refusedClique;

  std::size_t size() const { return order.size(); }
  std::span<const std::int32_t> Clique(std::size_t k) const {
    return {members.data() + cliqueStart[k], cliqueStart[k + 1] - cliqueStart[k]};
  }
  std::span<const std::int32_t> ChildrenOf(std::size_t k) const {
    return {children.data() + childStart[k], childStart[k + 1] - childStart[k]};
  }
  std::span<const std::int32_t> FactorsOf(std::size_t k) const {
    return {factors.data() + factorStart[k], factorStart[k + 1] - factorStart[k]};
  }
};

// Plans the elimination for `family`, whose person i has `states[i]` states
// (the largest over the modes to compute). Stops as soon as a clique's table
// would have more than `maxTableEntries` entries, with refusedTable set.
// The family's parent links must be in range (both parents or neither).
EliminationPlan PlanElimination(const Family& family, std::span<const std::uint8_t> states,
                                std::size_t maxTableEntries);

// The members of a factor's scope: up to three variables, -1 for none.
using FactorScope = std::array<std::int32_t, 3>;

// The same for `variables` variables and factors of the given scopes (each
// with at least one member), as the sampler's blocks need: persons whose
// genotypes are held fixed leave the scopes of the others' factors. The
// plan's factors are then indices into `scopes`.
EliminationPlan PlanElimination(std::size_t variables, std::span<const FactorScope> scopes,
                                std::span<const std::uint8_t> states, std::size_t maxTableEntries);

}  // namespace sylvane::family::detail
