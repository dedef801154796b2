// A single change on a generated family of 1,000 persons with 10 cousin
// marriages, and on a loop-free one of 100,000: each iteration makes the
// change and takes it back with undo, so the history stays the same size.
// Every change checks the whole family before it is kept, which is what
// grows with the size.

#include <benchmark/benchmark.h>

#include <functional>

#include "family_edit/family_editor.h"
#include "support/family_generator.h"

namespace sylvane {
namespace {

using family_edit::EditResult;
using family_edit::EditedFamily;
using family_edit::FamilyEditor;
using family_edit::Index;

family::Family Generated(int persons) {
  return persons <= 1000 ? test::CousinMarriageFamily(persons, 10, 11) : test::LoopFreeFamily(persons, 11);
}

// The last person of the family: a leaf with parents, as the generator
// grows families.
Index LastWithParents(const family::Family& f) {
  for (std::size_t i = f.size(); i-- > 0;) {
    if (!f.IsFounder(i)) return static_cast<Index>(i);
  }
  return 0;
}

void Run(benchmark::State& state, const std::function<EditResult(FamilyEditor&, Index)>& change) {
  FamilyEditor editor(EditedFamily{Generated(static_cast<int>(state.range(0))), test::GeneratedFamilyModel(), family_edit::kSuggestedMode});
  const Index person = LastWithParents(editor.family());
  for (auto _ : state) {
    const EditResult result = change(editor, person);
    if (!result.ok()) {
      state.SkipWithError(result.refusal.c_str());
      return;
    }
    editor.Undo();
  }
  state.counters["persons"] = static_cast<double>(editor.family().size());
}

void BM_EditPhenotype(benchmark::State& state) {
  Run(state, [](FamilyEditor& e, Index p) {
    return e.SetPhenotype(p, e.family().persons[static_cast<std::size_t>(p)].phenotype == family::Phenotype::Affected
                                 ? family::Phenotype::Normal
                                 : family::Phenotype::Affected);
  });
}
BENCHMARK(BM_EditPhenotype)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_EditAddChildren(benchmark::State& state) {
  const family::Sex sexes[] = {family::Sex::Male, family::Sex::Female, family::Sex::Female};
  Run(state, [&](FamilyEditor& e, Index p) {
    const auto& person = e.family().persons[static_cast<std::size_t>(p)];
    if (person.sex == family::Sex::Unknown) e.SetSex(p, family::Sex::Male);
    return e.AddChildren(p, family_edit::kNoPerson, sexes);
  });
}
BENCHMARK(BM_EditAddChildren)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_EditAddPartnerInFamily(benchmark::State& state) {
  Run(state, [](FamilyEditor& e, Index p) {
    // The first founder of the other sex: a relative by marriage.
    const family::Sex sex = e.family().persons[static_cast<std::size_t>(p)].sex;
    for (std::size_t i = 0; i < e.family().size(); ++i) {
      const family::FamilyPerson& q = e.family().persons[i];
      if (q.sex != sex && q.sex != family::Sex::Unknown && e.family().IsFounder(i) && q.partner == family_edit::kNoPerson) {
        return e.AddPartner(p, static_cast<Index>(i));
      }
    }
    return EditResult{"no founder to marry", {}, {}};
  });
}
BENCHMARK(BM_EditAddPartnerInFamily)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Deleting renumbers the persons after the one deleted, and undo puts them
// back.
void BM_EditDeleteLeaf(benchmark::State& state) {
  Run(state, [](FamilyEditor& e, Index p) { return e.Delete(p); });
}
BENCHMARK(BM_EditDeleteLeaf)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sylvane
