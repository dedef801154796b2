#include "simulation/rules.h"

#include <gtest/gtest.h>

#include "test_pedigrees.h"

namespace sylvane {
namespace {

using testing::FixedSequence;

DrawnPerson Drawn(std::uint8_t sex, std::uint8_t phenotype, int carrierRisk, bool external,
                  std::int8_t genotype = kNotDrawn) {
  DrawnPerson p;
  p.record = testing::Member(sex, phenotype, carrierRisk, external);
  p.genotype = genotype;
  return p;
}

// A married-in person drawn from its own record, as the engine draws the
// founder (X = A = B) and a spouse.
TEST(ModeRules, FounderAndSpouseAreDrawnFromTheirOwnRecord) {
  const struct {
    int mode;
    std::uint8_t sex, phenotype;
    int risk;
    std::vector<int> numbers;
    Genotype expected;
    int code;
  } cases[] = {
      {0, 1, 0, 30, {30}, Heterozygous, 100},
      {0, 1, 0, 30, {31}, HomozygousNormal, 0},
      {0, 0, 2, 0, {1}, HomozygousNormal, 0},
      {0, 0, 0, 100, {100}, Heterozygous, 100},
      {0, 0, 1, 50, {}, HomozygousAffected, 0},
      {1, 1, 0, 50, {}, HomozygousNormal, 0},
      {1, 0, 1, 100, {1}, Heterozygous, 100},
      {1, 0, 1, 0, {100}, HomozygousAffected, 0},
      {1, 1, 2, 30, {70}, HomozygousAffected, 0},
      {1, 1, 2, 30, {71}, Heterozygous, 100},
      {2, 0, 1, 50, {}, Heterozygous, 100},
      {2, 0, 2, 50, {}, HomozygousNormal, 0},
      {2, 1, 0, 40, {40}, Heterozygous, 100},
      {2, 1, 1, 40, {}, HomozygousAffected, 0},
      {2, 2, 0, 40, {41}, HomozygousNormal, 0},  // an embryo is drawn as a female
      {3, 0, 1, 50, {}, Heterozygous, 100},
      {3, 0, 0, 50, {}, HomozygousNormal, 0},
      {3, 1, 2, 20, {80}, HomozygousAffected, 0},
      {3, 2, 2, 20, {81}, Heterozygous, 100},
      {3, 1, 0, 20, {}, HomozygousNormal, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " sex " << int{c.sex} << " phenotype "
                                      << int{c.phenotype} << " risk " << c.risk);
    DrawnPerson x = Drawn(c.sex, c.phenotype, c.risk, true);
    FixedSequence numbers(c.numbers);
    std::int16_t saved = -1;
    EXPECT_EQ(RulesFor(c.mode).sampleFounder(x, x, x, saved, numbers), c.expected);
    EXPECT_EQ(numbers.drawn(), c.numbers.size());
    EXPECT_EQ(saved, c.risk);
    EXPECT_EQ(x.record.carrierRisk, c.code);
  }
}

// A blood relative receives one allele from A, then one from B, one number
// each. A parent of unknown phenotype passes the allele by the genotype drawn
// for it in this tree.
TEST(ModeRules, ChildReceivesOneAlleleFromEachParentInOrder) {
  const DrawnPerson child = Drawn(1, 2, 0, false);
  const struct {
    const char* what;
    int mode;
    DrawnPerson a, b;
    int first, second;
    Genotype expected;
  } cases[] = {
      {"carrier A passes, normal B cannot", 0, Drawn(1, 0, 100, false, 1), Drawn(0, 0, 0, false, 0), 50, 1,
       Heterozygous},
      {"A first: 51 is over A's 50 %", 0, Drawn(1, 0, 100, false, 1), Drawn(0, 0, 0, false, 0), 51, 1,
       HomozygousNormal},
      {"affected A always passes", 0, Drawn(1, 1, 0, false, 2), Drawn(0, 0, 100, true, 1), 100, 50,
       HomozygousAffected},
      {"unknown A drawn 2 passes always", 0, Drawn(1, 2, 0, false, 2), Drawn(0, 2, 0, false, 0), 100, 1,
       Heterozygous},
      {"unknown A drawn 0 never passes", 1, Drawn(1, 2, 0, false, 0), Drawn(0, 0, 0, true, 0), 1, 100,
       HomozygousNormal},
      {"dominant: affected code 100 passes half", 1, Drawn(1, 1, 100, false, 1), Drawn(0, 0, 0, true, 0), 51,
       1, HomozygousNormal},
      {"dominant: affected code 0 passes always", 1, Drawn(1, 1, 0, false, 2), Drawn(0, 1, 100, true, 1), 100,
       51, Heterozygous},
      {"X-linked: affected male passes half", 2, Drawn(0, 1, 100, true, 1), Drawn(1, 0, 100, false, 1), 50, 50,
       HomozygousAffected},
      {"X-linked: unknown male drawn 2 passes half", 2, Drawn(0, 2, 0, false, 2), Drawn(1, 0, 0, true, 0), 51,
       1, HomozygousNormal},
      {"X-linked: unknown male drawn 1 passes half", 2, Drawn(0, 2, 100, false, 1), Drawn(1, 0, 0, true, 0), 50,
       1, Heterozygous},
      {"X-linked: unknown female drawn 2 passes always", 2, Drawn(1, 2, 0, false, 2), Drawn(0, 0, 0, true, 0),
       100, 1, Heterozygous},
      {"X-linked dominant: unknown male drawn 0 never", 3, Drawn(0, 2, 0, false, 0), Drawn(1, 0, 0, true, 0), 1,
       1, HomozygousNormal},
      {"X-linked dominant: unknown female drawn 0 never", 3, Drawn(1, 2, 0, false, 0), Drawn(0, 0, 0, true, 0),
       1, 1, HomozygousNormal},
      {"X-linked dominant: affected male passes half", 3, Drawn(0, 1, 100, true, 1), Drawn(1, 1, 0, true, 2),
       50, 100, HomozygousAffected},
      {"undrawn parent uses its stored risk", 0, Drawn(1, 2, 60, false), Drawn(0, 2, 0, false), 30, 1,
       Heterozygous},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FixedSequence numbers({c.first, c.second});
    EXPECT_EQ(RulesFor(c.mode).sampleChild(child, c.a, c.b, numbers), c.expected);
    EXPECT_EQ(numbers.drawn(), 2u);
  }
}

TEST(ModeRules, ExternalChildIsDrawnFromItsOwnRecord) {
  const DrawnPerson child = Drawn(1, 0, 40, true);
  const DrawnPerson affected = Drawn(0, 1, 0, true, 2);
  FixedSequence numbers({40});
  EXPECT_EQ(RulesFor(0).sampleChild(child, affected, affected, numbers), Heterozygous);
  EXPECT_EQ(numbers.drawn(), 1u);
}

TEST(ModeRules, AcceptAgreesWithThePhenotype) {
  // For each mode, sex and phenotype: which of genotypes 0, 1, 2 agree.
  const struct {
    int mode;
    std::uint8_t sex, phenotype;
    std::array<bool, 3> agrees;
  } cases[] = {
      {0, 0, 0, {true, true, false}},  {0, 1, 1, {false, false, true}}, {0, 2, 2, {true, true, true}},
      {1, 1, 0, {true, false, false}}, {1, 0, 1, {false, true, true}},  {2, 1, 0, {true, true, false}},
      {2, 1, 1, {false, false, true}}, {2, 0, 0, {true, false, false}}, {2, 0, 1, {false, true, false}},
      {2, 2, 1, {false, true, false}},  // an embryo is tested as a male
      {2, 0, 2, {true, true, true}},   {3, 1, 1, {false, true, true}},  {3, 1, 0, {true, false, false}},
      {3, 0, 1, {false, true, false}}, {3, 2, 0, {true, false, false}}, {0, 0, 9, {true, true, true}},
  };
  for (const auto& c : cases) {
    for (int g = 0; g < 3; ++g) {
      SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " sex " << int{c.sex} << " phenotype "
                                        << int{c.phenotype} << " genotype " << g);
      DrawnPerson p = Drawn(c.sex, c.phenotype, 37, false);
      p.record.genotypeCount = {5, 6, 7};
      const DrawnPerson before = p;
      const bool ok = RulesFor(c.mode).accept(p, g);
      EXPECT_EQ(ok, c.agrees[static_cast<std::size_t>(g)]);
      if (ok) {
        EXPECT_EQ(p.record.genotypeCount[static_cast<std::size_t>(g)], before.record.genotypeCount[static_cast<std::size_t>(g)] + 1);
        EXPECT_EQ(p.genotype, g);
      } else {
        EXPECT_EQ(p.record, before.record);
        EXPECT_EQ(p.genotype, before.genotype);
      }
    }
  }
}

TEST(ModeRules, AcceptWritesTheTransmissionCodeOfABloodRelative) {
  const struct {
    int mode, genotype, code;
  } cases[] = {{0, 0, 0}, {0, 1, 100}, {0, 2, 37}, {1, 2, 0}, {2, 2, 37}, {3, 1, 100}, {3, 2, 37}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " genotype " << c.genotype);
    DrawnPerson relative = Drawn(1, 2, 37, false);
    ASSERT_TRUE(RulesFor(c.mode).accept(relative, c.genotype));
    EXPECT_EQ(relative.record.carrierRisk, c.code);
    DrawnPerson married = Drawn(1, 2, 37, true);
    ASSERT_TRUE(RulesFor(c.mode).accept(married, c.genotype));
    EXPECT_EQ(married.record.carrierRisk, 37);
  }
}

}  // namespace
}  // namespace sylvane
