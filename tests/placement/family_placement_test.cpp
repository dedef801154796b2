// The placement's own promises, checked on its numbers alone (the figure's
// tests check the drawing): siblings in one row, each couple's sibship
// line apart from every other one of its level and row, bridges likewise,
// and a line of descent that comes down where its sibship line is.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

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

// The first promise the placement breaks, or "".
std::string Broken(const Family& f, const FamilyPlacement& place) {
  std::map<std::pair<int, int>, int> rowOf;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const auto& p = f.persons[i];
    if (p.father == family::kNoParent) continue;
    auto [it, first] = rowOf.emplace(std::pair{p.father, p.mother}, place.row[i]);
    if (!first && it->second != place.row[i]) return p.id + " not in its siblings' row";
  }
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
