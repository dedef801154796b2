// The exchange formats and the print output on the largest pedigree: PED
// written and read back, the figure's layout and drawing list, the figure
// rendered as a 300 dpi PNG and as PDF, and the whole report.

#include <benchmark/benchmark.h>

#include "bench_pedigrees.h"
#include "exact/exact.h"
#include "exchange/ped_file.h"
#include "figure/cairo_output.h"
#include "figure/pedigree_figure.h"
#include "figure/report.h"

namespace sylvane::bench {
namespace {

// Times the PED round trip, the figure's drawing list, its rendering and the report as separate
// steps. Each benchmark prepares its input before the loop, so the exact calculation that supplies
// the figure's mode and shares, or the report's results, stays out of the measured time. The
// rendering benchmark likewise builds its drawing beforehand and times RenderFigure alone.
FigureOptions ExactFigureOptions(const Pedigree& pedigree) {
  const ExactComparison exact = CompareModesExactly(pedigree.grid);
  FigureOptions options;
  options.mode = exact.suggested;
  options.source = ProbabilitySource::Exact;
  // The shares must come from the same mode as options.mode, so both are picked with
  // exact.suggested.
  options.shares = ExactShares(exact.modes[static_cast<std::size_t>(exact.suggested)]);
  return options;
}

void BM_PedWriteAndRead(benchmark::State& state) {
  const Pedigree pedigree = FullPedigree();
  for (auto _ : state) {
    const PedWriteResult written = WritePedText(pedigree);
    // Reads the text written just above, so one iteration covers both directions.
    const PedReadResult read = ReadPedText(written.text);
    benchmark::DoNotOptimize(read.ok);
  }
}
BENCHMARK(BM_PedWriteAndRead);

void BM_FigureDrawingList(benchmark::State& state) {
  const Pedigree pedigree = FullPedigree();
  const FigureOptions options = ExactFigureOptions(pedigree);
  for (auto _ : state) {
    const FigureResult figure = BuildFigure(pedigree, options);
    benchmark::DoNotOptimize(figure.drawing.texts.size());
  }
}
BENCHMARK(BM_FigureDrawingList);

void BM_FigureRender(benchmark::State& state) {
  const Pedigree pedigree = FullPedigree();
  const Drawing drawing = BuildFigure(pedigree, ExactFigureOptions(pedigree)).drawing;
  // Arg carries only integers, so the registration casts the format to int and this turns it back.
  const auto format = static_cast<FigureFormat>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto file = RenderFigure(drawing, format, 300);
    // A render that yields no file counts as 0 bytes; the counter shows the size from the last
    // iteration.
    bytes = file ? file->size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FigureRender)->Arg(static_cast<int>(FigureFormat::Svg))->Arg(static_cast<int>(FigureFormat::Pdf))
    ->Arg(static_cast<int>(FigureFormat::Png))->Unit(benchmark::kMillisecond);

void BM_ReportPdf(benchmark::State& state) {
  ReportInput input;
  input.pedigree = FullPedigree();
  input.date = FrenchDate(18, 12, 2026);
  // Needs input.pedigree, so it comes after the pedigree is set.
  input.exact = CompareModesExactly(input.pedigree.grid);
  std::string message;
  for (auto _ : state) {
    const auto pdf = RenderReport(input, message);
    benchmark::DoNotOptimize(pdf.has_value());
  }
}
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sylvane::bench
