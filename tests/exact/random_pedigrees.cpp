/*
 * Builds the random families the exact tests compare on, and lists their persons in drawing order.
 * RandomFamily grows a tree couple by couple through the builder, taking every choice from the
 * caller's generator, so the order of calls on that generator shapes each later family.
 * DrawsOfFamily turns the builder's entries into draws one for one, and DamagedFamily overwrites a
 * few fields of a finished family's grid.
 */
#include "random_pedigrees.h"

#include <cstdint>

namespace sylvane::testing {

namespace {

int Uniform(std::mt19937& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
bool Chance(std::mt19937& random, double p) { return std::bernoulli_distribution(p)(random); }

// Unknown is decided first, so affectedShare applies only to the rest: shares of 0.4 unknown and
// 0.2 affected give 0.6 × 0.2 = 12 % affected.
std::uint8_t RandomPhenotype(std::mt19937& random, const FamilyShape& shape) {
  if (Chance(random, shape.unknownShare)) return 2;
  return Chance(random, shape.affectedShare) ? 1 : 0;
}

std::uint8_t RandomSex(std::mt19937& random) { return static_cast<std::uint8_t>(Chance(random, 0.1) ? 2 : Uniform(random, 0, 1)); }

int RandomRisk(std::mt19937& random) {
  static constexpr int kRisks[] = {0, 1, 4, 10, 25, 50, 67, 99, 100};
  if (Chance(random, 0.3)) return Uniform(random, 0, 100);
  // The upper bound 8 is the last index of kRisks and must follow its length.
  return kRisks[Uniform(random, 0, 8)];
}

Person RandomRelative(std::mt19937& random, const FamilyShape& shape) {
  return Member(RandomSex(random), RandomPhenotype(random, shape), Chance(random, 0.1) ? RandomRisk(random) : 0);
}

Person RandomInLaw(std::mt19937& random, const FamilyShape& shape, std::uint8_t partnerSex) {
  // A partner of sex 2 falls in the second case and gets an in-law of sex 0.
  return External(partnerSex == 0 ? 1 : 0, RandomPhenotype(random, shape), RandomRisk(random));
}

}  // namespace

PedigreeBuilder RandomFamily(std::mt19937& random, const FamilyShape& shape) {
  const std::uint8_t founderSex = static_cast<std::uint8_t>(Uniform(random, 0, 1));
  PedigreeBuilder builder(External(founderSex, RandomPhenotype(random, shape), RandomRisk(random)),
                          RandomInLaw(random, shape, founderSex));
  int persons = 2;
  std::vector<int> parents{0};
  // Each pass fills row generation + 1, so a shape of 3 generations takes two passes; it ends
  // sooner when nobody in the last row married.
  for (int generation = 1; generation < shape.generations && !parents.empty(); ++generation) {
    std::vector<int> married;
    // Shared by all couples of the row, since children and their spouses fill the same kSlots
    // places.
    int slots = 0;
    for (const int parent : parents) {
      const int children = Uniform(random, generation == 1 ? 1 : 0, 3);
      for (int k = 0; k < children && persons < shape.maxPersons && slots < kSlots; ++k) {
        const Person person = RandomRelative(random, shape);
        const int child = builder.AddChild(parent, person);
        ++persons;
        ++slots;
        // Both limits are tested again because the child just added may have taken the last place.
        if (persons < shape.maxPersons && slots < kSlots && Chance(random, 0.6)) {
          builder.Marry(child, RandomInLaw(random, shape, person.sex));
          ++persons;
          ++slots;
          married.push_back(child);
        }
      }
    }
    parents = married;
  }
  return builder;
}

// Draw i describes entry i, which lets the entries' parent indices serve unchanged as draw
// indices.
std::vector<Draw> DrawsOfFamily(const PedigreeBuilder& builder) {
  const auto& entries = builder.entries();
  const auto index = [](int generation, int slot) { return (generation - 1) * kSlots + slot - 1; };
  std::vector<Draw> draws;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    if (i == 0) {
      draws.push_back({WalkStep::kFounder, index(e.generation, e.slot)});
    } else if (e.parentA < 0) {
      // A married-in person stands right after the person it married.
      int partner = 0;
      for (std::size_t j = 0; j < entries.size(); ++j) {
        if (entries[j].generation == e.generation && entries[j].slot == e.slot - 1) partner = static_cast<int>(j);
      }
      draws.push_back({WalkStep::kSpouse, index(e.generation, e.slot), partner, partner});
    } else {
      draws.push_back({WalkStep::kChild, index(e.generation, e.slot), e.parentA, e.parentB});
    }
  }
  return draws;
}

PedigreeGrid DamagedFamily(std::mt19937& random) {
  const FamilyShape shape{10, Uniform(random, 2, 5), 0.3, 0.4};
  PedigreeGrid grid = RandomFamily(random, shape).pedigree().grid;
  const int damages = Uniform(random, 1, 4);
  for (int d = 0; d < damages; ++d) {
    // Half the picks are confined to the first two records, the founder couple's; the others range
    // over indices 0 to 49.
    Person& p = grid.persons[static_cast<std::size_t>(Uniform(random, 0, Chance(random, 0.5) ? 1 : 49))];
    // Damages can hit the same field twice, and two flips of one flag cancel out.
    switch (Uniform(random, 0, 6)) {
      case 0:
        p.external = !p.external;
        break;
      case 1:
        p.married = !p.married;
        break;
      case 2:
        p.childCount = static_cast<std::int16_t>(Uniform(random, -3, 12));
        break;
      case 3:
        p.sex = static_cast<std::uint8_t>(Uniform(random, 0, 255));
        break;
      case 4:
        p.phenotype = static_cast<std::uint8_t>(Uniform(random, 0, 255));
        break;
      case 5:
        p.carrierRisk = static_cast<std::int16_t>(Uniform(random, -300, 300));
        break;
      default:
        p.carrierRisk = static_cast<std::int16_t>(Uniform(random, -32768, 32767));
        break;
    }
  }
  return grid;
}

}  // namespace sylvane::testing
