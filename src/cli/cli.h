#pragma once
// The companion program sylvane-cli: the archive and the calculations from
// a terminal. RunCli parses the arguments, runs the command they name and
// returns the exit code; everything it writes goes to the two streams, so
// tests run it in-process (arguments in, text and exit code out) and the
// program's main() only passes the real arguments and std::cout, std::cerr.
//
// Exit codes: 0 done; 1 the archive, an entry or a file (standard output
// included) cannot be read or written, or holds something invalid (one line
// on standard error, in French, naming the file and what is wrong); 2 a usage error (an unknown command or option, a
// value out of range), with the usage line.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace sylvane {

inline constexpr int kExitDone = 0;
inline constexpr int kExitBadFile = 1;
inline constexpr int kExitUsage = 2;

inline constexpr const char* kCliName = "sylvane-cli";
// The project's version, given by the build.
inline constexpr const char* kCliVersion = SYLVANE_VERSION;

struct CliEnvironment {
  // The seed of a calculation run without --seed; the program takes it from
  // the clock, tests give their own.
  std::function<std::uint64_t()> clockSeed;
  // Whether standard error is a terminal, where a long calculation may show
  // its progress.
  bool errIsTerminal = false;
};

// The seed the program uses when none is given: from the system clock.
std::uint64_t SeedFromClock();

// `args` without the program's name. Every command (commands.cpp).
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const CliEnvironment& environment);

// The same over the commands `addCommands` adds, called once on the parser
// (as AddCommands in cli/commands.h).
class CliContext;
using CommandAdder = void (*)(CLI::App& app, CliContext& context);
int RunCommands(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const CliEnvironment& environment, CommandAdder addCommands);

}  // namespace sylvane
