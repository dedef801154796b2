#include "simulation/rules.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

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
// founder (X = A = B) and a spouse: every mode, sex and phenotype. Where a
// number is drawn, `threshold` is the highest r that gives `hit`.
TEST(ModeRules, FounderAndSpouseAreDrawnFromTheirOwnRecord) {
  constexpr int kFixed = -1;
  const struct {
    int mode;
    std::uint8_t sex, phenotype;
    int risk;
    int threshold;  // kFixed: no number drawn, always `hit`
    Genotype hit, miss;
  } cases[] = {
      // Autosomal recessive: the sex does not matter.
      {0, 1, 0, 30, 30, Heterozygous, HomozygousNormal},
      {0, 0, 0, 100, 100, Heterozygous, HomozygousNormal},
      {0, 2, 0, 0, 0, Heterozygous, HomozygousNormal},
      {0, 0, 2, 0, 0, Heterozygous, HomozygousNormal},
      {0, 1, 2, 45, 45, Heterozygous, HomozygousNormal},
      {0, 0, 1, 50, kFixed, HomozygousAffected, HomozygousAffected},
      {0, 1, 1, 50, kFixed, HomozygousAffected, HomozygousAffected},
      // Autosomal dominant: an unknown in-law is a carrier with "Proba
      // hétéro", so a new spouse (unknown, 0) is homozygous normal.
      {1, 1, 0, 50, kFixed, HomozygousNormal, HomozygousNormal},
      {1, 0, 0, 50, kFixed, HomozygousNormal, HomozygousNormal},
      {1, 0, 1, 100, 0, HomozygousAffected, Heterozygous},
      {1, 0, 1, 0, 100, HomozygousAffected, Heterozygous},
      {1, 1, 1, 30, 70, HomozygousAffected, Heterozygous},
      {1, 0, 2, 0, 0, Heterozygous, HomozygousNormal},
      {1, 1, 2, 30, 30, Heterozygous, HomozygousNormal},
      {1, 2, 2, 100, 100, Heterozygous, HomozygousNormal},
      // X-linked recessive: a man carries the allele exactly when affected;
      // a woman or an embryo as in the autosomal recessive mode.
      {2, 0, 1, 50, kFixed, Heterozygous, Heterozygous},
      {2, 0, 0, 50, kFixed, HomozygousNormal, HomozygousNormal},
      {2, 0, 2, 50, kFixed, HomozygousNormal, HomozygousNormal},
      {2, 1, 0, 40, 40, Heterozygous, HomozygousNormal},
      {2, 1, 1, 40, kFixed, HomozygousAffected, HomozygousAffected},
      {2, 1, 2, 60, 60, Heterozygous, HomozygousNormal},
      {2, 2, 0, 40, 40, Heterozygous, HomozygousNormal},  // an embryo is drawn as a woman
      {2, 2, 2, 10, 10, Heterozygous, HomozygousNormal},
      // X-linked dominant: a man as in the recessive one; a woman or an
      // embryo as in the autosomal dominant mode.
      {3, 0, 1, 50, kFixed, Heterozygous, Heterozygous},
      {3, 0, 0, 50, kFixed, HomozygousNormal, HomozygousNormal},
      {3, 0, 2, 50, kFixed, HomozygousNormal, HomozygousNormal},
      {3, 1, 0, 20, kFixed, HomozygousNormal, HomozygousNormal},
      {3, 1, 1, 20, 80, HomozygousAffected, Heterozygous},
      {3, 1, 2, 20, 20, Heterozygous, HomozygousNormal},
      {3, 2, 1, 100, 0, HomozygousAffected, Heterozygous},
      {3, 2, 2, 20, 20, Heterozygous, HomozygousNormal},
      {3, 2, 2, 0, 0, Heterozygous, HomozygousNormal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " sex " << int{c.sex} << " phenotype "
                                      << int{c.phenotype} << " risk " << c.risk);
    // The numbers to try and the genotype each must give: both sides of the
    // threshold, where the draw has two sides.
    std::vector<std::pair<std::vector<int>, Genotype>> draws;
    if (c.threshold == kFixed) {
      draws.push_back({{}, c.hit});
    } else {
      if (c.threshold >= 1) draws.push_back({{c.threshold}, c.hit});
      if (c.threshold <= 99) draws.push_back({{c.threshold + 1}, c.miss});
    }
    for (const auto& [numbers, expected] : draws) {
      DrawnPerson x = Drawn(c.sex, c.phenotype, c.risk, true);
      FixedSequence sequence(numbers);
      std::int16_t saved = -1;
      EXPECT_EQ(RulesFor(c.mode).sampleFounder(x, x, x, saved, sequence), expected);
      EXPECT_EQ(sequence.drawn(), numbers.size());
      EXPECT_EQ(saved, c.risk);
      EXPECT_EQ(x.record.carrierRisk, expected == Heterozygous ? 100 : 0);
    }
  }
}

// The chance, in percent, with which a parent passes the disease allele, by
// mode, the parent's sex, phenotype and the genotype drawn for it (with the
// code that its draw left), and, for a father in the X-linked modes, the
// child's sex. Each threshold is pinned by the numbers on both sides of it,
// with the parent in A's place and a second parent that never passes; one
// number is drawn for each parent.
TEST(ModeRules, EachParentPassesTheAlleleWithTheChanceOfTheThresholdTable) {
  constexpr int kSon = 0, kDaughter = 1, kEmbryo = 2;
  const struct {
    const char* what;
    int mode;
    DrawnPerson parent;
    std::array<int, 3> threshold;  // for a son, a daughter, an embryo
  } cases[] = {
      // Autosomal recessive, a man or a woman alike.
      {"normal man, drawn 0", 0, Drawn(0, 0, 0, false, 0), {0, 0, 0}},
      {"normal woman, drawn 1", 0, Drawn(1, 0, 100, false, 1), {50, 50, 50}},
      {"normal married-in man, drawn 1", 0, Drawn(0, 0, 100, true, 1), {50, 50, 50}},
      {"affected woman", 0, Drawn(1, 1, 0, false, 2), {100, 100, 100}},
      {"affected man, stored risk kept", 0, Drawn(0, 1, 37, false, 2), {100, 100, 100}},
      {"unknown man, drawn 0", 0, Drawn(0, 2, 0, false, 0), {0, 0, 0}},
      {"unknown woman, drawn 1", 0, Drawn(1, 2, 100, false, 1), {50, 50, 50}},
      {"unknown woman, drawn 2, stored risk kept", 0, Drawn(1, 2, 37, false, 2), {100, 100, 100}},
      {"unknown, not drawn: half its risk", 0, Drawn(1, 2, 60, false), {30, 30, 30}},
      // Autosomal dominant, a man or a woman alike.
      {"normal woman", 1, Drawn(1, 0, 0, false, 0), {0, 0, 0}},
      {"normal man", 1, Drawn(0, 0, 0, true, 0), {0, 0, 0}},
      {"affected man, drawn 1", 1, Drawn(0, 1, 100, false, 1), {50, 50, 50}},
      {"affected woman, drawn 1", 1, Drawn(1, 1, 100, true, 1), {50, 50, 50}},
      {"affected woman, drawn 2", 1, Drawn(1, 1, 0, false, 2), {100, 100, 100}},
      {"unknown man, drawn 0", 1, Drawn(0, 2, 0, true, 0), {0, 0, 0}},
      {"unknown woman, drawn 1", 1, Drawn(1, 2, 100, false, 1), {50, 50, 50}},
      {"unknown man, drawn 2", 1, Drawn(0, 2, 0, false, 2), {100, 100, 100}},
      {"unknown, not drawn: 100 less half its risk", 1, Drawn(0, 2, 60, false), {70, 70, 70}},
      // X-linked recessive: a woman or an embryo as in the autosomal
      // recessive mode; a father passes his X to his daughters only.
      {"normal woman, drawn 0", 2, Drawn(1, 0, 0, false, 0), {0, 0, 0}},
      {"normal woman, drawn 1", 2, Drawn(1, 0, 100, true, 1), {50, 50, 50}},
      {"affected woman", 2, Drawn(1, 1, 0, false, 2), {100, 100, 100}},
      {"unknown woman, drawn 1", 2, Drawn(1, 2, 100, false, 1), {50, 50, 50}},
      {"unknown woman, drawn 2", 2, Drawn(1, 2, 0, false, 2), {100, 100, 100}},
      {"embryo, drawn 1", 2, Drawn(2, 2, 100, false, 1), {50, 50, 50}},
      {"normal father", 2, Drawn(0, 0, 0, true, 0), {0, 0, 0}},
      {"affected father", 2, Drawn(0, 1, 100, true, 1), {0, 100, 50}},
      {"affected father, a blood relative", 2, Drawn(0, 1, 100, false, 1), {0, 100, 50}},
      {"unknown father, drawn 0", 2, Drawn(0, 2, 0, false, 0), {0, 0, 0}},
      {"unknown father, drawn 1", 2, Drawn(0, 2, 100, false, 1), {0, 100, 50}},
      {"unknown father, drawn 2", 2, Drawn(0, 2, 0, false, 2), {0, 100, 50}},
      {"unknown father, not drawn: by his risk", 2, Drawn(0, 2, 60, false), {0, 60, 30}},
      {"affected father, not drawn", 2, Drawn(0, 1, 0, false), {0, 100, 50}},
      {"normal father, not drawn", 2, Drawn(0, 0, 100, false), {0, 0, 0}},
      // X-linked dominant: a woman or an embryo as in the autosomal dominant
      // mode; a father as in the X-linked recessive one.
      {"normal woman", 3, Drawn(1, 0, 0, false, 0), {0, 0, 0}},
      {"affected woman, drawn 1", 3, Drawn(1, 1, 100, false, 1), {50, 50, 50}},
      {"affected married-in woman, drawn 1", 3, Drawn(1, 1, 100, true, 1), {50, 50, 50}},
      {"affected married-in woman, drawn 2", 3, Drawn(1, 1, 0, true, 2), {100, 100, 100}},
      {"unknown woman, drawn 0", 3, Drawn(1, 2, 0, false, 0), {0, 0, 0}},
      {"unknown woman, drawn 1", 3, Drawn(1, 2, 100, true, 1), {50, 50, 50}},
      {"unknown woman, drawn 2", 3, Drawn(1, 2, 0, false, 2), {100, 100, 100}},
      {"unknown, not drawn: 100 less half its risk", 3, Drawn(2, 2, 40, false), {80, 80, 80}},
      {"normal father", 3, Drawn(0, 0, 0, false, 0), {0, 0, 0}},
      {"affected father", 3, Drawn(0, 1, 100, true, 1), {0, 100, 50}},
      {"unknown father, drawn 0", 3, Drawn(0, 2, 0, true, 0), {0, 0, 0}},
      {"unknown father, drawn 1", 3, Drawn(0, 2, 100, false, 1), {0, 100, 50}},
      {"unknown father, not drawn: by his risk", 3, Drawn(0, 2, 100, false), {0, 100, 50}},
  };
  // A second parent who passes nothing to any child in any mode.
  const DrawnPerson never = Drawn(1, 0, 0, true, 0);
  for (const auto& c : cases) {
    for (int sex : {kSon, kDaughter, kEmbryo}) {
      const int t = c.threshold[static_cast<std::size_t>(sex)];
      SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", " << c.what << ", child of sex " << sex
                                        << ", threshold " << t);
      const DrawnPerson child = Drawn(static_cast<std::uint8_t>(sex), 2, 0, false);
      if (t >= 1) {
        FixedSequence numbers({t, 1});
        EXPECT_EQ(RulesFor(c.mode).sampleChild(child, c.parent, never, numbers), Heterozygous);
        EXPECT_EQ(numbers.drawn(), 2u);
      }
      if (t <= 99) {
        FixedSequence numbers({t + 1, 1});
        EXPECT_EQ(RulesFor(c.mode).sampleChild(child, c.parent, never, numbers), HomozygousNormal);
        EXPECT_EQ(numbers.drawn(), 2u);
      }
    }
  }
}

// A blood relative receives one allele from A, then one from B, one number
// each, whatever the thresholds.
TEST(ModeRules, ChildReceivesOneAlleleFromEachParentInOrder) {
  const DrawnPerson daughter = Drawn(1, 2, 0, false);
  const DrawnPerson son = Drawn(0, 2, 0, false);
  const struct {
    const char* what;
    int mode;
    DrawnPerson child, a, b;
    int first, second;
    Genotype expected;
  } cases[] = {
      {"carrier A passes, normal B cannot", 0, daughter, Drawn(1, 0, 100, false, 1), Drawn(0, 0, 0, true, 0), 50,
       1, Heterozygous},
      {"A first: 51 is over A's 50 %", 0, daughter, Drawn(1, 0, 100, false, 1), Drawn(0, 0, 0, true, 0), 51, 1,
       HomozygousNormal},
      {"B second: 50 is B's 50 %", 0, daughter, Drawn(1, 0, 0, false, 0), Drawn(0, 0, 100, true, 1), 100, 50,
       Heterozygous},
      {"both pass", 1, son, Drawn(1, 1, 100, false, 1), Drawn(0, 1, 0, true, 2), 50, 100, HomozygousAffected},
      {"a daughter of two carriers in the X-linked mode", 2, daughter, Drawn(0, 1, 100, false, 1),
       Drawn(1, 0, 100, true, 1), 100, 50, HomozygousAffected},
      {"a son draws a number for his father's Y all the same", 2, son, Drawn(0, 1, 100, false, 1),
       Drawn(1, 0, 100, true, 1), 1, 51, HomozygousNormal},
      {"a son receives his mother's X", 3, son, Drawn(1, 1, 100, false, 1), Drawn(0, 1, 100, true, 1), 50, 1,
       Heterozygous},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FixedSequence numbers({c.first, c.second});
    EXPECT_EQ(RulesFor(c.mode).sampleChild(c.child, c.a, c.b, numbers), c.expected);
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
