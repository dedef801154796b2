#pragma once
// The program's run from start to end: start of the process, greeting,
// start-up, the main menu until the user confirms the wish to quit, and the
// exit lines.

#include <cstdint>
#include <filesystem>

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

// A fresh program over `host` keeping its files in `directory`, seeded from
// the clock.
int RunSylvane(Host& host, const std::filesystem::path& directory);

}  // namespace sylvane
