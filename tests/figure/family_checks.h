#pragma once
// Checks of a family's figure against the family, shared by the figure and
// report tests: one symbol per person of the right kind at its row and
// place, rows by descent with partners side by side, no two persons' rooms
// overlapping, each child hanging from its own parents' sibship line, the
// consanguineous couples (found here by comparing whole ancestor sets)
// double-lined and no other, no line through a symbol, everything inside
// the page; and what keeps a figure from stating a false kinship: siblings
// in one row, no two couples' sibship lines overlapping or touching at one
// height, no line running along another, no line through the marriage line
// of two partners side by side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "family/family.h"
#include "figure/drawing.h"
#include "figure/family_figure.h"
#include "figure/figure_checks.h"
#include "figure/symbol_marks.h"

namespace sylvane::test {

inline std::set<int> AncestorsOf(const family::Family& f, int p) {
  std::set<int> found;
  std::vector<int> todo{p};
  while (!todo.empty()) {
    const int q = todo.back();
    todo.pop_back();
    const auto& person = f.persons[static_cast<std::size_t>(q)];
    if (person.father == family::kNoParent) continue;
    for (int parent : {person.father, person.mother}) {
      if (found.insert(parent).second) todo.push_back(parent);
    }
  }
  return found;
}

// Related by descent, the slow way.
inline bool Related(const family::Family& f, int a, int b) {
  std::set<int> up = AncestorsOf(f, a), other = AncestorsOf(f, b);
  up.insert(a);
  other.insert(b);
  for (int q : up) {
    if (other.count(q)) return true;
  }
  return false;
}

// Whether the segment crosses the inside of the box (its edges excepted).
inline bool CrossesBox(const LineItem& l, const Box& b) {
  const double inset = 0.75;
  const double left = b.left + inset, right = b.right - inset, top = b.top + inset, bottom = b.bottom - inset;
  double t0 = 0, t1 = 1;
  const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {l.x1 - left, right - l.x1, l.y1 - top, bottom - l.y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

// Siblings (children of the same two parents, as the family says) stand in
// one row: their symbols at one height.
inline void ExpectSiblingsShareARow(const family::Family& f, const FamilyFigure& figure, const std::string& what) {
  std::map<std::pair<int, int>, double> heightOf;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto& p = f.persons[i];
    if (p.father == family::kNoParent) continue;
    const int g = figure.placement.row[i] + 1, s = figure.placement.position[i];
    const SymbolItem* sym = SymbolOf(figure.drawing, g, s);
    if (sym == nullptr) continue;  // told by the checks of the symbols
    auto [it, first] = heightOf.emplace(std::pair{p.father, p.mother}, sym->y);
    EXPECT_TRUE(first || Near(it->second, sym->y)) << what << ": " << p.id << " not in its siblings' row";
  }
}

// Two sibship lines of different couples at one height never overlap nor
// come within a point of each other.
inline void ExpectSibshipLinesApart(const Drawing& d, const std::string& what) {
  std::map<long long, std::vector<const LineItem*>> atHeight;
  for (const LineItem& l : d.lines) {
    if (l.role == LineRole::Sibship) atHeight[std::llround(l.y1 * 1000)].push_back(&l);
  }
  for (auto& [height, lines] : atHeight) {
    std::sort(lines.begin(), lines.end(), [](const LineItem* a, const LineItem* b) {
      return std::min(a->x1, a->x2) < std::min(b->x1, b->x2);
    });
    double reach = -1e300;
    int owner = -1;
    for (const LineItem* l : lines) {
      const double left = std::min(l->x1, l->x2), right = std::max(l->x1, l->x2);
      EXPECT_FALSE(owner >= 0 && l->group != owner && left <= reach + 1)
          << what << ": the sibship lines of couples " << owner << " and " << l->group << " meet at height "
          << l->y1 << " (" << reach << " and " << left << ")";
      if (right > reach) {
        reach = right;
        owner = l->group;
      }
    }
  }
}

// No segment runs along another (two horizontal ones at one height, or two
// vertical ones at one x, sharing more than a point), and none crosses the
// marriage line between two partners standing side by side.
inline void ExpectNoLineAlongAnother(const Drawing& d, const std::string& what) {
  struct Run {
    double from, to;
    const LineItem* line;
  };
  std::map<long long, std::vector<Run>> horizontal, vertical;
  std::vector<const LineItem*> upright;
  for (const LineItem& l : d.lines) {
    if (l.role == LineRole::Other) continue;
    if (Near(l.y1, l.y2) && !Near(l.x1, l.x2)) {
      horizontal[std::llround(l.y1 * 1000)].push_back({std::min(l.x1, l.x2), std::max(l.x1, l.x2), &l});
    } else if (Near(l.x1, l.x2) && !Near(l.y1, l.y2)) {
      vertical[std::llround(l.x1 * 1000)].push_back({std::min(l.y1, l.y2), std::max(l.y1, l.y2), &l});
      upright.push_back(&l);
    }
  }
  for (auto* runs : {&horizontal, &vertical}) {
    for (auto& [at, list] : *runs) {
      std::sort(list.begin(), list.end(), [](const Run& a, const Run& b) { return a.from < b.from; });
      double reach = -1e300;
      for (const Run& r : list) {
        EXPECT_FALSE(r.from < reach - 1e-6) << what << ": a line runs along another at " << (runs == &horizontal ? "height " : "x ")
                                            << static_cast<double>(at) / 1000 << " from " << r.from;
        reach = std::max(reach, r.to);
      }
    }
  }
  // The marriage lines of partners side by side: horizontal partner lines
  // at the height of the symbols' centres, which no upright line crosses.
  std::map<long long, std::vector<Run>> marriages;
  std::vector<double> heights;
  for (const LineItem& l : d.lines) {
    if (l.role != LineRole::Partner || !Near(l.y1, l.y2)) continue;
    bool atCentres = false;
    for (const SymbolItem& s : d.symbols) {
      if (s.generation > 0 && Near(s.y, l.y1) && (Near(s.x + s.size / 2, l.x1) || Near(s.x - s.size / 2, l.x2))) atCentres = true;
    }
    if (!atCentres) continue;
    marriages[std::llround(l.y1 * 1000)].push_back({std::min(l.x1, l.x2), std::max(l.x1, l.x2), &l});
  }
  for (const auto& [at, list] : marriages) heights.push_back(static_cast<double>(at) / 1000);
  for (const LineItem* v : upright) {
    const double top = std::min(v->y1, v->y2), bottom = std::max(v->y1, v->y2);
    for (auto it = std::upper_bound(heights.begin(), heights.end(), top + 1e-6); it != heights.end() && *it < bottom - 1e-6; ++it) {
      for (const Run& m : marriages[std::llround(*it * 1000)]) {
        EXPECT_FALSE(v->x1 > m.from + 1e-6 && v->x1 < m.to - 1e-6)
            << what << ": a line at x " << v->x1 << " crosses the marriage line at height " << *it;
      }
    }
  }
}

inline void ExpectFamilyWellLaidOut(const family::Family& f, const FamilyFigure& figure, const std::string& what) {
  const Drawing& d = figure.drawing;
  const FamilyPlacement& place = figure.placement;
  const int n = static_cast<int>(f.size());
  std::vector<Box> rooms;
  std::vector<const SymbolItem*> symbol(static_cast<std::size_t>(n), nullptr);
  for (int i = 0; i < n; ++i) {
    const auto& p = f.persons[static_cast<std::size_t>(i)];
    const std::string who = what + " " + p.id;
    const int g = place.row[static_cast<std::size_t>(i)] + 1, s = place.position[static_cast<std::size_t>(i)];
    symbol[static_cast<std::size_t>(i)] = SymbolOf(d, g, s);
    ASSERT_NE(symbol[static_cast<std::size_t>(i)], nullptr) << who;
    const SymbolItem& sym = *symbol[static_cast<std::size_t>(i)];
    const SymbolKind kind = p.sex == family::Sex::Male     ? SymbolKind::Square
                            : p.sex == family::Sex::Female ? SymbolKind::Circle
                                                           : SymbolKind::Diamond;
    EXPECT_EQ(sym.kind, kind) << who;
    EXPECT_EQ(sym.filled, p.phenotype == family::Phenotype::Affected) << who;
    EXPECT_EQ(sym.proband, p.proband) << who;
    EXPECT_EQ(sym.deceased, p.deceased) << who;
    if (p.father != family::kNoParent) {
      const int below = 1 + std::max(place.row[static_cast<std::size_t>(p.father)], place.row[static_cast<std::size_t>(p.mother)]);
      EXPECT_EQ(place.row[static_cast<std::size_t>(i)], below) << who << ": not one row below its parents";
    } else if (place.row[static_cast<std::size_t>(i)] > 0) {
      // A founder out of the top row stands beside a spouse married in, who
      // is no descendant of theirs.
      std::vector<int> partners;
      if (p.partner != family::kNoParent) partners.push_back(p.partner);
      for (const auto& other : f.persons) {
        if (other.partner == i) partners.push_back(static_cast<int>(&other - f.persons.data()));
        if (other.father == i) partners.push_back(other.mother);
        if (other.mother == i) partners.push_back(other.father);
      }
      bool beside = false;
      for (int q : partners) {
        beside = beside || (place.row[static_cast<std::size_t>(q)] == place.row[static_cast<std::size_t>(i)] &&
                            !AncestorsOf(f, q).count(i));
      }
      EXPECT_TRUE(beside) << who << ": a founder out of the top row beside no spouse";
    }
    const MarkBox marks = SymbolWithMarks(sym);
    Box room{marks.left, marks.top, marks.right, marks.bottom};
    room.Add(SymbolBox(sym));
    bool label = false, id = p.id.empty();
    for (const TextItem* t : TextsOf(d, g, s)) {
      EXPECT_GT(t->y, sym.y) << who << ": text not under the symbol";
      room.Add(TextBox(*t));
      label = label || t->text == FamilyLabel(place, i);
      id = id || t->text == ShortIdentifier(p.id, 24);
    }
    EXPECT_TRUE(label && id) << who << ": label or identifier missing";
    EXPECT_TRUE(Inside(d, room)) << who << ": outside the page";
    rooms.push_back(room);
  }
  // Rooms in one row never overlap; rows are far enough apart for rooms of
  // different rows to be apart too, which the same test shows. Neighbours
  // in a row are enough to compare once rooms are ordered by x.
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
  std::sort(order.begin(), order.end(), [&](int a, int b) { return rooms[static_cast<std::size_t>(a)].left < rooms[static_cast<std::size_t>(b)].left; });
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Box& a = rooms[static_cast<std::size_t>(order[k])];
    for (std::size_t j = k + 1; j < order.size() && rooms[static_cast<std::size_t>(order[j])].left < a.right; ++j) {
      EXPECT_FALSE(a.Overlaps(rooms[static_cast<std::size_t>(order[j])]))
          << what << " " << f.persons[static_cast<std::size_t>(order[k])].id << " overlaps "
          << f.persons[static_cast<std::size_t>(order[j])].id;
    }
  }
  for (const LineItem& l : d.lines) {
    EXPECT_TRUE(Inside(d, Box{std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2), std::max(l.y1, l.y2)}))
        << what << ": a line leaves the page";
  }
  for (const TextItem& t : d.texts) EXPECT_TRUE(Inside(d, TextBox(t))) << what << ": \"" << t.text << "\"";

  // Couples: partners in one row; the partner line double exactly when the
  // two are related; each child hanging from its parents' sibship line,
  // which the line of descent from their partner line reaches.
  for (std::size_t k = 0; k < place.couples.size(); ++k) {
    const FamilyCouple& c = place.couples[k];
    const std::string who = what + " couple " + f.persons[static_cast<std::size_t>(c.first)].id + "+" +
                            f.persons[static_cast<std::size_t>(c.second)].id;
    // Partners stand in one row, unless the family's links forbid it (a
    // cycle of "below the parents" and "beside the partner"), when the line
    // joining them goes round everyone else.
    EXPECT_EQ(place.row[static_cast<std::size_t>(c.first)] == place.row[static_cast<std::size_t>(c.second)], c.sameRow)
        << who;
    std::vector<const LineItem*> partner, descent, sibship, child;
    for (const LineItem& l : d.lines) {
      if (l.group != static_cast<int>(k)) continue;
      (l.role == LineRole::Partner   ? partner
       : l.role == LineRole::Descent ? descent
       : l.role == LineRole::Sibship ? sibship
                                     : child)
          .push_back(&l);
    }
    ASSERT_FALSE(partner.empty()) << who << ": no partner line";
    const bool related = Related(f, c.first, c.second);
    bool doubled = false;
    for (const LineItem* l : partner) doubled = doubled || l->doubled;
    EXPECT_EQ(doubled, related) << who << (related ? ": related but not double-lined" : ": double-lined but unrelated");
    const SymbolItem& a = *symbol[static_cast<std::size_t>(c.first)];
    const SymbolItem& b = *symbol[static_cast<std::size_t>(c.second)];
    if (c.adjacent) {
      ASSERT_EQ(partner.size(), 1u) << who;
      EXPECT_TRUE(Near(partner[0]->x1, a.x + a.size / 2) && Near(partner[0]->x2, b.x - b.size / 2)) << who;
    }
    if (c.children.empty()) {
      EXPECT_TRUE(descent.empty() && sibship.empty() && child.empty()) << who;
      continue;
    }
    ASSERT_EQ(descent.size(), 1u) << who;
    ASSERT_EQ(sibship.size(), 1u) << who;
    if (c.sameRow) {
      EXPECT_TRUE(descent[0]->x1 > a.x && descent[0]->x1 < b.x) << who << ": descent outside the couple";
    }
    EXPECT_TRUE(Near(descent[0]->y2, sibship[0]->y1)) << who << ": descent misses the sibship line";
    for (int kid : c.children) {
      const SymbolItem& s = *symbol[static_cast<std::size_t>(kid)];
      const std::string name = f.persons[static_cast<std::size_t>(kid)].id;
      // The child's line: one segment, or a path of them, from the sibship
      // line to the child's top.
      std::vector<const LineItem*> path;
      for (const LineItem* l : child) {
        if (l->generation == s.generation && l->slot == s.slot) path.push_back(l);
      }
      ASSERT_FALSE(path.empty()) << who << ": child " << name << " not under its parents";
      EXPECT_TRUE(Near(path.front()->y1, sibship[0]->y1)) << who << ": child line off the sibship line";
      EXPECT_TRUE(path.front()->x1 >= sibship[0]->x1 - 1e-6 && path.front()->x1 <= sibship[0]->x2 + 1e-6)
          << who << ": sibship line short of " << name;
      for (std::size_t q = 0; q + 1 < path.size(); ++q) {
        EXPECT_TRUE(Near(path[q]->x2, path[q + 1]->x1) && Near(path[q]->y2, path[q + 1]->y1))
            << who << ": broken line down to " << name;
      }
      EXPECT_TRUE(Near(path.back()->x2, s.x) && Near(path.back()->x1, s.x)) << who << ": child line beside the child " << name;
      EXPECT_TRUE(Near(path.back()->y2, s.y - s.size / 2)) << who << ": child line short of the child";
    }
  }
  // No line through a symbol.
  for (const LineItem& l : d.lines) {
    if (l.role == LineRole::Other) continue;
    for (const SymbolItem* s : symbol) {
      const double h = s->size / 2;
      EXPECT_FALSE(CrossesBox(l, Box{s->x - h, s->y - h, s->x + h, s->y + h}))
          << what << ": a line crosses the symbol of " << s->generation << "-" << s->slot << " (line " << l.x1 << ","
          << l.y1 << " to " << l.x2 << "," << l.y2 << ")";
    }
  }
  ExpectSiblingsShareARow(f, figure, what);
  ExpectSibshipLinesApart(d, what);
  ExpectNoLineAlongAnother(d, what);
}

}  // namespace sylvane::test
