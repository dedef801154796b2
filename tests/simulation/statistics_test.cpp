// The engine's estimates against the exact probabilities of the same model,
// computed by enumerating every genotype of every member of small pedigrees.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "simulation/engine.h"
#include "test_pedigrees.h"

namespace sylvane {
namespace {

using testing::External;
using testing::Member;
using testing::PedigreeBuilder;

// The model, stated by genotype rather than through transmission codes.

bool XLinkedMale(int mode, const Person& p) { return (mode == 2 || mode == 3) && p.sex == 0; }

// A parent passes the disease allele with half its number of copies. In the
// X-linked modes a father passes his X, which carries the allele when he
// does, to every daughter and to no son; to an embryo, whose sex is not
// known, half the time.
double PassRate(int mode, const Person& parent, int g, const Person& child) {
  if (XLinkedMale(mode, parent)) {
    const double carries = g == 0 ? 0.0 : 1.0;
    if (child.sex == 0) return 0.0;
    return child.sex == 1 ? carries : carries / 2;
  }
  return g / 2.0;
}

// A married-in person: fixed by the phenotype, or a carrier with the entered
// risk ("Proba hétéro"), an affected person in the dominant modes being
// heterozygous with that risk and homozygous otherwise. An unknown
// phenotype is taken as a possible healthy carrier in every mode.
std::array<double, 3> OwnGenotype(int mode, const Person& p) {
  const double risk = p.carrierRisk / 100.0;
  const bool affected = p.phenotype == 1, normal = p.phenotype == 0;
  const std::array carrier = {1 - risk, risk, 0.0};
  if (XLinkedMale(mode, p)) return affected ? std::array{0.0, 1.0, 0.0} : std::array{1.0, 0.0, 0.0};
  if (mode == 0 || mode == 2) return affected ? std::array{0.0, 0.0, 1.0} : carrier;
  if (normal) return {1.0, 0.0, 0.0};
  return affected ? std::array{0.0, risk, 1 - risk} : carrier;
}

bool Agrees(int mode, const Person& p, int g) {
  if (p.phenotype == 2) return true;
  const bool affected = p.phenotype == 1;
  const bool xMale = (mode == 2 || mode == 3) && p.sex != 1;
  if (xMale) return affected ? g == 1 : g == 0;
  if (mode == 0 || mode == 2) return affected ? g == 2 : g != 2;
  return affected ? g != 0 : g == 0;
}

struct Exact {
  double accepted = 0;                          // probability that every phenotype agrees
  std::vector<std::array<double, 3>> genotype;  // per member, given that they all agree
};

Exact Enumerate(const PedigreeBuilder& builder, int mode) {
  const auto& entries = builder.entries();
  const PedigreeGrid& grid = builder.pedigree().grid;
  const auto person = [&](std::size_t i) -> const Person& { return grid.At(entries[i].generation, entries[i].slot); };
  Exact exact;
  exact.genotype.assign(entries.size(), {0, 0, 0});
  std::vector<int> drawn(entries.size());
  std::function<void(std::size_t, double)> visit = [&](std::size_t i, double weight) {
    if (weight == 0) return;
    if (i == entries.size()) {
      exact.accepted += weight;
      for (std::size_t k = 0; k < entries.size(); ++k) exact.genotype[k][static_cast<std::size_t>(drawn[k])] += weight;
      return;
    }
    std::array<double, 3> distribution;
    if (entries[i].parentA < 0) {
      distribution = OwnGenotype(mode, person(i));
    } else {
      const auto a = static_cast<std::size_t>(entries[i].parentA), b = static_cast<std::size_t>(entries[i].parentB);
      const double pa = PassRate(mode, person(a), drawn[a], person(i));
      const double pb = PassRate(mode, person(b), drawn[b], person(i));
      distribution = {(1 - pa) * (1 - pb), pa * (1 - pb) + (1 - pa) * pb, pa * pb};
    }
    for (int g = 0; g < 3; ++g) {
      if (!Agrees(mode, person(i), g)) continue;
      drawn[i] = g;
      visit(i + 1, weight * distribution[static_cast<std::size_t>(g)]);
    }
  };
  visit(0, 1.0);
  for (auto& g : exact.genotype) {
    for (double& q : g) q = exact.accepted > 0 ? q / exact.accepted : 0;
  }
  return exact;
}

void ExpectEngineMatches(const PedigreeBuilder& builder, std::uint64_t seed) {
  constexpr std::int32_t kTrees = 200000;
  for (int mode = 0; mode < kInheritanceModes; ++mode) {
    SCOPED_TRACE(::testing::Message() << "mode " << mode);
    const Exact exact = Enumerate(builder, mode);
    Pedigree p = builder.pedigree();
    SimulationState state;
    StartSimulation(state, p.grid);
    Random random(seed + static_cast<std::uint64_t>(mode));
    QuietObserver observer;
    RunSimulation(mode, p.grid, state, RunSettings{kTrees, 0.0}, random, observer);
    const ModeResult& result = state.modeResults[static_cast<std::size_t>(mode)];

    // The 0.001 of the index's denominator moves it by about 1e-8.
    const double indexError = std::sqrt(exact.accepted * (1 - exact.accepted) / kTrees);
    EXPECT_NEAR(result.probabilityIndex, exact.accepted, 5 * indexError + 1e-7);
    EXPECT_EQ(result.possible, exact.accepted > 0);
    if (exact.accepted == 0) continue;

    const auto& entries = builder.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const auto& counts = p.grid.At(entries[i].generation, entries[i].slot).genotypeCount;
      const double n = counts[0] + counts[1] + counts[2];
      ASSERT_GT(n, 0);
      for (std::size_t g = 0; g < 3; ++g) {
        const double q = exact.genotype[i][g];
        EXPECT_NEAR(counts[g] / n, q, 5 * std::sqrt(q * (1 - q) / n))
            << "member " << i << " at (" << entries[i].generation << "," << entries[i].slot << ") genotype " << g;
      }
    }
  }
}

TEST(Statistics, UnknownFounderAffectedDaughterAndGrandson) {
  PedigreeBuilder b(External(1, 2, 50), External(0, 0, 20));
  const int son = b.AddChild(0, Member(0, 2));
  b.Marry(son, External(1, 2, 30));
  b.AddChild(0, Member(1, 1));
  b.AddChild(son, Member(0, 1));
  b.AddChild(son, Member(1, 0));
  ExpectEngineMatches(b, 100);
}

TEST(Statistics, AffectedFounderUnknownDaughterAndAffectedEmbryo) {
  PedigreeBuilder b(External(0, 1, 10), External(1, 2, 60));
  const int daughter = b.AddChild(0, Member(1, 2));
  b.Marry(daughter, External(0, 0, 0));
  b.AddChild(0, Member(0, 0));
  b.AddChild(daughter, Member(0, 2));
  b.AddChild(daughter, Member(2, 1));
  ExpectEngineMatches(b, 200);
}

TEST(Statistics, EveryoneUnknownButOneNormalGrandson) {
  PedigreeBuilder b(External(1, 2, 40), External(0, 2, 40));
  const int son = b.AddChild(0, Member(0, 2));
  b.Marry(son, External(1, 2, 50));
  b.AddChild(0, Member(2, 2));
  b.AddChild(son, Member(1, 2));
  b.AddChild(son, Member(0, 0));
  ExpectEngineMatches(b, 300);
}

// Grandparents of unknown status, the case where their genotype, not their
// phenotype, must decide what they pass on.
TEST(Statistics, AffectedGrandsonOfUnknownGrandparents) {
  PedigreeBuilder b(External(1, 2, 50), External(0, 2, 50));
  const int daughter = b.AddChild(0, Member(1, 2));
  b.Marry(daughter, External(0, 0, 10));
  b.AddChild(daughter, Member(0, 1));
  ExpectEngineMatches(b, 400);
}

// Families whose answer depends on how a father passes his X and on how an
// in-law of unknown status is drawn: each is checked against the enumeration
// in every mode as above, and the enumeration itself against what a
// counsellor knows of the family.

void ExpectGenotype(const Exact& exact, int member, std::array<double, 3> expected) {
  for (std::size_t g = 0; g < 3; ++g) {
    EXPECT_NEAR(exact.genotype[static_cast<std::size_t>(member)][g], expected[g], 1e-12)
        << "member " << member << " genotype " << g;
  }
}

// An affected father with an affected son and a normal daughter: a man
// passes no X to his son, so only the autosomal dominant mode explains the
// son, and "suggère" chooses it.
TEST(Statistics, MaleToMaleTransmissionLeavesOnlyTheAutosomalDominantMode) {
  PedigreeBuilder b(External(1, 0, 0), External(0, 1, 50));
  b.AddChild(0, Member(0, 1));
  b.AddChild(0, Member(1, 0));
  EXPECT_EQ(Enumerate(b, AutosomalRecessive).accepted, 0.0);
  EXPECT_NEAR(Enumerate(b, AutosomalDominant).accepted, 0.125, 1e-12);
  EXPECT_EQ(Enumerate(b, XLinkedRecessive).accepted, 0.0);
  EXPECT_EQ(Enumerate(b, XLinkedDominant).accepted, 0.0);
  ExpectEngineMatches(b, 500);

  Pedigree p = b.pedigree();
  SimulationState state;
  StartSimulation(state, p.grid);
  state.currentMode = Suggest;
  Random random(501);
  QuietObserver observer;
  EXPECT_TRUE(RunCalculation(p.grid, state, RunSettings{}, random, observer));
  EXPECT_EQ(state.currentMode, AutosomalDominant);
  for (int m = 0; m < kInheritanceModes; ++m) {
    EXPECT_EQ(state.modeResults[static_cast<std::size_t>(m)].possible, m == AutosomalDominant) << "mode " << m;
  }
}

// The children of an affected father and a mother who cannot carry the
// allele: in the X-linked modes every daughter is a carrier, no son is, and
// an embryo is one half the time.
TEST(Statistics, AffectedFathersDaughterCarriesTheAlleleAndHisSonNot) {
  PedigreeBuilder b(External(1, 0, 0), External(0, 1, 0));
  const int daughter = b.AddChild(0, Member(1, 2));
  const int son = b.AddChild(0, Member(0, 2));
  const int embryo = b.AddChild(0, Member(2, 2));
  for (int mode : {XLinkedRecessive, XLinkedDominant}) {
    SCOPED_TRACE(::testing::Message() << "mode " << mode);
    const Exact exact = Enumerate(b, mode);
    EXPECT_NEAR(exact.accepted, 1.0, 1e-12);
    ExpectGenotype(exact, daughter, {0, 1, 0});
    ExpectGenotype(exact, son, {1, 0, 0});
    ExpectGenotype(exact, embryo, {0.5, 0.5, 0});
  }
  ExpectEngineMatches(b, 600);
}

// An affected father's normal daughter: she would have his X.
TEST(Statistics, AffectedFathersNormalDaughterRulesOutTheXLinkedDominantMode) {
  PedigreeBuilder b(External(1, 2, 50), External(0, 1, 50));
  b.AddChild(0, Member(1, 0));
  b.AddChild(0, Member(0, 2));
  EXPECT_EQ(Enumerate(b, XLinkedDominant).accepted, 0.0);
  for (int mode : {AutosomalRecessive, AutosomalDominant, XLinkedRecessive}) {
    EXPECT_GT(Enumerate(b, mode).accepted, 0.0) << "mode " << mode;
  }
  ExpectEngineMatches(b, 700);
}

// In-laws as the editor creates them: unknown, "Proba hétéro" 0. They are
// healthy non-carriers in the dominant modes, so their normal children are
// possible.
TEST(Statistics, InLawsOfUnknownStatusWithRiskZeroCarryNothing) {
  PedigreeBuilder b(External(1, 1, 100), External(0, 2, 0));
  const int son = b.AddChild(0, Member(0, 0));
  const int wife = b.Marry(son, External(1, 2, 0));
  b.AddChild(0, Member(1, 1));
  b.AddChild(son, Member(1, 0));
  for (int mode : {AutosomalDominant, XLinkedDominant}) {
    SCOPED_TRACE(::testing::Message() << "mode " << mode);
    const Exact exact = Enumerate(b, mode);
    EXPECT_NEAR(exact.accepted, 0.25, 1e-12);
    ExpectGenotype(exact, 1, {1, 0, 0});
    ExpectGenotype(exact, wife, {1, 0, 0});
  }
  ExpectEngineMatches(b, 800);
}

// Parents of known phenotype of both sexes: an affected woman with a 50 %
// chance of being heterozygous and a normal man who may carry the allele,
// their normal daughter married to a man of unknown status, their affected
// son married to a normal woman who may carry it. Every mode accepts the
// family, so the engine is checked on every parent's threshold there.
TEST(Statistics, ParentsOfKnownPhenotypeOfBothSexes) {
  PedigreeBuilder b(External(1, 1, 50), External(0, 0, 30));
  const int daughter = b.AddChild(0, Member(1, 0));
  b.Marry(daughter, External(0, 2, 40));
  const int son = b.AddChild(0, Member(0, 1));
  b.Marry(son, External(1, 0, 50));
  b.AddChild(daughter, Member(0, 2));
  b.AddChild(son, Member(1, 2));
  b.AddChild(son, Member(2, 2));
  for (int mode = 0; mode < kInheritanceModes; ++mode) {
    EXPECT_GT(Enumerate(b, mode).accepted, 0.01) << "mode " << mode;
  }
  ExpectEngineMatches(b, 900);
}

}  // namespace
}  // namespace sylvane
