// What a moving menu highlight and a line of toolkit text cost on the
// 1024 x 768 graphics screen.

#include <benchmark/benchmark.h>

#include "platform/headless_host.h"
#include "toolkit/toolkit.h"

namespace sylvane {
namespace {

// The main menu's layout, the largest menu of the program.
void InitMainMenu(Menu& menu) {
  menu.Init(150, 250, 8, 50,
            MenuItems{"Accède à l arbre"_cp, "Lance le calcul", "Choix mode de transmission", "outils",
                      "Sortie"},
            "Probabilités de génotypes"_cp);
}

void BM_MenuSelectNext(benchmark::State& state) {
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  Menu menu(tk);
  InitMainMenu(menu);
  menu.Draw();
  for (auto _ : state) {
    menu.SelectNext();
    benchmark::DoNotOptimize(host.canvas().ChangeCount());
  }
}
BENCHMARK(BM_MenuSelectNext);

void BM_MenuDraw(benchmark::State& state) {
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  Menu menu(tk);
  InitMainMenu(menu);
  for (auto _ : state) {
    menu.Draw();
    benchmark::DoNotOptimize(host.canvas().ChangeCount());
  }
}
BENCHMARK(BM_MenuDraw);

void BM_WriteTextLine(benchmark::State& state) {
  HeadlessHost host;
  Toolkit tk(host);
  InitScreenToolkit(tk);
  for (auto _ : state) {
    GotoCell(tk, 5, 10);
    WriteText(tk, "Nom de la courbe = :Durand*********************");
    benchmark::DoNotOptimize(host.canvas().ChangeCount());
  }
}
BENCHMARK(BM_WriteTextLine);

}  // namespace
}  // namespace sylvane
