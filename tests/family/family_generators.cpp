/*
 * Grows a small family from a seed and draws a penetrance model to go with it, both repeatable
 * from the seed alone. Growth starts from one couple with a child, then adds children, spouses
 * from outside and marriages within the family until a drawn size is reached. Evidence and priors
 * are laid on only afterwards, in one pass over the finished family. Since all the draws of a
 * family come from one generator, adding, removing or reordering a draw changes the families that
 * every later step gives for a seed.
 */
#include "family_generators.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace sylvane::family::test {

namespace {

class SmallGrower {
 public:
  explicit SmallGrower(std::uint64_t seed) : random_(seed) {}

  // `maxPersons` must be at least 3, or the first `Below` would divide by zero. With 12, two draws
  // in three give a target of 9 to 12 and the others one of 3 to 12.
  Family Grow(int maxPersons) {
    // Mostly near the largest size, where the loops are.
    const int target = maxPersons - Below(std::min(maxPersons - 2, Below(3) ? 4 : maxPersons));
    const int a = Add(Sex::Male, kNoParent, kNoParent);
    const int b = Add(Sex::Female, kNoParent, kNoParent);
    couples_.emplace_back(a, b);
    Child(a, b);
    // No pass overshoots the target: a child takes one place, a marriage inside the family one for
    // its child, and a new spouse two, hence the test on `room`. With one place left, rolls 4 to 6
    // fall through to the marriage inside.
    while (Size() < target) {
      const int room = target - Size();
      const int roll = Below(10);
      if (roll < 4) {
        const auto [father, mother] = couples_[static_cast<std::size_t>(Below(static_cast<int>(couples_.size())))];
        Child(father, mother);
      } else if (roll < 7 && room >= 2) {
        // A new spouse from outside: a first marriage or a remarriage.
        const int p = Pick(Below(2) ? Sex::Male : Sex::Female);
        if (p < 0) continue;
        const int spouse = Add(Opposite(p), kNoParent, kNoParent);
        Couple(p, spouse);
      } else {
        // Two persons already in the family marry: a loop.
        const int man = Pick(Sex::Male);
        const int woman = Pick(Sex::Female);
        if (man < 0 || woman < 0) continue;
        // The pair may already be a couple or be close kin. No one can become their own ancestor,
        // since a child is always appended after both of its parents.
        Couple(man, woman);
      }
    }
    Decorate();
    return family_;
  }

 private:
  int Size() const { return static_cast<int>(family_.persons.size()); }
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
  double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
  Sex SexOf(int p) const { return family_.persons[static_cast<std::size_t>(p)].sex; }
  Sex Opposite(int p) const { return SexOf(p) == Sex::Male ? Sex::Female : Sex::Male; }

  int Add(Sex sex, int father, int mother) {
    FamilyPerson person;
    person.id = "I" + std::to_string(family_.persons.size() + 1);
    person.sex = sex;
    person.father = father;
    person.mother = mother;
    family_.persons.push_back(person);
    return Size() - 1;
  }
  void Child(int father, int mother) {
    const int roll = Below(7);
    Add(roll == 0 ? Sex::Unknown : roll % 2 ? Sex::Male : Sex::Female, father, mother);
  }
  // Expects one man and one woman, in either order. The child is added at once, so that a couple
  // is always visible through its parent links.
  void Couple(int p, int q) {
    const int father = SexOf(p) == Sex::Male ? p : q;
    const int mother = father == p ? q : p;
    couples_.emplace_back(father, mother);
    Child(father, mother);
  }
  int Pick(Sex sex) {
    std::vector<int> candidates;
    for (int i = 0; i < Size(); ++i) {
      if (SexOf(i) == sex) candidates.push_back(i);
    }
    if (candidates.empty()) return -1;
    return candidates[static_cast<std::size_t>(Below(static_cast<int>(candidates.size())))];
  }

  void Decorate() {
    for (std::size_t i = 0; i < family_.persons.size(); ++i) {
      FamilyPerson& person = family_.persons[i];
      person.phenotype = static_cast<Phenotype>(Below(3));
      person.liabilityClass = 1 + Below(3);
      if (Below(6) == 0) {
        const int tests = 1 + Below(2);
        for (int t = 0; t < tests; ++t) {
          person.tests.push_back({Below(2) == 0, 0.5 + 0.5 * Uniform(), 0.5 + 0.5 * Uniform()});
        }
      }
      // Men draw 0 or 1, the others 0 to 2. The draw ignores parents and tests, so a family may
      // turn out impossible under some mode.
      if (Below(10) == 0) person.knownGenotype = Below(person.sex == Sex::Male ? 2 : 3);
      if (family_.IsFounder(i) && Below(4) == 0) {
        std::array<GenotypeWeights, kFamilyModes> prior{};
        for (auto& law : prior) {
          // The 0.01 keeps the sum above zero for the division below.
          const double a = Uniform() + 0.01;
          const double b = Uniform();
          const double c = Uniform();
          const double sum = a + b + c;
          law = {a / sum, b / sum, c / sum};
        }
        person.prior = prior;
      }
    }
  }

  std::mt19937_64 random_;
  Family family_;
  std::vector<std::pair<int, int>> couples_;
};

}  // namespace

Family RandomSmallFamily(std::uint64_t seed, int maxPersons) {
  Family family = SmallGrower(seed).Grow(maxPersons);
  family.name = "random " + std::to_string(seed);
  return family;
}

Model RandomModel(std::uint64_t seed) {
  // Flipping bits of the seed gives the model a different stream from the family grown from the
  // same seed.
  std::mt19937_64 random(seed ^ 0x5DEECE66DULL);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  Model model;
  model.alleleFrequency = 0.01 + 0.49 * uniform(random);
  const bool keepDefaults = random() % 4 == 0;
  for (int mode = 0; mode < kFamilyModes; ++mode) {
    for (int k = keepDefaults ? 2 : 1; k <= 3; ++k) {
      Penetrance pen;
      for (double& p : pen.female) p = uniform(random);
      for (double& p : pen.male) p = uniform(random);
      model.penetrance[static_cast<std::size_t>(mode)][k] = pen;
    }
  }
  return model;
}

}  // namespace sylvane::family::test
