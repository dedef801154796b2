// The progress gauge's cost per accepted tree, as the calculation drives it:
// the bar moved every tenth tree, the lamp asked for red or yellow after
// every tree. Reported as items_per_second, one item per accepted tree.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/headless_host.h"
#include "toolkit/screen_frame.h"
#include "widgets/bar_gauge.h"

namespace sylvane {
namespace {

// Gauge values that jump by a few percent at every move, the way the error
// estimate makes them jump during a run, with the occasional long move.
std::vector<double> JitteringValues(int count) {
  std::vector<double> values;
  std::uint32_t state = 12345;
  double v = 40;
  for (int i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    const int r = static_cast<int>(state >> 24);
    v += (r % 15) - 7;
    if (r % 50 == 0) v = r % 101;
    if (v < 0) v = 0;
    if (v > 100) v = 100;
    values.push_back(v);
  }
  return values;
}

void BM_ProgressGauge(benchmark::State& bench) {
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  BarGauge gauge(tk, ScreenPoint{800, 950}, "% fin de tache", 100, 300);
  gauge.SetValue(0.0);
  gauge.Show();
  gauge.lamp().SetRed();
  const std::vector<double> values = JitteringValues(4096);
  std::int64_t tree = 0;
  for (auto _ : bench) {
    ++tree;
    if (tree % 10 == 0) gauge.SetValue(values[static_cast<std::size_t>(tree / 10) % values.size()]);
    if (tree % 100 < 70) {
      gauge.lamp().SetRed();
    } else {
      gauge.lamp().SetYellow();
    }
  }
  bench.SetItemsProcessed(bench.iterations());
}
BENCHMARK(BM_ProgressGauge);

}  // namespace
}  // namespace sylvane
