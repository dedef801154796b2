#include "simulation/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "reference_engine.h"
#include "simulation/error_estimate.h"
#include "simulation/suggestion.h"
#include "test_pedigrees.h"

namespace sylvane {
namespace {

using testing::External;
using testing::FixedSequence;
using testing::Member;
using testing::PedigreeBuilder;
using testing::RecordingObserver;

Pedigree SansNom() {
  Pedigree p;
  NewPedigree(p);
  return p;
}

// Every field but the counters.
PedigreeGrid WithoutCounts(PedigreeGrid grid) {
  ClearGenotypeCounts(grid);
  return grid;
}

struct Session {
  SimulationState state;
  RecordingObserver observer;

  explicit Session(const PedigreeGrid& grid) { StartSimulation(state, grid); }
};

// "Sans nom" counts no person in the error, which is therefore 0 after every
// tree; the error stops the run only once 100 / 0.01 trees are kept, so the
// founders' cards show their 50 % chance of being carriers.
TEST(Engine, SansNomStopsAfterTenThousandTrees) {
  Pedigree p = SansNom();
  Session run(p.grid);
  Random random(1);
  RunSimulation(AutosomalRecessive, p.grid, run.state, RunSettings{}, random, run.observer);
  const ModeResult& result = run.state.modeResults[AutosomalRecessive];
  EXPECT_TRUE(result.possible);
  EXPECT_DOUBLE_EQ(result.probabilityIndex, 10000 / 10000.001);
  for (int s : {1, 2}) {
    const auto& counts = p.grid.At(1, s).genotypeCount;
    EXPECT_EQ(counts[0] + counts[1], 10000);
    EXPECT_EQ(counts[2], 0);
    EXPECT_NEAR(counts[1] / 10000.0, 0.5, 5 * 0.005) << "founder " << s;
  }
  // Every tree reports its number and an error of 0, but the last one, which
  // the error stopped: the gauge gets treeCount.
  const auto& accepted = run.observer.accepted;
  ASSERT_EQ(accepted.size(), 10000u);
  for (std::size_t i = 0; i + 1 < accepted.size(); ++i) {
    ASSERT_EQ(accepted[i], (RecordingObserver::Accepted{static_cast<std::int32_t>(i + 1), 0.0}));
  }
  EXPECT_EQ(accepted.back(), (RecordingObserver::Accepted{100000, 0.0}));
  EXPECT_EQ(run.observer.started, std::vector<int>{0});
  EXPECT_EQ(run.observer.finished, std::vector<int>{0});
}

// Two families in which every tree agrees: "Sans nom", whose error is always
// 0, and a family of normal persons who cannot carry the allele, whose error
// falls below any maxError within a few trees. The error ends the run right
// after the tree that makes ceil(100 / maxError) kept trees, never before,
// and never when maxError is 0 or less.
TEST(Engine, ErrorStopsARunOnlyOnceEnoughTreesAreKept) {
  PedigreeBuilder normal(External(1, 0, 0), External(0, 0, 0));
  const int son = normal.AddChild(0, Member(0, 0));
  normal.Marry(son, External(1, 0, 0));
  normal.AddChild(0, Member(1, 0));
  normal.AddChild(son, Member(2, 2));
  const struct {
    double maxError;
    std::int32_t treeCount, kept;
  } cases[] = {
      {0.01, 20000, 10000}, {0.3, 5000, 334},  {0.07, 5000, 1429}, {1.0, 5000, 100}, {200.0, 50, 1},
      {0.02, 3000, 3000},   {0.0, 3000, 3000}, {-1.0, 3000, 3000},
  };
  for (const Pedigree& pedigree : {SansNom(), normal.pedigree()}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "maxError " << c.maxError << " treeCount " << c.treeCount);
      Pedigree p = pedigree;
      Session run(p.grid);
      Random random(10);
      RunSimulation(AutosomalRecessive, p.grid, run.state, RunSettings{c.treeCount, c.maxError}, random,
                    run.observer);
      EXPECT_DOUBLE_EQ(run.state.modeResults[0].probabilityIndex, c.kept / (c.kept + 0.001));
      EXPECT_EQ(run.observer.stopQuestions, c.kept);
      const auto& accepted = run.observer.accepted;
      ASSERT_EQ(accepted.size(), static_cast<std::size_t>(c.kept));
      // The counter is treeCount only at the tree that the error stopped.
      for (std::size_t i = 0; i + 1 < accepted.size(); ++i) {
        EXPECT_EQ(accepted[i].counter, static_cast<std::int32_t>(i + 1));
      }
      EXPECT_EQ(accepted.back().counter, c.treeCount);
      if (c.kept < c.treeCount) {
        EXPECT_LT(accepted.back().err, c.maxError);
      }
    }
  }
}

// An affected child of two parents who cannot carry the allele.
Pedigree Impossible() {
  PedigreeBuilder b(External(1, 0, 0), External(0, 0, 0));
  b.AddChild(0, Member(0, 1));
  return b.pedigree();
}

TEST(Engine, ImpossiblePedigreeRunsEveryTreeAndIsNotPossible) {
  Pedigree p = Impossible();
  const PedigreeGrid before = p.grid;
  Session run(p.grid);
  Random random(2);
  RunSimulation(AutosomalRecessive, p.grid, run.state, RunSettings{500, 0.01}, random, run.observer);
  EXPECT_FALSE(run.state.modeResults[0].possible);
  EXPECT_EQ(run.state.modeResults[0].probabilityIndex, 0.0);
  EXPECT_TRUE(run.observer.accepted.empty());
  EXPECT_EQ(run.observer.stopQuestions, 500);
  EXPECT_EQ(p.grid, before);
}

TEST(Engine, TreeCountBelowOneDrawsNothing) {
  for (std::int32_t treeCount : {0, -7}) {
    Pedigree p = SansNom();
    p.grid.At(1, 1).genotypeCount = {4, 5, 6};
    Session run(p.grid);
    run.state.modeResults[1] = {true, 0.5};
    FixedSequence none({});
    RunSimulation(AutosomalDominant, p.grid, run.state, RunSettings{treeCount, 0.01}, none, run.observer);
    EXPECT_EQ(run.state.modeResults[1], (ModeResult{false, 0.0}));
    EXPECT_EQ(none.drawn(), 0u);
    EXPECT_EQ(run.observer.stopQuestions, 0);
    EXPECT_EQ(run.observer.started, std::vector<int>{1});
    EXPECT_EQ(run.observer.finished, std::vector<int>{1});
    EXPECT_EQ(p.grid.At(1, 1).genotypeCount, (std::array<std::int32_t, 3>{0, 0, 0}));
  }
}

// Founder F and spouse M; children A (married to S) and B; A's child C.
// Mode 0, everyone normal except C (unknown), risks 50 for F and S, 0 for M.
Pedigree DrawOrderPedigree() {
  PedigreeBuilder b(External(1, 0, 50), External(0, 0, 0));
  const int a = b.AddChild(0, Member(0, 0));
  b.Marry(a, External(1, 0, 50));
  b.AddChild(0, Member(1, 0));
  b.AddChild(a, Member(0, 2));
  return b.pedigree();
}

TEST(Engine, DrawsFounderSpouseThenEachChildWithItsFamilyBeforeTheNext) {
  Pedigree p = DrawOrderPedigree();
  Session run(p.grid);
  // F: 1 -> carrier. M: 100 -> normal. A: 1 from F, 1 from M -> 1.
  // S: 1 -> carrier. C: 1 from A, 1 from S -> 2. B: 100, 100 -> 0.
  FixedSequence numbers({1, 100, 1, 1, 1, 1, 1, 100, 100});
  RunSimulation(AutosomalRecessive, p.grid, run.state, RunSettings{1, 0.0}, numbers, run.observer);
  EXPECT_EQ(numbers.drawn(), 9u);
  EXPECT_EQ(p.grid.At(1, 1).genotypeCount[1], 1);  // F
  EXPECT_EQ(p.grid.At(1, 2).genotypeCount[0], 1);  // M
  EXPECT_EQ(p.grid.At(2, 1).genotypeCount[1], 1);  // A
  EXPECT_EQ(p.grid.At(2, 2).genotypeCount[1], 1);  // S
  EXPECT_EQ(p.grid.At(2, 3).genotypeCount[0], 1);  // B
  EXPECT_EQ(p.grid.At(3, 1).genotypeCount[2], 1);  // C
}

TEST(Engine, RejectedTreeLeavesTheGridAndAcceptedTreeOnlyTheCounters) {
  const std::vector<int> numbers = {1, 100, 1, 1, 1, 1, 1, 100, 100};
  {
    // B, drawn last, is affected but cannot receive the allele from M: the
    // tree is rejected after every other person was drawn and accepted.
    Pedigree p = DrawOrderPedigree();
    p.grid.At(2, 3).phenotype = 1;
    p.grid.At(1, 1).genotypeCount = {3, 3, 3};
    const PedigreeGrid cleared = WithoutCounts(p.grid);
    Session run(p.grid);
    FixedSequence sequence(numbers);
    RunSimulation(AutosomalRecessive, p.grid, run.state, RunSettings{1, 0.0}, sequence, run.observer);
    EXPECT_EQ(sequence.drawn(), 9u);
    EXPECT_EQ(p.grid, cleared);
    EXPECT_FALSE(run.state.modeResults[0].possible);
    EXPECT_EQ(run.state.modeResults[0].probabilityIndex, 0.0);
  }
  {
    Pedigree p = DrawOrderPedigree();
    const PedigreeGrid cleared = WithoutCounts(p.grid);
    Session run(p.grid);
    FixedSequence sequence(numbers);
    RunSimulation(AutosomalRecessive, p.grid, run.state, RunSettings{1, 0.0}, sequence, run.observer);
    EXPECT_EQ(WithoutCounts(p.grid), cleared);
    int persons = 0;
    for (const Person& q : p.grid.persons) {
      const int n = q.genotypeCount[0] + q.genotypeCount[1] + q.genotypeCount[2];
      EXPECT_EQ(n, q.present ? 1 : 0);
      persons += n;
    }
    EXPECT_EQ(persons, 6);
  }
}

TEST(Engine, RejectedFounderStillDrawsItsSpouse) {
  // In the X-linked recessive mode an affected embryo is drawn as a female
  // (genotype 2) and tested as a male (genotype 1 wanted): always rejected.
  PedigreeBuilder b(External(2, 1, 0), External(1, 0, 40));
  b.AddChild(0, Member(0, 2));
  Pedigree p = b.pedigree();
  Session run(p.grid);
  FixedSequence numbers({5, 6, 7});
  RunSimulation(XLinkedRecessive, p.grid, run.state, RunSettings{3, 0.0}, numbers, run.observer);
  EXPECT_EQ(numbers.drawn(), 3u);  // one number per tree, the spouse's
  EXPECT_FALSE(run.state.modeResults[XLinkedRecessive].possible);
}

TEST(Engine, StopRequestedEndsTheRunAfterThatTree) {
  Pedigree p = Impossible();
  p.grid.At(2, 1).phenotype = 2;  // now every tree is accepted
  Session run(p.grid);
  run.observer.stopAfter = 7;
  Random random(3);
  RunSimulation(AutosomalRecessive, p.grid, run.state, RunSettings{1000, 0.0}, random, run.observer);
  EXPECT_EQ(run.observer.stopQuestions, 7);
  EXPECT_EQ(run.observer.accepted.size(), 7u);
  EXPECT_EQ(run.observer.accepted.back().counter, 7);
  EXPECT_DOUBLE_EQ(run.state.modeResults[0].probabilityIndex, 7 / 7.001);
  EXPECT_EQ(p.grid.At(2, 1).genotypeCount[0], 7);
}

TEST(Engine, FirstTreeComparesWithTheReferenceLeftByThePreviousRun) {
  // One counted person: after start-up the first error is 100 x 1 / 1.01.
  Pedigree p = Impossible();
  p.grid.At(2, 1).phenotype = 2;
  Session run(p.grid);
  Random random(4);
  RunSimulation(AutosomalRecessive, p.grid, run.state, RunSettings{1, 0.0}, random, run.observer);
  ASSERT_EQ(run.observer.accepted.size(), 1u);
  EXPECT_DOUBLE_EQ(run.observer.accepted[0].err, 100.0 / 1.01);
  // The next run starts from cleared counters but compares with the last
  // tree of this one: the child was genotype 0 again, so nothing moved.
  RunSimulation(AutosomalRecessive, p.grid, run.state, RunSettings{1, 0.0}, random, run.observer);
  ASSERT_EQ(run.observer.accepted.size(), 2u);
  EXPECT_EQ(run.observer.accepted[1].err, 0.0);
}

TEST(Engine, CounterGivenToTheGaugeIsTreeCountWhenTheErrorStopsTheRun) {
  Pedigree p = DrawOrderPedigree();
  for (Person& q : p.grid.persons) q.phenotype = 2;
  Session run(p.grid);
  Random random(5);
  // maxError 1: the error may stop the run from the 100th kept tree on.
  RunSimulation(AutosomalRecessive, p.grid, run.state, RunSettings{5000, 1.0}, random, run.observer);
  const auto& accepted = run.observer.accepted;
  ASSERT_GE(accepted.size(), 100u);
  bool belowBeforeTheBound = false;
  for (std::size_t i = 0; i + 1 < accepted.size(); ++i) {
    EXPECT_EQ(accepted[i].counter, static_cast<std::int32_t>(i + 1));
    if (i + 1 >= 100) {
      EXPECT_GE(accepted[i].err, 1.0);
    } else if (accepted[i].err < 1.0) {
      belowBeforeTheBound = true;
    }
  }
  // The run is one in which the error fell below 1 before the bound, which
  // did not stop it.
  EXPECT_TRUE(belowBeforeTheBound);
  if (accepted.size() < 5000) {
    EXPECT_EQ(accepted.back().counter, 5000);
    EXPECT_LT(accepted.back().err, 1.0);
  }
}

// ---------------------------------------------------------------------------
// The engine against the plain version of the calculation.

Person RandomPerson(std::mt19937& random, bool external) {
  Person p = Member(static_cast<std::uint8_t>(random() % 3), static_cast<std::uint8_t>(random() % 3),
                    external ? static_cast<int>(random() % 101) : 0, external);
  if (external) p.married = true;
  return p;
}

// A well-formed pedigree with random families, sexes, phenotypes and risks.
Pedigree RandomPedigree(std::mt19937& random) {
  PedigreeBuilder b(RandomPerson(random, true), RandomPerson(random, true));
  std::vector<int> parents = {0};
  for (int g = 1; g < kGenerations; ++g) {
    std::vector<int> next;
    int used = 0;
    for (int parent : parents) {
      const int children = static_cast<int>(random() % 4);
      for (int c = 0; c < children && used < kSlots; ++c) {
        const int child = b.AddChild(parent, RandomPerson(random, false));
        ++used;
        if (used < kSlots && random() % 2 == 0) {
          b.Marry(child, RandomPerson(random, true));
          ++used;
          next.push_back(child);
        }
      }
    }
    parents = next;
  }
  return b.pedigree();
}

// Any bytes at all, as a damaged archive may hold.
Pedigree DamagedPedigree(std::mt19937& random) {
  GridBytes bytes;
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  // Small counts and common phenotype values make the walk go deep.
  for (std::size_t i = 0; i < 50; ++i) {
    if (random() % 2) bytes[21 * i + 8] = 0, bytes[21 * i + 7] %= 6;
    if (random() % 2) bytes[21 * i + 1] %= 3;
    if (random() % 2) bytes[21 * i + 0] %= 3;
  }
  Pedigree p;
  p.grid = DecodeGrid(bytes);
  return p;
}

void ExpectSameAsReference(const Pedigree& pedigree, int mode, const RunSettings& settings, std::uint64_t seed) {
  Pedigree engineSide = pedigree;
  Pedigree referenceSide = pedigree;
  Session engineRun(pedigree.grid);
  Session referenceRun(pedigree.grid);
  Random engineRandom(seed);
  Random referenceRandom(seed);
  RunSimulation(mode, engineSide.grid, engineRun.state, settings, engineRandom, engineRun.observer);
  testing::ReferenceRunSimulation(mode, referenceSide.grid, referenceRun.state, settings, referenceRandom,
                                  referenceRun.observer);
  EXPECT_EQ(engineSide.grid, referenceSide.grid);
  EXPECT_EQ(engineRun.state.referenceGrid, referenceRun.state.referenceGrid);
  EXPECT_EQ(engineRun.state.modeResults, referenceRun.state.modeResults);
  EXPECT_EQ(engineRun.observer.accepted, referenceRun.observer.accepted);
  EXPECT_EQ(engineRun.observer.stopQuestions, referenceRun.observer.stopQuestions);
  EXPECT_EQ(engineRandom.Next(), referenceRandom.Next()) << "not the same random numbers drawn";
  EXPECT_EQ(WithoutCounts(engineSide.grid), WithoutCounts(pedigree.grid));
}

TEST(EngineAgainstReference, WellFormedPedigreesInEveryMode) {
  std::mt19937 random(21);
  for (int round = 0; round < 60; ++round) {
    const Pedigree p = RandomPedigree(random);
    for (int mode = 0; mode < kInheritanceModes; ++mode) {
      SCOPED_TRACE(::testing::Message() << "round " << round << " mode " << mode);
      ExpectSameAsReference(p, mode, RunSettings{300, round % 3 == 0 ? 0.5 : 0.0}, 1000 + round);
    }
  }
}

// Under the sanitizers this also shows that no grid contents lead the engine
// or the error estimate outside the grid.
TEST(EngineAgainstReference, DamagedGridsInEveryMode) {
  std::mt19937 random(22);
  for (int round = 0; round < 150; ++round) {
    const Pedigree p = DamagedPedigree(random);
    for (int mode = 0; mode < kInheritanceModes; ++mode) {
      SCOPED_TRACE(::testing::Message() << "round " << round << " mode " << mode);
      ExpectSameAsReference(p, mode, RunSettings{40, 0.0}, 2000 + round);
    }
  }
}

TEST(EngineAgainstReference, FullGridWithFamiliesRunningPastTheLastSlot) {
  Pedigree p;
  NewPedigree(p);
  for (Person& q : p.grid.persons) {
    q = Member(1, 2);
    q.married = true;
    q.childCount = 30000;
  }
  p.grid.At(1, 1).external = true;
  for (int mode = 0; mode < kInheritanceModes; ++mode) ExpectSameAsReference(p, mode, RunSettings{50, 0.0}, 7);
}

// ---------------------------------------------------------------------------
// The calculation as "Lance le calcul" runs it.

TEST(Calculation, OneModeFillsOnlyItsEntry) {
  Pedigree p = SansNom();
  Session run(p.grid);
  run.state.currentMode = XLinkedDominant;
  run.state.modeResults[0] = {true, 0.25};
  Random random(6);
  EXPECT_FALSE(RunCalculation(p.grid, run.state, RunSettings{}, random, run.observer));
  EXPECT_EQ(run.state.modeResults[0], (ModeResult{true, 0.25}));
  EXPECT_TRUE(run.state.modeResults[3].possible);
  EXPECT_EQ(run.state.currentMode, XLinkedDominant);
  EXPECT_EQ(run.observer.started, std::vector<int>{3});
}

// "Sans nom" with a founder who is always a carrier in the recessive modes
// and never in the dominant ones: every mode accepts every tree, and the
// tie must keep mode 0's counters under mode 0's name.
TEST(Calculation, SuggestOnATieKeepsTheCountersOfTheModeItNames) {
  Pedigree p = SansNom();
  p.grid.At(1, 1).carrierRisk = 100;
  Session run(p.grid);
  run.state.currentMode = Suggest;
  run.state.modeResults[4] = {true, 9.0};
  Random random(7);
  EXPECT_TRUE(RunCalculation(p.grid, run.state, RunSettings{}, random, run.observer));
  EXPECT_EQ(run.observer.started, (std::vector<int>{0, 1, 2, 3}));
  // Each run keeps the 10000 trees that the error needs with maxError 0.01.
  for (int m = 0; m < 4; ++m) EXPECT_EQ(run.state.modeResults[m], (ModeResult{true, 10000 / 10000.001})) << m;
  EXPECT_EQ(run.state.modeResults[4], ModeResult{});
  EXPECT_EQ(run.state.currentMode, AutosomalRecessive);
  EXPECT_EQ(p.grid.At(1, 1).genotypeCount, (std::array<std::int32_t, 3>{0, 10000, 0}));
}

// Only the dominant modes explain an affected daughter and a normal son of
// a carrier mother and a father who cannot carry the allele.
TEST(Calculation, SuggestKeepsTheGridOfTheBestMode) {
  PedigreeBuilder b(External(1, 1, 100), External(0, 0, 0));
  b.AddChild(0, Member(1, 1));
  b.AddChild(0, Member(0, 0));
  Pedigree p = b.pedigree();
  const PedigreeGrid before = p.grid;
  Session run(p.grid);
  run.state.currentMode = Suggest;
  Random random(8);
  constexpr std::int32_t kTrees = 4000;
  EXPECT_TRUE(RunCalculation(p.grid, run.state, RunSettings{kTrees, 0.0}, random, run.observer));
  const auto& results = run.state.modeResults;
  EXPECT_FALSE(results[AutosomalRecessive].possible);
  EXPECT_FALSE(results[XLinkedRecessive].possible);
  EXPECT_TRUE(results[AutosomalDominant].possible);
  EXPECT_TRUE(results[XLinkedDominant].possible);
  const TransmissionMode best = results[1].probabilityIndex >= results[3].probabilityIndex ? AutosomalDominant
                                                                                          : XLinkedDominant;
  EXPECT_EQ(run.state.currentMode, best);
  const auto accepted = static_cast<std::int32_t>(std::lround(results[best].probabilityIndex * (kTrees + 0.001)));
  const auto& founder = p.grid.At(1, 1).genotypeCount;
  EXPECT_EQ(founder[0] + founder[1] + founder[2], accepted);
  EXPECT_EQ(WithoutCounts(p.grid), WithoutCounts(before));
}

TEST(Calculation, SuggestWithNoModePossibleChoosesModeZero) {
  Pedigree p = Impossible();  // impossible in all four modes
  Session run(p.grid);
  run.state.currentMode = Suggest;
  Random random(9);
  EXPECT_TRUE(RunCalculation(p.grid, run.state, RunSettings{200, 0.01}, random, run.observer));
  for (int m = 0; m < kModeCount; ++m) EXPECT_EQ(run.state.modeResults[m], ModeResult{}) << m;
  EXPECT_EQ(run.state.currentMode, AutosomalRecessive);
  EXPECT_EQ(p.grid, Impossible().grid);
}

}  // namespace
}  // namespace sylvane
