// The routed lines' promises, checked on the segments alone: sibship lines
// of one row and level apart, siblings' lines ending on their own couple's
// sibship line, no line running along another one, no line of one couple
// ending on another couple's line, no line across a marriage line between
// partners side by side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "placement/family_lines.h"
#include "placement/family_placement.h"
#include "support/family_generator.h"

namespace sylvane {
namespace {

using family::Family;

// The figure's sizes: a room of 50, a symbol of 20, lanes 1.5 apart. Two
// parallel lines nearer than `kApart` run along each other (a line is one
// unit wide there).
constexpr double kCell = 50, kGap = 16, kSymbol = 20, kLaneStep = 1.5;
constexpr double kApart = 1.0;

// Heights in one order, downwards: rows one below the other; over a row's
// symbols (band Symbol, -1 its top) its lanes, the step, its bridges, then
// its sibship lines, each band's places upwards.
double Down(const LineHeight& y) {
  double above = 0;
  switch (y.band) {
    case LineBand::Symbol:
      return y.row * 1e6 + y.at;
    case LineBand::Lane:
      above = 10 + y.at;
      break;
    case LineBand::Step:
      above = 1e4;
      break;
    case LineBand::Bridge:
      above = 1e4 + 1 + y.at;
      break;
    case LineBand::Sibship:
      above = 2e4 + y.at;
      break;
    case LineBand::Twin:
      above = 1e4 + 0.5;  // halfway down from a sibship line, among the bridges (none where twins hang)
      break;
  }
  return y.row * 1e6 - above;
}

bool Across(const FamilyLine& l) { return l.from.y == l.to.y; }
bool Upright(const FamilyLine& l) { return l.from.x == l.to.x && !(l.from.y == l.to.y); }
double Lo(const FamilyLine& l) { return std::min(l.from.x, l.to.x); }
double Hi(const FamilyLine& l) { return std::max(l.from.x, l.to.x); }
double Top(const FamilyLine& l) { return std::min(Down(l.from.y), Down(l.to.y)); }
double Bottom(const FamilyLine& l) { return std::max(Down(l.from.y), Down(l.to.y)); }

std::string Name(const FamilyLine& l) {
  static const char* const kRoles[] = {"partner", "bridge", "descent", "sibship", "child", "twin bar"};
  return std::string(kRoles[static_cast<int>(l.role)]) + " line of couple " + std::to_string(l.couple) +
         (l.child >= 0 ? " to " + std::to_string(l.child) : "");
}

// Whether point p lies on segment s (strictly inside it when `inside`).
bool On(const LinePoint& p, const FamilyLine& s, bool inside) {
  if (Across(s)) {
    if (!(p.y == s.from.y)) return false;
    return inside ? p.x > Lo(s) + kApart && p.x < Hi(s) - kApart : p.x >= Lo(s) - kApart && p.x <= Hi(s) + kApart;
  }
  if (!Upright(s) || std::abs(p.x - s.from.x) >= kApart) return false;
  const double d = Down(p.y);
  return inside ? d > Top(s) && d < Bottom(s) : d >= Top(s) && d <= Bottom(s);
}

// The first promise the lines break, or "".
std::string Broken(const FamilyPlacement& place, const FamilyLines& lines) {
  const std::vector<FamilyLine>& all = lines.lines;
  for (const FamilyLine& l : all) {
    if (!Across(l) && !Upright(l)) return Name(l) + " is slanted";
  }
  // Sibship lines of one row and level: apart.
  std::map<std::pair<int, double>, std::vector<const FamilyLine*>> sibships;
  for (const FamilyLine& l : all) {
    if (l.role == FamilyLineRole::Sibship) sibships[{l.from.y.row, l.from.y.at}].push_back(&l);
  }
  for (auto& [key, list] : sibships) {
    std::sort(list.begin(), list.end(), [](const FamilyLine* a, const FamilyLine* b) { return Lo(*a) < Lo(*b); });
    for (std::size_t k = 1; k < list.size(); ++k) {
      if (Lo(*list[k]) <= Hi(*list[k - 1]) + kApart) {
        return "the sibship lines of couples " + std::to_string(list[k - 1]->couple) + " and " +
               std::to_string(list[k]->couple) + " meet";
      }
    }
  }
  // Each couple with children: one sibship line reaching its line of
  // descent and every child's line, which runs unbroken down to the
  // child's top.
  for (std::size_t k = 0; k < place.couples.size(); ++k) {
    const FamilyCouple& c = place.couples[k];
    if (c.children.empty()) continue;
    const FamilyLine* sibship = nullptr;
    const FamilyLine* descent = nullptr;
    std::map<int, std::vector<const FamilyLine*>> toChild;
    for (const FamilyLine& l : all) {
      if (l.couple != static_cast<int>(k)) continue;
      if (l.role == FamilyLineRole::Sibship) {
        if (sibship != nullptr) return "couple " + std::to_string(k) + " has two sibship lines";
        sibship = &l;
      }
      if (l.role == FamilyLineRole::Descent) descent = &l;
      if (l.role == FamilyLineRole::Child) toChild[l.child].push_back(&l);
    }
    if (sibship == nullptr || descent == nullptr) return "couple " + std::to_string(k) + " hangs no sibship";
    if (!On(descent->to, *sibship, false)) return "couple " + std::to_string(k) + ": descent off its sibship line";
    for (int child : c.children) {
      const std::vector<const FamilyLine*>& path = toChild[child];
      const std::string who = "child " + std::to_string(child) + " of couple " + std::to_string(k);
      if (path.empty()) return who + " has no line";
      if (!(path.front()->from.y == sibship->from.y) || !On(path.front()->from, *sibship, false)) {
        return who + ": its line leaves off its sibship line";
      }
      for (std::size_t j = 1; j < path.size(); ++j) {
        if (!(path[j]->from == path[j - 1]->to)) return who + ": its line is broken";
      }
      const LinePoint top{place.x[static_cast<std::size_t>(child)],
                          LineHeight{place.row[static_cast<std::size_t>(child)], LineBand::Symbol, -1}};
      if (!(path.back()->to == top)) return who + ": its line ends off the child";
    }
  }
  // Two lines: never along each other; and of two couples, never one
  // ending on the other, nor crossing a marriage line between partners
  // side by side. Lines are sorted by height (across) or column (upright)
  // so that only near ones are compared.
  std::vector<const FamilyLine*> across, upright;
  for (const FamilyLine& l : all) (Across(l) ? across : upright).push_back(&l);
  std::sort(across.begin(), across.end(), [](const FamilyLine* a, const FamilyLine* b) {
    return std::pair{Down(a->from.y), Lo(*a)} < std::pair{Down(b->from.y), Lo(*b)};
  });
  for (std::size_t i = 0; i < across.size(); ++i) {
    for (std::size_t j = i + 1; j < across.size() && across[j]->from.y == across[i]->from.y; ++j) {
      const FamilyLine& a = *across[i];
      const FamilyLine& b = *across[j];
      const bool sameCouple = a.couple == b.couple;
      if (Lo(b) < Hi(a) - (sameCouple ? 1e-9 : -kApart)) return Name(a) + " runs along " + Name(b);
    }
  }
  std::sort(upright.begin(), upright.end(), [](const FamilyLine* a, const FamilyLine* b) {
    return std::pair{a->from.x, Top(*a)} < std::pair{b->from.x, Top(*b)};
  });
  for (std::size_t i = 0; i < upright.size(); ++i) {
    for (std::size_t j = i + 1; j < upright.size() && upright[j]->from.x < upright[i]->from.x + kApart; ++j) {
      const FamilyLine& a = *upright[i];
      const FamilyLine& b = *upright[j];
      const double overlap = std::min(Bottom(a), Bottom(b)) - std::max(Top(a), Top(b));
      if (overlap > 0 || (overlap == 0 && a.couple != b.couple)) return Name(a) + " runs along " + Name(b);
    }
  }
  for (const FamilyLine* a : across) {
    const bool marriage = a->role == FamilyLineRole::Partner && a->from.y.band == LineBand::Symbol && a->from.y.at == 0;
    for (const FamilyLine* b : upright) {
      if (a->couple == b->couple) continue;
      for (const LinePoint& end : {b->from, b->to}) {
        if (On(end, *a, false)) return Name(*b) + " ends on " + Name(*a);
      }
      if (marriage && b->from.x > Lo(*a) && b->from.x < Hi(*a) && Top(*b) < Down(a->from.y) && Bottom(*b) > Down(a->from.y)) {
        return Name(*b) + " crosses " + Name(*a);
      }
    }
    for (const FamilyLine* b : across) {
      if (a->couple == b->couple || !(a->from.y == b->from.y)) continue;
      for (const LinePoint& end : {b->from, b->to}) {
        if (On(end, *a, false)) return Name(*b) + " ends on " + Name(*a);
      }
    }
  }
  for (const FamilyLine* a : upright) {
    for (const FamilyLine* b : upright) {
      if (a->couple == b->couple || std::abs(a->from.x - b->from.x) >= kApart) continue;
      for (const LinePoint& end : {b->from, b->to}) {
        if (On(end, *a, false)) return Name(*b) + " ends on " + Name(*a);
      }
    }
  }
  return "";
}

FamilyLines Route(const FamilyPlacement& place, const Family& f) { return RouteFamilyLines(place, f, LineSizes{kSymbol, kLaneStep}); }

TEST(FamilyLines, RandomFamiliesKeepThePromises) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    const Family f =
        test::FamilyGrower(900 + seed).Grow(20 + static_cast<int>(seed * 11 % 400), static_cast<int>(seed % 7));
    const FamilyPlacement place = PlaceFamily(f, kCell, kGap);
    ASSERT_EQ(Broken(place, Route(place, f)), "") << "seed " << seed;
  }
}

}  // namespace
}  // namespace sylvane
