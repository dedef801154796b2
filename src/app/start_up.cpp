/*
 * Brings the program up in two stages: first the toolkit, symbols and settings, then the working
 * state built on them. Both fill the shared Program object, and the second draws on the toolkit
 * that the first one started.
 */
#include "app/start_up.h"

#include <chrono>

#include "text/cp437.h"
#include "toolkit/screen_item.h"

namespace sylvane {

ProcessStart StartProcess(Program& program) {
  ProcessStart start;
  start.graphicsStarted = InitScreenToolkit(program.toolkit);
  if (!start.graphicsStarted) return start;
  program.personSymbols = CreateSymbolSprites(program.host.canvas());
  start.settings = LoadSettings(program.directory, program.settings);
  start.settingsOutOfRange = ReplaceSettingsOutOfRange(program.settings).Any();
  // Copied only after out-of-range values are replaced, so the toolkit gets the corrected switch.
  program.toolkit.soundSwitch = program.settings.soundSwitch;
  return start;
}

void StartUp(Program& program, std::uint64_t seed) {
  program.random = Random(seed);
  program.progressGauge.reset();
  program.progressGauge.emplace(program.toolkit, ScreenPoint{800, 950}, "% fin de tâche"_cp, 100, 300);
  NewPedigree(program.currentPedigree);
  // Must follow NewPedigree, whose fresh grid the simulation starts from.
  StartSimulation(program.simulation, program.currentPedigree.grid);
}

std::uint64_t ClockSeed() {
  const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
  const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
  // The cast to unsigned comes before the shift, so high bits simply drop off.
  return static_cast<std::uint64_t>(wall) ^ (static_cast<std::uint64_t>(steady) << 21);
}

}  // namespace sylvane
