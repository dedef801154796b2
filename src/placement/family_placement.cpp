#include "placement/family_placement.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace sylvane {

using family::Family;
using family::kNoParent;

namespace {

// The couples of a family, each once, in the order of their first child
// (or of the person naming the partner): index pairs with the smaller first.
struct Couples {
  std::vector<std::pair<int, int>> pairs;
  std::vector<std::vector<int>> children;     // per couple, in file order
  std::vector<std::vector<int>> ofPerson;     // per person, its couples, in order
  std::vector<int> parentsOf;                 // per person, the couple of its parents, or -1
};

Couples FindCouples(const Family& family) {
  const int n = static_cast<int>(family.size());
  Couples c;
  c.ofPerson.resize(static_cast<std::size_t>(n));
  c.parentsOf.assign(static_cast<std::size_t>(n), -1);
  std::map<std::pair<int, int>, int> index;
  auto coupleOf = [&](int a, int b) {
    const std::pair<int, int> key{std::min(a, b), std::max(a, b)};
    auto [it, added] = index.emplace(key, static_cast<int>(c.pairs.size()));
    if (added) {
      c.pairs.push_back(key);
      c.children.emplace_back();
      c.ofPerson[static_cast<std::size_t>(a)].push_back(it->second);
      c.ofPerson[static_cast<std::size_t>(b)].push_back(it->second);
    }
    return it->second;
  };
  for (int i = 0; i < n; ++i) {
    const family::FamilyPerson& p = family.persons[static_cast<std::size_t>(i)];
    if (p.father != kNoParent && p.mother != kNoParent) {
      const int k = coupleOf(p.father, p.mother);
      c.children[static_cast<std::size_t>(k)].push_back(i);
      c.parentsOf[static_cast<std::size_t>(i)] = k;
    }
    if (p.partner != kNoParent && p.partner != i && p.partner >= 0 && p.partner < n) coupleOf(i, p.partner);
  }
  return c;
}

// A topological order: parents before children.
std::vector<int> ParentsFirst(const Family& family) {
  const int n = static_cast<int>(family.size());
  std::vector<int> pending(static_cast<std::size_t>(n), 0);
  std::vector<std::vector<int>> kids(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const auto& p = family.persons[static_cast<std::size_t>(i)];
    if (p.father == kNoParent) continue;
    pending[static_cast<std::size_t>(i)] = 2;
    kids[static_cast<std::size_t>(p.father)].push_back(i);
    kids[static_cast<std::size_t>(p.mother)].push_back(i);
  }
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (pending[static_cast<std::size_t>(i)] == 0) order.push_back(i);
  }
  for (std::size_t k = 0; k < order.size(); ++k) {
    for (int child : kids[static_cast<std::size_t>(order[k])]) {
      if (--pending[static_cast<std::size_t>(child)] == 0) order.push_back(child);
    }
  }
  return order;  // complete for a family without cycles of descent
}

// Rows by descent, partners brought to the lower of their rows, until
// nothing moves. Rows only grow; a family where someone partners their own
// descendant would make them grow for ever, so after a bounded number of
// passes the last one follows descent alone (children below their parents,
// such partners in different rows).
std::vector<int> Rows(const Family& family, const Couples& couples, const std::vector<int>& order) {
  std::vector<int> row(family.size(), 0);
  auto descend = [&] {
    bool moved = false;
    for (int i : order) {
      const auto& p = family.persons[static_cast<std::size_t>(i)];
      if (p.father == kNoParent) continue;
      const int below = 1 + std::max(row[static_cast<std::size_t>(p.father)], row[static_cast<std::size_t>(p.mother)]);
      if (below > row[static_cast<std::size_t>(i)]) {
        row[static_cast<std::size_t>(i)] = below;
        moved = true;
      }
    }
    return moved;
  };
  // Partners brought to one row: first all of them; when that cannot hold
  // (a cycle of such constraints, as when a man marries his niece and his
  // son her mother's brother... or someone partners their own descendant),
  // only founders, who have no parents to stay below.
  constexpr int kPasses = 64;
  for (bool everyone : {true, false}) {
    if (!everyone) std::fill(row.begin(), row.end(), 0);
    for (int pass = 0; pass < kPasses; ++pass) {
      bool moved = descend();
      for (const auto& [a, b] : couples.pairs) {
        const bool fa = family.IsFounder(static_cast<std::size_t>(a)), fb = family.IsFounder(static_cast<std::size_t>(b));
        if (!everyone && !fa && !fb) continue;
        const int r = std::max(row[static_cast<std::size_t>(a)], row[static_cast<std::size_t>(b)]);
        for (int q : {a, b}) {
          if (!everyone && !family.IsFounder(static_cast<std::size_t>(q))) continue;
          if (row[static_cast<std::size_t>(q)] != r) {
            row[static_cast<std::size_t>(q)] = r;
            moved = true;
          }
        }
      }
      if (!moved) return row;
    }
  }
  // Neither holds: rows by descent, each founder then once beside its
  // lowest partner, and descent again below them.
  std::fill(row.begin(), row.end(), 0);
  descend();
  for (const auto& [a, b] : couples.pairs) {
    for (auto [founder, partner] : {std::pair{a, b}, std::pair{b, a}}) {
      if (family.IsFounder(static_cast<std::size_t>(founder))) {
        row[static_cast<std::size_t>(founder)] =
            std::max(row[static_cast<std::size_t>(founder)], row[static_cast<std::size_t>(partner)]);
      }
    }
  }
  descend();
  return row;
}

// Rows numbered without gaps: a row nobody stands in is left out, the
// order of the others kept.
void CloseGaps(std::vector<int>& row) {
  if (row.empty()) return;
  const int last = *std::max_element(row.begin(), row.end());
  std::vector<int> used(static_cast<std::size_t>(last) + 1, 0);
  for (int r : row) used[static_cast<std::size_t>(r)] = 1;
  std::vector<int> renumber(used.size(), 0);
  int next = 0;
  for (std::size_t r = 0; r < used.size(); ++r) {
    if (used[r]) renumber[r] = next++;
  }
  for (int& r : row) r = renumber[static_cast<std::size_t>(r)];
}

// Positions in one row: as close to `desired` as the order allows, each at
// least `least[i]` right of the one before (least[0] unused), by pooling
// adjacent violators on x_i minus the running sum of the least distances.
void Settle(std::vector<double>& x, const std::vector<int>& members, const std::vector<double>& desired,
            const std::vector<double>& least) {
  const std::size_t n = members.size();
  std::vector<double> offset(n, 0);
  for (std::size_t i = 1; i < n; ++i) offset[i] = offset[i - 1] + least[i];
  struct Pool {
    double sum;
    std::size_t count;
    double Mean() const { return sum / static_cast<double>(count); }
  };
  std::vector<Pool> pools;
  for (std::size_t i = 0; i < n; ++i) {
    pools.push_back({desired[i] - offset[i], 1});
    while (pools.size() > 1 && pools[pools.size() - 2].Mean() > pools.back().Mean()) {
      pools[pools.size() - 2].sum += pools.back().sum;
      pools[pools.size() - 2].count += pools.back().count;
      pools.pop_back();
    }
  }
  std::size_t i = 0;
  for (const Pool& pool : pools) {
    for (std::size_t k = 0; k < pool.count; ++k, ++i) x[static_cast<std::size_t>(members[i])] = pool.Mean() + offset[i];
  }
}

}  // namespace

std::vector<bool> RelatedCouples(const Family& family, const std::vector<std::pair<int, int>>& couples) {
  const std::size_t n = family.size();
  // Each founder's partners in children: a founder married in has children
  // with one partner only, and then cannot be an ancestor of that partner
  // (the partner would descend from their own child).
  std::vector<int> onlyPartner(n, kNoParent);  // kNoParent: none yet; -2: several
  for (const family::FamilyPerson& p : family.persons) {
    if (p.father == kNoParent) continue;
    for (auto [self, other] : {std::pair{p.father, p.mother}, std::pair{p.mother, p.father}}) {
      int& only = onlyPartner[static_cast<std::size_t>(self)];
      only = only == kNoParent || only == other ? other : -2;
    }
  }
  std::vector<std::uint32_t> stamp(n, 0);
  std::vector<int> stack;
  std::vector<bool> related(couples.size(), false);
  for (std::size_t k = 0; k < couples.size(); ++k) {
    const auto [a, b] = couples[k];
    auto cannotBeAncestor = [&](int founder, int partner) {
      if (!family.IsFounder(static_cast<std::size_t>(founder))) return false;
      const int only = onlyPartner[static_cast<std::size_t>(founder)];
      return only == kNoParent || only == partner;
    };
    // A founder has no ancestors: the two are related only if it is an
    // ancestor of the other, which the common case above rules out at once.
    if (cannotBeAncestor(a, b) || cannotBeAncestor(b, a)) continue;
    // Mark a and its ancestors, then walk b and its ancestors until one is
    // marked; the walk marks what it visits with a second stamp so as to
    // visit each once.
    const auto mark = static_cast<std::uint32_t>(2 * k + 1);
    const auto seen = static_cast<std::uint32_t>(2 * k + 2);
    stack.assign({a});
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      if (stamp[static_cast<std::size_t>(p)] == mark) continue;
      stamp[static_cast<std::size_t>(p)] = mark;
      const auto& person = family.persons[static_cast<std::size_t>(p)];
      if (person.father != kNoParent) {
        stack.push_back(person.father);
        stack.push_back(person.mother);
      }
    }
    stack.assign({b});
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      std::uint32_t& s = stamp[static_cast<std::size_t>(p)];
      if (s == mark) {
        related[k] = true;
        break;
      }
      if (s == seen) continue;
      s = seen;
      const auto& person = family.persons[static_cast<std::size_t>(p)];
      if (person.father != kNoParent) {
        stack.push_back(person.father);
        stack.push_back(person.mother);
      }
    }
  }
  return related;
}

FamilyPlacement PlaceFamily(const Family& family, double cell, double gap) {
  const int n = static_cast<int>(family.size());
  FamilyPlacement placement;
  if (n == 0) return placement;
  const Couples couples = FindCouples(family);
  const std::vector<int> order = ParentsFirst(family);
  placement.row = Rows(family, couples, order);
  CloseGaps(placement.row);
  const int rowCount = 1 + *std::max_element(placement.row.begin(), placement.row.end());
  placement.rows.assign(static_cast<std::size_t>(rowCount), {});

  // The order in each row: a walk depth first from the founder couples,
  // placing a person with every partner reachable through partners (a
  // chain: a person with two partners stands between them), then the
  // children of each of the chain's couples in turn.
  std::vector<bool> placed(static_cast<std::size_t>(n), false);
  std::vector<int> chain;
  auto placeChain = [&](int start, std::vector<int>& out) {
    // The persons joined to `start` by partners, as a path from one end
    // when they form one, else in the order found.
    chain.clear();
    std::vector<int> todo{start};
    std::vector<int> found;
    while (!todo.empty()) {
      const int p = todo.back();
      todo.pop_back();
      if (placed[static_cast<std::size_t>(p)]) continue;
      placed[static_cast<std::size_t>(p)] = true;
      found.push_back(p);
      for (int k : couples.ofPerson[static_cast<std::size_t>(p)]) {
        const auto [a, b] = couples.pairs[static_cast<std::size_t>(k)];
        todo.push_back(a == p ? b : a);
      }
    }
    auto partnersOf = [&](int p) {
      std::vector<int> others;
      for (int k : couples.ofPerson[static_cast<std::size_t>(p)]) {
        const auto [a, b] = couples.pairs[static_cast<std::size_t>(k)];
        others.push_back(a == p ? b : a);
      }
      return others;
    };
    bool path = true;
    for (int p : found) path = path && partnersOf(p).size() <= 2;
    if (path && found.size() > 2) {
      // From an end: the person of one partner nearest the start in the walk.
      int end = found.front();
      for (int p : found) {
        if (partnersOf(p).size() <= 1) {
          end = p;
          break;
        }
      }
      int previous = -1, current = end;
      while (current >= 0) {
        chain.push_back(current);
        int next = -1;
        for (int other : partnersOf(current)) {
          if (other != previous) next = other;
        }
        previous = current;
        current = chain.size() < found.size() ? next : -1;
      }
    } else {
      chain = found;
    }
    for (int p : chain) placement.rows[static_cast<std::size_t>(placement.row[static_cast<std::size_t>(p)])].push_back(p);
    out = chain;
  };

  // Founders of couples first (a founder married in comes with its spouse),
  // then anyone left, in the order of the file.
  std::vector<int> starts;
  for (int i = 0; i < n; ++i) {
    if (family.IsFounder(static_cast<std::size_t>(i)) && placement.row[static_cast<std::size_t>(i)] == 0) starts.push_back(i);
  }
  for (int i = 0; i < n; ++i) starts.push_back(i);
  std::vector<int> stack;
  std::vector<int> members;
  for (int start : starts) {
    if (placed[static_cast<std::size_t>(start)]) continue;
    stack.assign({start});
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      if (placed[static_cast<std::size_t>(p)]) continue;
      placeChain(p, members);
      // The children of the chain's couples, first couple's first child on
      // top of the stack.
      std::vector<int> next;
      for (int q : members) {
        for (int k : couples.ofPerson[static_cast<std::size_t>(q)]) {
          for (int child : couples.children[static_cast<std::size_t>(k)]) {
            if (!placed[static_cast<std::size_t>(child)]) next.push_back(child);
          }
        }
      }
      for (auto it = next.rbegin(); it != next.rend(); ++it) stack.push_back(*it);
    }
  }

  placement.position.assign(static_cast<std::size_t>(n), 0);
  for (const std::vector<int>& r : placement.rows) {
    for (std::size_t k = 0; k < r.size(); ++k) placement.position[static_cast<std::size_t>(r[k])] = static_cast<int>(k) + 1;
  }

  // The couples, left partner first, with their children in row order.
  for (std::size_t k = 0; k < couples.pairs.size(); ++k) {
    auto [a, b] = couples.pairs[k];
    if (placement.position[static_cast<std::size_t>(a)] > placement.position[static_cast<std::size_t>(b)]) std::swap(a, b);
    FamilyCouple couple;
    const bool sameRow = placement.row[static_cast<std::size_t>(a)] == placement.row[static_cast<std::size_t>(b)];
    if (!sameRow && placement.row[static_cast<std::size_t>(a)] > placement.row[static_cast<std::size_t>(b)]) std::swap(a, b);
    couple.first = a;
    couple.second = b;
    couple.sameRow = sameRow;
    couple.adjacent = sameRow && placement.position[static_cast<std::size_t>(b)] == placement.position[static_cast<std::size_t>(a)] + 1;
    couple.children = couples.children[k];
    std::sort(couple.children.begin(), couple.children.end(), [&](int u, int v) {
      const auto ru = placement.row[static_cast<std::size_t>(u)], rv = placement.row[static_cast<std::size_t>(v)];
      return ru != rv ? ru < rv : placement.position[static_cast<std::size_t>(u)] < placement.position[static_cast<std::size_t>(v)];
    });
    placement.couples.push_back(std::move(couple));
  }
  const std::vector<bool> related = RelatedCouples(family, couples.pairs);
  for (std::size_t k = 0; k < related.size(); ++k) placement.couples[k].consanguineous = related[k];

  // Positions. The least distance to the left neighbour: a room, and the gap
  // too between neighbours who are not partners.
  std::vector<std::vector<double>> least(placement.rows.size());
  for (std::size_t r = 0; r < placement.rows.size(); ++r) {
    const std::vector<int>& members = placement.rows[r];
    least[r].assign(members.size(), 0);
    for (std::size_t k = 1; k < members.size(); ++k) {
      bool partners = false;
      for (int c : couples.ofPerson[static_cast<std::size_t>(members[k])]) {
        const auto [a, b] = couples.pairs[static_cast<std::size_t>(c)];
        partners = partners || a == members[k - 1] || b == members[k - 1];
      }
      least[r][k] = cell + (partners ? 0 : gap);
    }
  }
  placement.x.assign(static_cast<std::size_t>(n), 0);
  std::vector<double> desired;
  for (std::size_t r = 0; r < placement.rows.size(); ++r) {
    desired.assign(placement.rows[r].size(), 0);
    Settle(placement.x, placement.rows[r], desired, least[r]);
  }
  auto middle = [&](const FamilyCouple& c) {
    return (placement.x[static_cast<std::size_t>(c.first)] + placement.x[static_cast<std::size_t>(c.second)]) / 2;
  };
  // The couples with children of each row.
  std::vector<std::vector<int>> parentsInRow(placement.rows.size());
  for (std::size_t k = 0; k < placement.couples.size(); ++k) {
    const FamilyCouple& c = placement.couples[k];
    if (!c.children.empty()) parentsInRow[static_cast<std::size_t>(placement.row[static_cast<std::size_t>(c.first)])].push_back(static_cast<int>(k));
  }
  for (int pass = 0; pass < 6; ++pass) {
    // Down: children spread under the middle of their parents; a person
    // without parents keeps beside its partner.
    for (std::size_t r = 1; r < placement.rows.size(); ++r) {
      const std::vector<int>& members = placement.rows[r];
      desired.assign(members.size(), 0);
      std::vector<bool> set(members.size(), false);
      for (std::size_t k = 0; k < members.size(); ++k) {
        const int p = members[k];
        const int parents = couples.parentsOf[static_cast<std::size_t>(p)];
        if (parents < 0) continue;
        const FamilyCouple& c = placement.couples[static_cast<std::size_t>(parents)];
        std::vector<int> here;
        for (int child : c.children) {
          if (placement.row[static_cast<std::size_t>(child)] == static_cast<int>(r)) here.push_back(child);
        }
        const auto at = std::find(here.begin(), here.end(), p) - here.begin();
        const double spread = cell + gap;
        desired[k] = middle(c) + (static_cast<double>(at) - (static_cast<double>(here.size()) - 1) / 2) * spread;
        set[k] = true;
      }
      for (std::size_t k = 0; k < members.size(); ++k) {
        if (set[k]) continue;
        // Beside the nearest placed neighbour, else where it is.
        if (k > 0 && set[k - 1]) {
          desired[k] = desired[k - 1] + least[r][k];
        } else if (k + 1 < members.size() && set[k + 1]) {
          desired[k] = desired[k + 1] - least[r][k + 1];
        } else {
          desired[k] = placement.x[static_cast<std::size_t>(members[k])];
        }
      }
      Settle(placement.x, members, desired, least[r]);
    }
    // Up: each couple over the middle of its children.
    for (std::size_t r = placement.rows.size(); r-- > 0;) {
      const std::vector<int>& members = placement.rows[r];
      std::vector<double> sum(members.size(), 0);
      std::vector<int> count(members.size(), 0);
      for (int index : parentsInRow[r]) {
        const FamilyCouple& c = placement.couples[static_cast<std::size_t>(index)];
        double lo = 1e300, hi = -1e300;
        for (int child : c.children) {
          lo = std::min(lo, placement.x[static_cast<std::size_t>(child)]);
          hi = std::max(hi, placement.x[static_cast<std::size_t>(child)]);
        }
        const double shift = (lo + hi) / 2 - middle(c);
        for (int q : {c.first, c.second}) {
          // A partner left in another row (one who partners their own
          // descendant) is moved with its own row only.
          if (placement.row[static_cast<std::size_t>(q)] != static_cast<int>(r)) continue;
          const auto k = static_cast<std::size_t>(placement.position[static_cast<std::size_t>(q)] - 1);
          sum[k] += placement.x[static_cast<std::size_t>(q)] + shift;
          ++count[k];
        }
      }
      desired.assign(members.size(), 0);
      for (std::size_t k = 0; k < members.size(); ++k) {
        desired[k] = count[k] > 0 ? sum[k] / count[k] : placement.x[static_cast<std::size_t>(members[k])];
      }
      Settle(placement.x, members, desired, least[r]);
    }
  }
  double left = 1e300, right = -1e300;
  for (double x : placement.x) {
    left = std::min(left, x - cell / 2);
    right = std::max(right, x + cell / 2);
  }
  for (double& x : placement.x) x -= left;
  placement.width = right - left;
  return placement;
}

}  // namespace sylvane
