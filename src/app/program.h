#pragma once
// Everything the program keeps for its whole run, in one object that the
// entry creates over a host and a working directory and passes by reference
// to the screens. Tests create a fresh one for every session.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "editor/person_symbols.h"
#include "family_screen/family_document.h"
#include "family_screen/family_screen.h"
#include "pedigree/pedigree.h"
#include "platform/host.h"
#include "simulation/engine.h"
#include "simulation/random.h"
#include "storage/settings_file.h"
#include "toolkit/screen_frame.h"
#include "widgets/bar_gauge.h"

namespace sylvane {

struct Program {
  Program(Host& host, std::filesystem::path directory)
      : host(host), toolkit(host), directory(std::move(directory)) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Host& host;
  Toolkit toolkit;
  // Where "sylvane.cfg" (and the archive) are kept: the directory the
  // program was started from.
  std::filesystem::path directory;

  // The number of trees, the maximum error and the sound switch as read from
  // the settings file. The beep reads the toolkit's copy of the sound switch
  // (toolkit.soundSwitch), which start-up sets from here; whoever saves the
  // settings copies the toolkit's switch back first.
  Settings settings;

  Pedigree currentPedigree;
  // The reference grid, the grid kept in mode "suggère", the verdict on
  // each mode and the current mode.
  SimulationState simulation;
  // Seeded from the clock at start-up (a fixed seed in tests).
  Random random{0};

  PersonSymbols personSymbols;

  // A family file or archive entry ("Fcourbes.doc:NOM") given as the
  // program's argument, opened on the family screen at start.
  std::optional<std::string> startFamily;
  // The family on the family screen while it is open, so that the program
  // ended from outside can still write its unsaved changes
  // (RescueOpenFamily).
  std::optional<FamilyDocument> openFamily;
  FamilyScreenSettings familyScreen;
  // The gauge "% fin de tâche", built at start-up once graphics mode is on.
  std::optional<BarGauge> progressGauge;
};

}  // namespace sylvane
