#include "family/elimination_plan.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <utility>

namespace sylvane::family::detail {

namespace {

// The links of the graph as a set of pairs, open addressing on one flat
// array: the question "are a and b linked?" is what choosing the order asks
// most, and it must cost a few nanoseconds, not an allocation.
class LinkSet {
 public:
  explicit LinkSet(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < 2 * expected + 16) capacity *= 2;
    Resize(capacity);
  }

  bool Contains(std::int32_t a, std::int32_t b) const {
    const std::uint64_t key = Key(a, b);
    for (std::size_t slot = Slot(key);; slot = (slot + 1) & mask_) {
      if (slots_[slot] == key) return true;
      if (slots_[slot] == kEmpty) return false;
    }
  }

  // True when the link is new.
  bool Insert(std::int32_t a, std::int32_t b) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    return InsertKey(Key(a, b));
  }

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

  static std::uint64_t Key(std::int32_t a, std::int32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
  }
  std::size_t Slot(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_) & mask_;
  }
  void Resize(std::size_t capacity) {
    slots_.assign(capacity, kEmpty);
    mask_ = capacity - 1;
    int bits = 0;
    while ((std::size_t{1} << bits) < capacity) ++bits;
    shift_ = 64 - bits;
    count_ = 0;
  }
  bool InsertKey(std::uint64_t key) {
    std::size_t slot = Slot(key);
    for (; slots_[slot] != kEmpty; slot = (slot + 1) & mask_) {
      if (slots_[slot] == key) return false;
    }
    slots_[slot] = key;
    ++count_;
    return true;
  }
  void Grow() {
    std::vector<std::uint64_t> old;
    old.swap(slots_);
    Resize(2 * old.size());
    for (const std::uint64_t key : old) {
      if (key != kEmpty) InsertKey(key);
    }
  }

  std::vector<std::uint64_t> slots_;
  std::size_t mask_ = 0;
  int shift_ = 0;
  std::size_t count_ = 0;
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
  Eliminator(const Family& family, std::span<const std::uint8_t> states, std::size_t maxTableEntries)
      : n_(family.size()), states_(states), maxTableEntries_(maxTableEntries), links_(3 * family.size()) {
    BuildGraph(family);
  }

  EliminationPlan Run() {
    EliminationPlan plan;
    plan.order.reserve(n_);
    plan.cliqueStart.reserve(n_ + 1);
    plan.cliqueStart.push_back(0);
    plan.cliquePersons.reserve(3 * n_);

    std::vector<std::pair<std::uint64_t, std::int32_t>> initial;
    initial.reserve(n_);
    for (std::size_t u = 0; u < n_; ++u) {
      if (degree_[u] <= kFillDegreeLimit) {
        fillKnown_[u] = 1;
        fill_[u] = FillFromScratch(static_cast<std::int32_t>(u));
      }
      key_[u] = KeyOf(static_cast<std::int32_t>(u));
      initial.emplace_back(key_[u], static_cast<std::int32_t>(u));
    }
    Queue queue(std::greater<>{}, std::move(initial));

    std::vector<std::int32_t> neighbours;
    std::vector<std::int32_t> missing;
    std::vector<std::pair<std::size_t, std::size_t>> fillPairs;
    std::vector<std::int32_t> touched;
    std::vector<std::int32_t> scratch;
    std::vector<std::uint32_t> touchedMark(n_, 0);
    std::uint32_t stamp = 0;

    while (plan.order.size() < n_) {
      const auto [key, v] = queue.top();
      queue.pop();
      if (eliminated_[static_cast<std::size_t>(v)] || key != key_[static_cast<std::size_t>(v)]) continue;

      neighbours.clear();
      AppendLiveNeighbours(v, neighbours);
      const std::size_t d = neighbours.size();
      std::size_t entries = states_[static_cast<std::size_t>(v)];
      for (const std::int32_t u : neighbours) entries = SaturatingProduct(entries, states_[static_cast<std::size_t>(u)]);
      // A clique of more than 60 persons has at least 2^61 entries.
      if (entries > maxTableEntries_ || d >= 60) {
        plan.refusedTable = entries;
        return plan;
      }
      plan.order.push_back(v);
      plan.cliquePersons.push_back(v);
      plan.cliquePersons.insert(plan.cliquePersons.end(), neighbours.begin(), neighbours.end());
      plan.cliqueStart.push_back(static_cast<std::uint32_t>(plan.cliquePersons.size()));
      eliminated_[static_cast<std::size_t>(v)] = 1;

      // The pairs of neighbours not yet linked: summing v out links them.
      fillPairs.clear();
      missing.assign(d, 0);
      for (std::size_t i = 0; i < d; ++i) {
        for (std::size_t j = i + 1; j < d; ++j) {
          if (!links_.Contains(neighbours[i], neighbours[j])) {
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
        if (fillKnown_[u]) fill_[u] -= degree_[u] - static_cast<std::int64_t>(d) + missing[i];
        --degree_[u];
        touchedMark[u] = stamp;
        touched.push_back(neighbours[i]);
      }

      // Each new link (a, b) adds to a's fill its neighbours not linked to
      // b, to b's those not linked to a, and takes one off the fill of every
      // common neighbour, whose pair (a, b) is now linked.
      for (const auto& [i, j] : fillPairs) {
        const std::int32_t a = neighbours[i];
        const std::int32_t b = neighbours[j];
        const bool aSmaller = degree_[static_cast<std::size_t>(a)] <= degree_[static_cast<std::size_t>(b)];
        const std::int32_t small = aSmaller ? a : b;
        const std::int32_t other = aSmaller ? b : a;
        scratch.clear();
        AppendLiveNeighbours(small, scratch);
        std::int64_t common = 0;
        for (const std::int32_t w : scratch) {
          if (!links_.Contains(w, other)) continue;
          ++common;
          const auto wi = static_cast<std::size_t>(w);
          if (fillKnown_[wi]) --fill_[wi];
          if (touchedMark[wi] != stamp) {
            touchedMark[wi] = stamp;
            touched.push_back(w);
          }
        }
        const auto ai = static_cast<std::size_t>(a);
        const auto bi = static_cast<std::size_t>(b);
        if (fillKnown_[ai]) fill_[ai] += degree_[ai] - common;
        if (fillKnown_[bi]) fill_[bi] += degree_[bi] - common;
        links_.Insert(a, b);
        extra_[ai].push_back(b);
        extra_[bi].push_back(a);
        ++degree_[ai];
        ++degree_[bi];
      }

      for (const std::int32_t u : touched) {
        const auto ui = static_cast<std::size_t>(u);
        if (degree_[ui] > kFillDegreeLimit) {
          fillKnown_[ui] = 0;
        } else if (!fillKnown_[ui]) {
          fillKnown_[ui] = 1;
          fill_[ui] = FillFromScratch(u);
        }
        const std::uint64_t newKey = KeyOf(u);
        if (newKey != key_[ui]) {
          key_[ui] = newKey;
          queue.emplace(newKey, u);
        }
      }
    }
    Finish(plan);
    return plan;
  }

 private:
  using Queue = std::priority_queue<std::pair<std::uint64_t, std::int32_t>,
                                    std::vector<std::pair<std::uint64_t, std::int32_t>>, std::greater<>>;

  static std::size_t SaturatingProduct(std::size_t a, std::size_t b) {
    if (b != 0 && a > std::numeric_limits<std::size_t>::max() / b) return std::numeric_limits<std::size_t>::max();
    return a * b;
  }

  void BuildGraph(const Family& family) {
    std::vector<std::pair<std::int32_t, std::int32_t>> edges;
    edges.reserve(3 * n_);
    auto add = [&](std::int32_t a, std::int32_t b) {
      if (a != b && links_.Insert(a, b)) edges.emplace_back(a, b);
    };
    parents_.resize(n_);
    for (std::size_t c = 0; c < n_; ++c) {
      const FamilyPerson& person = family.persons[c];
      parents_[c] = {person.father, person.mother};
      if (person.father == kNoParent) continue;
      add(static_cast<std::int32_t>(c), person.father);
      add(static_cast<std::int32_t>(c), person.mother);
      add(person.father, person.mother);
    }
    degree_.assign(n_, 0);
    for (const auto& [a, b] : edges) {
      ++degree_[static_cast<std::size_t>(a)];
      ++degree_[static_cast<std::size_t>(b)];
    }
    rowStart_.assign(n_ + 1, 0);
    for (std::size_t u = 0; u < n_; ++u) rowStart_[u + 1] = rowStart_[u] + static_cast<std::size_t>(degree_[u]);
    rowLength_.assign(n_, 0);
    adjacency_.resize(rowStart_[n_]);
    for (const auto& [a, b] : edges) {
      const auto ai = static_cast<std::size_t>(a);
      const auto bi = static_cast<std::size_t>(b);
      adjacency_[rowStart_[ai] + rowLength_[ai]++] = b;
      adjacency_[rowStart_[bi] + rowLength_[bi]++] = a;
    }
    extra_.resize(n_);
    eliminated_.assign(n_, 0);
    fill_.assign(n_, 0);
    fillKnown_.assign(n_, 0);
    key_.assign(n_, 0);
  }

  // Appends u's neighbours not yet summed out, dropping the others from its
  // lists on the way so that each is skipped once only.
  void AppendLiveNeighbours(std::int32_t u, std::vector<std::int32_t>& out) {
    const auto ui = static_cast<std::size_t>(u);
    std::int32_t* row = adjacency_.data() + rowStart_[ui];
    std::size_t kept = 0;
    for (std::size_t r = 0; r < rowLength_[ui]; ++r) {
      if (!eliminated_[static_cast<std::size_t>(row[r])]) row[kept++] = row[r];
    }
    rowLength_[ui] = kept;
    out.insert(out.end(), row, row + kept);
    std::vector<std::int32_t>& more = extra_[ui];
    if (!more.empty()) {
      std::erase_if(more, [this](std::int32_t w) { return eliminated_[static_cast<std::size_t>(w)] != 0; });
      out.insert(out.end(), more.begin(), more.end());
    }
  }

  std::int64_t FillFromScratch(std::int32_t u) {
    scratchFill_.clear();
    AppendLiveNeighbours(u, scratchFill_);
    std::int64_t fill = 0;
    for (std::size_t i = 0; i < scratchFill_.size(); ++i) {
      for (std::size_t j = i + 1; j < scratchFill_.size(); ++j) {
        if (!links_.Contains(scratchFill_[i], scratchFill_[j])) ++fill;
      }
    }
    return fill;
  }

  // The least fill first, then the fewest neighbours; a person whose fill
  // is not followed counts with the most its degree allows.
  std::uint64_t KeyOf(std::int32_t u) const {
    const auto ui = static_cast<std::size_t>(u);
    const auto degree = static_cast<std::uint64_t>(degree_[ui]);
    const std::uint64_t fill = fillKnown_[ui] ? static_cast<std::uint64_t>(fill_[ui]) : degree * (degree - 1) / 2;
    return (fill << 24) | std::min<std::uint64_t>(degree, (1u << 24) - 1);
  }

  void Finish(EliminationPlan& plan) const {
    const std::size_t n = n_;
    plan.position.assign(n, 0);
    for (std::size_t k = 0; k < n; ++k) plan.position[static_cast<std::size_t>(plan.order[k])] = static_cast<std::int32_t>(k);
    plan.parent.assign(n, -1);
    for (std::size_t k = 0; k < n; ++k) {
      auto* first = plan.cliquePersons.data() + plan.cliqueStart[k];
      auto* last = plan.cliquePersons.data() + plan.cliqueStart[k + 1];
      std::sort(first + 1, last, [&](std::int32_t a, std::int32_t b) {
        return plan.position[static_cast<std::size_t>(a)] < plan.position[static_cast<std::size_t>(b)];
      });
      if (last - first > 1) plan.parent[k] = plan.position[static_cast<std::size_t>(first[1])];
    }
    // Children of each clique, by counting.
    plan.childStart.assign(n + 1, 0);
    for (std::size_t k = 0; k < n; ++k) {
      if (plan.parent[k] >= 0) ++plan.childStart[static_cast<std::size_t>(plan.parent[k]) + 1];
    }
    for (std::size_t k = 0; k < n; ++k) plan.childStart[k + 1] += plan.childStart[k];
    plan.children.resize(plan.childStart[n]);
    {
      std::vector<std::uint32_t> next(plan.childStart.begin(), plan.childStart.end() - 1);
      for (std::size_t k = 0; k < n; ++k) {
        if (plan.parent[k] >= 0) plan.children[next[static_cast<std::size_t>(plan.parent[k])]++] = static_cast<std::int32_t>(k);
      }
    }
    // Each person's factor goes to the clique of whichever of the person and
    // its parents is summed out first; that clique holds all three.
    std::vector<std::int32_t> home(n);
    for (std::size_t i = 0; i < n; ++i) {
      std::int32_t h = plan.position[i];
      if (parents_[i].first != kNoParent) {
        h = std::min({h, plan.position[static_cast<std::size_t>(parents_[i].first)],
                      plan.position[static_cast<std::size_t>(parents_[i].second)]});
      }
      home[i] = h;
    }
    plan.factorStart.assign(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) ++plan.factorStart[static_cast<std::size_t>(home[i]) + 1];
    for (std::size_t k = 0; k < n; ++k) plan.factorStart[k + 1] += plan.factorStart[k];
    plan.factors.resize(n);
    {
      std::vector<std::uint32_t> next(plan.factorStart.begin(), plan.factorStart.end() - 1);
      for (std::size_t i = 0; i < n; ++i) plan.factors[next[static_cast<std::size_t>(home[i])]++] = static_cast<std::int32_t>(i);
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
  std::span<const std::uint8_t> states_;
  std::size_t maxTableEntries_;
  LinkSet links_;
  std::vector<std::pair<std::int32_t, std::int32_t>> parents_;
  std::vector<std::int64_t> degree_;
  std::vector<std::size_t> rowStart_;
  std::vector<std::size_t> rowLength_;
  std::vector<std::int32_t> adjacency_;
  std::vector<std::vector<std::int32_t>> extra_;
  std::vector<std::uint8_t> eliminated_;
  std::vector<std::int64_t> fill_;
  std::vector<std::uint8_t> fillKnown_;
  std::vector<std::uint64_t> key_;
  std::vector<std::int32_t> scratchFill_;
};

}  // namespace

EliminationPlan PlanElimination(const Family& family, std::span<const std::uint8_t> states,
                                std::size_t maxTableEntries) {
  return Eliminator(family, states, maxTableEntries).Run();
}

}  // namespace sylvane::family::detail
