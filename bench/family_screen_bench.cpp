// The family screen: opening a family file given to the program (start-up,
// reading, checks, placement, the four modes computed, the first frame
// drawn) for 1,000 persons with 50 cousin marriages and for 10,000
// persons; and redrawing the tree of a 1,000-person family after a scroll
// or a move of the selection.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/program.h"
#include "app/shell.h"
#include "family/family_json.h"
#include "family_screen/family_drawing.h"
#include "family_screen/family_view.h"
#include "platform/headless_host.h"
#include "support/family_generator.h"
#include "toolkit/screen_frame.h"

namespace sylvane {
namespace {

class BenchFile {
 public:
  explicit BenchFile(const family::Family& family) {
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() / ("sylvane-bench-family-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_);
    file_ = dir_ / "famille.json";
    std::ofstream(file_) << family::FamilyJsonText(family, test::GeneratedFamilyModel());
  }
  ~BenchFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path file_;
};

// The whole program, from its start to the first frame of the family
// screen: the empty script ends the run where it waits for input.
void OpenToFirstFrame(benchmark::State& state, const family::Family& family) {
  const BenchFile file(family);
  for (auto _ : state) {
    HeadlessHost host;
    Program program(host, file.dir());
    program.startFamily = file.file().string();
    bool waited = false;
    try {
      RunProgram(program, 1);
    } catch (const HeadlessScriptEnded&) {
      waited = true;
    }
    if (!waited || !program.openFamily) {
      state.SkipWithError("the family screen did not open");
      return;
    }
    benchmark::DoNotOptimize(host.canvas().Pixels().data());
  }
  state.counters["persons"] = static_cast<double>(family.size());
}

void BM_FamilyScreenOpen1000With50Loops(benchmark::State& state) {
  OpenToFirstFrame(state, test::CousinMarriageFamily(1000, 50, 7));
}
BENCHMARK(BM_FamilyScreenOpen1000With50Loops)->Unit(benchmark::kMillisecond);

void BM_FamilyScreenOpen10000(benchmark::State& state) {
  OpenToFirstFrame(state, test::LoopFreeFamily(10000, 7));
}
BENCHMARK(BM_FamilyScreenOpen10000)->Unit(benchmark::kMillisecond);

// One redraw of the tree after a page down (or back up at the end) or a
// move of the selection to the right, at the readable size.
void BM_FamilyScreenRedraw(benchmark::State& state) {
  FamilyDocument document;
  document.family = test::CousinMarriageFamily(1000, 50, 7);
  document.model = test::GeneratedFamilyModel();
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  EnterGraphicsMode(tk);
  ApplyColours(tk);
  FamilyView view(document.family, TreeArea{14, 26, 1008, 503});
  const bool scroll = state.range(0) == 0;
  for (auto _ : state) {
    if (scroll) {
      if (!view.Scroll(ScrollMove::PageDown)) view.Scroll(ScrollMove::Home);
    } else if (!view.Move(SelectionMove::Right)) {
      view.Move(SelectionMove::Up);
    }
    DrawFamilyTree(tk, document, view, nullptr);
    benchmark::DoNotOptimize(host.canvas().Pixels().data());
  }
}
BENCHMARK(BM_FamilyScreenRedraw)->ArgName("selection")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sylvane
