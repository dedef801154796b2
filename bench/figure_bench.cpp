// The figure of any family: its placement, and the whole drawing list, on
// generated loop-free families and ones with cousin marriages. Both should
// grow linearly with the number of persons.

#include <benchmark/benchmark.h>

#include "figure/family_figure.h"
#include "figure/family_layout.h"
#include "support/family_generator.h"

namespace sylvane {
namespace {

void BM_FamilyLayout(benchmark::State& state) {
  const family::Family f = test::FamilyGrower(17).Grow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    FamilyPlacement placement = PlaceFamily(f, 50, 16);
    benchmark::DoNotOptimize(placement.width);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FamilyLayout)->Args({100, 0})->Args({1000, 0})->Args({10000, 0})->Args({100000, 0})->Args({1000, 50})->Args({10000, 50})->Unit(benchmark::kMillisecond);

void BM_FamilyFigure(benchmark::State& state) {
  const family::Family f = test::FamilyGrower(17).Grow(static_cast<int>(state.range(0)), 10);
  for (auto _ : state) {
    FamilyFigure figure = BuildFamilyFigure(f, {});
    benchmark::DoNotOptimize(figure.drawing.width);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FamilyFigure)->Arg(200)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sylvane
