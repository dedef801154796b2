#include "family/gibbs_sampler.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

#include "family/elimination_plan.h"
#include "family/family_parts.h"
#include "family/mode_factors.h"

namespace sylvane::family {

namespace {

using detail::EliminationPlan;
using detail::FactorScope;
using detail::kMaxStates;
using detail::ModeFactors;
using detail::PersonFactors;
using detail::StateWeights;

// What the relaxed model gives the evidence and transmissions that the true
// one rules out, while a start is sought.
constexpr double kRelaxed = 1e-6;
// Batches of consecutive sweeps per chain, for the standard errors.
constexpr std::size_t kBatches = 20;
// Sweeps of the relaxed model a chain may take to find a start.
constexpr int kStartSweeps = 2000;
// The quantities followed per person: p0, p1, p2 and the risk.
constexpr std::size_t kQuantities = 4;

// xoshiro256** seeded through splitmix64: each chain its own stream.
class Random {
 public:
  explicit Random(std::uint64_t seed) {
    for (std::uint64_t& s : state_) {
      seed += 0x9E3779B97F4A7C15ULL;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
      s = z ^ (z >> 31);
    }
  }
  std::uint64_t Next() {
    const std::uint64_t result = std::rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = std::rotl(state_[3], 45);
    return result;
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Uniform() * static_cast<double>(n)) % n; }
  // An index drawn with weights w[0..n) (not all 0).
  std::size_t Draw(const double* w, std::size_t n) {
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) total += w[i];
    double u = Uniform() * total;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      if (u < w[i]) return i;
      u -= w[i];
    }
    std::size_t last = n - 1;
    while (last > 0 && w[last] <= 0.0) --last;
    return last;
  }

 private:
  std::uint64_t state_[4];
};

// A block: its persons, the factors that touch them (the factor of person
// p is p's law or transmission times p's evidence), and the plan that sums
// them; everything else is held fixed while it is drawn.
struct Block {
  std::vector<std::int32_t> persons;  // local index -> person
  std::vector<std::int32_t> factorPerson;  // per factor, whose factor it is
  std::vector<FactorScope> scopes;         // per factor, its local members among p, father, mother
  EliminationPlan plan;
  std::vector<std::size_t> tableOffset;    // per clique (by position)
  std::vector<std::size_t> messageOffset;
  std::size_t entries = 0;                 // tables and messages together
};

// Everything a chain reads and no chain writes.
class ModeSampler {
 public:
  ModeSampler(const Family& family, const Model& model, int mode, std::vector<std::uint8_t> possible)
      : family_(family), factors_(detail::FactorsOfMode(family, model, mode)), n_(family.size()) {
    allowed_.resize(n_);
    count_.resize(n_);
    for (std::size_t i = 0; i < n_; ++i) {
      std::uint8_t c = 0;
      for (int s = 0; s < kMaxStates; ++s) {
        if ((possible[i] >> s) & 1U) allowed_[i][c++] = static_cast<std::uint8_t>(s);
      }
      count_[i] = c;
    }
    childStart_.assign(n_ + 1, 0);
    for (const FamilyPerson& p : family.persons) {
      if (p.father == kNoParent) continue;
      ++childStart_[static_cast<std::size_t>(p.father) + 1];
      ++childStart_[static_cast<std::size_t>(p.mother) + 1];
    }
    for (std::size_t i = 0; i < n_; ++i) childStart_[i + 1] += childStart_[i];
    children_.resize(childStart_[n_]);
    std::vector<std::uint32_t> next(childStart_.begin(), childStart_.end() - 1);
    for (std::size_t c = 0; c < n_; ++c) {
      const FamilyPerson& p = family.persons[c];
      if (p.father == kNoParent) continue;
      children_[next[static_cast<std::size_t>(p.father)]++] = static_cast<std::int32_t>(c);
      children_[next[static_cast<std::size_t>(p.mother)]++] = static_cast<std::int32_t>(c);
    }
    // Parents before children, for the first draw down the generations.
    std::vector<std::uint8_t> waiting(n_, 0);
    std::vector<std::int32_t> ready;
    for (std::size_t i = 0; i < n_; ++i) {
      if (family.persons[i].father == kNoParent) {
        ready.push_back(static_cast<std::int32_t>(i));
      } else {
        waiting[i] = 2;
      }
    }
    for (std::size_t at = 0; at < ready.size(); ++at) {
      const auto i = static_cast<std::size_t>(ready[at]);
      topological_.push_back(ready[at]);
      for (std::uint32_t r = childStart_[i]; r < childStart_[i + 1]; ++r) {
        const auto c = static_cast<std::size_t>(children_[r]);
        if (--waiting[c] == 0) ready.push_back(children_[r]);
      }
    }
  }

  std::size_t size() const { return n_; }
  const std::vector<Block>& blocks() const { return blocks_; }

  // Builds blocks within `entries` until every person is in one: three
  // from the whole family, then, for those no block holds yet, blocks of
  // them alone.
  void BuildBlocks(std::size_t entries, Random& random) {
    std::vector<std::uint32_t> heldFixed(n_, 0);
    std::vector<std::uint8_t> covered(n_, 0);
    std::vector<std::uint8_t> members(n_, 1);
    for (int b = 0; b < 3; ++b) {
      std::fill(members.begin(), members.end(), 1);
      blocks_.push_back(BuildBlock(members, entries, heldFixed, random));
      for (const std::int32_t p : blocks_.back().persons) covered[static_cast<std::size_t>(p)] = 1;
    }
    // When blocks of parts of the family were needed, two more coverings of
    // the whole, grown from other persons, so that the borders between
    // blocks move from block to block.
    bool partial = false;
    for (int round = 0; round < (partial ? 3 : 1); ++round) {
      if (round > 0) std::fill(covered.begin(), covered.end(), 0);
      while (true) {
        bool any = false;
        for (std::size_t i = 0; i < n_; ++i) {
          members[i] = covered[i] ? 0 : 1;
          any = any || members[i];
        }
        if (!any) break;
        partial = true;
        blocks_.push_back(BuildBlock(members, entries, heldFixed, random));
        for (const std::int32_t p : blocks_.back().persons) covered[static_cast<std::size_t>(p)] = 1;
      }
    }
  }

  // The value of person p's factor with the genotypes `state` (full state
  // indices), relaxed or not.
  double FactorValue(std::size_t p, int sp, int sf, int sm, bool relaxed) const {
    const PersonFactors& person = factors_.persons[p];
    double evidence = person.evidence[static_cast<std::size_t>(sp)];
    if (relaxed && evidence <= 0.0) evidence = kRelaxed;
    if (sf < 0) return person.law[static_cast<std::size_t>(sp)] * evidence;
    double t = factors_.Transmission(person.kind, sf, sm, sp);
    if (relaxed && t <= 0.0) t = kRelaxed;
    return t * evidence;
  }

  double FactorAt(std::size_t p, const std::vector<std::uint8_t>& state, bool relaxed) const {
    const FamilyPerson& person = family_.persons[p];
    if (person.father == kNoParent) return FactorValue(p, state[p], -1, -1, relaxed);
    return FactorValue(p, state[p], state[static_cast<std::size_t>(person.father)],
                       state[static_cast<std::size_t>(person.mother)], relaxed);
  }

  bool Valid(const std::vector<std::uint8_t>& state) const {
    for (std::size_t p = 0; p < n_; ++p) {
      if (!(FactorAt(p, state, false) > 0.0)) return false;
    }
    return true;
  }

  // A first state, drawn down the generations among each person's states
  // left: a founder from its law, a child from its parents' transmission
  // (any state left when the transmission gives none of them).
  // With `dispersed`, founders are drawn evenly among their states left,
  // so that chains start far apart and R-hat sees those that do not meet.
  std::vector<std::uint8_t> FirstState(Random& random, bool dispersed) const {
    std::vector<std::uint8_t> state(n_, 0);
    for (const std::int32_t pi : topological_) {
      const auto p = static_cast<std::size_t>(pi);
      double w[kMaxStates];
      double total = 0.0;
      const bool even = dispersed && family_.persons[p].father == kNoParent;
      for (std::size_t r = 0; r < count_[p]; ++r) {
        state[p] = allowed_[p][r];
        w[r] = even ? 1.0 : FactorAt(p, state, false);
        total += w[r];
      }
      if (!(total > 0.0)) std::fill(w, w + count_[p], 1.0);
      state[p] = allowed_[p][random.Draw(w, count_[p])];
    }
    return state;
  }

  // Whether `state` keeps every person among their states left.
  bool Allowed(const std::vector<std::uint8_t>& state) const {
    for (std::size_t p = 0; p < n_; ++p) {
      if (((1U << state[p]) & Mask(p)) == 0) return false;
    }
    return true;
  }

  // Draws the persons of block b given everyone else in `state`, which it
  // changes only when the draw succeeds. `scratch` holds the tables. False
  // when they are 0 everywhere.
  bool DrawBlock(std::size_t b, std::vector<std::uint8_t>& state, bool relaxed, Random& random,
                 std::vector<double>& scratch, std::vector<double>& factorTables) const {
    const Block& block = blocks_[b];
    const EliminationPlan& plan = block.plan;
    const std::size_t size = block.persons.size();
    if (scratch.size() < block.entries) scratch.resize(block.entries);
    // Each factor's table over its members in the block, by their local
    // states (the first member varying fastest).
    const std::size_t factors = block.scopes.size();
    if (factorTables.size() < factors * kMaxStates * 9) factorTables.resize(factors * kMaxStates * 9);
    for (std::size_t j = 0; j < factors; ++j) {
      const auto p = static_cast<std::size_t>(block.factorPerson[j]);
      const FamilyPerson& person = family_.persons[p];
      const FactorScope& scope = block.scopes[j];
      const std::int32_t who[3] = {static_cast<std::int32_t>(p), person.father, person.mother};
      double* table = factorTables.data() + j * kMaxStates * 9;
      std::size_t dims[3];
      std::size_t entries = 1;
      for (std::size_t q = 0; q < 3; ++q) {
        dims[q] = scope[q] >= 0 ? count_[static_cast<std::size_t>(who[q])] : 1;
        entries *= dims[q];
      }
      for (std::size_t e = 0; e < entries; ++e) {
        std::size_t rest = e;
        int s[3];
        for (std::size_t q = 0; q < 3; ++q) {
          const std::size_t r = rest % dims[q];
          rest /= dims[q];
          if (who[q] < 0) {
            s[q] = -1;
          } else {
            const auto w = static_cast<std::size_t>(who[q]);
            s[q] = scope[q] >= 0 ? allowed_[w][r] : state[w];
          }
        }
        table[e] = FactorValue(p, s[0], s[1], s[2], relaxed);
      }
    }

    const auto dimOf = [&](std::int32_t position) {
      return count_[static_cast<std::size_t>(block.persons[static_cast<std::size_t>(plan.order[static_cast<std::size_t>(position)])])];
    };
    // The upward pass.
    for (std::size_t k = 0; k < size; ++k) {
      const auto clique = plan.Clique(k);
      double* table = scratch.data() + block.tableOffset[k];
      std::size_t cliqueDims[64];
      std::size_t entries = 1;
      for (std::size_t q = 0; q < clique.size(); ++q) {
        cliqueDims[q] = dimOf(clique[q]);
        entries *= cliqueDims[q];
      }
      std::fill(table, table + entries, 1.0);
      std::size_t strides[64];
      const auto multiply = [&](const double* values) {
        std::size_t digit[64] = {};
        std::size_t j = 0;
        double largest = 0.0;
        for (std::size_t e = 0; e < entries; ++e) {
          table[e] *= values[j];
          largest = std::max(largest, table[e]);
          for (std::size_t q = 0; q < clique.size(); ++q) {
            j += strides[q];
            if (++digit[q] < cliqueDims[q]) break;
            j -= strides[q] * cliqueDims[q];
            digit[q] = 0;
          }
        }
        if (largest > 0.0 && largest < 0x1p-300) {
          for (std::size_t e = 0; e < entries; ++e) table[e] /= largest;
        }
      };
      for (const std::int32_t fj : plan.FactorsOf(k)) {
        const FactorScope& scope = block.scopes[static_cast<std::size_t>(fj)];
        const auto p = static_cast<std::size_t>(block.factorPerson[static_cast<std::size_t>(fj)]);
        const FamilyPerson& person = family_.persons[p];
        const std::int32_t who[3] = {static_cast<std::int32_t>(p), person.father, person.mother};
        std::size_t factorStride[3];
        std::size_t stride = 1;
        for (std::size_t q = 0; q < 3; ++q) {
          factorStride[q] = scope[q] >= 0 ? stride : 0;
          if (scope[q] >= 0) stride *= count_[static_cast<std::size_t>(who[q])];
        }
        for (std::size_t q = 0; q < clique.size(); ++q) {
          strides[q] = 0;
          const std::int32_t local = plan.order[static_cast<std::size_t>(clique[q])];
          for (std::size_t r = 0; r < 3; ++r) {
            if (scope[r] == local) strides[q] = factorStride[r];
          }
        }
        multiply(factorTables.data() + static_cast<std::size_t>(fj) * kMaxStates * 9);
      }
      for (const std::int32_t child : plan.ChildrenOf(k)) {
        const auto c = static_cast<std::size_t>(child);
        const auto separator = plan.Clique(c).subspan(1);
        std::size_t j = 0;
        std::size_t stride = 1;
        for (std::size_t q = 0; q < clique.size(); ++q) {
          if (j < separator.size() && separator[j] == clique[q]) {
            strides[q] = stride;
            stride *= dimOf(separator[j]);
            ++j;
          } else {
            strides[q] = 0;
          }
        }
        multiply(scratch.data() + block.messageOffset[c]);
      }
      // The message: the first member summed out, its largest entry 1.
      const std::size_t d0 = cliqueDims[0];
      double* message = scratch.data() + block.messageOffset[k];
      const std::size_t messageSize = entries / d0;
      double largest = 0.0;
      for (std::size_t r = 0; r < messageSize; ++r) {
        double sum = 0.0;
        for (std::size_t s = 0; s < d0; ++s) sum += table[r * d0 + s];
        message[r] = sum;
        largest = std::max(largest, sum);
      }
      if (!(largest > 0.0)) return false;
      for (std::size_t r = 0; r < messageSize; ++r) message[r] /= largest;
    }
    // Drawn back from the last clique: each person given the persons of its
    // separator, drawn already.
    std::vector<std::uint8_t>& local = drawn_;
    local.assign(size, 0);
    for (std::size_t k = size; k-- > 0;) {
      const auto clique = plan.Clique(k);
      const double* table = scratch.data() + block.tableOffset[k];
      const std::size_t d0 = dimOf(clique[0]);
      std::size_t index = 0;
      std::size_t stride = d0;
      for (std::size_t q = 1; q < clique.size(); ++q) {
        index += local[static_cast<std::size_t>(clique[q])] * stride;
        stride *= dimOf(clique[q]);
      }
      const std::size_t r = random.Draw(table + index, d0);
      if (!(table[index + r] > 0.0)) return false;
      local[k] = static_cast<std::uint8_t>(r);
    }
    for (std::size_t k = 0; k < size; ++k) {
      const auto p = static_cast<std::size_t>(block.persons[static_cast<std::size_t>(plan.order[k])]);
      state[p] = allowed_[p][local[k]];
    }
    return true;
  }

  // Person p's probabilities of 0, 1, 2 copies and risk of being affected
  // given everyone else in `state`, added to out[0..4).
  void AddConditional(std::size_t p, std::vector<std::uint8_t>& state, double* out) const {
    const std::uint8_t kept = state[p];
    double w[kMaxStates];
    double total = 0.0;
    for (std::size_t r = 0; r < count_[p]; ++r) {
      state[p] = allowed_[p][r];
      double v = FactorAt(p, state, false);
      for (std::uint32_t c = childStart_[p]; c < childStart_[p + 1] && v > 0.0; ++c) {
        v *= FactorAt(static_cast<std::size_t>(children_[c]), state, false);
      }
      w[r] = v;
      total += v;
    }
    state[p] = kept;
    const PersonFactors& person = factors_.persons[p];
    for (std::size_t r = 0; r < count_[p]; ++r) {
      const double probability = w[r] / total;
      out[detail::CopiesOf(person.kind, allowed_[p][r])] += probability;
      out[3] += probability * person.penetrance[allowed_[p][r]];
    }
  }

  std::uint8_t Mask(std::size_t p) const {
    std::uint8_t mask = 0;
    for (std::size_t r = 0; r < count_[p]; ++r) mask = static_cast<std::uint8_t>(mask | (1U << allowed_[p][r]));
    return mask;
  }

 private:
  // Keeps marked in `members` only `size` (at least 1) of `persons`: those
  // reached first by a walk in breadth from one of them, drawn at random,
  // through parent, child and partner links between marked persons.
  void KeepRegion(const std::vector<std::int32_t>& persons, std::vector<std::uint8_t>& members, std::size_t size,
                  Random& random) const {
    size = std::max<std::size_t>(1, size);
    std::vector<std::uint8_t> kept(n_, 0);
    std::vector<std::int32_t> queue{persons[random.Below(persons.size())]};
    kept[static_cast<std::size_t>(queue[0])] = 1;
    for (std::size_t at = 0; at < queue.size() && queue.size() < size; ++at) {
      const auto p = static_cast<std::size_t>(queue[at]);
      const FamilyPerson& person = family_.persons[p];
      const auto reach = [&](std::int32_t other) {
        if (other < 0 || queue.size() >= size) return;
        const auto o = static_cast<std::size_t>(other);
        if (!members[o] || kept[o]) return;
        kept[o] = 1;
        queue.push_back(other);
      };
      reach(person.father);
      reach(person.mother);
      reach(person.partner);
      for (std::uint32_t c = childStart_[p]; c < childStart_[p + 1]; ++c) {
        const FamilyPerson& child = family_.persons[static_cast<std::size_t>(children_[c])];
        reach(children_[c]);
        reach(child.father);
        reach(child.mother);
      }
    }
    for (const std::int32_t p : persons) members[static_cast<std::size_t>(p)] = kept[static_cast<std::size_t>(p)];
  }

  // A block of the persons marked in `members` (cleared as persons are
  // held fixed): while the plan refuses a clique, or the block's tables
  // together exceed `entries`, one member of the clique too large is held
  // fixed: of those least often held fixed before, the one most linked,
  // with a random share so that blocks differ.
  Block BuildBlock(std::vector<std::uint8_t>& members, std::size_t entries, std::vector<std::uint32_t>& heldFixed,
                   Random& random) {
    while (true) {
      Block block;
      std::vector<std::int32_t> localOf(n_, -1);
      for (std::size_t i = 0; i < n_; ++i) {
        if (!members[i]) continue;
        localOf[i] = static_cast<std::int32_t>(block.persons.size());
        block.persons.push_back(static_cast<std::int32_t>(i));
      }
      // The factors of the members and of their children.
      std::vector<std::uint8_t> listed(n_, 0);
      const auto addFactor = [&](std::size_t p) {
        if (listed[p]) return;
        listed[p] = 1;
        const FamilyPerson& person = family_.persons[p];
        FactorScope scope{localOf[p], -1, -1};
        if (person.father != kNoParent) {
          scope[1] = localOf[static_cast<std::size_t>(person.father)];
          scope[2] = localOf[static_cast<std::size_t>(person.mother)];
        }
        block.factorPerson.push_back(static_cast<std::int32_t>(p));
        block.scopes.push_back(scope);
      };
      for (const std::int32_t p : block.persons) {
        addFactor(static_cast<std::size_t>(p));
        for (std::uint32_t c = childStart_[static_cast<std::size_t>(p)]; c < childStart_[static_cast<std::size_t>(p) + 1]; ++c) {
          addFactor(static_cast<std::size_t>(children_[c]));
        }
      }
      std::vector<std::uint8_t> states(block.persons.size());
      for (std::size_t l = 0; l < block.persons.size(); ++l) states[l] = count_[static_cast<std::size_t>(block.persons[l])];
      block.plan = detail::PlanElimination(block.persons.size(), block.scopes, states, entries);
      std::vector<std::int32_t> tooLarge;
      if (block.plan.refusedTable > 0) {
        tooLarge = block.plan.refusedClique;
      } else {
        // The tables and messages of every clique, together.
        const std::size_t size = block.persons.size();
        block.tableOffset.assign(size, 0);
        block.messageOffset.assign(size, 0);
        std::size_t total = 0;
        std::size_t largest = 0;
        std::size_t largestClique = 0;
        for (std::size_t k = 0; k < size; ++k) {
          std::size_t cells = 1;
          for (const std::int32_t m : block.plan.Clique(k)) {
            cells *= states[static_cast<std::size_t>(block.plan.order[static_cast<std::size_t>(m)])];
          }
          block.tableOffset[k] = total;
          total += cells;
          block.messageOffset[k] = total;
          total += cells / states[static_cast<std::size_t>(block.plan.order[k])];
          if (cells > largest) {
            largest = cells;
            largestClique = k;
          }
        }
        block.entries = total;
        if (total <= entries || size <= 1) return block;
        if (total > 4 * entries) {
          // Far too large (a large family): the block becomes a connected
          // region of about the size the bound allows, grown from one of
          // its members through parent, child and partner links; the others
          // wait for other blocks. A few plans then find it, rather than one
          // plan per person held fixed.
          KeepRegion(block.persons, members, block.persons.size() * entries / total, random);
          continue;
        }
        for (const std::int32_t m : block.plan.Clique(largestClique)) tooLarge.push_back(block.plan.order[static_cast<std::size_t>(m)]);
      }
      // Hold fixed one member of the clique too large (a few in a large
      // block, where one plan per person would cost too much).
      std::vector<std::pair<double, std::size_t>> ranked;
      for (const std::int32_t l : tooLarge) {
        const auto p = static_cast<std::size_t>(block.persons[static_cast<std::size_t>(l)]);
        const double links = static_cast<double>(childStart_[p + 1] - childStart_[p]) + 2.0;
        // Persons held fixed in an earlier block come last: each person
        // then has a block that draws them together with their family.
        ranked.emplace_back(links * (0.5 + random.Uniform()) - 1e9 * heldFixed[p], p);
      }
      std::sort(ranked.begin(), ranked.end(), std::greater<>());
      const std::size_t count = block.persons.size() > 5000 ? std::max<std::size_t>(1, ranked.size() / 4) : 1;
      for (std::size_t r = 0; r < count && r < ranked.size(); ++r) {
        members[ranked[r].second] = 0;
        ++heldFixed[ranked[r].second];
      }
    }
  }

  const Family& family_;
  ModeFactors factors_;
  std::size_t n_;
  std::vector<std::array<std::uint8_t, kMaxStates>> allowed_;
  std::vector<std::uint8_t> count_;
  std::vector<std::uint32_t> childStart_;
  std::vector<std::int32_t> children_;
  std::vector<std::int32_t> topological_;
  std::vector<Block> blocks_;
  static thread_local std::vector<std::uint8_t> drawn_;
};

thread_local std::vector<std::uint8_t> ModeSampler::drawn_;

// One chain's sums: per person and quantity, over its kept sweeps and over
// its batch means.
struct ChainSums {
  bool started = false;
  std::vector<double> sum, squares, batchSum, batchSquares;
};

// The batch means of all chains as they come in, for the progress report.
struct SharedBatches {
  std::mutex lock;
  std::vector<double> sum, squares;
  std::size_t batches = 0;

  double LargestError() {
    std::lock_guard<std::mutex> guard(lock);
    if (batches < 2) return 0.0;
    const auto b = static_cast<double>(batches);
    double largest = 0.0;
    for (std::size_t q = 0; q < sum.size(); ++q) {
      const double mean = sum[q] / b;
      const double variance = std::max(0.0, (squares[q] - b * mean * mean) / (b - 1.0));
      largest = std::max(largest, std::sqrt(variance / b));
    }
    return largest;
  }
};

void RunChain(const ModeSampler& sampler, std::uint64_t seed, bool dispersed, const std::vector<int>* start,
              std::size_t burnIn,
              std::size_t batchLength, ChainSums& sums, SharedBatches& shared, std::atomic<std::size_t>& sweepsDone) {
  Random random(seed);
  const std::size_t n = sampler.size();
  std::vector<std::uint8_t> state;
  if (start != nullptr) {
    state.assign(n, 0);
    for (std::size_t i = 0; i < n && i < start->size(); ++i) state[i] = static_cast<std::uint8_t>((*start)[i]);
    if (!sampler.Allowed(state)) state = sampler.FirstState(random, dispersed);
  } else {
    state = sampler.FirstState(random, dispersed);
  }
  std::vector<double> scratch;
  std::vector<double> factorTables;
  std::vector<std::size_t> order(sampler.blocks().size());
  for (std::size_t b = 0; b < order.size(); ++b) order[b] = b;
  const auto sweep = [&](bool relaxed) {
    for (std::size_t b = order.size(); b > 1; --b) std::swap(order[b - 1], order[random.Below(b)]);
    // A block whose tables come out 0 everywhere (possible only while the
    // state is not yet of positive probability) keeps its persons as they were.
    for (const std::size_t b : order) sampler.DrawBlock(b, state, relaxed, random, scratch, factorTables);
  };
  int relaxedSweeps = 0;
  while (!sampler.Valid(state)) {
    if (++relaxedSweeps > kStartSweeps) return;
    sweep(true);
  }
  sums.started = true;
  for (std::size_t t = 0; t < burnIn; ++t) sweep(false);
  const std::size_t q = n * kQuantities;
  sums.sum.assign(q, 0.0);
  sums.squares.assign(q, 0.0);
  sums.batchSum.assign(q, 0.0);
  sums.batchSquares.assign(q, 0.0);
  std::vector<double> batch(q, 0.0);
  std::vector<double> sweepValues(q, 0.0);
  for (std::size_t b = 0; b < kBatches; ++b) {
    std::fill(batch.begin(), batch.end(), 0.0);
    for (std::size_t t = 0; t < batchLength; ++t) {
      sweep(false);
      std::fill(sweepValues.begin(), sweepValues.end(), 0.0);
      for (std::size_t p = 0; p < n; ++p) sampler.AddConditional(p, state, sweepValues.data() + p * kQuantities);
      for (std::size_t k = 0; k < q; ++k) {
        const double v = sweepValues[k];
        sums.sum[k] += v;
        sums.squares[k] += v * v;
        batch[k] += v;
      }
      sweepsDone.fetch_add(1, std::memory_order_relaxed);
    }
    const double inverse = 1.0 / static_cast<double>(batchLength);
    std::lock_guard<std::mutex> guard(shared.lock);
    for (std::size_t k = 0; k < q; ++k) {
      const double mean = batch[k] * inverse;
      sums.batchSum[k] += mean;
      sums.batchSquares[k] += mean * mean;
      shared.sum[k] += mean;
      shared.squares[k] += mean * mean;
    }
    ++shared.batches;
  }
}

SampledMode SampleMode(const Family& family, const Model& model, int mode, const SamplerOptions& options,
                       unsigned chains, unsigned threads, double doneBefore, double doneShare) {
  SampledMode result;
  result.mode = mode;
  const std::size_t n = family.size();
  result.probabilities.assign(n, GenotypeWeights{0.0, 0.0, 0.0});
  result.probabilityErrors.assign(n, GenotypeWeights{0.0, 0.0, 0.0});
  result.affectedRisk.assign(n, 0.0);
  result.riskErrors.assign(n, 0.0);
  std::vector<std::uint8_t> possible = detail::PossibleStates(family, detail::FactorsOfMode(family, model, mode));
  if (possible.empty()) return result;

  ModeSampler sampler(family, model, mode, std::move(possible));
  Random blockRandom(options.seed ^ (0xA0761D6478BD642FULL * static_cast<std::uint64_t>(mode + 1)));
  sampler.BuildBlocks(std::max<std::size_t>(options.blockEntries, 2 * kMaxStates), blockRandom);
  result.blocks = sampler.blocks().size();
  for (const Block& b : sampler.blocks()) result.largestBlock = std::max(result.largestBlock, b.persons.size());

  const std::size_t perChain = std::max<std::size_t>(kBatches, (options.samples + chains - 1) / chains);
  const std::size_t batchLength = (perChain + kBatches - 1) / kBatches;
  const std::size_t kept = batchLength * kBatches;
  const std::size_t burnIn = std::max<std::size_t>(10, kept / 5);
  std::vector<ChainSums> sums(chains);
  SharedBatches shared;
  shared.sum.assign(n * kQuantities, 0.0);
  shared.squares.assign(n * kQuantities, 0.0);
  std::atomic<std::size_t> sweepsDone{0};
  std::atomic<unsigned> nextChain{0};
  std::atomic<unsigned> running{threads};
  std::mutex doneLock;
  std::condition_variable doneSignal;
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (unsigned c = nextChain++; c < chains; c = nextChain++) {
        const std::uint64_t seed = options.seed * 0x9E3779B97F4A7C15ULL + 0xD1B54A32D192ED03ULL * (c + 1) +
                                   static_cast<std::uint64_t>(mode);
        const std::vector<int>* start = c < options.starts.size() ? &options.starts[c] : nullptr;
        // Every other chain starts from founders drawn evenly.
        RunChain(sampler, seed, c % 2 == 1, start, burnIn, batchLength, sums[c], shared, sweepsDone);
      }
      std::lock_guard<std::mutex> guard(doneLock);
      --running;
      doneSignal.notify_all();
    });
  }
  {
    std::unique_lock<std::mutex> guard(doneLock);
    while (running > 0) {
      doneSignal.wait_for(guard, std::chrono::milliseconds(100));
      if (options.progress && running > 0) {
        guard.unlock();
        const double done = static_cast<double>(sweepsDone.load()) / static_cast<double>(kept * chains);
        options.progress(doneBefore + doneShare * std::min(1.0, done), shared.LargestError());
        guard.lock();
      }
    }
  }
  for (std::thread& w : workers) w.join();

  for (const ChainSums& s : sums) {
    if (!s.started) {
      result.noStartFound = true;
      return result;
    }
  }
  result.possible = true;
  result.sweeps = kept * chains;
  // The estimate and its standard error from the batch means of all the
  // chains; R-hat from each chain's mean and variance over its sweeps.
  const auto b = static_cast<double>(kBatches * chains);
  const auto length = static_cast<double>(kept);
  const auto m = static_cast<double>(chains);
  double largestRHat = 1.0;
  for (std::size_t p = 0; p < n; ++p) {
    for (std::size_t k = 0; k < kQuantities; ++k) {
      const std::size_t at = p * kQuantities + k;
      double sum = 0.0;
      double squares = 0.0;
      double meanOfMeans = 0.0;
      double within = 0.0;
      for (const ChainSums& s : sums) {
        sum += s.batchSum[at];
        squares += s.batchSquares[at];
        const double mean = s.sum[at] / length;
        meanOfMeans += mean;
        within += std::max(0.0, (s.squares[at] - length * mean * mean) / (length - 1.0));
      }
      const double estimate = sum / b;
      const double variance = std::max(0.0, (squares - b * estimate * estimate) / (b - 1.0));
      // No error below what the sweeps resolve: a genotype of probability
      // well under 1/sweeps may never have been seen.
      const double error = std::max(std::sqrt(variance / b), 1.0 / static_cast<double>(result.sweeps));
      meanOfMeans /= m;
      within /= m;
      double between = 0.0;
      for (const ChainSums& s : sums) {
        const double d = s.sum[at] / length - meanOfMeans;
        between += d * d;
      }
      between /= m - 1.0;
      if (between > 1e-14 || within > 1e-14) {
        const double pooled = (length - 1.0) / length * within + between;
        const double rHat = std::sqrt(pooled / std::max(within, 1e-300));
        largestRHat = std::max(largestRHat, rHat);
      }
      const double clamped = std::clamp(estimate, 0.0, 1.0);
      if (k < 3) {
        result.probabilities[p][k] = clamped;
        result.probabilityErrors[p][k] = error;
      } else {
        result.affectedRisk[p] = clamped;
        result.riskErrors[p] = error;
      }
      result.largestError = std::max(result.largestError, error);
    }
  }
  result.largestRHat = largestRHat;
  return result;
}

}  // namespace

FamilySampling SampleFamily(const Family& family, const Model& model, std::span<const int> modes,
                            const SamplerOptions& options) {
  FamilySampling sampling;
  sampling.seed = options.seed;
  sampling.error = detail::CalculationRefusal(family, model, modes);
  if (!sampling.ok()) return sampling;
  // Twins who may share one genotype, and persons adopted in, whose
  // genotype does not come from the parents the family gives them, would
  // need the calculation's genotype variables: refused rather than drawn as
  // ordinary children.
  bool twins = false;
  for (const TwinGroup& group : family.twins) twins = twins || group.zygosity != Zygosity::Dizygotic;
  const bool adopted = std::any_of(family.persons.begin(), family.persons.end(),
                                   [](const FamilyPerson& p) { return p.adopted == Adoption::In; });
  if (twins || adopted) {
    sampling.error = std::string("L'échantillonneur ne prend pas encore ") +
                     (twins ? "de vrais jumeaux ni de jumeaux de zygotie inconnue" : "de personnes adoptées") +
                     " : la famille n'est pas échantillonnée.";
    return sampling;
  }
  sampling.parts = FindParts(family).count;
  const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
  const unsigned chains = options.chains > 0 ? options.chains : std::max(4U, cores);
  const unsigned threads = std::min(chains, options.threads > 0 ? options.threads : cores);
  sampling.chains = std::max(2U, chains);
  for (std::size_t k = 0; k < modes.size(); ++k) {
    const double share = 1.0 / static_cast<double>(modes.size());
    sampling.modes.push_back(SampleMode(family, model, modes[k], options, sampling.chains,
                                        std::min(threads, sampling.chains), share * static_cast<double>(k), share));
  }
  return sampling;
}

}  // namespace sylvane::family
