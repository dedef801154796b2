// sylvane-cli-figures: the companion with every command, the figures and
// the reports among them; sylvane-cli hands it the command lines its
// everyday commands do not take (see cli/everyday_cli.h).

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
