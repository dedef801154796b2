#pragma once
// Large generated families for the family calculation's numerics test and
// its benchmark:
// - loop-free families of n persons over many generations: married-in
//   spouses, remarriages (half-sibs) and marriages between lines (a person
//   of another founder couple's line marries into the family, which keeps it
//   free of loops since the two lines met nowhere before);
// - the same with k cousin marriages: a person's two children each have a
//   child, and those two first cousins have a child together, which closes
//   one loop; later loops may grow from the persons of earlier ones.
// Every person has a sex (children of unknown sex are leaves), a phenotype
// drawn at random (mostly unknown or normal, a few affected) and class 1;
// GeneratedFamilyModel is the model they are computed under.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "family/family.h"
#include "family/model.h"

namespace sylvane::test {

class FamilyGrower {
 public:
  explicit FamilyGrower(std::uint64_t seed) : random_(seed) {}

  family::Family Grow(int persons, int cousinMarriages) {
    family_ = {};
    family_.name = "generated";
    const int a = Founder(family::Sex::Male);
    const int b = Founder(family::Sex::Female);
    Children(a, b, 3);
    // Spread the loops over the growth, so that later ones may start from
    // persons of earlier ones.
    const int perLoop = cousinMarriages > 0 ? persons / (cousinMarriages + 1) : persons;
    int loopsMade = 0;
    while (Size() < persons) {
      if (loopsMade < cousinMarriages && Size() >= perLoop * (loopsMade + 1) && persons - Size() >= 8) {
        CousinMarriage();
        ++loopsMade;
        continue;
      }
      const int room = persons - Size();
      if (room >= 4 && Below(12) == 0) {
        MarriageBetweenLines(room);
      } else if (room >= 2) {
        const int p = Parent();
        const int spouse = Founder(Opposite(p));
        MakeCouple(p, spouse, 1 + Below(std::min(room - 1, 4)));
      } else {
        // One person left: a child of an existing couple.
        const auto& [father, mother] = couples_[static_cast<std::size_t>(Below(static_cast<int>(couples_.size())))];
        Child(father, mother);
      }
    }
    while (loopsMade < cousinMarriages) {
      CousinMarriage();
      ++loopsMade;
    }
    return family_;
  }

 private:
  int Size() const { return static_cast<int>(family_.persons.size()); }
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

  int Add(family::Sex sex, int father, int mother) {
    family::FamilyPerson person;
    person.id = "P" + std::to_string(family_.persons.size() + 1);
    person.sex = sex;
    person.father = father;
    person.mother = mother;
    const int roll = Below(20);
    person.phenotype = roll < 12 ? family::Phenotype::Unknown
                       : roll < 19 ? family::Phenotype::Normal
                                   : family::Phenotype::Affected;
    family_.persons.push_back(person);
    const int index = Size() - 1;
    if (sex != family::Sex::Unknown) parents_.push_back(index);
    return index;
  }
  int Founder(family::Sex sex) { return Add(sex, family::kNoParent, family::kNoParent); }
  family::Sex Sex(int p) const { return family_.persons[static_cast<std::size_t>(p)].sex; }
  static family::Sex Opposite(family::Sex sex) {
    return sex == family::Sex::Male ? family::Sex::Female : family::Sex::Male;
  }
  family::Sex Opposite(int p) const { return Opposite(Sex(p)); }

  int Child(int father, int mother, family::Sex sex) { return Add(sex, father, mother); }
  int Child(int father, int mother) {
    const int roll = Below(40);
    const family::Sex sex = roll == 0 ? family::Sex::Unknown : roll % 2 ? family::Sex::Male : family::Sex::Female;
    return Child(father, mother, sex);
  }
  void Children(int father, int mother, int count) {
    couples_.emplace_back(father, mother);
    for (int c = 0; c < count; ++c) Child(father, mother);
  }
  void MakeCouple(int p, int q, int children) {
    const int father = Sex(p) == family::Sex::Male ? p : q;
    const int mother = father == p ? q : p;
    Children(father, mother, children);
  }
  // Someone who may have children: late persons more often, so that the
  // family grows many generations deep.
  int Parent() {
    const int count = static_cast<int>(parents_.size());
    const int recent = std::min(count, 64);
    return parents_[static_cast<std::size_t>(Below(2) ? count - 1 - Below(recent) : Below(count))];
  }

  // A founder couple's child marries into the family: four to six persons,
  // never more than `room`.
  void MarriageBetweenLines(int room) {
    const int p = Parent();
    const int a = Founder(family::Sex::Male);
    const int b = Founder(family::Sex::Female);
    const int outsider = Child(a, b, Opposite(p));
    couples_.emplace_back(a, b);
    int left = room - 3;
    if (left >= 3 && Below(2)) {
      Child(a, b);
      --left;
    }
    MakeCouple(p, outsider, left >= 2 ? 1 + Below(2) : 1);
  }

  // p's son and daughter each have a child by a married-in spouse; the two
  // cousins, a man and a woman, have a child together: eight persons.
  void CousinMarriage() {
    const int p = Parent();
    const int spouse = Founder(Opposite(p));
    const int father = Sex(p) == family::Sex::Male ? p : spouse;
    const int mother = father == p ? spouse : p;
    couples_.emplace_back(father, mother);
    const int son = Child(father, mother, family::Sex::Male);
    const int daughter = Child(father, mother, family::Sex::Female);
    const int sonWife = Founder(family::Sex::Female);
    const int daughterHusband = Founder(family::Sex::Male);
    couples_.emplace_back(son, sonWife);
    couples_.emplace_back(daughterHusband, daughter);
    const int cousinMan = Child(son, sonWife, family::Sex::Male);
    const int cousinWoman = Child(daughterHusband, daughter, family::Sex::Female);
    Children(cousinMan, cousinWoman, 1);
  }

  std::mt19937_64 random_;
  family::Family family_;
  std::vector<int> parents_;
  std::vector<std::pair<int, int>> couples_;
};

// A loop-free family of exactly `persons` persons (at least 5).
inline family::Family LoopFreeFamily(int persons, std::uint64_t seed = 1) {
  return FamilyGrower(seed).Grow(persons, 0);
}

// A family of about `persons` persons (exactly, when there is room for the
// loops) with `cousinMarriages` loops.
inline family::Family CousinMarriageFamily(int persons, int cousinMarriages, std::uint64_t seed = 1) {
  return FamilyGrower(seed).Grow(persons, cousinMarriages);
}

// Couples of two generations added to a family, each with one child (a
// leaf, so no loop of descent can form), `count` of them in turn: a parent
// with their own child, an uncle or aunt with a niece or nephew, and a
// founder who already has children with someone with a partner of any
// other row (another founder's child, a grandchild, ...).
inline void AddCouplesAcrossGenerations(family::Family& f, int count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  auto below = [&](std::size_t n) { return static_cast<int>(random() % n); };
  const auto sexOf = [&](int p) { return f.persons[static_cast<std::size_t>(p)].sex; };
  auto child = [&](int a, int b) {
    if (sexOf(a) == family::Sex::Female) std::swap(a, b);
    family::FamilyPerson kid;
    kid.id = "G" + std::to_string(f.persons.size() + 1);
    kid.sex = below(2) ? family::Sex::Male : family::Sex::Female;
    kid.father = a;
    kid.mother = b;
    f.persons.push_back(kid);
  };
  const auto opposite = [&](int a, int b) {
    const family::Sex x = sexOf(a), y = sexOf(b);
    return x != family::Sex::Unknown && y != family::Sex::Unknown && x != y;
  };
  for (int made = 0, tries = 0; made < count && tries < 100 * count; ++tries) {
    const int n = static_cast<int>(f.size());
    const int p = below(static_cast<std::size_t>(n));
    const family::FamilyPerson person = f.persons[static_cast<std::size_t>(p)];
    const int kind = made % 3;
    if (kind == 0) {
      // With a parent.
      if (person.father == family::kNoParent) continue;
      const int parent = below(2) ? person.father : person.mother;
      if (!opposite(p, parent)) continue;
      child(parent, p);
    } else if (kind == 1) {
      // With a sibling of a parent.
      if (person.father == family::kNoParent) continue;
      const family::FamilyPerson parent = f.persons[static_cast<std::size_t>(below(2) ? person.father : person.mother)];
      if (parent.father == family::kNoParent) continue;
      std::vector<int> aunts;
      for (int q = 0; q < n; ++q) {
        const auto& other = f.persons[static_cast<std::size_t>(q)];
        if (other.father == parent.father && other.mother == parent.mother && other.id != parent.id && opposite(p, q)) {
          aunts.push_back(q);
        }
      }
      if (aunts.empty()) continue;
      child(aunts[static_cast<std::size_t>(below(aunts.size()))], p);
    } else {
      // A founder with children, with anyone not a founder.
      if (person.father != family::kNoParent) continue;
      bool parent = false;
      for (const auto& other : f.persons) parent = parent || other.father == p || other.mother == p;
      const int q = below(static_cast<std::size_t>(n));
      if (!parent || q == p || f.persons[static_cast<std::size_t>(q)].father == family::kNoParent || !opposite(p, q)) continue;
      child(p, q);
    }
    ++made;
  }
}

// The model the generated families are computed under: in every mode a
// phenocopy rate and a penetrance below 1, so that no phenotype drawn makes
// a mode impossible.
inline family::Model GeneratedFamilyModel() {
  family::Model model;
  model.alleleFrequency = 0.02;
  model.penetrance[0][1] = {{0.01, 0.01, 0.95}, {}};
  model.penetrance[1][1] = {{0.01, 0.9, 0.95}, {}};
  model.penetrance[2][1] = {{0.01, 0.05, 0.9}, {0.01, 0.9}};
  model.penetrance[3][1] = {{0.01, 0.8, 0.9}, {0.01, 0.9}};
  return model;
}

}  // namespace sylvane::test
