// Reading families from files and checking them, on the generated loop-free
// families of 1,000 to 100,000 persons: the PED reader, the JSON form's
// reader, and the checks alone. The counters give the time per person.

#include <benchmark/benchmark.h>

#include "family/check.h"
#include "family/family_file.h"
#include "family/family_json.h"
#include "support/family_generator.h"

namespace sylvane {
namespace {

// Times the two readers and the check on families that LoopFreeFamily generates with the same
// arguments, so the three can be compared at equal sizes. The file text is made in memory before
// the loop, by PedText or FamilyJsonText, and no disk access is measured. A refused family ends
// the benchmark before PerPerson sets its counters.
std::string PedText(const family::Family& family) {
  std::string text;
  // Parents are held as indexes into persons, while PED names them by id; a missing parent is
  // written as 0.
  const auto id = [&](std::int32_t i) { return i == family::kNoParent ? std::string("0") : family.persons[static_cast<std::size_t>(i)].id; };
  for (const family::FamilyPerson& p : family.persons) {
    // Every line carries the same family name, f, so the readers' result is looked up in
    // families[0].
    text += "f " + p.id + " " + id(p.father) + " " + id(p.mother) + " " + std::to_string(static_cast<int>(p.sex)) + " " +
            std::to_string(static_cast<int>(p.phenotype)) + "\n";
  }
  return text;
}

// The invariant rate multiplies persons by the iterations and divides by the time; the inversion
// turns that into seconds per person. For 1000 persons, 10 iterations in 0.02 s give 500000
// persons per second, shown as 2 microseconds each.
void PerPerson(benchmark::State& state, std::size_t persons) {
  state.counters["persons"] = static_cast<double>(persons);
  state.counters["perPerson"] = benchmark::Counter(
      static_cast<double>(persons), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadPedFamilies(benchmark::State& state) {
  const family::Family family = test::LoopFreeFamily(static_cast<int>(state.range(0)), 5);
  const std::string text = PedText(family);
  for (auto _ : state) {
    const family::FamilyFileRead read = family::ReadPedFamilies(text);
    // The read as a whole is tested first, so families[0] is only touched after it succeeded.
    if (!read.ok() || !read.families[0].ok()) {
      state.SkipWithError("refused");
      return;
    }
    benchmark::DoNotOptimize(read.families[0].family.persons.back());
  }
  PerPerson(state, family.size());
}
BENCHMARK(BM_ReadPedFamilies)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ReadFamilyJson(benchmark::State& state) {
  const family::Family family = test::LoopFreeFamily(static_cast<int>(state.range(0)), 5);
  const std::string text = family::FamilyJsonText(family, family::Model());
  for (auto _ : state) {
    const family::FamilyFileRead read = family::ReadFamilyJson(text);
    if (!read.ok() || !read.families[0].ok()) {
      state.SkipWithError("refused");
      return;
    }
    benchmark::DoNotOptimize(read.families[0].family.persons.back());
  }
  PerPerson(state, family.size());
}
BENCHMARK(BM_ReadFamilyJson)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CheckFamily(benchmark::State& state) {
  const family::Family family = test::LoopFreeFamily(static_cast<int>(state.range(0)), 5);
  for (auto _ : state) {
    // An empty optional means the family passed; otherwise it holds the message reported below.
    const std::optional<std::string> fault = family::CheckFamily(family);
    if (fault) {
      state.SkipWithError(fault->c_str());
      return;
    }
  }
  PerPerson(state, family.size());
}
BENCHMARK(BM_CheckFamily)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sylvane
