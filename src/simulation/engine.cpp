#include "simulation/engine.h"

#include <array>
#include <cassert>

#include "simulation/error_estimate.h"
#include "simulation/family_walk.h"
#include "simulation/rules.h"
#include "simulation/suggestion.h"

namespace sylvane {

namespace {

constexpr std::size_t kMaxSteps = kGenerations * kSlots;

std::size_t GridIndex(const WalkStep& step) {
  return static_cast<std::size_t>((step.generation - 1) * kSlots + step.slot - 1);
}

// Draws trees of one mode along a fixed walk. Each tree is drawn into working
// records, one per step, and the grid is touched only when a tree is
// accepted, to add one to each drawn person's counter: so a rejected tree
// leaves the grid exactly as it was, and an accepted one changes nothing but
// the counters.
template <int Mode, class Source>
class TreeDrawer {
 public:
  TreeDrawer(const PedigreeGrid& grid, Source& random) : walk_(grid), random_(random) {
    const auto steps = walk_.Steps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
      work_[i].record = grid.persons[GridIndex(steps[i])];
      storedRisk_[i] = work_[i].record.carrierRisk;
    }
  }

  // Draws one tree in the walk's order; stops at the first genotype that
  // contradicts a phenotype. The founder couple is drawn as one family step:
  // the spouse is still drawn, and uses its random numbers, when the founder
  // was rejected.
  bool DrawTree() {
    const auto steps = walk_.Steps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (!DrawStep(steps, i)) {
        if (steps[i].kind == WalkStep::kFounder && i + 1 < steps.size() && steps[i + 1].kind == WalkStep::kSpouse) {
          DrawStep(steps, i + 1);
        }
        return false;
      }
    }
    return true;
  }

  void CountTree(PedigreeGrid& grid) const {
    const auto steps = walk_.Steps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
      ++grid.persons[GridIndex(steps[i])].genotypeCount[static_cast<std::size_t>(work_[i].genotype)];
    }
  }

 private:
  bool DrawStep(std::span<const WalkStep> steps, std::size_t i) {
    const WalkStep& step = steps[i];
    DrawnPerson& person = work_[i];
    person.record.carrierRisk = storedRisk_[i];
    person.genotype = kNotDrawn;
    std::int16_t savedRisk = 0;
    Genotype g;
    switch (step.kind) {
      case WalkStep::kFounder:
        g = rules::SampleFounder<Mode>(person, person, person, savedRisk, random_);
        break;
      case WalkStep::kSpouse:
        g = rules::SampleFounder<Mode>(person, work_[step.parentA], person, savedRisk, random_);
        break;
      default:
        g = rules::SampleChild<Mode>(person, work_[step.parentA], work_[step.parentB], random_);
        break;
    }
    if (!rules::Agrees<Mode>(person.record, g)) return false;
    rules::RecordAccepted<Mode>(person, g);
    return true;
  }

  FamilyWalk walk_;
  Source& random_;
  std::array<DrawnPerson, kMaxSteps> work_{};
  std::array<std::int16_t, kMaxSteps> storedRisk_{};
};

template <int Mode, class Source>
void RunTrees(PedigreeGrid& grid, SimulationState& state, const RunSettings& settings, Source& random,
              SimulationObserver& observer, std::int32_t& acceptedTrees, std::int32_t& treesTested) {
  TreeDrawer<Mode, Source> drawer(grid, random);
  ErrorTracker error(grid, state.referenceGrid);
  const ErrorStopRule errorStop(settings.maxError);
  // The loop ends by the test at its foot, not by passing treeCount: at the
  // largest 32-bit tree count the number of the tree could never pass it.
  for (std::int32_t i = 1; i <= settings.treeCount; ++i) {
    treesTested = i;
    bool last = i == settings.treeCount;
    if (drawer.DrawTree()) {
      drawer.CountTree(grid);
      ++acceptedTrees;
      const double err = error.Update(grid);
      const bool errorStops = errorStop.EndsRun(acceptedTrees, err);
      if (errorStops) last = true;
      observer.TreeAccepted(errorStops ? settings.treeCount : i, err);
    }
    if (observer.StopRequested()) last = true;
    if (last) break;
  }
  // Rejected trees leave the grid alone, so it still holds the counters of
  // the last accepted tree: the reference that the next run starts from.
  if (acceptedTrees > 0) state.referenceGrid = grid;
}

template <class Source>
void RunMode(int mode, PedigreeGrid& grid, SimulationState& state, const RunSettings& settings, Source& random,
             SimulationObserver& observer, std::int32_t& acceptedTrees, std::int32_t& treesTested) {
  switch (mode) {
    case AutosomalRecessive:
      return RunTrees<AutosomalRecessive>(grid, state, settings, random, observer, acceptedTrees, treesTested);
    case AutosomalDominant:
      return RunTrees<AutosomalDominant>(grid, state, settings, random, observer, acceptedTrees, treesTested);
    case XLinkedRecessive:
      return RunTrees<XLinkedRecessive>(grid, state, settings, random, observer, acceptedTrees, treesTested);
    default:
      return RunTrees<XLinkedDominant>(grid, state, settings, random, observer, acceptedTrees, treesTested);
  }
}

}  // namespace

void StartSimulation(SimulationState& state, const PedigreeGrid& grid) {
  state.referenceGrid = grid;
  state.suggestionGrid = grid;
  state.modeResults = ModeResults{};
  state.currentMode = AutosomalRecessive;
}

void ClearGenotypeCounts(PedigreeGrid& grid) {
  for (Person& p : grid.persons) p.genotypeCount = {0, 0, 0};
}

void RunSimulation(int mode, PedigreeGrid& grid, SimulationState& state, const RunSettings& settings,
                   RandomSource& random, SimulationObserver& observer) {
  assert(mode >= 0 && mode < kInheritanceModes);
  observer.RunStarting(mode);
  std::int32_t acceptedTrees = 0;
  std::int32_t treesTested = 0;
  ClearGenotypeCounts(grid);
  // The program's own generator is drawn inline; any other source, such as a
  // test's fixed sequence, through its interface.
  if (auto* generator = dynamic_cast<Random*>(&random)) {
    RunMode(mode, grid, state, settings, *generator, observer, acceptedTrees, treesTested);
  } else {
    RunMode(mode, grid, state, settings, random, observer, acceptedTrees, treesTested);
  }
  ModeResult& result = state.modeResults[static_cast<std::size_t>(mode)];
  result.possible = acceptedTrees > 0;
  result.probabilityIndex = static_cast<double>(acceptedTrees) / (static_cast<double>(treesTested) + 0.001);
  KeepBestModeGrid(mode, state.currentMode, state.modeResults, grid, state.suggestionGrid);
  observer.RunFinished(mode);
}

bool RunCalculation(PedigreeGrid& grid, SimulationState& state, const RunSettings& settings, RandomSource& random,
                    SimulationObserver& observer) {
  assert(state.currentMode < kModeCount);
  if (state.currentMode != Suggest) {
    RunSimulation(state.currentMode, grid, state, settings, random, observer);
    return false;
  }
  state.modeResults = ModeResults{};
  state.suggestionGrid = grid;
  for (int m = 0; m < kInheritanceModes; ++m) RunSimulation(m, grid, state, settings, random, observer);
  grid = state.suggestionGrid;
  state.currentMode = BestMode(state.modeResults);
  return true;
}

}  // namespace sylvane
