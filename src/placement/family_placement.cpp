#include "placement/family_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <queue>
#include <utility>

namespace sylvane {

using family::Family;
using family::kNoParent;

namespace {

// The couples of a family, each once, in the order of their first child
// (or of the person naming the partner): index pairs with the smaller first.
struct Couples {
  std::vector<std::pair<int, int>> pairs;
  std::vector<std::vector<int>> children;     // per couple, in file order, twins together
  std::vector<int> twinGroup;                 // per person, its twin group, or -1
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
  // Twins stand side by side: each group's members follow the first of
  // them met, in the order the group lists them.
  c.twinGroup.assign(static_cast<std::size_t>(n), -1);
  bool anyTwins = false;
  for (std::size_t g = 0; g < family.twins.size(); ++g) {
    for (const std::int32_t m : family.twins[g].members) {
      if (m >= 0 && m < n && c.twinGroup[static_cast<std::size_t>(m)] < 0) {
        c.twinGroup[static_cast<std::size_t>(m)] = static_cast<int>(g);
        anyTwins = true;
      }
    }
  }
  if (anyTwins) {
    std::vector<int> ordered;
    std::vector<bool> laid(family.twins.size(), false);
    std::vector<bool> taken(static_cast<std::size_t>(n), false);  // a member listed twice is taken once
    for (std::size_t k = 0; k < c.children.size(); ++k) {
      std::vector<int>& kids = c.children[k];
      ordered.clear();
      for (const int child : kids) {
        const int g = c.twinGroup[static_cast<std::size_t>(child)];
        if (g < 0) {
          ordered.push_back(child);
          continue;
        }
        if (laid[static_cast<std::size_t>(g)]) continue;
        laid[static_cast<std::size_t>(g)] = true;
        // The members that are children of this couple (all, for a sound family).
        for (const std::int32_t m : family.twins[static_cast<std::size_t>(g)].members) {
          if (m >= 0 && m < n && c.parentsOf[static_cast<std::size_t>(m)] == static_cast<int>(k) &&
              c.twinGroup[static_cast<std::size_t>(m)] == g && !taken[static_cast<std::size_t>(m)]) {
            taken[static_cast<std::size_t>(m)] = true;
            ordered.push_back(m);
          }
        }
      }
      kids = ordered;
    }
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

// Rows by descent, each founder married in brought down to its partner's
// row, until nothing moves. Only founders move: the children of one couple
// share their parents and so always one row, and a row is a generation
// (a person who partners someone of another generation stays with their
// siblings, the partner line joining the two rows). A founder never follows
// a partner who descends from them (`related`, per couple: a founder's
// partner is related to them only so): the partner's row lies below theirs
// by descent, and following it would push both down for ever while taking
// the founder out of the top row. Rows only grow; links that still chase
// each other (a founder beside a partner whose row hangs on another
// founder beside the first one's descendant) would make them grow for
// ever, so after a bounded number of passes the last one follows descent
// alone, each founder then once beside its lowest partner.
std::vector<int> Rows(const Family& family, const Couples& couples, const std::vector<int>& order,
                      const std::vector<bool>& related) {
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
  // Founders who no longer follow their partners, and the pass each one
  // last moved in.
  std::vector<bool> stays(family.size(), false), severalPartners(family.size(), false);
  {
    std::vector<int> only(family.size(), kNoParent);
    for (const family::FamilyPerson& p : family.persons) {
      if (p.father == kNoParent) continue;
      for (auto [self, other] : {std::pair{p.father, p.mother}, std::pair{p.mother, p.father}}) {
        int& o = only[static_cast<std::size_t>(self)];
        if (o != kNoParent && o != other) severalPartners[static_cast<std::size_t>(self)] = true;
        o = other;
      }
    }
  }
  std::vector<int> lastMoved(family.size(), -1);
  auto foundersBeside = [&](int pass) {
    bool moved = false;
    for (std::size_t k = 0; k < couples.pairs.size(); ++k) {
      if (related[k]) continue;
      const auto [a, b] = couples.pairs[k];
      for (auto [founder, partner] : {std::pair{a, b}, std::pair{b, a}}) {
        if (!family.IsFounder(static_cast<std::size_t>(founder)) || stays[static_cast<std::size_t>(founder)]) continue;
        int& r = row[static_cast<std::size_t>(founder)];
        if (r < row[static_cast<std::size_t>(partner)]) {
          r = row[static_cast<std::size_t>(partner)];
          lastMoved[static_cast<std::size_t>(founder)] = pass;
          moved = true;
        }
      }
    }
    return moved;
  };
  // Rows that still grow after a bounded number of passes chase each other:
  // the founders who moved in the last passes then stay in the top row, and
  // the rows are found again; each round leaves at least one more founder
  // in place, so the rounds end.
  constexpr int kPasses = 64, kLate = 16;
  for (;;) {
    std::fill(row.begin(), row.end(), 0);
    bool down = true, beside = true;
    int pass = 0;
    for (; pass < kPasses && (down || beside); ++pass) {
      down = descend();
      beside = foundersBeside(pass);
    }
    if (!beside) {
      // Founders settled: one more descent, in parents-first order, is exact.
      descend();
      return row;
    }
    // Only a founder with children by several partners can close such a
    // chase (one with children by one partner always follows an ancestor
    // of its own children's line): those stay first, any other only when
    // none of them moved.
    bool any = false;
    for (std::size_t i = 0; i < family.size(); ++i) {
      if (lastMoved[i] >= pass - kLate && severalPartners[i]) any = stays[i] = true;
    }
    for (std::size_t i = 0; i < family.size() && !any; ++i) {
      if (lastMoved[i] >= pass - kLate) stays[i] = true;
    }
  }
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

double FreeColumn(const FamilyPlacement& place, int row, double x, double cell) {
  const std::vector<int>& members = place.rows[static_cast<std::size_t>(row)];
  if (members.empty()) return x;
  auto X = [&](std::size_t k) { return place.x[static_cast<std::size_t>(members[k])]; };
  // The first member right of x: the gap before it is the nearest one.
  std::size_t lo = 0, hi = members.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (X(mid) < x) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // Gap g lies between members g-1 and g; the two ends are always free, a
  // gap between partners standing side by side never.
  auto joined = [&](std::size_t g) { return place.partnerOnRight[static_cast<std::size_t>(members[g - 1])]; };
  auto column = [&](std::size_t g) {
    if (g == 0) return std::min(x, X(0) - cell / 2);
    if (g == members.size()) return std::max(x, X(members.size() - 1) + cell / 2);
    return (X(g - 1) + X(g)) / 2;
  };
  if (lo == 0 || lo == members.size() || !joined(lo)) return column(lo);
  std::size_t left = lo, right = lo;
  while (true) {
    --left;
    ++right;
    if (left == 0 || !joined(left)) return column(left);
    if (right == members.size() || !joined(right)) return column(right);
  }
}

namespace {

// Levels for the spans [left, right] of the couples listed for each row:
// first-fit from the left, each span on the lowest level whose last span
// ends more than `clearance` before it, so that two spans of one level never
// overlap nor touch; the number of levels of each row.
std::vector<int> Levels(FamilyPlacement& place, std::vector<std::vector<int>>& ofRow, double clearance,
                        double FamilyCouple::*left, double FamilyCouple::*right, int FamilyCouple::*level) {
  std::vector<int> count(ofRow.size(), 0);
  for (std::size_t r = 0; r < ofRow.size(); ++r) {
    std::vector<int>& spans = ofRow[r];
    std::sort(spans.begin(), spans.end(), [&](int a, int b) {
      return place.couples[static_cast<std::size_t>(a)].*left < place.couples[static_cast<std::size_t>(b)].*left;
    });
    // The levels free for the next span, lowest first, and those in use by
    // the end of their last span.
    std::priority_queue<int, std::vector<int>, std::greater<>> free;
    using Busy = std::pair<double, int>;
    std::priority_queue<Busy, std::vector<Busy>, std::greater<>> busy;
    for (int k : spans) {
      FamilyCouple& c = place.couples[static_cast<std::size_t>(k)];
      while (!busy.empty() && busy.top().first + clearance < c.*left) {
        free.push(busy.top().second);
        busy.pop();
      }
      if (free.empty()) free.push(count[r]++);
      c.*level = free.top();
      free.pop();
      busy.emplace(c.*right, c.*level);
    }
  }
  return count;
}

// Where each couple's line of descent meets its sibship line, the line's
// ends, and its level: the lines of one row first-fit from the left, each
// on the lowest level whose last line ends far enough before it, so that two
// lines of one level never overlap nor touch.
void SibshipLines(FamilyPlacement& place, double cell, double gap) {
  auto X = [&](int p) { return place.x[static_cast<std::size_t>(p)]; };
  // The bridges of partners who do not stand side by side, over each row.
  std::vector<std::vector<int>> bridgesOf(place.rows.size());
  for (std::size_t k = 0; k < place.couples.size(); ++k) {
    FamilyCouple& c = place.couples[k];
    if (!c.sameRow || c.adjacent) continue;
    c.bridgeLeft = X(c.first);
    c.bridgeRight = X(c.second);
    bridgesOf[static_cast<std::size_t>(place.row[static_cast<std::size_t>(c.first)])].push_back(static_cast<int>(k));
  }
  place.bridges = Levels(place, bridgesOf, 2.0, &FamilyCouple::bridgeLeft, &FamilyCouple::bridgeRight, &FamilyCouple::bridgeLevel);
  std::vector<std::vector<int>> ofRow(place.rows.size());
  // Each child's couple of parents.
  std::vector<int> parentsOf(place.x.size(), -1);
  for (std::size_t k = 0; k < place.couples.size(); ++k) {
    for (int child : place.couples[k].children) parentsOf[static_cast<std::size_t>(child)] = static_cast<int>(k);
  }
  // A line of descent comes down where it should unless that is within a
  // tenth of a room of someone else's child, whose line from its own
  // sibship line it would run along and seem to lead to, or within a
  // twentieth of a room of another line of descent into the same row; then
  // at the nearest place clear of both, by steps of a twentieth of a room
  // either way, within [lo, hi]; where none is, at the clearest of them.
  const double clear = cell / 10, step = cell / 20;
  std::vector<std::multiset<double>> descents(place.rows.size());
  auto settle = [&](int k, double x, double lo, double hi) {
    const FamilyCouple& c = place.couples[static_cast<std::size_t>(k)];
    const auto row = static_cast<std::size_t>(place.row[static_cast<std::size_t>(c.children.front())]);
    const std::vector<int>& below = place.rows[row];
    std::multiset<double>& taken = descents[row];
    // How clear `at` is: 1 or more when free.
    auto clearance = [&](double at) {
      double least = 1;
      auto right = std::lower_bound(below.begin(), below.end(), at, [&](int p, double v) { return X(p) < v; });
      for (auto it : {right, right == below.begin() ? below.end() : right - 1}) {
        if (it == below.end()) continue;
        const int parents = parentsOf[static_cast<std::size_t>(*it)];
        if (parents >= 0 && parents != k) least = std::min(least, std::abs(X(*it) - at) / clear);
      }
      auto near = taken.lower_bound(at);
      if (near != taken.end()) least = std::min(least, (*near - at) / step);
      if (near != taken.begin()) least = std::min(least, (at - *std::prev(near)) / step);
      return least;
    };
    double chosen = x, best = clearance(x);
    const int steps = static_cast<int>(std::max(x - lo, hi - x) / step) + 1;
    for (int j = 1; j <= steps && best < 1; ++j) {
      for (const double at : {x + j * step, x - j * step}) {
        if (at < lo || at > hi || best >= 1) continue;
        const double now = clearance(at);
        if (now > best) {
          chosen = at;
          best = now;
        }
      }
    }
    taken.insert(chosen);
    return chosen;
  };
  int fromAbove = 0;
  for (std::size_t k = 0; k < place.couples.size(); ++k) {
    FamilyCouple& c = place.couples[k];
    if (c.children.empty()) continue;
    const int row = place.row[static_cast<std::size_t>(c.first)];
    const int self = static_cast<int>(k);
    // Room aside on the partner line or in a gap: a fifth of a room either
    // way, clear of symbols narrower than 0.6 of a room.
    const double room = cell / 5;
    if (!c.sameRow) {
      // From above: down the nearest free gap, a little aside by the
      // couple's turn so that two such lines in one gap stand apart.
      // Else from the partner line's last stretch, between the lower
      // partner's symbol and where the line comes down.
      const double lower = X(c.second);
      if (c.entryFromAbove) {
        const double column = FreeColumn(place, place.row[static_cast<std::size_t>(c.second)], lower, cell);
        c.descentX = settle(self, column + (static_cast<double>(fromAbove++ % 5) - 2) * cell / 24, column - room, column + room);
      } else {
        const double edge = lower + (c.entryX >= lower ? 0.3 : -0.3) * cell;
        c.descentX = settle(self, lower + 0.75 * (c.entryX - lower), std::min(edge, c.entryX), std::max(edge, c.entryX));
      }
    } else if (c.adjacent) {
      // The middle of the partner line.
      const double middle = (X(c.first) + X(c.second)) / 2;
      c.descentX = settle(self, middle, middle - room, middle + room);
    } else {
      // The first gap right of the left partner that is not between
      // partners, short of the right one; else the one beside it.
      const std::vector<int>& members = place.rows[static_cast<std::size_t>(row)];
      const auto from = static_cast<std::size_t>(place.position[static_cast<std::size_t>(c.first)]);
      const auto to = static_cast<std::size_t>(place.position[static_cast<std::size_t>(c.second)]);
      std::size_t g = from;
      while (g + 1 < to && place.partnerOnRight[static_cast<std::size_t>(members[g - 1])]) ++g;
      if (place.partnerOnRight[static_cast<std::size_t>(members[g - 1])]) g = from;
      // Lines of descent from bridges of several levels that share a gap
      // stand apart, each by its bridge's level.
      const double spread = cell / 16;
      const double middle = (X(members[g - 1]) + X(members[g])) / 2;
      c.descentX = settle(self, middle + (c.bridgeLevel - (place.bridges[static_cast<std::size_t>(row)] - 1) / 2.0) * spread,
                         X(members[g - 1]) + 0.3 * cell, X(members[g]) - 0.3 * cell);
    }
    c.sibshipLeft = c.sibshipRight = c.descentX;
    for (int child : c.children) {
      c.sibshipLeft = std::min(c.sibshipLeft, X(child));
      c.sibshipRight = std::max(c.sibshipRight, X(child));
    }
    ofRow[static_cast<std::size_t>(place.row[static_cast<std::size_t>(c.children.front())])].push_back(static_cast<int>(k));
  }
  place.levels = Levels(place, ofRow, std::max(gap / 2, 2.0), &FamilyCouple::sibshipLeft, &FamilyCouple::sibshipRight,
                        &FamilyCouple::sibshipLevel);
}

}  // namespace

FamilyPlacement PlaceFamily(const Family& family, double cell, double gap) {
  const int n = static_cast<int>(family.size());
  FamilyPlacement placement;
  placement.cell = cell;
  if (n == 0) return placement;
  const Couples couples = FindCouples(family);
  const std::vector<int> order = ParentsFirst(family);
  const std::vector<bool> related = RelatedCouples(family, couples.pairs);
  placement.row = Rows(family, couples, order, related);
  CloseGaps(placement.row);
  const int rowCount = 1 + *std::max_element(placement.row.begin(), placement.row.end());
  placement.rows.assign(static_cast<std::size_t>(rowCount), {});

  // The order in each row: a walk depth first from the founder couples that
  // places each couple's children together, as one block in their row (a
  // sibship), each child with the founders married in beside it (a person
  // with two partners between them). A child who partners someone of
  // another sibship of the same row stands at the right end of its block,
  // and that spouse's whole sibship follows at once with the spouse at its
  // left end, the two facing each other; then the children of every couple
  // placed, first couple's first.
  std::vector<bool> placed(static_cast<std::size_t>(n), false);
  auto rowOf = [&](int p) { return placement.row[static_cast<std::size_t>(p)]; };
  auto founder = [&](int p) { return family.IsFounder(static_cast<std::size_t>(p)); };
  auto partnerIn = [&](int k, int p) {
    const auto [a, b] = couples.pairs[static_cast<std::size_t>(k)];
    return a == p ? b : a;
  };
  std::vector<int> inChain(static_cast<std::size_t>(n), -1);  // the chain's start, while it is laid out
  std::vector<int> found, chain;
  // `p` and the unplaced founders of its row joined to it by partners, in
  // a row: from one end when they form a path, else in the order found;
  // `edge` -1 puts p first, +1 last, where it can.
  auto layChain = [&](int p, int edge, std::vector<int>& out) {
    found.assign({p});
    inChain[static_cast<std::size_t>(p)] = p;
    placed[static_cast<std::size_t>(p)] = true;
    for (std::size_t next = 0; next < found.size(); ++next) {
      const int q = found[next];
      for (int k : couples.ofPerson[static_cast<std::size_t>(q)]) {
        const int other = partnerIn(k, q);
        if (placed[static_cast<std::size_t>(other)] || !founder(other) || rowOf(other) != rowOf(p)) continue;
        inChain[static_cast<std::size_t>(other)] = p;
        placed[static_cast<std::size_t>(other)] = true;
        found.push_back(other);
      }
    }
    // Each one's partners within the chain.
    auto degree = [&](int q) {
      int d = 0;
      for (int k : couples.ofPerson[static_cast<std::size_t>(q)]) d += inChain[static_cast<std::size_t>(partnerIn(k, q))] == p ? 1 : 0;
      return d;
    };
    bool path = true;
    for (int q : found) path = path && degree(q) <= 2;
    chain.clear();
    if (path && found.size() > 1) {
      // From p when it is an end, else from an end (none: a ring, from p).
      int current = p;
      if (degree(p) > 1) {
        for (int q : found) {
          if (degree(q) <= 1) {
            current = q;
            break;
          }
        }
      }
      constexpr int kLaid = -2;
      while (current >= 0) {
        chain.push_back(current);
        inChain[static_cast<std::size_t>(current)] = kLaid;
        int next = -1;
        for (int k : couples.ofPerson[static_cast<std::size_t>(current)]) {
          const int other = partnerIn(k, current);
          if (inChain[static_cast<std::size_t>(other)] == p) next = other;
        }
        current = next;
      }
      for (int q : found) {
        if (inChain[static_cast<std::size_t>(q)] == p) chain.push_back(q);
      }
      if (edge > 0 && chain.front() == p) std::reverse(chain.begin(), chain.end());
      if (edge < 0 && chain.back() == p) std::reverse(chain.begin(), chain.end());
    } else {
      // Several partners: p among them, halfway unless an end is wanted,
      // the others in the order found (its own partners first).
      chain.assign(found.begin() + 1, found.end());
      const std::size_t at = edge < 0 ? 0 : edge > 0 ? chain.size() : chain.size() / 2;
      chain.insert(chain.begin() + static_cast<std::ptrdiff_t>(at), p);
    }
    for (int q : found) inChain[static_cast<std::size_t>(q)] = -1;
    for (int q : chain) {
      placement.rows[static_cast<std::size_t>(rowOf(q))].push_back(q);
      out.push_back(q);
    }
  };
  // An unplaced partner of `p` of another sibship in p's row, or -1.
  auto outsideSpouse = [&](int p) {
    for (int k : couples.ofPerson[static_cast<std::size_t>(p)]) {
      const int other = partnerIn(k, p);
      if (!placed[static_cast<std::size_t>(other)] && !founder(other) && rowOf(other) == rowOf(p) &&
          couples.parentsOf[static_cast<std::size_t>(other)] != couples.parentsOf[static_cast<std::size_t>(p)]) {
        return other;
      }
    }
    return -1;
  };
  std::vector<int> kids;
  // The sibship of couple k, `first` (or -1) at its left end, and the
  // sibships its members marry into after it, in turn.
  auto laySibships = [&](int k, int first, std::vector<int>& out) {
    while (k >= 0) {
      kids.clear();
      for (int child : couples.children[static_cast<std::size_t>(k)]) {
        if (!placed[static_cast<std::size_t>(child)] && child != first) kids.push_back(child);
      }
      int last = -1;
      for (int child : kids) {
        if (outsideSpouse(child) >= 0) {
          last = child;
          break;
        }
      }
      if (last >= 0) {
        // Its twins go to the end with it, so that they stay side by side.
        const int g = couples.twinGroup[static_cast<std::size_t>(last)];
        std::vector<int> moved;
        for (const int child : kids) {
          if (child != last && g >= 0 && couples.twinGroup[static_cast<std::size_t>(child)] == g) moved.push_back(child);
        }
        moved.push_back(last);
        std::erase_if(kids, [&](int child) { return std::find(moved.begin(), moved.end(), child) != moved.end(); });
        kids.insert(kids.end(), moved.begin(), moved.end());
      } else if (first >= 0 && kids.empty()) {
        last = first;
      }
      if (first >= 0) layChain(first, -1, out);
      for (std::size_t j = 0; j < kids.size(); ++j) {
        const int child = kids[j];
        // A twin's partners stand on the side away from its co-twins.
        const int g = couples.twinGroup[static_cast<std::size_t>(child)];
        const bool twinBefore = g >= 0 && j > 0 && couples.twinGroup[static_cast<std::size_t>(kids[j - 1])] == g;
        const bool twinAfter = g >= 0 && j + 1 < kids.size() && couples.twinGroup[static_cast<std::size_t>(kids[j + 1])] == g;
        const int edge = child == last || (twinAfter && !twinBefore) ? 1 : twinBefore && !twinAfter ? -1 : 0;
        layChain(child, edge, out);
      }
      const int spouse = last >= 0 ? outsideSpouse(last) : -1;
      k = spouse >= 0 ? couples.parentsOf[static_cast<std::size_t>(spouse)] : -1;
      first = spouse;
    }
  };

  // Founders of the top row first (a founder married in comes with its
  // spouse), then anyone left, in the order of the file.
  std::vector<int> starts;
  for (int i = 0; i < n; ++i) {
    if (founder(i) && rowOf(i) == 0) starts.push_back(i);
  }
  for (int i = 0; i < n; ++i) starts.push_back(i);
  std::vector<int> stack;  // couples whose children are to be placed
  std::vector<int> newly;
  // The couples of the persons just placed, to be visited in the order the
  // persons stand, each person's couples in the order its partners stand
  // (those not yet placed last): the sibships then come in the order of
  // their parents.
  std::vector<int> standing(static_cast<std::size_t>(n), n);  // the order of placing
  int placedSoFar = 0;
  std::vector<int> theirs, visits;
  auto descendFrom = [&](const std::vector<int>& persons) {
    for (int q : persons) standing[static_cast<std::size_t>(q)] = placedSoFar++;
    visits.clear();
    for (int q : persons) {
      theirs.clear();
      for (int k : couples.ofPerson[static_cast<std::size_t>(q)]) {
        if (!couples.children[static_cast<std::size_t>(k)].empty()) theirs.push_back(k);
      }
      std::stable_sort(theirs.begin(), theirs.end(), [&](int a, int b) {
        return standing[static_cast<std::size_t>(partnerIn(a, q))] < standing[static_cast<std::size_t>(partnerIn(b, q))];
      });
      visits.insert(visits.end(), theirs.begin(), theirs.end());
    }
    stack.insert(stack.end(), visits.rbegin(), visits.rend());
  };
  for (int start : starts) {
    if (placed[static_cast<std::size_t>(start)]) continue;
    newly.clear();
    if (founder(start)) {
      layChain(start, 0, newly);
    } else {
      laySibships(couples.parentsOf[static_cast<std::size_t>(start)], start, newly);
    }
    descendFrom(newly);
    while (!stack.empty()) {
      const int k = stack.back();
      stack.pop_back();
      newly.clear();
      laySibships(k, -1, newly);
      descendFrom(newly);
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
  for (std::size_t k = 0; k < related.size(); ++k) placement.couples[k].consanguineous = related[k];

  // Positions. The least distance to the left neighbour: a room, and the gap
  // too between neighbours who are not partners.
  std::vector<std::vector<double>> least(placement.rows.size());
  placement.partnerOnRight.assign(static_cast<std::size_t>(n), false);
  for (std::size_t r = 0; r < placement.rows.size(); ++r) {
    const std::vector<int>& members = placement.rows[r];
    least[r].assign(members.size(), 0);
    for (std::size_t k = 1; k < members.size(); ++k) {
      bool partners = false;
      for (int c : couples.ofPerson[static_cast<std::size_t>(members[k])]) {
        const auto [a, b] = couples.pairs[static_cast<std::size_t>(c)];
        partners = partners || a == members[k - 1] || b == members[k - 1];
      }
      least[r][k] = partners ? cell : cell + gap;
      placement.partnerOnRight[static_cast<std::size_t>(members[k - 1])] = partners;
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
  // Each child's place among its siblings, who share its row.
  std::vector<int> rank(static_cast<std::size_t>(n), 0);
  for (const FamilyCouple& c : placement.couples) {
    for (std::size_t j = 0; j < c.children.size(); ++j) rank[static_cast<std::size_t>(c.children[j])] = static_cast<int>(j);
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
        const double at = static_cast<double>(rank[static_cast<std::size_t>(p)]);
        const double spread = cell + gap;
        desired[k] = middle(c) + (at - (static_cast<double>(c.children.size()) - 1) / 2) * spread;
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

  // A couple in two rows: the partner line comes down beside the lower
  // partner, on the side towards the upper one unless a partner of theirs
  // stands there.
  // A person joined so to several partners takes them on alternate sides,
  // each further in.
  std::vector<int> entering(static_cast<std::size_t>(n), 0), onSide(2 * static_cast<std::size_t>(n), 0);
  for (FamilyCouple& c : placement.couples) {
    if (c.sameRow) continue;
    const int j = entering[static_cast<std::size_t>(c.second)]++;
    const std::vector<int>& members = placement.rows[static_cast<std::size_t>(placement.row[static_cast<std::size_t>(c.second)])];
    const auto at = static_cast<std::size_t>(placement.position[static_cast<std::size_t>(c.second)] - 1);
    auto joined = [&](int side) {
      return side > 0 ? placement.partnerOnRight[static_cast<std::size_t>(members[at])]
                      : at > 0 && placement.partnerOnRight[static_cast<std::size_t>(members[at - 1])];
    };
    const double x = placement.x[static_cast<std::size_t>(c.second)];
    int side = placement.x[static_cast<std::size_t>(c.first)] >= x ? 1 : -1;
    if (j % 2 == 1) side = -side;
    if (joined(side) && !joined(-side)) side = -side;
    const double in = 0.06 * onSide[2 * static_cast<std::size_t>(c.second) + (side > 0 ? 1 : 0)]++ * cell;
    if (joined(side)) {
      // Partners on both sides: into its top, beside the line from its
      // parents.
      c.entryFromAbove = true;
      c.entryX = x + side * (0.15 + 0.5 * in / cell) * cell;
    } else {
      // Nearer the partner than the middle of the gap, where other lines
      // pass.
      c.entryX = x + side * (0.4 * cell - in);
    }
  }
  SibshipLines(placement, cell, gap);
  return placement;
}

}  // namespace sylvane
