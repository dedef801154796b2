// A whole "suggère" calculation with the default settings (100000 trees per
// mode, maximum error 0.01) on the largest pedigree, once for the engine
// alone and once as the program runs it, with the status box, the gauge and
// its lamp drawn on the headless host and in the window. The screen work
// should add at most half the engine's time.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/calculation_screen.h"
#include "bench_pedigrees.h"
#include "app/program.h"
#include "app/start_up.h"
#include "platform/headless_host.h"
#include "platform/sdl_host.h"
#include "simulation/engine.h"

namespace sylvane {
namespace {

using bench::FullPedigree;
using bench::QuietObserver;

constexpr std::uint64_t kSeed = 20240611;

void ReportTrees(benchmark::State& bench, const ModeResults& results, std::int64_t trees) {
  bench.SetItemsProcessed(trees);
  bench.counters["trees"] = benchmark::Counter(static_cast<double>(trees), benchmark::Counter::kAvgIterations);
  bench.counters["bestIndex"] = results[AutosomalRecessive].probabilityIndex;
}

// Trees a finished calculation drew: every tree is kept, so a founder's
// counters add up to the trees of the last run; the four runs are summed
// by the observer below instead.
class CountingObserver final : public SimulationObserver {
 public:
  explicit CountingObserver(SimulationObserver& inner) : inner_(inner) {}
  void RunStarting(int mode) override { inner_.RunStarting(mode); }
  void TreeAccepted(std::int32_t counter, double err) override {
    ++trees;
    inner_.TreeAccepted(counter, err);
  }
  bool StopRequested() override { return inner_.StopRequested(); }
  void RunFinished(int mode) override { inner_.RunFinished(mode); }
  std::int64_t trees = 0;

 private:
  SimulationObserver& inner_;
};

void BM_SuggestEngineOnly(benchmark::State& bench) {
  const Pedigree start = FullPedigree();
  const RunSettings settings{100000, 0.01};
  Random random(kSeed);
  SimulationState state;
  std::int64_t trees = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    Pedigree pedigree = start;
    StartSimulation(state, pedigree.grid);
    state.currentMode = Suggest;
    QuietObserver quiet;
    CountingObserver counting(quiet);
    bench.ResumeTiming();
    RunCalculation(pedigree.grid, state, settings, random, counting);
    trees += counting.trees;
    benchmark::DoNotOptimize(state.modeResults);
  }
  ReportTrees(bench, state.modeResults, trees);
}
BENCHMARK(BM_SuggestEngineOnly)->Unit(benchmark::kMillisecond);

std::filesystem::path ScratchDirectory() {
  std::random_device seed;
  const auto dir = std::filesystem::temp_directory_path() / ("sylvane-bench-" + std::to_string(seed()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Puts the pedigree back as it was before a calculation, in mode "suggère".
void PrepareSuggest(Program& program, const Pedigree& start) {
  program.currentPedigree = start;
  StartSimulation(program.simulation, start.grid);
  program.simulation.currentMode = Suggest;
}

// LaunchCalculation itself: the screen cleared, the status box, the gauge
// and the lamp for each of the four runs, and the results table, on `host`.
void SuggestWithScreens(benchmark::State& bench, Host& host) {
  const std::filesystem::path dir = ScratchDirectory();
  Program program(host, dir);
  if (!StartProcess(program).graphicsStarted) {
    bench.SkipWithError("graphics did not start");
    return;
  }
  StartUp(program, kSeed);
  const Pedigree start = FullPedigree();
  for (auto _ : bench) {
    bench.PauseTiming();
    PrepareSuggest(program, start);
    bench.ResumeTiming();
    LaunchCalculation(program);
    benchmark::DoNotOptimize(program.simulation.modeResults);
  }
  std::int64_t perCalculation = 0;
  {
    // The trees of one calculation, counted once outside the timing.
    PrepareSuggest(program, start);
    QuietObserver quiet;
    CountingObserver counting(quiet);
    Random random(kSeed);
    RunCalculation(program.currentPedigree.grid, program.simulation,
                   RunSettings{program.settings.treeCount, program.settings.maxError}, random, counting);
    perCalculation = counting.trees;
  }
  ReportTrees(bench, program.simulation.modeResults, perCalculation * static_cast<std::int64_t>(bench.iterations()));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void BM_SuggestWithScreens(benchmark::State& bench) {
  HeadlessHost host;
  SuggestWithScreens(bench, host);
}
BENCHMARK(BM_SuggestWithScreens)->Unit(benchmark::kMillisecond);

// The same in the window, which brings its picture up to date during the
// run (the library's dummy driver when there is no display).
void BM_SuggestWithScreensInWindow(benchmark::State& bench) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') setenv("SDL_VIDEODRIVER", "dummy", 0);
  SdlHost host;
  SuggestWithScreens(bench, host);
  bench.counters["frames"] = benchmark::Counter(static_cast<double>(host.FramesShown()), benchmark::Counter::kAvgIterations);
  host.CloseGraphics();
}
BENCHMARK(BM_SuggestWithScreensInWindow)->Unit(benchmark::kMillisecond);

// The same screens with every bar move drawn at once, as the engine asks for
// them: what holding moves back to the window's picture rate saves.
void BM_SuggestEveryBarMove(benchmark::State& bench) {
  const std::filesystem::path dir = ScratchDirectory();
  HeadlessHost host;
  Program program(host, dir);
  if (!StartProcess(program).graphicsStarted) {
    bench.SkipWithError("graphics did not start");
    return;
  }
  StartUp(program, kSeed);
  const Pedigree start = FullPedigree();
  const RunSettings settings{program.settings.treeCount, program.settings.maxError};
  for (auto _ : bench) {
    bench.PauseTiming();
    PrepareSuggest(program, start);
    bench.ResumeTiming();
    ClearScreen(program.toolkit);
    CalculationScreen screen(program.toolkit, *program.progressGauge, settings.maxError,
                             CalculationScreen::Clock::duration::zero());
    RunCalculation(program.currentPedigree.grid, program.simulation, settings, program.random, screen);
    benchmark::DoNotOptimize(program.simulation.modeResults);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SuggestEveryBarMove)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sylvane
