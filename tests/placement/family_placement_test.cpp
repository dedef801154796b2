// The placement's own promises, checked on its numbers alone (the figure's
// tests check the drawing): siblings in one row, each couple's sibship
// line apart from every other one of its level and row, bridges likewise,
// and a line of descent that comes down where its sibship line is.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "family/check.h"
#include "placement/family_placement.h"
#include "support/family_generator.h"

namespace sylvane {
namespace {

using family::Family;

// Two spans of one level and row that overlap or come within `clearance`.
std::string Meeting(const FamilyPlacement& place, double FamilyCouple::*left, double FamilyCouple::*right,
                    int FamilyCouple::*level, bool sibships) {
  std::map<std::pair<int, int>, std::vector<std::pair<double, double>>> spans;
  for (const FamilyCouple& c : place.couples) {
    if (sibships ? c.children.empty() : (!c.sameRow || c.adjacent)) continue;
    const int row = place.row[static_cast<std::size_t>(sibships ? c.children.front() : c.first)];
    spans[{row, c.*level}].emplace_back(c.*left, c.*right);
  }
  for (auto& [key, list] : spans) {
    std::sort(list.begin(), list.end());
    for (std::size_t k = 1; k < list.size(); ++k) {
      if (list[k].first <= list[k - 1].second + 1) {
        return "row " + std::to_string(key.first) + " level " + std::to_string(key.second);
      }
    }
  }
  return "";
}

// Whether `q` descends from `p`, walking up from q.
bool Descends(const Family& f, int q, int p) {
  std::vector<int> todo{q};
  std::vector<bool> seen(f.size(), false);
  while (!todo.empty()) {
    const auto& person = f.persons[static_cast<std::size_t>(todo.back())];
    todo.pop_back();
    if (person.father == family::kNoParent) continue;
    for (int parent : {person.father, person.mother}) {
      if (parent == p) return true;
      if (!seen[static_cast<std::size_t>(parent)]) {
        seen[static_cast<std::size_t>(parent)] = true;
        todo.push_back(parent);
      }
    }
  }
  return false;
}

// The first promise the placement breaks, or "".
std::string Broken(const Family& f, const FamilyPlacement& place) {
  std::map<std::pair<int, int>, int> rowOf;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto& p = f.persons[i];
    if (p.father == family::kNoParent) continue;
    auto [it, first] = rowOf.emplace(std::pair{p.father, p.mother}, place.row[i]);
    if (!first && it->second != place.row[i]) return p.id + " not in its siblings' row";
  }
  // Rows mean generations: a child one row below the lower of its parents,
  // a founder in the top row or beside a partner who does not descend from
  // them (married in).
  std::vector<std::vector<int>> partners(f.size());
  std::string wrongRow;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto& p = f.persons[i];
    if (p.father != family::kNoParent) {
      partners[static_cast<std::size_t>(p.father)].push_back(p.mother);
      partners[static_cast<std::size_t>(p.mother)].push_back(p.father);
      const int below = 1 + std::max(place.row[static_cast<std::size_t>(p.father)], place.row[static_cast<std::size_t>(p.mother)]);
      if (place.row[i] != below && wrongRow.empty()) wrongRow = p.id + " not one row below its parents";
    }
    if (p.partner != family::kNoParent) {
      partners[i].push_back(p.partner);
      partners[static_cast<std::size_t>(p.partner)].push_back(static_cast<int>(i));
    }
  }
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f.persons[i].father != family::kNoParent || place.row[i] == 0) continue;
    bool beside = false;
    for (int q : partners[i]) beside = beside || (place.row[static_cast<std::size_t>(q)] == place.row[i] && !Descends(f, q, static_cast<int>(i)));
    if (!beside) return f.persons[i].id + ": a founder out of the top row beside no spouse";
  }
  if (!wrongRow.empty()) return wrongRow;
  const std::string sibships =
      Meeting(place, &FamilyCouple::sibshipLeft, &FamilyCouple::sibshipRight, &FamilyCouple::sibshipLevel, true);
  if (!sibships.empty()) return "two sibship lines meet at " + sibships;
  const std::string bridges =
      Meeting(place, &FamilyCouple::bridgeLeft, &FamilyCouple::bridgeRight, &FamilyCouple::bridgeLevel, false);
  if (!bridges.empty()) return "two bridges meet at " + bridges;
  for (const FamilyCouple& c : place.couples) {
    if (c.children.empty()) continue;
    const std::string who = f.persons[static_cast<std::size_t>(c.first)].id + "+" + f.persons[static_cast<std::size_t>(c.second)].id;
    if (c.descentX < c.sibshipLeft || c.descentX > c.sibshipRight) return who + ": descent off its sibship line";
    for (int child : c.children) {
      const double x = place.x[static_cast<std::size_t>(child)];
      if (x < c.sibshipLeft || x > c.sibshipRight) return who + ": a child off its sibship line";
    }
    if (c.sameRow && c.adjacent) {
      const double a = place.x[static_cast<std::size_t>(c.first)], b = place.x[static_cast<std::size_t>(c.second)];
      if (c.descentX <= a || c.descentX >= b) return who + ": descent outside its couple";
    }
  }
  return "";
}

TEST(FamilyPlacement, RandomFamiliesKeepThePromises) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const Family f = test::FamilyGrower(300 + seed).Grow(20 + static_cast<int>(seed * 7 % 300), static_cast<int>(seed % 6));
    const FamilyPlacement place = PlaceFamily(f, 50, 16);
    ASSERT_EQ(Broken(f, place), "") << "seed " << seed;
  }
}

// Families where couples join two generations: a parent and their child,
// an uncle and his niece, a founder with children by partners of two
// generations.
TEST(FamilyPlacement, CouplesOfTwoGenerationsKeepThePromises) {
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    Family f = test::FamilyGrower(700 + seed).Grow(12 + static_cast<int>(seed * 11 % 200), static_cast<int>(seed % 4));
    test::AddCouplesAcrossGenerations(f, 1 + static_cast<int>(seed % 7), seed);
    ASSERT_FALSE(family::CheckFamily(f).has_value()) << seed;
    const FamilyPlacement place = PlaceFamily(f, 50, 16);
    ASSERT_EQ(Broken(f, place), "") << "seed " << seed;
  }
}

// A father's child by his daughter: the father and his wife stay in the top
// row, their children in the second, the grandchild in the third.
TEST(FamilyPlacement, AFathersChildByHisDaughter) {
  Family f;
  f.persons.resize(6);
  const char* ids[] = {"I-1", "I-2", "II-1", "II-2", "II-3", "III-1"};
  for (std::size_t i = 0; i < f.persons.size(); ++i) f.persons[i].id = ids[i];
  f.persons[0].sex = f.persons[3].sex = family::Sex::Male;
  f.persons[1].sex = f.persons[2].sex = f.persons[4].sex = family::Sex::Female;
  for (int c : {2, 3}) {
    f.persons[static_cast<std::size_t>(c)].father = 0;
    f.persons[static_cast<std::size_t>(c)].mother = 1;
  }
  f.persons[3].partner = 4;
  f.persons[4].partner = 3;
  f.persons[5].father = 0;
  f.persons[5].mother = 2;
  ASSERT_FALSE(family::CheckFamily(f).has_value());
  const FamilyPlacement place = PlaceFamily(f, 50, 16);
  EXPECT_EQ(place.row, (std::vector<int>{0, 0, 1, 1, 1, 2}));
  EXPECT_EQ(Broken(f, place), "");
}

// The checks catch a planted fault: a sibling moved to another row, two
// sibship lines of one level made to meet.
TEST(FamilyPlacement, ChecksCatchPlantedFaults) {
  const Family f = test::FamilyGrower(11).Grow(60, 2);
  const FamilyPlacement place = PlaceFamily(f, 50, 16);
  ASSERT_EQ(Broken(f, place), "");

  FamilyPlacement moved = place;
  for (const FamilyCouple& c : moved.couples) {
    if (c.children.size() >= 2) {
      ++moved.row[static_cast<std::size_t>(c.children.back())];
      break;
    }
  }
  EXPECT_NE(Broken(f, moved).find("not in its siblings' row"), std::string::npos);

  // A founder of the top row taken out of it, and the last row one lower
  // than its parents make it.
  FamilyPlacement dropped = place;
  ASSERT_TRUE(f.IsFounder(0) && dropped.row[0] == 0);
  dropped.row[0] = 1;
  EXPECT_NE(Broken(f, dropped).find("a founder out of the top row"), std::string::npos);
  FamilyPlacement lowered = place;
  for (int q : lowered.rows.back()) {
    ASSERT_FALSE(f.IsFounder(static_cast<std::size_t>(q)));
    ++lowered.row[static_cast<std::size_t>(q)];
  }
  EXPECT_NE(Broken(f, lowered).find("not one row below its parents"), std::string::npos);

  FamilyPlacement merged = place;
  // Two couples with children in one row, their lines brought to one level
  // and made to overlap.
  std::map<int, FamilyCouple*> firstOfRow;
  bool planted = false;
  for (FamilyCouple& c : merged.couples) {
    if (c.children.empty() || planted) continue;
    const int row = merged.row[static_cast<std::size_t>(c.children.front())];
    auto [it, first] = firstOfRow.emplace(row, &c);
    if (first) continue;
    c.sibshipLevel = it->second->sibshipLevel;
    c.sibshipLeft = std::min(c.sibshipLeft, it->second->sibshipRight);
    c.sibshipRight = std::max(c.sibshipRight, it->second->sibshipLeft);
    planted = true;
  }
  ASSERT_TRUE(planted);
  EXPECT_NE(Broken(f, merged).find("two sibship lines meet"), std::string::npos);
}

// A couple with many children: one sibship, one row, one level.
TEST(FamilyPlacement, AWideSibship) {
  Family f;
  f.persons.resize(2002);
  for (std::size_t i = 2; i < f.persons.size(); ++i) {
    f.persons[i].father = 0;
    f.persons[i].mother = 1;
  }
  f.persons[0].sex = family::Sex::Male;
  f.persons[1].sex = family::Sex::Female;
  const FamilyPlacement place = PlaceFamily(f, 50, 16);
  ASSERT_EQ(place.rows.size(), 2u);
  EXPECT_EQ(place.rows[1].size(), 2000u);
  EXPECT_EQ(place.levels[1], 1);
  EXPECT_EQ(Broken(f, place), "");
}

}  // namespace
}  // namespace sylvane
