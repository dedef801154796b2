// sylvane-cli: the companion program. Everything is in cli/cli.h; this only
// passes the command line and the standard streams.

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  sylvane::CliEnvironment environment;
  environment.clockSeed = sylvane::SeedFromClock;
  environment.errIsTerminal = isatty(STDERR_FILENO) != 0;
  return sylvane::RunCli(args, std::cout, std::cerr, environment);
}
