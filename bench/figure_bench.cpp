// The figure of any family: its placement, and the whole drawing list, on
// generated loop-free families and ones with cousin marriages, one couple
// with up to 100,000 children, and a line of 1,000 generations. All should
// grow linearly (or as n log n) with the number of persons.

#include <benchmark/benchmark.h>

#include "figure/cairo_output.h"
#include "figure/family_figure.h"
#include "placement/family_placement.h"
#include <random>
#include <string>

namespace sylvane {
namespace {

// A family grown from one founder couple: a parent drawn among the recent
// persons marries a founder and has 1 to 4 children; every `loopEvery`
// couples instead two persons of the same row marry (a loop, often of
// cousins).
family::Family Grown(int persons, int loopEvery) {
  std::mt19937_64 random(17);
  family::Family f;
  auto add = [&](family::Sex sex, int father, int mother) {
    family::FamilyPerson p;
    p.id = std::to_string(f.persons.size() + 1);
    p.sex = sex;
    p.father = father;
    p.mother = mother;
    f.persons.push_back(p);
    return static_cast<int>(f.persons.size()) - 1;
  };
  auto sexOf = [&](int p) { return f.persons[static_cast<std::size_t>(p)].sex; };
  add(family::Sex::Male, -1, -1);
  add(family::Sex::Female, -1, -1);
  int couples = 0;
  while (static_cast<int>(f.persons.size()) < persons) {
    const int n = static_cast<int>(f.persons.size());
    const int p = n - 1 - static_cast<int>(random() % static_cast<std::uint64_t>(std::min(n - 1, 50)));
    int father = p, mother = -1;
    if (loopEvery > 0 && ++couples % loopEvery == 0) {
      // Someone of the other sex near p in the family, if any.
      for (int q = p - 1; q >= std::max(2, p - 40) && mother < 0; --q) {
        const auto& pp = f.persons[static_cast<std::size_t>(p)];
        if (sexOf(q) != sexOf(p) && f.persons[static_cast<std::size_t>(q)].father != -1 && q != pp.father &&
            q != pp.mother) {
          mother = q;
        }
      }
    }
    if (mother < 0) mother = add(sexOf(p) == family::Sex::Male ? family::Sex::Female : family::Sex::Male, -1, -1);
    if (sexOf(father) != family::Sex::Male) std::swap(father, mother);
    const int children = 1 + static_cast<int>(random() % 4);
    for (int c = 0; c < children; ++c) add(random() % 2 ? family::Sex::Male : family::Sex::Female, father, mother);
  }
  return f;
}

void BM_FamilyLayout(benchmark::State& state) {
  const family::Family f = Grown(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    FamilyPlacement placement = PlaceFamily(f, 50, 16);
    benchmark::DoNotOptimize(placement.width);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FamilyLayout)->Args({100, 0})->Args({1000, 0})->Args({10000, 0})->Args({100000, 0})->Args({1000, 20})->Args({10000, 20})->Unit(benchmark::kMillisecond);

void BM_FamilyFigure(benchmark::State& state) {
  const family::Family f = Grown(static_cast<int>(state.range(0)), 20);
  for (auto _ : state) {
    FamilyFigure figure = BuildFamilyFigure(f, {});
    benchmark::DoNotOptimize(figure.drawing.width);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FamilyFigure)->Arg(200)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// 1,000 persons placed, drawn and written as a PDF: well under a second.
void BM_FamilyFigurePdf(benchmark::State& state) {
  const family::Family f = Grown(static_cast<int>(state.range(0)), 20);
  for (auto _ : state) {
    FamilyFigure figure = BuildFamilyFigure(f, {});
    auto pdf = RenderFigure(figure.drawing, FigureFormat::Pdf);
    benchmark::DoNotOptimize(pdf);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FamilyFigurePdf)->Arg(1000)->Unit(benchmark::kMillisecond);

// One couple with n children: placing a wide sibship must stay n log n.
family::Family WideSibship(int children) {
  family::Family f;
  f.persons.resize(static_cast<std::size_t>(children) + 2);
  f.persons[0].sex = family::Sex::Male;
  f.persons[1].sex = family::Sex::Female;
  for (std::size_t i = 0; i < f.persons.size(); ++i) {
    f.persons[i].id = std::to_string(i + 1);
    if (i < 2) continue;
    f.persons[i].father = 0;
    f.persons[i].mother = 1;
    f.persons[i].sex = i % 2 ? family::Sex::Male : family::Sex::Female;
  }
  return f;
}

// A line of n generations, a spouse married in at each.
family::Family Chain(int generations) {
  family::Family f;
  auto add = [&](family::Sex sex, int father, int mother) {
    family::FamilyPerson p;
    p.id = std::to_string(f.persons.size() + 1);
    p.sex = sex;
    p.father = father;
    p.mother = mother;
    f.persons.push_back(p);
    return static_cast<int>(f.persons.size()) - 1;
  };
  int father = add(family::Sex::Male, -1, -1), mother = add(family::Sex::Female, -1, -1);
  for (int g = 1; g < generations; ++g) {
    const int child = add(family::Sex::Male, father, mother);
    father = child;
    mother = add(family::Sex::Female, -1, -1);
  }
  return f;
}

void BM_WideSibshipPlacement(benchmark::State& state) {
  const family::Family f = WideSibship(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    FamilyPlacement placement = PlaceFamily(f, 50, 16);
    benchmark::DoNotOptimize(placement.width);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WideSibshipPlacement)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WideSibshipFigure(benchmark::State& state) {
  const family::Family f = WideSibship(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    FamilyFigure figure = BuildFamilyFigure(f, {});
    benchmark::DoNotOptimize(figure.drawing.width);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WideSibshipFigure)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ChainFigure(benchmark::State& state) {
  const family::Family f = Chain(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    FamilyFigure figure = BuildFamilyFigure(f, {});
    benchmark::DoNotOptimize(figure.drawing.height);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChainFigure)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sylvane
