#include "brute_force.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <optional>

#include "simulation/random.h"
#include "simulation/rules.h"

namespace sylvane::testing {

namespace {

// Hands out two given numbers; the sampler never draws more for one person.
class PairSource final : public RandomSource {
 public:
  PairSource(int first, int second) : numbers_{first, second} {}
  int UniformPercent() override {
    if (drawn_ >= 2) {
      ADD_FAILURE() << "more than two random numbers drawn for one person";
      return 100;
    }
    return numbers_[drawn_++];
  }

 private:
  std::array<int, 2> numbers_;
  std::size_t drawn_ = 0;
};

// What one person's draw gives for one state of its parents: the chance of
// each genotype and, for each accepted genotype, the working record as the
// person's children and spouse then see it.
struct DrawOutcome {
  std::array<double, 3> chance{};
  std::array<int, 3> pairs{};  // of the 10,000 pairs of numbers, those that draw each genotype
  std::array<std::optional<DrawnPerson>, 3> accepted;
};

// Draws the person from its stored record and its parents' working records
// as the engine does, once for each of the 100 × 100 pairs of random numbers.
DrawOutcome DrawEveryWay(const Draw& draw, const Person& stored, const DrawnPerson& a, const DrawnPerson& b,
                         const ModeRules& rules) {
  DrawOutcome outcome;
  for (int first = 1; first <= 100; ++first) {
    for (int second = 1; second <= 100; ++second) {
      PairSource random(first, second);
      DrawnPerson person{stored, kNotDrawn};
      std::int16_t saved = 0;
      Genotype g;
      if (draw.kind == WalkStep::kFounder) {
        g = rules.sampleFounder(person, person, person, saved, random);
      } else if (draw.kind == WalkStep::kSpouse) {
        g = rules.sampleFounder(person, a, person, saved, random);
      } else {
        g = rules.sampleChild(person, a, b, random);
      }
      const auto k = static_cast<std::size_t>(g);
      ++outcome.pairs[k];
      if (!outcome.accepted[k] && rules.accept(person, g)) outcome.accepted[k] = person;
    }
  }
  for (std::size_t k = 0; k < 3; ++k) outcome.chance[k] = outcome.pairs[k] / 10000.0;
  return outcome;
}

}  // namespace

Enumeration Enumerate(const PedigreeGrid& grid, const std::vector<Draw>& draws, int mode) {
  const ModeRules& rules = RulesFor(mode);
  const std::size_t n = draws.size();
  // Outcomes by draw and by the genotypes of its two parents.
  std::vector<std::array<std::optional<DrawOutcome>, 9>> memo(n);
  std::vector<int> genotype(n, 0);
  std::vector<DrawnPerson> work(n);
  Enumeration result;
  std::vector<std::array<double, 3>> mass(n, {0.0, 0.0, 0.0});

  std::function<void(std::size_t, double)> visit = [&](std::size_t i, double weight) {
    if (i == n) {
      result.likelihood += weight;
      for (std::size_t k = 0; k < n; ++k) mass[k][static_cast<std::size_t>(genotype[k])] += weight;
      return;
    }
    const Draw& d = draws[i];
    const auto a = static_cast<std::size_t>(d.parentA), b = static_cast<std::size_t>(d.parentB);
    std::size_t key = 0;
    if (d.kind == WalkStep::kSpouse) key = static_cast<std::size_t>(genotype[a]);
    if (d.kind == WalkStep::kChild) key = static_cast<std::size_t>(3 * genotype[a] + genotype[b]);
    auto& outcome = memo[i][key];
    if (!outcome) {
      const DrawnPerson none{};
      const bool hasParents = d.kind != WalkStep::kFounder;
      outcome = DrawEveryWay(d, grid.persons[static_cast<std::size_t>(d.gridIndex)], hasParents ? work[a] : none,
                             d.kind == WalkStep::kChild ? work[b] : none, rules);
    }
    for (int g = 0; g < 3; ++g) {
      const auto k = static_cast<std::size_t>(g);
      if (outcome->chance[k] == 0.0 || !outcome->accepted[k]) continue;
      genotype[i] = g;
      work[i] = *outcome->accepted[k];
      visit(i + 1, weight * outcome->chance[k]);
    }
  };
  visit(0, 1.0);

  for (std::size_t k = 0; k < n; ++k) {
    const auto index = static_cast<std::size_t>(draws[k].gridIndex);
    result.drawn[index] = true;
    if (result.likelihood == 0.0) continue;
    for (std::size_t g = 0; g < 3; ++g) result.probability[index][g] = mass[k][g] / result.likelihood;
  }
  return result;
}

std::vector<Draw> DrawsOfWalk(const PedigreeGrid& grid) {
  const FamilyWalk walk(grid);
  std::vector<Draw> draws;
  for (const WalkStep& step : walk.Steps()) {
    draws.push_back({step.kind, (step.generation - 1) * kSlots + step.slot - 1, step.parentA, step.parentB});
  }
  return draws;
}

}  // namespace sylvane::testing
