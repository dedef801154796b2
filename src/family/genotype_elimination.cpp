// The genotype elimination of mode_factors.h, over nuclear families: a
// couple's pair of states is kept when every child has a state that pair
// can pass on; each parent keeps the states of some kept pair, each child
// those some kept pair can pass on. One pass leaves a nuclear family as it
// is if done again, so a family is looked at again only when a person of it
// lost a state through another family.

#include <algorithm>
#include <deque>

#include "family/mode_factors.h"

namespace sylvane::family::detail {

namespace {

struct NuclearFamily {
  std::int32_t father = -1;
  std::int32_t mother = -1;
  std::uint32_t firstChild = 0;  // into the children sorted by couple
  std::uint32_t endChild = 0;
};

bool Has(std::uint8_t set, int state) { return ((set >> state) & 1U) != 0; }

}  // namespace

std::vector<std::uint8_t> PossibleStates(const Family& family, const ModeFactors& factors) {
  const std::size_t n = family.size();
  std::vector<std::uint8_t> possible(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const PersonFactors& p = factors.persons[i];
    for (int s = 0; s < p.states; ++s) {
      if (p.law[static_cast<std::size_t>(s)] * p.evidence[static_cast<std::size_t>(s)] > 0.0) {
        possible[i] = static_cast<std::uint8_t>(possible[i] | (1U << s));
      }
    }
    if (possible[i] == 0) return {};
  }

  // A nuclear family whose members all keep every state loses none (each
  // pair of parents passes some state to each child, and every state of a
  // child comes from some pair): only the families of persons the evidence
  // reduced need a look, and none at all when it reduced no one.
  std::vector<std::uint8_t> reduced(n, 0);
  bool anyReduced = false;
  for (std::size_t i = 0; i < n; ++i) {
    reduced[i] = possible[i] != static_cast<std::uint8_t>((1U << factors.persons[i].states) - 1U);
    anyReduced = anyReduced || reduced[i];
  }
  if (!anyReduced) return possible;

  // The children grouped by couple: by father in linear time, then each
  // father's few children by mother.
  std::vector<std::uint32_t> byFather(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t father = family.persons[i].father;
    if (father != kNoParent) ++byFather[static_cast<std::size_t>(father) + 1];
  }
  for (std::size_t i = 0; i < n; ++i) byFather[i + 1] += byFather[i];
  std::vector<std::int32_t> children(byFather[n]);
  {
    std::vector<std::uint32_t> next(byFather.begin(), byFather.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {
      const std::int32_t father = family.persons[i].father;
      if (father != kNoParent) children[next[static_cast<std::size_t>(father)]++] = static_cast<std::int32_t>(i);
    }
  }
  const auto motherOf = [&](std::int32_t c) { return family.persons[static_cast<std::size_t>(c)].mother; };
  std::vector<NuclearFamily> nuclear;
  for (std::size_t father = 0; father < n; ++father) {
    const auto first = children.begin() + byFather[father];
    const auto last = children.begin() + byFather[father + 1];
    if (first == last) continue;
    std::stable_sort(first, last, [&](std::int32_t a, std::int32_t b) { return motherOf(a) < motherOf(b); });
    for (auto at = first; at != last;) {
      NuclearFamily f{static_cast<std::int32_t>(father), motherOf(*at), static_cast<std::uint32_t>(at - children.begin()), 0};
      while (at != last && motherOf(*at) == f.mother) ++at;
      f.endChild = static_cast<std::uint32_t>(at - children.begin());
      nuclear.push_back(f);
    }
  }

  // The nuclear families of each person, as parent or child.
  std::vector<std::uint32_t> start(n + 1, 0);
  const auto eachMember = [&](const NuclearFamily& f, auto visit) {
    visit(f.father);
    visit(f.mother);
    for (std::uint32_t c = f.firstChild; c < f.endChild; ++c) visit(children[c]);
  };
  for (const NuclearFamily& f : nuclear) eachMember(f, [&](std::int32_t p) { ++start[static_cast<std::size_t>(p) + 1]; });
  for (std::size_t i = 0; i < n; ++i) start[i + 1] += start[i];
  std::vector<std::uint32_t> familiesOf(start[n]);
  {
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < nuclear.size(); ++k) {
      eachMember(nuclear[k], [&](std::int32_t p) { familiesOf[next[static_cast<std::size_t>(p)]++] = static_cast<std::uint32_t>(k); });
    }
  }

  std::deque<std::uint32_t> queue;
  std::vector<std::uint8_t> queued(nuclear.size(), 0);
  for (std::size_t k = 0; k < nuclear.size(); ++k) {
    bool any = false;
    eachMember(nuclear[k], [&](std::int32_t p) { any = any || reduced[static_cast<std::size_t>(p)]; });
    if (!any) continue;
    queued[k] = 1;
    queue.push_back(static_cast<std::uint32_t>(k));
  }
  std::vector<std::uint8_t> childKept;
  while (!queue.empty()) {
    const std::uint32_t k = queue.front();
    queue.pop_front();
    queued[k] = 0;
    const NuclearFamily& f = nuclear[k];
    const auto fi = static_cast<std::size_t>(f.father);
    const auto mi = static_cast<std::size_t>(f.mother);
    const int fatherStates = factors.persons[fi].states;
    const int motherStates = factors.persons[mi].states;
    std::uint8_t fatherKept = 0;
    std::uint8_t motherKept = 0;
    childKept.assign(f.endChild - f.firstChild, 0);
    for (int sf = 0; sf < fatherStates; ++sf) {
      if (!Has(possible[fi], sf)) continue;
      for (int sm = 0; sm < motherStates; ++sm) {
        if (!Has(possible[mi], sm)) continue;
        // Whether every child has a state this pair passes on, and which.
        bool allChildren = true;
        for (std::uint32_t c = f.firstChild; c < f.endChild && allChildren; ++c) {
          const auto ci = static_cast<std::size_t>(children[c]);
          const PersonFactors& child = factors.persons[ci];
          bool any = false;
          for (int sc = 0; sc < child.states; ++sc) {
            if (Has(possible[ci], sc) && factors.Transmission(child.kind, sf, sm, sc) > 0.0) any = true;
          }
          allChildren = any;
        }
        if (!allChildren) continue;
        fatherKept = static_cast<std::uint8_t>(fatherKept | (1U << sf));
        motherKept = static_cast<std::uint8_t>(motherKept | (1U << sm));
        for (std::uint32_t c = f.firstChild; c < f.endChild; ++c) {
          const auto ci = static_cast<std::size_t>(children[c]);
          const PersonFactors& child = factors.persons[ci];
          for (int sc = 0; sc < child.states; ++sc) {
            if (Has(possible[ci], sc) && factors.Transmission(child.kind, sf, sm, sc) > 0.0) {
              childKept[c - f.firstChild] = static_cast<std::uint8_t>(childKept[c - f.firstChild] | (1U << sc));
            }
          }
        }
      }
    }
    if (fatherKept == 0) return {};
    const auto update = [&](std::int32_t person, std::uint8_t kept) {
      const auto pi = static_cast<std::size_t>(person);
      if (kept == possible[pi]) return;
      possible[pi] = kept;
      for (std::uint32_t r = start[pi]; r < start[pi + 1]; ++r) {
        const std::uint32_t other = familiesOf[r];
        if (other != k && !queued[other]) {
          queued[other] = 1;
          queue.push_back(other);
        }
      }
    };
    update(f.father, fatherKept);
    update(f.mother, motherKept);
    for (std::uint32_t c = f.firstChild; c < f.endChild; ++c) update(children[c], childKept[c - f.firstChild]);
  }
  return possible;
}

}  // namespace sylvane::family::detail
