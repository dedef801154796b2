/*
 * Holds a drawing list up against the pedigree grid it should show, in page coordinates whose y
 * grows downward. ExpectWellLaidOut finds a person's items by their generation and slot tags,
 * gathers the symbol and texts into one box per person, tests the boxes for overlap and page
 * limits, then follows each couple's lines from partner to child. Its ASSERT lines leave the
 * function at once where later lines would use the missing item, while its EXPECT lines let
 * further failures pile up. FailuresOf runs a check with its failures caught as text, so a test
 * can plant a fault and look for the message.
 */
#pragma once
// Checks of a figure's drawing list against its pedigree, shared by the
// figure and report tests: one symbol per person of the right kind, its
// texts, no two persons' room overlapping, the lines of descent meeting the
// sibship lines, children in slot order, everything inside the page; and
// a way to see that the checks themselves catch a fault.

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "figure/drawing.h"
#include "pedigree/layout.h"
#include "pedigree/pedigree.h"

namespace sylvane::test {

struct Box {
  double left, top, right, bottom;
  // The comparisons are strict, so boxes that only share an edge do not overlap: for 0 to 10
  // beside 10 to 20, 10 < 10 is false.
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  // Grows this box to the smallest one that holds both.
  void Add(const Box& o) {
    left = std::min(left, o.left);
    top = std::min(top, o.top);
    right = std::max(right, o.right);
    bottom = std::max(bottom, o.bottom);
  }
};

// The width is the text's maxWidth, not a measured one, and y is taken as the baseline with 0.3 of
// the size below it. Centred at x 50, y 100 with size 10 and maxWidth 40, the box runs from 30 to
// 70 and from 90 to 103.
inline Box TextBox(const TextItem& t) {
  double left = t.x;
  if (t.align == TextAlign::Centre) left -= t.maxWidth / 2;
  if (t.align == TextAlign::Right) left -= t.maxWidth;
  return Box{left, t.y - t.size, left + t.maxWidth, t.y + 0.3 * t.size};
}

// The item's x and y are its centre and size its full width. With the unknown mark, a symbol of
// size 20 reaches 10 + 1.5 + 14 = 25.5 to the right of its centre.
inline Box SymbolBox(const SymbolItem& s) {
  Box box{s.x - s.size / 2, s.y - s.size / 2, s.x + s.size / 2, s.y + s.size / 2};
  // The "?" beside it.
  if (s.unknownMark) box.right += 1.5 + 0.7 * s.size;
  return box;
}

inline bool Near(double a, double b) { return std::abs(a - b) < 1e-6; }

// Goes on after a match so that a duplicate is reported; the last match is returned, or null if
// there is none. The pointer leads into the drawing, which must outlive it and keep its symbols in
// place.
inline const SymbolItem* SymbolOf(const Drawing& d, int g, int s) {
  const SymbolItem* found = nullptr;
  for (const SymbolItem& item : d.symbols) {
    if (item.generation == g && item.slot == s) {
      if (found != nullptr) ADD_FAILURE() << "two symbols for " << g << "." << s;
      found = &item;
    }
  }
  return found;
}

inline std::vector<const TextItem*> TextsOf(const Drawing& d, int g, int s) {
  std::vector<const TextItem*> texts;
  for (const TextItem& t : d.texts) {
    if (t.generation == g && t.slot == s) texts.push_back(&t);
  }
  return texts;
}

// A couple's partner, descent and sibship lines are looked up by the tags of the partner in the
// lower slot, a child's line by the child's own.
inline std::vector<const LineItem*> LinesOf(const Drawing& d, LineRole role, int g, int s) {
  std::vector<const LineItem*> lines;
  for (const LineItem& l : d.lines) {
    if (l.role == role && l.generation == g && l.slot == s) lines.push_back(&l);
  }
  return lines;
}

// Edges count as inside: a box may touch the border of the page.
inline bool Inside(const Drawing& d, const Box& b) {
  return b.left >= 0 && b.top >= 0 && b.right <= d.width && b.bottom <= d.height;
}

// Every layout property; `what` names the case in messages.
inline void ExpectWellLaidOut(const PedigreeGrid& grid, const Drawing& d, const std::string& what) {
  std::vector<Box> rooms;
  std::vector<std::string> names;
  for (int g = 1; g <= kGenerations; ++g) {
    double previousX = -1;
    // The walk ends at the first absent slot, so a row is taken to be filled from slot 1 on.
    for (int s = 1; s <= kSlots && grid.At(g, s).present; ++s) {
      const Person& p = grid.At(g, s);
      const std::string who = what + " " + std::to_string(g) + "." + std::to_string(s);
      const SymbolItem* symbol = SymbolOf(d, g, s);
      ASSERT_NE(symbol, nullptr) << who;
      const SymbolKind kind = p.sex == 0 ? SymbolKind::Square : p.sex == 1 ? SymbolKind::Circle : SymbolKind::Diamond;
      EXPECT_EQ(symbol->kind, kind) << who;
      EXPECT_EQ(symbol->filled, p.phenotype == 1) << who;
      EXPECT_EQ(symbol->unknownMark, p.phenotype == 2) << who;
      EXPECT_GT(symbol->x, previousX) << who << ": slots out of order";
      previousX = symbol->x;
      // The room joins symbol and texts, so a label running into a neighbour's symbol also counts
      // as an overlap.
      Box room = SymbolBox(*symbol);
      for (const TextItem* t : TextsOf(d, g, s)) {
        EXPECT_GT(t->y, symbol->y) << who << ": text not under the symbol";
        room.Add(TextBox(*t));
      }
      EXPECT_TRUE(Inside(d, room)) << who;
      rooms.push_back(room);
      names.push_back(who);
    }
  }
  // Compares each pair once, across generations too, so a text hanging down into the next row is
  // caught.
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    for (std::size_t j = i + 1; j < rooms.size(); ++j) {
      EXPECT_FALSE(rooms[i].Overlaps(rooms[j])) << names[i] << " overlaps " << names[j];
    }
  }
  for (const LineItem& l : d.lines) {
    EXPECT_TRUE(Inside(d, Box{std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2),
                              std::max(l.y1, l.y2)}))
        << what << ": a line leaves the page";
  }
  for (const TextItem& t : d.texts) EXPECT_TRUE(Inside(d, TextBox(t))) << what << ": \"" << t.text << "\"";
  for (const SymbolItem& s : d.symbols) EXPECT_TRUE(Inside(d, SymbolBox(s))) << what;

  // Lines: partners joined, each couple's descent line down to the middle of
  // its sibship line, every child hanging from that sibship line.
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= kSlots && grid.At(g, s).present; ++s) {
      const Person& p = grid.At(g, s);
      // Picks one partner per couple, the one whose spouse stands in the next slot, so that no
      // couple is checked twice.
      const bool heads = (g == 1 && s == 1) || (!p.external && p.married);
      const std::string who = what + " " + std::to_string(g) + "." + std::to_string(s);
      if (!heads) continue;
      const SymbolItem* self = SymbolOf(d, g, s);
      const SymbolItem* spouse = SymbolOf(d, g, s + 1);
      ASSERT_NE(spouse, nullptr) << who;
      auto partner = LinesOf(d, LineRole::Partner, g, s);
      ASSERT_EQ(partner.size(), 1u) << who;
      EXPECT_TRUE(Near(partner[0]->y1, self->y) && Near(partner[0]->y2, spouse->y)) << who;
      EXPECT_TRUE(Near(partner[0]->x1, self->x + self->size / 2)) << who;
      EXPECT_TRUE(Near(partner[0]->x2, spouse->x - spouse->size / 2)) << who;
      std::vector<const SymbolItem*> children;
      if (g < kGenerations) {
        const int first = FirstChildSlot(grid, g, s);
        for (int c = first; c < first + p.childCount; ++c) {
          // External persons take up slots in the range but do not descend from this couple, so
          // they get no child line here. With first 3 and childCount 2, slots 3 and 4 are looked
          // at.
          if (!grid.At(g + 1, c).external) children.push_back(SymbolOf(d, g + 1, c));
        }
      }
      auto descent = LinesOf(d, LineRole::Descent, g, s);
      auto sibship = LinesOf(d, LineRole::Sibship, g, s);
      // Also reached in the last generation, where the list stays empty: a couple without children
      // must have neither line.
      if (children.empty()) {
        EXPECT_TRUE(descent.empty() && sibship.empty()) << who;
        continue;
      }
      ASSERT_EQ(descent.size(), 1u) << who;
      ASSERT_EQ(sibship.size(), 1u) << who;
      const double middle = (self->x + spouse->x) / 2;
      EXPECT_TRUE(Near(descent[0]->x1, middle) && Near(descent[0]->x2, middle)) << who;
      EXPECT_TRUE(Near(descent[0]->y1, self->y)) << who << ": descent leaves the partner line";
      EXPECT_TRUE(Near(descent[0]->y2, sibship[0]->y1)) << who << ": descent misses the sibship line";
      EXPECT_LE(sibship[0]->x1, middle + 1e-6) << who;
      EXPECT_GE(sibship[0]->x2, middle - 1e-6) << who;
      // The couple centred over its children.
      EXPECT_TRUE(Near(middle, (children.front()->x + children.back()->x) / 2)) << who;
      for (const SymbolItem* child : children) {
        auto line = LinesOf(d, LineRole::Child, child->generation, child->slot);
        ASSERT_EQ(line.size(), 1u) << who;
        EXPECT_TRUE(Near(line[0]->y1, sibship[0]->y1)) << who;
        EXPECT_TRUE(Near(line[0]->x1, child->x) && Near(line[0]->x2, child->x)) << who;
        EXPECT_TRUE(line[0]->x1 >= sibship[0]->x1 - 1e-6 && line[0]->x1 <= sibship[0]->x2 + 1e-6) << who;
        EXPECT_TRUE(Near(line[0]->y2, child->y - child->size / 2)) << who;
      }
    }
  }
}

// The failures a check reports, gathered instead of failing the test.
template <typename Check>
std::string FailuresOf(Check check) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    // The inner scope ends before the results are read, which puts the usual reporter back. An
    // ASSERT that fails inside the check ends only the function it stands in.
    check();
  }
  // Stays empty when the check reported nothing, so a caller can compare with "" to show that a
  // figure passes.
  std::string messages;
  for (int i = 0; i < results.size(); ++i) messages += results.GetTestPartResult(i).message() + std::string("\n");
  return messages;
}

}  // namespace sylvane::test
