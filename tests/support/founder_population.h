#pragma once
// A founder-population genealogy, the family of an isolated community: a
// generation of founders, then generation after generation, its men and
// women married at random within the generation and their children the next
// one, until the family holds the persons asked. Genotypes are dropped
// from the founders (Hardy-Weinberg at q) down the generations; a person is
// affected with two copies (recessive, complete penetrance), and each
// phenotype is seen with a given chance. Every marriage within so small a
// community closes loops: with 60 founders and 12 generations the best
// elimination order found needs a table of about 3^30 entries.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "family/family.h"

namespace sylvane::test {

struct FounderPopulation {
  int founders = 60;
  int generations = 12;  // after the founders
  int persons = 430;     // in all, founders included
  double alleleFrequency = 0.05;
  double seen = 0.7;  // the chance that a phenotype is observed
  std::uint64_t seed = 1;
};

inline family::Family FounderPopulationFamily(const FounderPopulation& shape) {
  std::mt19937_64 random(shape.seed);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  family::Family f;
  f.name = "isolat";
  std::vector<int> copies;
  const auto add = [&](family::Sex sex, std::int32_t father, std::int32_t mother, int genotype) {
    family::FamilyPerson p;
    p.id = "I" + std::to_string(f.persons.size() + 1);
    p.sex = sex;
    p.father = father;
    p.mother = mother;
    if (uniform(random) < shape.seen) p.phenotype = genotype == 2 ? family::Phenotype::Affected : family::Phenotype::Normal;
    f.persons.push_back(p);
    copies.push_back(genotype);
    return static_cast<int>(f.persons.size()) - 1;
  };
  std::vector<int> generation;
  for (int i = 0; i < shape.founders; ++i) {
    const int genotype = (uniform(random) < shape.alleleFrequency) + (uniform(random) < shape.alleleFrequency);
    generation.push_back(add(i % 2 == 0 ? family::Sex::Male : family::Sex::Female, family::kNoParent,
                             family::kNoParent, genotype));
  }
  const int perGeneration = (shape.persons - shape.founders + shape.generations - 1) / shape.generations;
  for (int g = 0; g < shape.generations; ++g) {
    std::vector<int> men;
    std::vector<int> women;
    for (const int p : generation) (f.persons[static_cast<std::size_t>(p)].sex == family::Sex::Male ? men : women).push_back(p);
    std::shuffle(men.begin(), men.end(), random);
    std::shuffle(women.begin(), women.end(), random);
    const std::size_t couples = std::min(men.size(), women.size());
    if (couples == 0) break;
    const int want = std::min(perGeneration, shape.persons - static_cast<int>(f.persons.size()));
    std::vector<int> next;
    for (int c = 0; c < want; ++c) {
      // Each couple has children in turn, so that every couple has about as
      // many and the community keeps its size.
      const std::size_t k = static_cast<std::size_t>(c) % couples;
      const int father = men[k];
      const int mother = women[k];
      const auto passes = [&](int parent) {
        const int g2 = copies[static_cast<std::size_t>(parent)];
        return g2 == 2 || (g2 == 1 && uniform(random) < 0.5);
      };
      const int genotype = passes(father) + passes(mother);
      next.push_back(add(uniform(random) < 0.5 ? family::Sex::Male : family::Sex::Female, father, mother, genotype));
    }
    generation = std::move(next);
  }
  return f;
}

}  // namespace sylvane::test
