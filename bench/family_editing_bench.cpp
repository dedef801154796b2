// The family screen after one change: the change through the editor, the
// document following it, all four modes computed again, the family placed
// again and its tree drawn, as the screen does after every operation of
// the person's menu. A family of 300 persons with 10 cousin marriages
// (loops) and one of 1,000 persons with 50; the change alternates the
// phenotype of a person of the middle, so that every step is a real
// change of the evidence.

#include <benchmark/benchmark.h>

#include "family_screen/family_answers.h"
#include "family_screen/family_drawing.h"
#include "family_screen/family_editing.h"
#include "family_screen/family_view.h"
#include "platform/headless_host.h"
#include "support/family_generator.h"
#include "toolkit/screen_frame.h"

namespace sylvane {
namespace {

void ChangeThenRecomputeAndRedraw(benchmark::State& state, const family::Family& family) {
  FamilyDocument document;
  document.family = family;
  document.model = test::GeneratedFamilyModel();
  FamilyEditing editing(document);
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  EnterGraphicsMode(tk);
  ApplyColours(tk);
  const TreeArea area{14, 26, 1008, 503};
  const int person = static_cast<int>(family.size() / 2);
  bool affected = false;
  for (auto _ : state) {
    affected = !affected;
    const auto result = editing.editor().SetPhenotype(
        person, affected ? family::Phenotype::Affected : family::Phenotype::Normal);
    if (!result.ok()) {
      state.SkipWithError("the change was refused");
      return;
    }
    editing.Sync();
    const counselling::QuestionResult question = AskFamily(document);
    if (!question.ok()) {
      state.SkipWithError("the calculation was refused");
      return;
    }
    FamilyView view(document.family, area);
    view.Select(person);
    DrawFamilyTree(tk, document, view, AnswerResult(question));
    benchmark::DoNotOptimize(host.canvas().Pixels().data());
  }
  state.counters["persons"] = static_cast<double>(family.size());
}

void BM_FamilyEditOneChange300With10Loops(benchmark::State& state) {
  ChangeThenRecomputeAndRedraw(state, test::CousinMarriageFamily(300, 10, 7));
}
BENCHMARK(BM_FamilyEditOneChange300With10Loops)->Unit(benchmark::kMillisecond);

void BM_FamilyEditOneChange1000With50Loops(benchmark::State& state) {
  ChangeThenRecomputeAndRedraw(state, test::CousinMarriageFamily(1000, 50, 7));
}
BENCHMARK(BM_FamilyEditOneChange1000With50Loops)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sylvane
