#pragma once
// The everyday companion: every command but those that draw. Drawing needs
// cairo, fontconfig, X11 and some twenty libraries more, whose loading costs
// more than an everyday calculation; so the installed sylvane-cli links only
// the commands that compute and list, and hands every other command line to
// the whole program (every command, drawing included), installed beside it
// in the package's private folder, which then runs in its place. What the
// user sees is the same either way: help, messages and exit codes are the
// whole program's.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace sylvane {

// Runs `args` with the everyday commands when their command is one of them;
// otherwise (export, report, no command, an unknown word, --help or
// --version alone) returns what `whole(args)` returns.
int RunEverydayCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const CliEnvironment& environment,
                   const std::function<int(const std::vector<std::string>&)>& whole);

// The command word of `args`: the first that is neither an option nor the
// value of --archive; empty when there is none.
std::string CommandWord(const std::vector<std::string>& args);

}  // namespace sylvane
