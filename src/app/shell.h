#pragma once
// The program's run from start to end: start of the process, greeting,
// start-up, the main menu until the user confirms the wish to quit, and the
// exit lines.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/program.h"
#include "platform/host.h"

namespace sylvane {

inline constexpr int kExitNormal = 0;
// Graphics could not start; the toolkit has said so on the text screen.
inline constexpr int kExitNoGraphics = 1;

// Runs the program on `program`'s host and returns the exit code. Closing
// the window and confirming the quit question ends it the normal way too.
// The generator is seeded with `seed`.
int RunProgram(Program& program, std::uint64_t seed);

// Shows `document` (when there is one) on the family screen until it is
// left, keeping it in program.openFamily meanwhile.
void ShowFamily(Program& program, std::optional<FamilyDocument> document);

// What the program does for the open family when it is ended from outside
// (a signal): a family with unsaved changes is written beside its file as
// NOM.sauvegarde.json and that path printed on the standard output. The
// path written, or nothing.
std::optional<std::filesystem::path> RescueOpenFamily(Program& program);

// A fresh program over `host` keeping its files in `directory`, seeded from
// the clock.
// `startFamily`, when given, is opened on the family screen at start (see
// Program::startFamily).
int RunSylvane(Host& host, const std::filesystem::path& directory,
               const std::optional<std::string>& startFamily = std::nullopt,
               const FamilyScreenSettings& familyScreen = {});

}  // namespace sylvane
