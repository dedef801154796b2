#pragma once
// The start of the process and the program's start-up state.

#include <cstdint>

#include "app/program.h"

namespace sylvane {

// What the start of the process found.
struct ProcessStart {
  bool graphicsStarted = false;  // false: the program must end with exit code 1
  SettingsLoad settings = SettingsLoad::FromFile;
  // Values of the file out of their range, replaced by the defaults.
  bool settingsOutOfRange = false;
};

// In this order: the screen toolkit (text mode, graphics start, mouse,
// graphics mode in yellow on black, sound off), the ten person symbols, and
// the settings from the settings file in the program's directory (or the
// defaults, written anew; a value out of its range gives way to its
// default, the file left as it is), whose sound switch the toolkit then
// takes. When
// graphics cannot start, nothing after the toolkit is done.
ProcessStart StartProcess(Program& program);

// The start-up state: the generator seeded with `seed`, the gauge "% fin de
// tâche" at the per-mille point (800, 950), the new pedigree "Sans nom",
// the reference grid copied from it, the current mode "autosomal récessif"
// and no mode possible yet. Needs graphics mode (the gauge builds its lamp
// images on the screen).
void StartUp(Program& program, std::uint64_t seed);

// A seed taken from the clock, different on every start.
std::uint64_t ClockSeed();

}  // namespace sylvane
