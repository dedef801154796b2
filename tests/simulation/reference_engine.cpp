/*
 * Draws family trees at random and records how often the drawn genotypes agree with the
 * phenotypes. ReferenceRunSimulation calls Draw once per tree; Draw starts at the founder, and
 * SampleFamily and SampleChildren call each other down the generations, sharing the grid, the
 * drawn genotypes and one slot cursor per generation. A mismatch anywhere makes the callers above
 * fail too, so Draw then returns false with the grid as it was before the tree.
 */
#include "reference_engine.h"

#include <array>

#include "simulation/error_estimate.h"
#include "simulation/rules.h"
#include "simulation/suggestion.h"

namespace sylvane::testing {

namespace {

class ReferenceTree {
 public:
  ReferenceTree(PedigreeGrid& grid, const ModeRules& rules, RandomSource& random)
      : grid_(grid), rules_(rules), random_(random) {}

  bool Draw() {
    currentGeneration_ = 1;
    cursor_.fill(0);
    cursor_[1] = 1;
    drawn_.fill(kNotDrawn);
    return SampleFamily(0);
  }

 private:
  static std::size_t Index(int g, int s) { return static_cast<std::size_t>((g - 1) * kSlots + s - 1); }
  DrawnPerson Load(int g, int s) const { return {grid_.At(g, s), drawn_[Index(g, s)]}; }
  void Store(int g, int s, const DrawnPerson& p) {
    grid_.At(g, s) = p.record;
    drawn_[Index(g, s)] = p.genotype;
  }

  bool SampleFamily(std::int16_t riskP) {
    bool ok = true;
    const PedigreeGrid saved = grid_;
    const int g = currentGeneration_;
    const int s = cursor_[static_cast<std::size_t>(g)];
    DrawnPerson p = Load(g, s);
    if (g == 1 && s == 1) {
      const Genotype drawn = rules_.sampleFounder(p, p, p, riskP, random_);
      if (rules_.accept(p, drawn)) {
        Store(g, s, p);
      } else {
        ok = false;
      }
    }
    // Without a spouse the person stands in as both parents.
    DrawnPerson spouse = p;
    std::int16_t riskS = 0;
    int spouseSlot = 0;
    bool roomForFamily = true;
    if (p.record.married) {
      if (cursor_[static_cast<std::size_t>(g)] >= kSlots) {
        roomForFamily = false;
      } else {
        spouseSlot = ++cursor_[static_cast<std::size_t>(g)];
        spouse = Load(g, spouseSlot);
        const Genotype drawn = rules_.sampleFounder(spouse, p, spouse, riskS, random_);
        if (rules_.accept(spouse, drawn)) {
          Store(g, spouseSlot, spouse);
        } else {
          ok = false;
        }
      }
    }
    if (roomForFamily && p.record.childCount > 0) SampleChildren(p, spouse, ok);
    // During the draw carrierRisk can hold a transmission code, so the entered risk is put back
    // here; otherwise the next tree would draw from the code.
    grid_.At(g, s).carrierRisk = riskP;
    if (spouseSlot != 0) grid_.At(g, spouseSlot).carrierRisk = riskS;
    if (!ok) grid_ = saved;
    return ok;
  }

  void SampleChildren(const DrawnPerson& p, const DrawnPerson& spouse, bool& ok) {
    ++currentGeneration_;
    const int g = currentGeneration_;
    // cursor_ ends at kGenerations, so this test must come before it is indexed.
    if (g <= kGenerations) {
      auto& cursor = cursor_[static_cast<std::size_t>(g)];
      for (int k = 1; k <= p.record.childCount; ++k) {
        if (cursor >= kSlots) break;
        ++cursor;
        // After a failure the loop only steps over slots and draws no further number.
        if (!ok) continue;
        const int slot = cursor;
        DrawnPerson child = Load(g, slot);
        // Read before the draw, since accept may overwrite carrierRisk with a code; SampleFamily
        // receives it to put it back.
        const std::int16_t riskC = child.record.carrierRisk;
        const Genotype drawn = rules_.sampleChild(child, p, spouse, random_);
        if (rules_.accept(child, drawn)) {
          Store(g, slot, child);
          if (!SampleFamily(riskC)) ok = false;
          // childCount includes the spouses' slots: with 3, a married child at slot 1 and the
          // spouse that SampleFamily places at slot 2 leave room for one more child, at slot 3.
          if (child.record.married) ++k;
        } else {
          ok = false;
        }
      }
    }
    --currentGeneration_;
  }

  PedigreeGrid& grid_;
  const ModeRules& rules_;
  RandomSource& random_;
  int currentGeneration_ = 1;
  std::array<int, kGenerations + 1> cursor_{};
  std::array<std::int8_t, kGenerations * kSlots> drawn_{};
};

}  // namespace

void ReferenceRunSimulation(int mode, PedigreeGrid& grid, SimulationState& state, const RunSettings& settings,
                            RandomSource& random, SimulationObserver& observer) {
  observer.RunStarting(mode);
  std::int32_t acceptedTrees = 0;
  std::int32_t treesTested = 0;
  ClearGenotypeCounts(grid);
  ReferenceTree tree(grid, RulesFor(mode), random);
  for (std::int32_t i = 1; i <= settings.treeCount; ++i) {
    // Taken before i is pushed to treeCount to end the loop, so it keeps the number of trees
    // really drawn.
    treesTested = i;
    if (tree.Draw()) {
      ++acceptedTrees;
      const double err = EstimateError(grid, state.referenceGrid);
      // The error ends the run once 100 / maxError trees are kept (only a
      // positive maxError can be above the error, so nothing divides by 0).
      if (err < settings.maxError && acceptedTrees >= 100.0 / settings.maxError) i = settings.treeCount;
      observer.TreeAccepted(i, err);
    }
    if (observer.StopRequested()) i = settings.treeCount;
  }
  ModeResult& result = state.modeResults[static_cast<std::size_t>(mode)];
  result.possible = acceptedTrees > 0;
  // 250 trees kept of 1000 give 250 / 1000.001; with no tree drawn the index is 0, not a division
  // by zero.
  result.probabilityIndex = acceptedTrees / (treesTested + 0.001);
  KeepBestModeGrid(mode, state.currentMode, state.modeResults, grid, state.suggestionGrid);
  observer.RunFinished(mode);
}

}  // namespace sylvane::testing
