#include "family/elimination_plan.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace sylvane::family::detail {

namespace {

// Persons by key, the least first and, among equal keys, the one pushed
// last: once a sibship is summed out its parents follow at once, so that
// the tables a clique reads were written shortly before. Keys are small
// integers (see Eliminator::KeyOf), so each push and pop costs O(1).
// Entries go stale when a person is pushed again; the caller skips them.
class BucketQueue {
 public:
  struct Entry {
    std::int32_t person;
    std::uint32_t version;
  };

  void Push(std::size_t key, Entry entry) {
    if (key >= buckets_.size()) buckets_.resize(key + 1);
    buckets_[key].push_back(entry);
    lowest_ = std::min(lowest_, key);
  }
  // False when nothing is left.
  bool Pop(Entry& entry) {
    while (lowest_ < buckets_.size() && buckets_[lowest_].empty()) ++lowest_;
    if (lowest_ >= buckets_.size()) return false;
    entry = buckets_[lowest_].back();
    buckets_[lowest_].pop_back();
    return true;
  }

 private:
  std::vector<std::vector<Entry>> buckets_;
  std::size_t lowest_ = 0;
};

// The fill of a person is kept exact while its degree is at most this; above
// it only the degree is followed (such a person is summed out late, if at
// all, since its clique would be too large long before).
constexpr std::int64_t kFillDegreeLimit = 32;

// Greedy elimination on the moral graph, keeping each person's fill up to
// date as its neighbours are summed out, so that each step costs about its
// neighbours' degrees and a loop-free family costs time linear in its size.
class Eliminator {
 public:
  Eliminator(std::size_t n, std::span<const FactorScope> scopes, std::span<const std::uint8_t> states,
             std::size_t maxTableEntries)
      : n_(n), scopes_(scopes), states_(states), maxTableEntries_(maxTableEntries) {
    BuildGraph();
  }

  EliminationPlan Run() {
    EliminationPlan plan;
    plan.order.reserve(n_);
    plan.cliqueStart.reserve(n_ + 1);
    plan.cliqueStart.push_back(0);
    plan.members.reserve(3 * n_);

    // Every fill starts unknown, counted as 0 (the least it can be): it is
    // computed when the person comes first in the queue, and followed from
    // then on. So a parent's fill is only ever computed once its children
    // are summed out and its neighbours are few.
    BucketQueue queue;
    for (std::size_t u = n_; u-- > 0;) {
      node_[u].key = KeyOf(static_cast<std::int32_t>(u));
      queue.Push(node_[u].key, {static_cast<std::int32_t>(u), 0});
    }

    std::vector<std::int32_t> neighbours;
    std::vector<std::int32_t> missing;
    std::vector<std::pair<std::size_t, std::size_t>> fillPairs;
    std::vector<std::int32_t> touched;
    std::vector<std::int32_t> scratch;
    std::vector<std::uint32_t> touchedMark(n_, 0);
    std::uint32_t stamp = 0;

    while (plan.order.size() < n_) {
      BucketQueue::Entry top{};
      if (!queue.Pop(top)) break;
      const std::int32_t v = top.person;
      const auto vi = static_cast<std::size_t>(v);
      if (eliminated_[vi] || top.version != node_[vi].version) continue;
      if (!node_[vi].fillKnown && node_[vi].degree <= kFillDegreeLimit) {
        node_[vi].fill = FillFromScratch(v);
        node_[vi].fillKnown = 1;
        const std::size_t exact = KeyOf(v);
        if (exact != node_[vi].key) {
          node_[vi].key = exact;
          queue.Push(exact, {v, ++node_[vi].version});
          continue;
        }
      }

      neighbours.clear();
      AppendLiveNeighbours(v, neighbours);
      const std::size_t d = neighbours.size();
      std::size_t entries = states_[static_cast<std::size_t>(v)];
      for (const std::int32_t u : neighbours) entries = SaturatingProduct(entries, states_[static_cast<std::size_t>(u)]);
      // A clique of more than 60 persons has at least 2^61 entries.
      if (entries > maxTableEntries_ || d >= 60) {
        plan.refusedTable = entries;
        plan.refusedClique.assign(1, v);
        plan.refusedClique.insert(plan.refusedClique.end(), neighbours.begin(), neighbours.end());
        return plan;
      }
      plan.order.push_back(v);
      plan.members.push_back(v);
      plan.members.insert(plan.members.end(), neighbours.begin(), neighbours.end());
      plan.cliqueStart.push_back(static_cast<std::uint32_t>(plan.members.size()));
      eliminated_[static_cast<std::size_t>(v)] = 1;

      // The pairs of neighbours not yet linked: summing v out links them.
      fillPairs.clear();
      missing.assign(d, 0);
      const bool simplicial = node_[vi].fillKnown && node_[vi].fill == 0;
      for (std::size_t i = 0; i < d && !simplicial; ++i) {
        for (std::size_t j = i + 1; j < d; ++j) {
          if (!Linked(neighbours[i], neighbours[j])) {
            fillPairs.emplace_back(i, j);
            ++missing[i];
            ++missing[j];
          }
        }
      }

      // v leaves each neighbour u: the pairs (v, w) that were not linked
      // stop counting in u's fill. Of u's other neighbours, those linked to
      // v are v's other neighbours linked to u: d - 1 - missing of them.
      ++stamp;
      touched.clear();
      for (std::size_t i = 0; i < d; ++i) {
        const auto u = static_cast<std::size_t>(neighbours[i]);
        if (node_[u].fillKnown) node_[u].fill -= node_[u].degree - static_cast<std::int64_t>(d) + missing[i];
        --node_[u].degree;
        touchedMark[u] = stamp;
        touched.push_back(neighbours[i]);
      }

      // Each new link (a, b) adds to a's fill its neighbours not linked to
      // b, to b's those not linked to a, and takes one off the fill of every
      // common neighbour, whose pair (a, b) is now linked.
      for (const auto& [i, j] : fillPairs) {
        const std::int32_t a = neighbours[i];
        const std::int32_t b = neighbours[j];
        const bool aSmaller = node_[static_cast<std::size_t>(a)].degree <= node_[static_cast<std::size_t>(b)].degree;
        const std::int32_t small = aSmaller ? a : b;
        const std::int32_t other = aSmaller ? b : a;
        scratch.clear();
        AppendLiveNeighbours(small, scratch);
        std::int64_t common = 0;
        for (const std::int32_t w : scratch) {
          if (!Linked(w, other)) continue;
          ++common;
          const auto wi = static_cast<std::size_t>(w);
          if (node_[wi].fillKnown) --node_[wi].fill;
          if (touchedMark[wi] != stamp) {
            touchedMark[wi] = stamp;
            touched.push_back(w);
          }
        }
        const auto ai = static_cast<std::size_t>(a);
        const auto bi = static_cast<std::size_t>(b);
        if (node_[ai].fillKnown) node_[ai].fill += node_[ai].degree - common;
        if (node_[bi].fillKnown) node_[bi].fill += node_[bi].degree - common;
        extra_[ai].insert(std::upper_bound(extra_[ai].begin(), extra_[ai].end(), b), b);
        extra_[bi].insert(std::upper_bound(extra_[bi].begin(), extra_[bi].end(), a), a);
        ++node_[ai].extraLength;
        ++node_[bi].extraLength;
        ++node_[ai].degree;
        ++node_[bi].degree;
      }

      for (const std::int32_t u : touched) {
        const auto ui = static_cast<std::size_t>(u);
        if (node_[ui].degree > kFillDegreeLimit) node_[ui].fillKnown = 0;
        const std::size_t newKey = KeyOf(u);
        if (newKey != node_[ui].key) {
          node_[ui].key = newKey;
          queue.Push(newKey, {u, ++node_[ui].version});
        }
      }
    }
    Finish(plan);
    return plan;
  }

 private:
  static std::size_t SaturatingProduct(std::size_t a, std::size_t b) {
    if (b != 0 && a > std::numeric_limits<std::size_t>::max() / b) return std::numeric_limits<std::size_t>::max();
    return a * b;
  }

  // The graph as one sorted list of neighbours per variable: the members
  // of each factor's scope all linked to each other.
  void BuildGraph() {
    std::vector<std::size_t> count(n_ + 1, 0);
    const auto members = [](const FactorScope& scope) {
      return static_cast<std::size_t>(scope[0] >= 0) + (scope[1] >= 0) + (scope[2] >= 0);
    };
    for (const FactorScope& scope : scopes_) {
      const std::size_t links = members(scope) - 1;
      if (members(scope) < 2) continue;
      for (const std::int32_t v : scope) {
        if (v >= 0) count[static_cast<std::size_t>(v)] += links;
      }
    }
    node_.assign(n_, Node{});
    std::size_t total = 0;
    for (std::size_t u = 0; u < n_; ++u) {
      node_[u].rowStart = static_cast<std::uint32_t>(total);
      total += count[u];
    }
    adjacency_.resize(total);
    auto add = [&](std::int32_t a, std::int32_t b) {
      const auto ai = static_cast<std::size_t>(a);
      adjacency_[node_[ai].rowStart + node_[ai].rowLength++] = b;
    };
    for (const FactorScope& scope : scopes_) {
      for (std::size_t x = 0; x < 3; ++x) {
        for (std::size_t y = 0; y < 3; ++y) {
          if (x != y && scope[x] >= 0 && scope[y] >= 0) add(scope[x], scope[y]);
        }
      }
    }
    // A couple's link comes once per child: keep one.
    for (std::size_t u = 0; u < n_; ++u) {
      std::int32_t* row = adjacency_.data() + node_[u].rowStart;
      std::sort(row, row + node_[u].rowLength);
      node_[u].rowLength = static_cast<std::uint32_t>(std::unique(row, row + node_[u].rowLength) - row);
      node_[u].degree = static_cast<std::int32_t>(node_[u].rowLength);
    }
    extra_.resize(n_);
    eliminated_.assign(n_, 0);
  }

  // Whether a and b are linked: a binary search in the shorter of the two
  // sorted lists (entries of persons summed out included: they are never a
  // or b, and dropping them keeps the order).
  bool Linked(std::int32_t a, std::int32_t b) const {
    const Node& na = node_[static_cast<std::size_t>(a)];
    const Node& nb = node_[static_cast<std::size_t>(b)];
    const bool aShorter = na.rowLength + na.extraLength <= nb.rowLength + nb.extraLength;
    const Node& shorter = aShorter ? na : nb;
    const std::int32_t other = aShorter ? b : a;
    const std::int32_t* row = adjacency_.data() + shorter.rowStart;
    if (std::binary_search(row, row + shorter.rowLength, other)) return true;
    if (shorter.extraLength == 0) return false;
    const std::vector<std::int32_t>& more = extra_[static_cast<std::size_t>(aShorter ? a : b)];
    return std::binary_search(more.begin(), more.end(), other);
  }

  // Appends u's neighbours not yet summed out, dropping the others from its
  // lists on the way so that each is skipped once only.
  void AppendLiveNeighbours(std::int32_t u, std::vector<std::int32_t>& out) {
    const auto ui = static_cast<std::size_t>(u);
    Node& node = node_[ui];
    std::int32_t* row = adjacency_.data() + node.rowStart;
    std::uint32_t kept = 0;
    for (std::uint32_t r = 0; r < node.rowLength; ++r) {
      if (!eliminated_[static_cast<std::size_t>(row[r])]) row[kept++] = row[r];
    }
    node.rowLength = kept;
    out.insert(out.end(), row, row + kept);
    if (node.extraLength > 0) {
      std::vector<std::int32_t>& more = extra_[ui];
      std::erase_if(more, [this](std::int32_t w) { return eliminated_[static_cast<std::size_t>(w)] != 0; });
      node.extraLength = static_cast<std::uint32_t>(more.size());
      out.insert(out.end(), more.begin(), more.end());
    }
  }

  std::int64_t FillFromScratch(std::int32_t u) {
    scratchFill_.clear();
    AppendLiveNeighbours(u, scratchFill_);
    std::int64_t fill = 0;
    for (std::size_t i = 0; i < scratchFill_.size(); ++i) {
      for (std::size_t j = i + 1; j < scratchFill_.size(); ++j) {
        if (!Linked(scratchFill_[i], scratchFill_[j])) ++fill;
      }
    }
    return fill;
  }

  // The least fill first, then the fewest neighbours; a fill not yet
  // computed counts as 0. A person of more neighbours than the fill is
  // followed for comes after all the others, by degree: its clique would
  // have more than 2^33 entries.
  std::size_t KeyOf(std::int32_t u) const {
    const auto ui = static_cast<std::size_t>(u);
    const auto degree = static_cast<std::size_t>(node_[ui].degree);
    constexpr auto kDegrees = static_cast<std::size_t>(kFillDegreeLimit) + 1;
    if (degree < kDegrees) return (node_[ui].fillKnown ? static_cast<std::size_t>(node_[ui].fill) : 0) * kDegrees + degree;
    constexpr std::size_t kMostFill = kDegrees * (kDegrees - 1) / 2;
    return kMostFill * kDegrees + std::min<std::size_t>(degree, 4096);
  }

  // Names the persons of the cliques by position, sorted, and links each
  // clique to its parent and children.
  static void Link(EliminationPlan& plan) {
    const std::size_t n = plan.order.size();
    plan.position.assign(n, 0);
    for (std::size_t k = 0; k < n; ++k) plan.position[static_cast<std::size_t>(plan.order[k])] = static_cast<std::int32_t>(k);
    plan.parent.assign(n, -1);
    for (std::size_t k = 0; k < n; ++k) {
      auto* first = plan.members.data() + plan.cliqueStart[k];
      auto* last = plan.members.data() + plan.cliqueStart[k + 1];
      for (auto* m = first; m != last; ++m) *m = plan.position[static_cast<std::size_t>(*m)];
      std::sort(first + 1, last);
      if (last - first > 1) plan.parent[k] = first[1];
    }
    plan.childStart.assign(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
      if (plan.parent[k] >= 0) ++plan.childStart[static_cast<std::size_t>(plan.parent[k]) + 1];
    }
    for (std::size_t k = 0; k < n; ++k) plan.childStart[k + 1] += plan.childStart[k];
    plan.children.resize(plan.childStart[n]);
    std::vector<std::uint32_t> next(plan.childStart.begin(), plan.childStart.end() - 1);
    for (std::size_t k = 0; k < n; ++k) {
      if (plan.parent[k] >= 0) plan.children[next[static_cast<std::size_t>(plan.parent[k])]++] = static_cast<std::int32_t>(k);
    }
  }

  // Puts the cliques in a depth-first post-order of their tree: the same
  // cliques and tables (every member of a clique's separator is one of its
  // ancestors, and ancestors keep their order), but each subtree's cliques
  // are now next to each other, so that a clique's children wrote their
  // messages shortly before it reads them.
  static void DepthFirst(EliminationPlan& plan) {
    const std::size_t n = plan.order.size();
    std::vector<std::int32_t> order;
    order.reserve(n);
    std::vector<std::pair<std::int32_t, std::uint32_t>> stack;  // clique, next child
    for (std::size_t root = 0; root < n; ++root) {
      if (plan.parent[root] >= 0) continue;
      stack.emplace_back(static_cast<std::int32_t>(root), plan.childStart[root]);
      while (!stack.empty()) {
        auto& [k, child] = stack.back();
        const auto ki = static_cast<std::size_t>(k);
        if (child < plan.childStart[ki + 1]) {
          const std::int32_t c = plan.children[child++];
          stack.emplace_back(c, plan.childStart[static_cast<std::size_t>(c)]);
        } else {
          order.push_back(k);
          stack.pop_back();
        }
      }
    }
    // The cliques again, with persons for members, in the new order.
    std::vector<std::uint32_t> cliqueStart{0};
    cliqueStart.reserve(n + 1);
    std::vector<std::int32_t> members;
    members.reserve(plan.members.size());
    for (const std::int32_t k : order) {
      for (const std::int32_t m : plan.Clique(static_cast<std::size_t>(k))) members.push_back(plan.order[static_cast<std::size_t>(m)]);
      cliqueStart.push_back(static_cast<std::uint32_t>(members.size()));
    }
    for (std::int32_t& k : order) k = plan.order[static_cast<std::size_t>(k)];
    plan.order = std::move(order);
    plan.cliqueStart = std::move(cliqueStart);
    plan.members = std::move(members);
    Link(plan);
  }

  void Finish(EliminationPlan& plan) const {
    const std::size_t n = n_;
    Link(plan);
    DepthFirst(plan);
    // Each factor goes to the clique of whichever member of its scope is
    // summed out first; that clique holds them all.
    const std::size_t m = scopes_.size();
    std::vector<std::int32_t> home(m);
    for (std::size_t j = 0; j < m; ++j) {
      std::int32_t h = std::numeric_limits<std::int32_t>::max();
      for (const std::int32_t v : scopes_[j]) {
        if (v >= 0) h = std::min(h, plan.position[static_cast<std::size_t>(v)]);
      }
      home[j] = h;
    }
    plan.factorStart.assign(n + 1, 0);
    for (std::size_t j = 0; j < m; ++j) ++plan.factorStart[static_cast<std::size_t>(home[j]) + 1];
    for (std::size_t k = 0; k < n; ++k) plan.factorStart[k + 1] += plan.factorStart[k];
    plan.factors.resize(m);
    {
      std::vector<std::uint32_t> next(plan.factorStart.begin(), plan.factorStart.end() - 1);
      for (std::size_t j = 0; j < m; ++j) plan.factors[next[static_cast<std::size_t>(home[j])]++] = static_cast<std::int32_t>(j);
    }
    plan.separatorIsParent.assign(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
      if (plan.parent[k] < 0) continue;
      const auto clique = plan.Clique(k);
      const auto parentClique = plan.Clique(static_cast<std::size_t>(plan.parent[k]));
      plan.separatorIsParent[k] =
          std::equal(clique.begin() + 1, clique.end(), parentClique.begin(), parentClique.end()) ? 1 : 0;
    }
  }

  std::size_t n_;
  std::span<const FactorScope> scopes_;
  std::span<const std::uint8_t> states_;
  std::size_t maxTableEntries_;
  // What the order needs of a person, together so that one look brings it.
  struct Node {
    std::uint32_t rowStart = 0;   // its sorted neighbours, in adjacency_
    std::uint32_t rowLength = 0;  // those not yet dropped (see AppendLiveNeighbours)
    std::uint32_t extraLength = 0;  // its links made by summing out, in extra_
    std::int32_t degree = 0;      // neighbours not yet summed out
    std::int32_t fill = 0;        // when fillKnown
    std::uint32_t key = 0;        // in the queue
    std::uint32_t version = 0;    // of its latest entry in the queue
    std::uint8_t fillKnown = 0;
  };
  std::vector<Node> node_;
  std::vector<std::int32_t> adjacency_;
  std::vector<std::vector<std::int32_t>> extra_;
  std::vector<std::uint8_t> eliminated_;
  std::vector<std::int32_t> scratchFill_;
};

}  // namespace

EliminationPlan PlanElimination(std::size_t variables, std::span<const FactorScope> scopes,
                                std::span<const std::uint8_t> states, std::size_t maxTableEntries) {
  return Eliminator(variables, scopes, states, maxTableEntries).Run();
}

EliminationPlan PlanElimination(const Family& family, std::span<const std::uint8_t> states,
                                std::size_t maxTableEntries) {
  const std::size_t n = family.size();
  std::vector<FactorScope> scopes(n);
  for (std::size_t c = 0; c < n; ++c) {
    const FamilyPerson& person = family.persons[c];
    scopes[c] = {static_cast<std::int32_t>(c), person.father, person.mother};
  }
  EliminationPlan plan = PlanElimination(n, scopes, states, maxTableEntries);
  if (plan.refusedTable > 0) return plan;
  // A person's factor named by the person's position, those of one clique
  // in the order of their positions.
  for (std::int32_t& j : plan.factors) j = plan.position[static_cast<std::size_t>(j)];
  for (std::size_t k = 0; k < n; ++k) {
    std::sort(plan.factors.begin() + plan.factorStart[k], plan.factors.begin() + plan.factorStart[k + 1]);
  }
  return plan;
}

}  // namespace sylvane::family::detail
