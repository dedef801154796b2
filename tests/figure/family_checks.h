#pragma once
// Checks of a family's figure against the family, shared by the figure and
// report tests: one symbol per person of the right kind at its row and
// place, rows by descent with partners side by side, no two persons' rooms
// overlapping, each child hanging from its own parents' sibship line, the
// consanguineous couples (found here by comparing whole ancestor sets)
// double-lined and no other, no line through a symbol, everything inside
// the page.

#include <gtest/gtest.h>

#include <algorithm>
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
      EXPECT_GE(place.row[static_cast<std::size_t>(i)], below) << who << ": not below its parents";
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
}

}  // namespace sylvane::test
