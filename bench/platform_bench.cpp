// The host's costs: presenting a frame, the key test a calculation makes
// once per tree (with and without a screen to show meanwhile), the
// processor share of a program that waits, and the drawing that every
// screen does.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/canvas.h"
#include "platform/sdl_host.h"
#include "platform/text_console.h"
#include "text/cp437.h"

namespace sylvane {
namespace {

// Without a display the window host runs on the library's dummy driver.
void ChooseVideoDriver() {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') setenv("SDL_VIDEODRIVER", "dummy", 0);
}

// Opens the window host's graphics screen, on the dummy driver without a
// display; false, with the benchmark marked as failed, when it cannot.
bool OpenWindow(SdlHost& host, benchmark::State& state) {
  if (host.StartGraphics() == 0 && host.EnterGraphicsMode()) return true;
  state.SkipWithError("no window could be opened");
  return false;
}

void BM_SdlPresentFullFrame(benchmark::State& state) {
  ChooseVideoDriver();
  SdlHost host;
  if (!OpenWindow(host, state)) return;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    host.canvas().SetFill(SolidFill, ++i % 2 == 0 ? Blue : Black);  // every pixel changes
    host.canvas().Bar(0, 0, 1023, 767);
    state.ResumeTiming();
    host.PresentNow();
  }
  host.CloseGraphics();
}
BENCHMARK(BM_SdlPresentFullFrame)->Unit(benchmark::kMicrosecond);

// A frame during a calculation: only the gauge's bar and lamp changed, so
// only their rows are converted again.
void BM_SdlPresentGaugeFrame(benchmark::State& state) {
  ChooseVideoDriver();
  SdlHost host;
  if (!OpenWindow(host, state)) return;
  int i = 0;
  for (auto _ : state) {
    host.canvas().SetFill(SolidFill, Yellow);
    host.canvas().Bar(800, 700, 800 + i % 200, 720);
    ++i;
    host.PresentNow();
  }
  host.CloseGraphics();
}
BENCHMARK(BM_SdlPresentGaugeFrame)->Unit(benchmark::kMicrosecond);

void BM_SdlKeyWaitingTightLoop(benchmark::State& state) {
  ChooseVideoDriver();
  SdlHost host;
  if (!OpenWindow(host, state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(host.KeyWaiting());
  host.CloseGraphics();
}
BENCHMARK(BM_SdlKeyWaitingTightLoop)->Unit(benchmark::kNanosecond);

// The key test of a run whose screen changes every tenth tree, as the
// gauge does: the window then shows it up to 60 times a second, and the
// frames' cost is spread over the trees. Against the tight loop above, the
// difference is what showing the run costs each tree.
void BM_SdlKeyWaitingWhileDrawing(benchmark::State& state) {
  ChooseVideoDriver();
  SdlHost host;
  if (!OpenWindow(host, state)) return;
  host.PresentNow();
  const long before = host.FramesShown();
  long tree = 0;
  for (auto _ : state) {
    if (++tree % 10 == 0) host.canvas().PutPixel(800 + static_cast<int>(tree / 10 % 200), 710, static_cast<int>(tree % 16));
    benchmark::DoNotOptimize(host.KeyWaiting());
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(host.FramesShown() - before), benchmark::Counter::kIsRate);
  host.CloseGraphics();
}
BENCHMARK(BM_SdlKeyWaitingWhileDrawing)->MinTime(1.0)->Unit(benchmark::kNanosecond);

// A program waiting for input sleeps in the same loop as Delay: the share
// of one core it uses meanwhile.
void BM_SdlWaitingCpuShare(benchmark::State& state) {
  ChooseVideoDriver();
  SdlHost host;
  if (!OpenWindow(host, state)) return;
  host.PresentNow();
  host.Delay(300);  // let the window and the renderer settle first
  double cpu = 0.0, wall = 0.0;
  for (auto _ : state) {
    const std::clock_t c0 = std::clock();
    const auto w0 = std::chrono::steady_clock::now();
    host.Delay(200);
    cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  }
  state.counters["cpu_share_percent"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
  host.CloseGraphics();
}
BENCHMARK(BM_SdlWaitingCpuShare)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CanvasTextLine(benchmark::State& state) {
  Canvas canvas;
  canvas.SetTextScale(22, 40, 22, 40);
  const std::string text = "Probabilités de génotypes: lié au sexe"_cp;
  for (auto _ : state) {
    canvas.OutText(13, 100, text);
    benchmark::DoNotOptimize(canvas.Pixels().data());
  }
}
BENCHMARK(BM_CanvasTextLine)->Unit(benchmark::kMicrosecond);

void BM_CanvasClearAndBar(benchmark::State& state) {
  Canvas canvas;
  for (auto _ : state) {
    canvas.Clear();
    canvas.Bar(100, 100, 900, 700);
    benchmark::DoNotOptimize(canvas.Pixels().data());
  }
}
BENCHMARK(BM_CanvasClearAndBar)->Unit(benchmark::kMicrosecond);

void BM_ConsoleRender(benchmark::State& state) {
  TextConsole console;
  for (int row = 1; row <= 25; ++row) console.WriteLine(std::string(79, static_cast<char>('A' + row)));
  for (auto _ : state) benchmark::DoNotOptimize(console.Render());
}
BENCHMARK(BM_ConsoleRender)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sylvane
