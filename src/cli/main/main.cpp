// sylvane-cli: the companion program as installed, the everyday commands
// linked in (cli/everyday_cli.h). Every other command line is handed to the
// whole program, sylvane-cli-figures, which runs in this process's place
// with the same arguments, streams and exit code. It is looked for where
// the package installs it, relative to this program's own file (so any
// installation prefix works), then beside it (the build folder); never on
// PATH nor through the environment, so that no one can put another program
// in its place.

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/everyday_cli.h"

namespace {

std::filesystem::path WholeProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path folder = error ? std::filesystem::path(".") : self.parent_path();
  const std::filesystem::path installed = folder / SYLVANE_WHOLE_PROGRAM_FROM_BINDIR;
  if (access(installed.c_str(), X_OK) == 0) return installed;
  return folder / std::filesystem::path(SYLVANE_WHOLE_PROGRAM_FROM_BINDIR).filename();
}

int RunWholeProgram(const std::vector<std::string>& args) {
  const std::filesystem::path program = WholeProgram();
  std::vector<std::string> words;
  words.push_back(program.string());
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::cout.flush();
  execv(argv[0], argv.data());
  std::cerr << sylvane::kCliName << " : le programme des figures et des rapports, " << program.string()
            << ", ne peut être lancé : " << std::strerror(errno) << "\n";
  return sylvane::kExitBadFile;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  sylvane::CliEnvironment environment;
  environment.clockSeed = sylvane::SeedFromClock;
  environment.errIsTerminal = isatty(STDERR_FILENO) != 0;
  return sylvane::RunEverydayCli(args, std::cout, std::cerr, environment, RunWholeProgram);
}
